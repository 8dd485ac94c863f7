/*
 * Turns loaded records and category numbers into what the deal result screen shows, keeping no
 * state between calls. DealResultState asks needsLoad before a request, passes the answer to
 * locate, and later uses congratulate and congratulationsMessage for the closing text. Titles and
 * help anchors come from a switch on the category number, with the federation check as fallback
 * for numbers that have no case.
 */
#include "results/DealResultRules.h"

#include "model/BridgeHelper.h"
#include "model/ReplayRules.h"
#include "platform/Localization.h"
#include "session/GameStarters.h"

namespace qv {

double DealResultRules::figureFontSize(bool viewExists, const QSize& size) {
    // Both limits are strict: 801 by 666 gives 45, while 800 by 666 gives 28.
    return viewExists && size.width() > 800 && size.height() > 665 ? 45.0 : 28.0;
}

bool DealResultRules::needsLoad(const std::optional<DealResultSummary>& data,
                                const std::optional<QString>& shownDeal, const QString& requested) {
    // An unset shown deal differs from any requested text, even an empty one, so it leads to a
    // load.
    if (!data || shownDeal != requested)
        return true;
    const TournamentPtr t = tournamentOf(data);
    if (!t)
        return true;
    // With the same deal shown, a played tournament or a current index other than -1 keeps the
    // present data.
    return !t->played() && t->currentDealIndex() == -1;
}

TournamentPtr DealResultRules::tournamentOf(const std::optional<DealResultSummary>& data) {
    // The summary and its result can each be absent; both cases come back as a null tournament.
    if (!data || !data->result())
        return nullptr;
    return data->result()->tournament();
}

DealResultRules::Located DealResultRules::locate(const DealResultSummary& data, const QString& dealID) {
    Located out;
    const TournamentPtr t = data.result() ? data.result()->tournament() : nullptr;
    if (!t)
        return out;
    out.dealIndex = t->indexOfDeal(dealID);
    const auto& details = data.result()->dealDetails();
    // Positions count from 1 and the list from 0: position 3 of 3 reads entry 2. Position 4 of 3
    // leaves the result empty but still reports index 4, so callers must test the two separately.
    if (out.dealIndex >= 1 && details && out.dealIndex <= details->size())
        out.dealResult = details->at(out.dealIndex - 1);
    return out;
}

bool DealResultRules::resultsHidden(qint64 category, const Tournament& tournament) {
    return GameStarters::categoryIsFederalTournament(category) && !tournament.isClosed() &&
           !tournament.isInstant();
}

QString DealResultRules::tournamentTitle(const Tournament& t) {
    // An unplayed tournament that is closed and not instant falls through to the check below, as
    // does a played one.
    if (!t.played() && (!t.isClosed() || t.isInstant()))
        return L(QStringLiteral("Current tournament"));
    // A federation tournament with time left still counts as current after the player has finished
    // it.
    if (GameStarters::categoryIsFederalTournament(t.categoryID()) && t.remainingTime() > 0)
        return L(QStringLiteral("Current tournament"));
    return L(QStringLiteral("Tournament"));
}

bool DealResultRules::isPass(const DealResult& result) {
    // Without a contract the answer is false, so a missing contract is not taken for a pass.
    return result.contract() && result.contract()->isPass();
}

bool DealResultRules::canReplayCardsOnly(const DealResult& result) {
    return ReplayRules::canReplayCardsOnly(result.contract(), result.score());
}

bool DealResultRules::congratulate(const Tournament& tournament, bool fromGame, bool closedOrPlayed) {
    return tournament.isInstant() && fromGame && closedOrPlayed;
}

QString DealResultRules::congratulationsMessage(qint64 category, double quavindelPoints,
                                                double masterPoints) {
    // The category passed here selects how the points are written, so each line must get the
    // category its points belong to.
    const auto line = [](qint64 c, double points) {
        return Localization::format(L(QStringLiteral("wonPointsTxt")),
                                    QVariantList{BridgeHelper::stringForMasterPoints(points, c)});
    };
    const QString first = line(20, quavindelPoints);
    // For category 20 the masterPoints argument is ignored. Category 8 would give two lines, the
    // first formatted for 20 and the second for 8.
    if (category == 20)
        return first;
    return first + QLatin1Char('\n') + line(category, masterPoints);
}

QString DealResultRules::titleForCategory(qint64 category, const std::optional<QString>& tournamentName) {
    switch (category) {
    case 1:
        return L(QStringLiteral("training"));
    case 6:
        return L(QStringLiteral("TournoiDuJour"));
    case 8:
        return L(QStringLiteral("TournoiDeSerie"));
    case 9:
        return L(QStringLiteral("CommentedTournaments"));
    case 10:
        return L(QStringLiteral("defierleselites"));
    case 12:
        return L(QStringLiteral("teamChampionship"));
    case 15:
        // The tournament's own name is the title here, or an empty text when it has none.
        return tournamentName.value_or(QString());
    case 29:
        return L(QStringLiteral("easyTournaments"));
    default:
        break;
    }
    if (GameStarters::categoryIsFederalTournament(category))
        return BridgeHelper::federationString(category);
    return {};
}

QString DealResultRules::helpAnchor(qint64 category) {
    switch (category) {
    case 1:
        return QStringLiteral("&q=training_tournament");
    case 6:
        return QStringLiteral("&q=tournament_day");
    case 8:
        return QStringLiteral("&q=series");
    case 9:
        return QStringLiteral("&q=commented_tournaments");
    case 10:
        return QStringLiteral("&q=tournament_elite");
    case 12:
        return QStringLiteral("&q=team_tournament");
    case 15:
        return QStringLiteral("&q=tournament_private");
    case 29:
        return QStringLiteral("&q=easy_tournaments");
    // This number has its own anchor, whereas titleForCategory leaves it to the federation check.
    case 28:
        return QStringLiteral("&q=tournament_acbl");
    default:
        break;
    }
    return GameStarters::categoryIsFederalTournament(category) ? QStringLiteral("&q=federation_tournaments")
                                                               : QString();
}

} // namespace qv
