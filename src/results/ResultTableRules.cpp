/*
 * Turns result records into the cell texts and click choices of two tables, the most played
 * contracts and the tournament's deals. The contract functions take a row pointer that may be null
 * and then answer with an empty text or None; the deal functions take a reference. Two markers
 * steer the cases: -1 stands for a missing rank, strain, level or declarer, and kForfeitScore for
 * a forfeited row.
 */
#include "results/ResultTableRules.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/NumberFormat.h"
#include "model/ReplayRules.h"
#include "platform/Localization.h"

namespace qv {

namespace {

constexpr qint64 kForfeitScore = ReplayRules::kForfeitScore;

// The order of the tests matters: the row is checked before it is read, and the contract before
// isPass() dereferences it. Callers may dereference the contract once this is true.
bool hasPlayedContract(const TournamentResult* row) {
    return row && ResultTableRules::isUsableContract(row->contract()) && !row->contract()->isPass();
}

} // namespace

bool ResultTableRules::isUsableContract(const std::optional<Contract>& contract) {
    return contract && contract->color() != -1 && contract->value() != -1;
}

QString ResultTableRules::contractRankText(const TournamentResult* row) {
    if (!row)
        return {};
    return row->rank() == -1 ? QStringLiteral("-") : formatInt(row->rank());
}

QString ResultTableRules::contractDeclText(const TournamentResult* row) {
    return hasPlayedContract(row) ? BridgeUtils::stringForPlayer(row->contract()->declarant()) : QString();
}

QString ResultTableRules::contractLevText(const TournamentResult* row) {
    return hasPlayedContract(row) ? BridgeHelper::GetStringForNbLev(row->nbTricks(), *row->contract())
                                  : QString();
}

QString ResultTableRules::contractScoreText(const TournamentResult* row) {
    if (!row || row->score() == kForfeitScore)
        return {};
    return formatIntWithSign(row->score());
}

ResultTableRules::ContractClick ResultTableRules::contractClick(const TournamentResult* row) {
    if (!row || row->score() == kForfeitScore)
        return ContractClick::None;
    // A game id that is present but empty counts as no game and leads to the search by deal.
    return row->gameID() && !row->gameID()->isEmpty() ? ContractClick::ByGameID : ContractClick::ByDeal;
}

QString ResultTableRules::dealDeclText(const DealResult& deal) {
    if (!deal.contract() || deal.contract()->declarant() == -1)
        return {};
    return BridgeUtils::stringForPlayer(deal.contract()->declarant());
}

QString ResultTableRules::dealLevText(const DealResult& deal) {
    if (!deal.played() || !deal.contract() || deal.contract()->declarant() == -1)
        return {};
    return BridgeHelper::GetStringForNbLev(deal.nbTricks(), *deal.contract());
}

QString ResultTableRules::dealRankText(const DealResult& deal) {
    if (!deal.played())
        return L(QStringLiteral("unplayed"));
    if (deal.rank() == -1)
        return QStringLiteral("-");
    return QStringLiteral("%1 / %2").arg(formatInt(deal.rank()), formatInt(deal.nbTotalPlayer()));
}

std::optional<QString> ResultTableRules::dealToLoad(qint64 row, const Tournament& tournament,
                                                    const std::optional<QString>& shownDealID) {
    // Both limits hold: with 10 ids and 5 deals played, rows 0 to 4 load and row 5 gives nothing.
    // The size check also keeps at() within the list.
    if (row < 0 || row >= tournament.nbDealPlayed() || row >= tournament.dealIds().size())
        return std::nullopt;
    const QString& dealID = tournament.dealIds().at(row);
    if (dealID.isEmpty() || (shownDealID && *shownDealID == dealID))
        return std::nullopt;
    return dealID;
}

} // namespace qv
