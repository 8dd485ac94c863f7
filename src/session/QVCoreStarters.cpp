#include "session/CoreSessionAccess.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionCaches.h"
#include "session/SessionWiring.h"

namespace qv {

SessionAccess& QVCore::access() {
    if (!m_access)
        m_access = std::make_shared<CoreSessionAccess>(*this);
    return *m_access;
}

void QVCore::attachMessageManager(QVMessageManager* manager) {
    m_wiring->attachMessageManager(manager);
}

GameStarters& QVCore::starters() {
    if (!m_starters)
        m_starters = std::make_shared<GameStarters>(access(), ArchivesCache(m_archives));
    return *m_starters;
}

void QVCore::playSeriesTournament(TableTournamentHandler completion) {
    starters().playSeriesTournament(std::move(completion));
}

void QVCore::playTrainingTournamentWithType(qint64 type, TableTournamentHandler completion) {
    starters().playTrainingTournamentWithType(type, std::move(completion));
}

void QVCore::playDayTournament(const QString& tournamentID, TableTournamentHandler completion) {
    starters().playDayTournament(tournamentID, std::move(completion));
}

void QVCore::playCommentedDealsTournament(const QString& authorID, TableTournamentHandler completion) {
    starters().playCommentedDealsTournament(authorID, std::move(completion));
}

void QVCore::playDuelTournament(const QString& tournamentID, TableTournamentHandler completion) {
    starters().playDuelTournament(tournamentID, std::move(completion));
}

void QVCore::playElitesTournament(TableTournamentHandler completion) {
    starters().playElitesTournament(std::move(completion));
}

void QVCore::playEasyTournament(TableTournamentHandler completion) {
    starters().playEasyTournament(std::move(completion));
}

void QVCore::playTournamentFederation(const QString& federation, const QString& tournamentID,
                                      TableTournamentHandler completion) {
    starters().playTournamentFederation(federation, tournamentID, std::move(completion));
}

void QVCore::playTeamTournament(TableTournamentHandler completion) {
    starters().playTeamTournament(std::move(completion));
}

void QVCore::playPrivateTournament(const QString& tournamentID, const QString& password,
                                   TableTournamentHandler completion) {
    starters().playPrivateTournament(tournamentID, password, std::move(completion));
}

void QVCore::playLearningTournament(const QString& chapterID, TableTournamentHandler completion) {
    starters().playLearningTournament(chapterID, std::move(completion));
}

void QVCore::playTournamentTwoPlayersTraining(qint64 challengeID, TableTournamentHandler completion) {
    starters().playTournamentTwoPlayersTraining(challengeID, std::move(completion));
}

void QVCore::startGame(const QString& gameID, bool sendConvention, BoolHandler completion) {
    starters().startGame(gameID, sendConvention, std::move(completion));
}

void QVCore::replay(
    const QString& dealID, qint64 category, bool skipBids,
    std::function<void(const std::optional<TableTournament>&, bool, const ErrorPtr&)> completion) {
    starters().replay(dealID, category, skipBids, std::move(completion));
}

void QVCore::withdrawOnTournament(const QString& tournamentID, qint64 category, BoolHandler completion) {
    starters().withdrawOnTournament(tournamentID, category, std::move(completion));
}

void QVCore::getArchives(qint64 category, qint64 offset, qint64 numResult,
                         const std::optional<QString>& authorID,
                         std::function<void(const std::optional<Archives>&, const ErrorPtr&)> completion) {
    starters().getArchives(category, offset, numResult, authorID, std::move(completion));
}

void QVCore::getTimeZoneTournaments(
    std::function<void(const std::optional<QList<QList<TournamentPtr>>>&, const ErrorPtr&)> completion) {
    starters().getTimeZoneTournaments(TimezoneTournaments(m_timezone, m_timezoneSettings),
                                      std::move(completion));
}

} // namespace qv
