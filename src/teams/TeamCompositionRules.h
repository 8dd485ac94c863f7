#pragma once

#include "records/Team.h"
#include "records/TeamPlayer.h"
#include "records/TeamPlayerComposition.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// The captain's composition on screen: starters and substitutes held as copies of the team's
// members, so that a change reaches the session's team only once the server accepted it.
class TeamCompositionRules {
public:
    TeamCompositionRules() = delete;

    // Fixed numbers of the screen, whatever the championship says.
    static constexpr int kMinPlayersToSwitch = 5;
    static constexpr int kStarters = 4;

    struct Lists {
        QList<TeamPlayerPtr> titulaires;
        QList<TeamPlayerPtr> remplacants;
    };
    // Copies of the members, split by their flag, in the team's order, then sorted.
    static Lists lists(const Team& team);
    // Starters first, then the better average first; stable between equals.
    static void sortLists(Lists& lists);
    static bool switchAllowed(qsizetype teamSize) { return teamSize >= kMinPlayersToSwitch; }
    // The player (a record of the lists) becomes a starter when on, else a substitute; then sorted.
    static void setStarter(Lists& lists, const TeamPlayerPtr& player, bool on);
    // Starters then substitutes; none unless there are exactly four starters. A member without an
    // ID cannot be named to the server and is left out.
    static std::optional<QList<TeamPlayerComposition>> composition(const Lists& lists);
    // The accepted composition written onto the team's own members, which are then re-sorted.
    static void apply(Team& team, const QList<TeamPlayerComposition>& composition);

    enum class Outcome { accepted, busyPlayers, error };
    struct Answer {
        Outcome outcome = Outcome::error;
        // For busy players: the warning naming them.
        QString warning;
        bool operator==(const Answer&) const = default;
    };
    static Answer answer(bool result, const std::optional<QStringList>& listPseudo);

    // Every member but the captain, in the team's order.
    static QList<TeamPlayerPtr> handOverCandidates(const Team& team);
};

} // namespace qv
