#pragma once

#include "records/Team.h"
#include "records/TeamChampionshipData.h"

#include <QString>

#include <optional>

namespace qv {

// The rows of a team's page: description, the results line (a team in a division only), the
// starters and the substitutes with their free places under group rows, and the division history.
class TeamPageRows {
public:
    TeamPageRows() = delete;

    static constexpr int kResultsHeight = 50;
    static constexpr int kGroupHeight = 46;
    static constexpr int kRowHeight = 60;

    struct Layout {
        bool division = false;
        int lead = 0;    // starters' places
        int places = 0;  // all places of a team
        int members = 0; // members the team has
    };
    static Layout layout(const Team& team, const TeamChampionshipData& data);
    static int rowCount(const Layout& l) { return l.places + (l.division ? 1 : 0) + 5; }

    enum class Kind { description, results, group, member, history };
    struct Row {
        Kind kind = Kind::description;
        QString groupKey;
        int member = -1;        // index into the members, for member rows
        bool freePlace = false; // a member row past the last member
        bool separator = false;
        bool operator==(const Row&) const = default;
    };
    static Row row(const Layout& l, int r);
    // descriptionHeight: the wrapped text's height, or none when the description is empty.
    static int height(const Layout& l, int r, std::optional<int> descriptionHeight);

    // Whether the page offers to join: not to a member, nor for a full team, nor to a player who
    // already has a team or whose session holds no summary to tell, nor when the opener hid it.
    static bool canJoin(const Team& team, const TeamChampionshipData& data,
                        const TeamChampionshipData* session, const std::optional<qint64>& playerID,
                        bool dontShowJoin);
};

} // namespace qv
