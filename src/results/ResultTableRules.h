#pragma once

#include "model/Contract.h"
#include "records/DealResult.h"
#include "records/Tournament.h"
#include "records/TournamentResult.h"

#include <QString>

#include <optional>

namespace qv {

// What the most played contracts and the tournament's deals show and do, without widgets.
class ResultTableRules {
public:
    ResultTableRules() = delete;

    static inline const QString kBadgeColumn = QStringLiteral("BadgeColumn");
    static inline const QString kResultColumn = QStringLiteral("ResultColumn");

    // A contract with a strain and a level; a forfeit row carries -1 in either.
    static bool isUsableContract(const std::optional<Contract>& contract);

    // ---- Most played contracts (no row: every text empty) ----
    static QString contractRankText(const TournamentResult* row);
    // Declarer and tricks stay empty without a usable contract and for a pass.
    static QString contractDeclText(const TournamentResult* row);
    static QString contractLevText(const TournamentResult* row);
    static QString contractScoreText(const TournamentResult* row);
    // 0 for match points: the unit at the figure's size; 1 makes "IMP" smaller.
    static float resultRatio(qint64 resultType) { return resultType == 1 ? 0.0f : 1.0f; }

    enum class ContractClick { None, ByGameID, ByDeal };
    // A forfeit opens nothing; a row without a game is found by deal, score and contract.
    static ContractClick contractClick(const TournamentResult* row);

    // ---- Deals of the tournament ----
    // The column that carries the selection arrow.
    static QString selectionArrowColumn(qint64 category) {
        return category == 15 ? kBadgeColumn : kResultColumn;
    }
    static QString dealDeclText(const DealResult& deal);
    static QString dealLevText(const DealResult& deal);
    static QString dealRankText(const DealResult& deal);
    // The deal a click on a row switches to: only a played row of another deal.
    static std::optional<QString> dealToLoad(qint64 row, const Tournament& tournament,
                                             const std::optional<QString>& shownDealID);
};

} // namespace qv
