#pragma once

#include "model/Card.h"
#include "records/QVTVDeal.h"
#include "records/QVTVTable.h"
#include "server/Error.h"

#include <QString>

#include <optional>

namespace qv {

// One navigation button of the live board as the engine wants it shown.
struct LiveButtonState {
    bool shown = false;
    bool enabled = false;
    double alpha = 1.0;
    bool operator==(const LiveButtonState&) const = default;
};

// The board's live, back and forward buttons.
struct LiveNavigationButtons {
    LiveButtonState live;
    LiveButtonState back;
    LiveButtonState forward;
    bool operator==(const LiveNavigationButtons&) const = default;
};

// What the live viewer engine asks of its screen: the board, the bar, the window and the video area.
// Every call does nothing by default, so a screen implements only what it shows.
class LiveViewerObserver {
public:
    virtual ~LiveViewerObserver() = default;

    // ---- Board ----
    virtual void setTable(const QVTVTablePtr& /*table*/) {}
    virtual void showDeal(const QVTVDealPtr& /*deal*/) {}
    virtual void updateBidSequence(const QVTVDealPtr& /*deal*/) {}
    virtual void updateCurrentPlayer(std::optional<qint64> /*player*/) {}
    virtual void playCard(const CardPtr& /*card*/) {}
    virtual void scheduleTrickCollection(double /*seconds*/) {}
    // None hides the message.
    virtual void showMessage(const std::optional<QString>& /*message*/) {}
    virtual void updateOtherTable() {}
    virtual void updateContract() {}
    virtual void updateTricks(const QVTVDealPtr& /*deal*/) {}
    virtual void setCardsVisible(bool /*visible*/) {}
    virtual void setDealLabel(const QString& /*text*/) {}
    // Rebuild everything shown from the current records (a display setting changed).
    virtual void reloadDisplay() {}
    virtual void setNavigationButtons(const LiveNavigationButtons& /*buttons*/) {}

    // ---- Bar ----
    virtual void refreshPanel() {}
    virtual void refreshDebugPanel() {}
    virtual void tableLoaded() {}

    // ---- Window ----
    virtual void showActivityOverlay() {}
    virtual void hideActivityOverlay() {}
    virtual void handleError(const ErrorPtr& /*error*/) {}
    virtual void showMain() {}

    // ---- Video and commentary ----
    // No id, or the user's switch off: the area collapses.
    virtual void updateVideoPlayer(const std::optional<QString>& /*videoId*/, bool /*visible*/) {}
    virtual void updateChat(qint64 /*start*/, qint64 /*end*/, qint64 /*focus*/) {}
};

} // namespace qv
