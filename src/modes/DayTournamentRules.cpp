/*
 * Answers the day-tournament screen's questions from the tournaments and archives passed in,
 * keeping no state between calls. A tournament is looked up by list and zone first; the pointer
 * found, possibly null, can go straight to the verb, action and started checks, which accept null.
 * The archive rows follow one count, so row number, height and selectability agree for the same
 * page.
 */
#include "modes/DayTournamentRules.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/TournamentResultForPlayer.h"

namespace qv {

TournamentPtr DayTournamentRules::tournamentAt(const std::optional<Lists>& lists, qint64 list, qint64 zone) {
    // The bounds are tested before at(), which requires a valid index.
    if (!lists || list < 0 || list >= lists->size())
        return nullptr;
    const QList<TournamentPtr>& tournaments = lists->at(list);
    if (zone < 0 || zone >= tournaments.size())
        return nullptr;
    return tournaments.at(zone);
}

QString DayTournamentRules::verbKey(const TournamentPtr& tournament) {
    if (!tournament || !tournament->result())
        return QStringLiteral("Play");
    // Equality is the test, so 3 of 5 deals gives "Resume" and 5 of 5 gives "Voir".
    if (tournament->result()->nbDealPlayed() == tournament->dealCount())
        return QStringLiteral("Voir");
    return QStringLiteral("Resume");
}

QString DayTournamentRules::playTitle(const QString& verbKey, qint64 list) {
    return Localization::format(
        QStringLiteral("%@ (%@)"),
        {L(verbKey), L(list == 0 ? QStringLiteral("IMPRanking") : QStringLiteral("PerPeer"))});
}

DayTournamentRules::PlayAction DayTournamentRules::playAction(const TournamentPtr& tournament) {
    if (!tournament)
        return PlayAction::Nothing;
    // A deal under way (a client that quit mid-deal) is gone back to at its table, not past it.
    if (tournament->nbDealPlayed() <= 0 || tournament->currentDealIndex() != -1)
        return PlayAction::Start;
    return PlayAction::ShowResult;
}

bool DayTournamentRules::isStarted(const TournamentPtr& tournament) {
    return tournament && tournament->result() && tournament->result()->nbDealPlayed() > 0;
}

qsizetype DayTournamentRules::archiveCount(const std::optional<Archives>& page) {
    // A missing page and a page without a list both count 0, so a caller that must tell them apart
    // tests the page itself.
    return page && page->archives() ? page->archives()->size() : 0;
}

int DayTournamentRules::rowCount(const std::optional<Archives>& page, qint64 toLoad) {
    if (!page)
        return 0;
    const qsizetype count = archiveCount(page);
    if (count == 0)
        return 1;
    if (count < toLoad)
        return int(count);
    // With toLoad 10, 9 archives give 9 rows, while 10 or 25 give 11: ten archives and the
    // see-more row.
    return int(toLoad + 1);
}

int DayTournamentRules::rowHeight(const std::optional<Archives>& page) {
    if (!page)
        return 0;
    return archiveCount(page) == 0 ? kEmptyRowHeight : kRowHeight;
}

bool DayTournamentRules::canSelect(const std::optional<Archives>& page) {
    return archiveCount(page) > 0;
}

QString DayTournamentRules::rankText(const TournamentArchive& archive) {
    // Tested before the rank, so an unfinished archive reads as in progress even when its rank is
    // -1.
    if (!archive.isFinished())
        return L(QStringLiteral("inProgress"));
    if (archive.rank() == -1)
        return QStringLiteral("-");
    return Localization::format(QStringLiteral("%@ / %@"),
                                {formatInt(archive.rank()), formatInt(qint64(archive.nbPlayers()))});
}

} // namespace qv
