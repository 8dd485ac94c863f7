#pragma once

#include "model/ProfileGroup.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

class ConventionManager;

// The two steps of a new player's first choice of bidding conventions: the systems (profile groups)
// and the levels (profiles) of one system.
class FirstConventionChoice {
public:
    struct Row {
        QString title;
        QString subtitle;
    };
    // What validating the marked row does.
    struct Outcome {
        enum class Kind {
            Nothing,      // no row marked, or an empty system
            KeepDefault,  // "iDontKnow": the current profile stays and is named in a popup
            OpenLevels,   // a system of two profiles or more
            DefineMyself, // the free profile, then the groups editor
            Choose        // that profile, and the choice is over
        };
        Kind kind = Kind::Nothing;
        qint64 profile = -1;
        bool operator==(const Outcome&) const = default;
    };

    FirstConventionChoice() = delete;

    // Row 0 "iDontKnow", then one row per group.
    static QList<Row> systemRows(const QList<ProfileGroupPtr>& groups);
    // One row per profile, then "defineMyself".
    static QList<Row> levelRows(const ProfileGroupPtr& group);
    // The level a system opens on: its third profile when it has more than two, its second when it has
    // two, its only one when it has one; none when empty.
    static std::optional<qint64> defaultLevel(const ProfileGroupPtr& group);

    // selectedSystem: the group index, -1 for "iDontKnow", none when nothing is marked.
    static Outcome validateSystem(const QList<ProfileGroupPtr>& groups, std::optional<int> selectedSystem);
    // selectedLevel: the row in the levels step, none when nothing is marked.
    static Outcome validateLevel(const ProfileGroupPtr& group, std::optional<int> selectedLevel);

    // Ends a direct path: the profile chosen (unless none), the flag cleared, the settings saved.
    // False when there was no player to save for.
    static bool finishWithProfile(ConventionManager& manager, std::optional<qint64> profile);
};

} // namespace qv
