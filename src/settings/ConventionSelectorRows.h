#pragma once

#include "model/ConventionManager.h"

#include <QList>
#include <QString>

namespace qv {

// One row of the profile selector.
struct ConventionSelectorRow {
    enum class Kind { Group, FreeProfile, Profile };
    Kind kind = Kind::Group;
    ProfileGroupPtr group;        // Group rows
    ConventionProfilePtr profile; // profile rows
    QString title;                // what the row's title shows
    bool boldTitle = false;       // a profile alone in its group shows its primary name in bold
    int fixedHeight = 0;          // group rows: 50 or 25; profile rows: 0 (they fit their texts)
    int extraHeight = 0;          // added to a profile row's fitting height
};

// The selector's list: the flat catalogue list turned into rows, the group a profile stands under and
// the row to scroll to.
class ConventionSelectorRows {
public:
    using Entries = QList<ConventionManager::ProfileListEntry>;

    static constexpr int kTitledGroupHeight = 50;
    static constexpr int kUntitledGroupHeight = 25;
    static constexpr int kEditButtonRoom = 25;

    ConventionSelectorRows() = delete;

    static QList<ConventionSelectorRow> build(const Entries& entries, bool cards);
    // The last group met before the first row of that profile; the last group of the list when no
    // row holds it; none when the list holds no group.
    static ProfileGroupPtr getGroupForProfile(const Entries& entries, qint64 profileID);
    // The first row of that profile, -1 when none holds it or the id is negative.
    static int rowToScroll(const QList<ConventionSelectorRow>& rows, qint64 selectedProfileID);
};

} // namespace qv
