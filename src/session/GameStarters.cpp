/*
 * Starts deals for the game modes and records on the session what the answers allow. A mode's
 * starter calls its service and wraps the caller's completion with adopting(), which updates the
 * session before the caller hears of the answer. startGame() and replay() bring their own
 * closures: one records nothing, the other marks the deal and reports a flag. Archives and day
 * tournaments reach the caches through views copied into the closures. Closures that record hold
 * m_alive weakly: once this object is destroyed they leave session and caches alone but still run
 * the caller's completion.
 */
#include "session/GameStarters.h"

#include "calls/GameService.h"
#include "calls/ResultService.h"
#include "calls/TeamService.h"
#include "calls/TournamentService.h"
#include "model/ConventionManager.h"

#include <QPointer>

namespace qv {

// The fields are filled by position: bidding profile, its text, card profile, its text. Exchanging
// the two numbers or the two texts would still compile and send the wrong choice.
ConventionFields ConventionFields::fromManager(const ConventionManager& manager) {
    return {manager.getBidsProfile(), manager.getBidsValuesForEngine(true), manager.getCardsProfile(),
            manager.getCardsValuesForEngine(true)};
}

ConventionFields GameStarters::conventions() const {
    return ConventionFields::fromManager(m_session.conventions());
}

// The closure takes the session by pointer and a weak reference to m_alive instead of this object,
// because the answer can arrive after the starter is gone. The expiry test must stay ahead of the
// first use of the session pointer.
GameStarters::TableTournamentHandler GameStarters::adopting(TableTournamentHandler completion,
                                                            bool partnerTraining) const {
    SessionAccess* session = &m_session;
    std::weak_ptr<int> alive = m_alive;
    return [session, alive, completion = std::move(completion),
            partnerTraining](const std::optional<TableTournament>& answer, const ErrorPtr& error) {
        if (answer && !alive.expired()) {
            if (!partnerTraining && answer->tournament())
                answer->tournament()->setIsReplay(false);
            // The player record can be null, after a sign-out for example; the permission is then
            // dropped.
            if (const PlayerInfoPtr player = session->playerInfo())
                player->setReplayEnabled(answer->replayEnabled());
            if (!partnerTraining)
                session->markTournamentBadgesDirty();
        }
        // Outside the test above, so that the caller hears of the end of the call even on an error
        // or when nothing could be recorded.
        if (completion)
            completion(answer, error);
    };
}

// The starters below share this pattern: the service is a temporary that ends with the statement,
// and the closure from adopting() carries all that the answer needs. Passing false records the
// replay permission and marks the badges dirty.
void GameStarters::playSeriesTournament(TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playTournamentSerie2WithConventionProfile(c.profile, c.value, c.cardsProfile, c.cardsValue,
                                                   adopting(std::move(completion), false));
}

void GameStarters::playTrainingTournamentWithType(qint64 type, TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playTrainingTournamentWithConventionProfile(c.profile, c.value, c.cardsProfile, c.cardsValue, type,
                                                     adopting(std::move(completion), false));
}

void GameStarters::playDayTournament(const QString& tournamentID, TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playTournamentTimezoneWithTournamentID(tournamentID, c.profile, c.value, c.cardsProfile,
                                                c.cardsValue, adopting(std::move(completion), false));
}

void GameStarters::playCommentedDealsTournament(const QString& authorID, TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playTournamentCommentedWithAuthorID(authorID, c.profile, c.value, c.cardsProfile, c.cardsValue,
                                             adopting(std::move(completion), false));
}

void GameStarters::playDuelTournament(const QString& tournamentID, TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playTournamentDuel(tournamentID, c.profile, c.value, c.cardsProfile, c.cardsValue,
                            adopting(std::move(completion), false));
}

void GameStarters::playElitesTournament(TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playElitesTournamentWithConventionProfile(c.profile, c.value, c.cardsProfile, c.cardsValue,
                                                   adopting(std::move(completion), false));
}

void GameStarters::playEasyTournament(TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playEasyTournamentWithConventionProfile(c.profile, c.value, c.cardsProfile, c.cardsValue,
                                                 adopting(std::move(completion), false));
}

void GameStarters::playTournamentFederation(const QString& federation, const QString& tournamentID,
                                            TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playTournamentFederationWithFederation(federation, tournamentID, c.profile, c.value, c.cardsProfile,
                                                c.cardsValue, adopting(std::move(completion), false));
}

void GameStarters::playTeamTournament(TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TeamService(m_session.coreServer())
        .playTeamTournamentWithConventionProfile(c.profile, c.value, c.cardsProfile, c.cardsValue,
                                                 adopting(std::move(completion), false));
}

void GameStarters::playPrivateTournament(const QString& tournamentID, const QString& password,
                                         TableTournamentHandler completion) {
    const ConventionFields c = conventions();
    TournamentService(m_session.coreServer())
        .playPrivateTournamentWithTournamentID(tournamentID, password, c.profile, c.value, c.cardsProfile,
                                               c.cardsValue, adopting(std::move(completion), false));
}

// The manager is not consulted: a lesson sends its fixed profiles whatever the player has
// selected.
void GameStarters::playLearningTournament(const QString& chapterID, TableTournamentHandler completion) {
    const ConventionFields c = ConventionFields::learning();
    TournamentService(m_session.coreServer())
        .playLearningTournamentWithChapterID(chapterID, c.profile, c.value, c.cardsProfile, c.cardsValue,
                                             adopting(std::move(completion), false));
}

void GameStarters::playTournamentTwoPlayersTraining(qint64 challengeID, TableTournamentHandler completion) {
    TournamentService(m_session.coreServer())
        .playTournamentTrainingPartner(challengeID, adopting(std::move(completion), true));
}

// With sendConvention false, a player on bidding profile 3 and card profile 2 sends 0 and 0, while
// both value texts go out unchanged. The closure uses neither the session nor this object, so it
// needs no m_alive test.
void GameStarters::startGame(const QString& gameID, bool sendConvention, BoolHandler completion) {
    const ConventionFields c = conventions().forStartGame(sendConvention);
    GameService(m_session.coreServer())
        .startGameWithGameID(gameID, c.profile, c.value, c.cardsProfile, c.cardsValue,
                             [completion](bool result, const ErrorPtr& error) {
                                 if (completion)
                                     completion(result, error);
                             });
}

// Does not go through adopting(): here the current deal is marked as a replay, the tournament's
// mark and the badges stay as they are, and the caller also gets the result of replayDisabled().
void GameStarters::replay(const QString& dealID, qint64 category, bool skipBids, ReplayHandler completion) {
    const ConventionFields c = conventions();
    SessionAccess* session = &m_session;
    std::weak_ptr<int> alive = m_alive;
    GameService(m_session.coreServer())
        .replayWithDealID(dealID, category, c.profile, c.value, c.cardsProfile, c.cardsValue, skipBids,
                          [session, alive, category, completion](const std::optional<TableTournament>& answer,
                                                                 const ErrorPtr& error) {
                              if (answer && !alive.expired()) {
                                  if (answer->currentDeal())
                                      answer->currentDeal()->setIsReplay(true);
                                  if (const PlayerInfoPtr player = session->playerInfo())
                                      player->setReplayEnabled(answer->replayEnabled());
                              }
                              // Worked out for every outcome: without an answer replayDisabled()
                              // gives false, so a failed call reads as an error and not as a
                              // forbidden replay.
                              if (completion)
                                  completion(answer, replayDisabled(answer, category), error);
                          });
}

void GameStarters::withdrawOnTournament(const QString& tournamentID, qint64 category,
                                        BoolHandler completion) {
    // The reload below calls a method of this object, hence the raw pointer; it may be followed
    // only after the m_alive test.
    GameStarters* self = this;
    std::weak_ptr<int> alive = m_alive;
    TournamentService(m_session.coreServer())
        .leaveTournament(tournamentID, category,
                         [self, alive, category, completion](bool ok, const ErrorPtr& error) {
                             // The reload asks for 50 entries from offset 0, with no author and an
                             // empty completion: it matters only for what getArchives() stores in
                             // the cache. It is sent before the caller's completion runs, which
                             // therefore should not count on the new page.
                             if (!alive.expired() && (category == 1 || category == 6 || category == 8))
                                 self->getArchives(category, 0, kWithdrawArchivesCount, std::nullopt, {});
                             if (completion)
                                 completion(ok, error);
                         });
}

// Fetches one page and files it under its category before the caller sees it. On a failure the
// cache keeps what it had and the caller gets the error.
void GameStarters::getArchives(qint64 category, qint64 offset, qint64 numResult,
                               const std::optional<QString>& authorID, ArchivesHandler completion) {
    ArchivesCache cache = m_archives;
    std::weak_ptr<int> alive = m_alive;
    ResultService(m_session.coreServer())
        .getTournamentArchivesWithCategoryID(
            category, offset, numResult, authorID,
            [cache, alive, category, completion](const std::optional<Archives>& archives,
                                                 const ErrorPtr& error) {
                if (archives && !alive.expired())
                    cache.store(category, *archives);
                if (completion)
                    completion(archives, error);
            });
}

// Works like getArchives(), with the view supplied by the caller. The storage behind it must live
// at least as long as this object, since m_alive is the only lifetime test made before take().
void GameStarters::getTimeZoneTournaments(TimezoneTournaments store, TimezoneHandler completion) {
    TimezoneTournaments target = store;
    std::weak_ptr<int> alive = m_alive;
    TournamentService(m_session.coreServer())
        .getTimezoneTournaments(
            [target, alive, completion](const std::optional<TimezoneTournaments::Lists>& lists,
                                        const ErrorPtr& error) {
                if (lists && !alive.expired())
                    target.take(*lists);
                if (completion)
                    completion(lists, error);
            });
}

// 21 and 23 are listed but 22 is not, so 22 returns false. A federal category missing from this
// list would be handled by replayDisabled() as an ordinary one.
bool GameStarters::categoryIsFederalTournament(qint64 category) {
    switch (category) {
    case 11:
    case 13:
    case 14:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 31:
        return true;
    default:
        return false;
    }
}

// With replays forbidden by the answer, category 5 gives true, category 11 gives false as a
// federal one and category 9 gives false by its own exception. With replays allowed the result is
// false whatever the category.
bool GameStarters::replayDisabled(const std::optional<TableTournament>& answer, qint64 category) {
    if (!answer || answer->replayEnabled())
        return false;
    return !categoryIsFederalTournament(category) && category != 9 && category != 22;
}

} // namespace qv
