#pragma once

#include "records/Duel.h"
#include "records/DuelDeal.h"

#include <QString>

namespace qv {

// How one half of a deal row of a duel shows its player's game, and what a click on it does.
struct DuelDealHalf {
    enum class Case { unplayed, hidden, forfeit, passedOut, played };
    enum class Click { nothing, watch, playOn };

    Case shown = Case::unplayed;
    // The label over a half without a result: "unplayed" (red) or "dealPlayed" (green).
    QString badge;
    bool badgeGreen = false;
    // "%+zd" of the score, set in every case.
    QString scoreText;

    bool seeGameVisible() const { return shown == Case::played; }
    // The half of `player` (1 the user, 2 the opponent) of the deal at `index` of the duel. With
    // robotAhead, the robot's half of the user's next deal reads as played: it plays along.
    static DuelDealHalf of(const Duel& duel, const DuelDeal& deal, qsizetype index, int player,
                           bool robotAhead = false);
    // A click on the half: watch the game, nothing for a game without a score, or play the duel on.
    static Click clickOutcome(const DuelDealHalf& half, const DuelDeal& deal, int player, const Duel& duel);
};

// The detail area's width and its deal rows' constants.
struct DuelDetailLayout {
    static constexpr double kMaxWidth = 800;
    static constexpr double kMargin = 5;
    static constexpr double kWideFrom = 624;

    double tableWidth = 0;
    bool bigCell = false;

    static DuelDetailLayout forWidth(double detailWidth);

    struct RowConstants {
        double topCenterY = 0;
        double bottomCenterY = 0;
        double topTrailing = 0;
        double bottomLeading = 0;
    };
    // T the table's width; the centre view's width and its two margins.
    static RowConstants rowConstants(bool bigCell, double tableWidth, double centreWidth,
                                     double centreLeading, double centreTrailing);
};

} // namespace qv
