#pragma once

#include "records/QVTVMatch.h"

#include <QString>

#include <optional>

namespace qv {

// Posted by the live bar after every load of a table but the first: the open panels reload.
inline const QString kNotifQVTVReload = QStringLiteral("QVTV_reload");

// The tabs of the live viewer's bar; the raw value is the button's tag.
enum class QVXTVBarBtnTags : int {
    deals = 0,
    results = 1,
    ranking = 2,
    comments = 3,
    video = 4,
    otherTable = 5,
    settings = 6,
    debug = 7,
};

// 0 to 7; none for any other value.
std::optional<QVXTVBarBtnTags> barTagFromRawValue(int rawValue);

// Which panels the bar's container shows: at most the comments panel on top and one other panel.
struct LiveBarState {
    // Raw value of the tab whose panel is open below the comments; -1 when none.
    int currentTabIndex = -1;
    bool comments = false;
    bool operator==(const LiveBarState&) const = default;
};

// What one tab click does to the container.
struct LiveBarStep {
    LiveBarState next;
    // The open panel leaves (and is released).
    bool releaseCurrent = false;
    bool releaseComments = false;
    // A fresh panel for next.currentTabIndex, or a fresh comments panel.
    bool makeCurrent = false;
    bool makeComments = false;
    // The tab acts on the viewer instead.
    bool toggleVideo = false;
    bool switchTable = false;
};

class LiveBarRules {
public:
    LiveBarRules() = delete;

    // Panel tabs other than comments: deals, results, ranking, settings and debug.
    static bool isPanelTab(int tag);
    // The container's four states and how a click moves between them; the video and other-table
    // tabs, and tags outside 0 to 7, leave the container as it is.
    static LiveBarStep selectTab(const LiveBarState& state, int tag);

    // The ranking tab exists only for a contest that publishes a ranking.
    static bool rankingShown(const QVTVMatch* match);
    // The other-table tab makes sense only for a match of exactly two tables.
    static bool otherTableShown(const QVTVMatch* match);
};

} // namespace qv
