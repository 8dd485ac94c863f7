/*
 * Fetches the player's result summaries, duels, challenges and matchmaking date from the server,
 * and keeps the summaries, duel lists and date for the session. A call goes out through a
 * short-lived service object, and its answer updates the held state or the players cache before
 * the caller's completion runs, so the completion already sees the new state. Answers can arrive
 * after the session has moved on, so the handlers test a session reference or the session object
 * before touching held state, yet still call the completion. Changes to the two duel lists,
 * general and friends, go through a temporary DuelLists built over both fields, and changes to the
 * date through a MatchMaking built the same way.
 */
#include "session/SessionSummaries.h"

#include "calls/GameService.h"
#include "calls/ResultService.h"
#include "calls/TournamentService.h"
#include "model/Table.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "records/QVPlayerLight.h"
#include "server/CoreServer.h"
#include "session/GameStarters.h"
#include "session/SessionCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"

#include <QPointer>

namespace qv {

namespace {

// Reloads a player's record into the players cache, nobody waiting for it.
void reloadPlayer(SessionCore& core, qint64 playerID) {
    // The handler ignores its error, so a failed reload passes without notice.
    core.loadPlayer(playerID, [](const QVQuaPlayerPtr&, const ErrorPtr&) {});
}

// The partner's cached record; a partner never looked up is still seated at the table.
QVPlayerLightPtr partnerAt(const SessionCore& core, const TablePtr& table) {
    if (!table)
        return nullptr;
    // The cached record is preferred. Otherwise a light record is built from the seat with only
    // id, pseudo and avatar filled in; it is handed to the caller and not added to the cache here.
    // The result is null without a table, without a matching seat, or when an uncached partner has
    // id 0, so callers must accept null.
    const qint64 partnerID = table->partnerID();
    if (QVPlayerLightPtr cached = core.playerWithID(partnerID))
        return cached;
    const GamePlayerPtr seated = table->getPlayerWithID(partnerID);
    if (!seated || partnerID == 0)
        return nullptr;
    QVPlayerLightPtr out = QVPlayerLight::create();
    out->setPlayerID(partnerID);
    out->setPseudo(seated->pseudo());
    out->setAvatar(seated->avatar());
    return out;
}

} // namespace

void SessionSummaries::reset() {
    m_matchMakingExpirationDate.reset();
    m_series.reset();
    m_duels.reset();
    m_duelsFriends.reset();
    m_elites.reset();
    m_trainingSummary.reset();
}

void SessionSummaries::getSerieSummary(
    std::function<void(const std::optional<SerieRankingForPlayer2>&, const ErrorPtr&)> completion) {
    // The reference is taken when the call is made and tested when the answer comes. The handler
    // also captures the bare this pointer, so members may be touched only after that test has
    // passed.
    const SessionCore::Ref self(m_core);
    ResultService(m_core.coreServer())
        .getSerieSummary2(false, 0,
                          [this, self, completion](const std::optional<SerieRankingForPlayer2>& series,
                                                   const ErrorPtr& error) {
                              // The answer is stored as it came: a failed one, carrying no series,
                              // empties the held summary.
                              if (self)
                                  m_series = series;
                              // Observers are told of failed answers too. The "series" entry is
                              // present only when there is a summary, so they must check for the
                              // key. The post comes after the store, so an observer that reads the
                              // held summary finds the new one.
                              QVariantMap info;
                              if (series)
                                  info.insert(QStringLiteral("series"), QVariant::fromValue(*series));
                              NotificationCenter::defaultCenter().post(kNotifSeriesUpdated, nullptr, info);
                              if (completion)
                                  completion(series, error);
                          });
}

void SessionSummaries::getTrainingSummary(
    std::function<void(const std::optional<TrainingSummary>&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    ResultService(m_core.coreServer())
        .getTrainingSummary(
            [this, self, completion](const std::optional<TrainingSummary>& summary, const ErrorPtr& error) {
                // Unlike the series summary, a failed answer changes nothing here: the previous
                // training summary stays and no notification goes out. Only the completion learns
                // of the error.
                if (summary) {
                    if (self)
                        m_trainingSummary = summary;
                    NotificationCenter::defaultCenter().post(kNotifTrainingUpdated);
                }
                if (completion)
                    completion(summary, error);
            });
}

void SessionSummaries::getElitesSummary(
    qint64 nbArchives, std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    ResultService(m_core.coreServer())
        .getSerieTopChallengeSummaryWithNbArchives(
            nbArchives,
            [this, self, completion](const std::optional<ChallengeSerieData>& data, const ErrorPtr& error) {
                // The answer is copied to the heap because the handler only borrows it for the
                // length of the call. The session and the caller then share one object, so a
                // change made through either pointer is seen by both. Without data the pointer is
                // null, and storing it drops the summary held before.
                const ChallengeSerieDataPtr summary =
                    data ? std::make_shared<ChallengeSerieData>(*data) : nullptr;
                if (self)
                    m_elites = summary;
                if (completion)
                    completion(summary, error);
            });
}

void SessionSummaries::getEasyTournamentSummary(
    qint64 nbArchives, std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    ResultService(m_core.coreServer())
        .getEasyTournamentsSummaryWithNbArchives(
            nbArchives,
            [this, self, completion](const std::optional<ChallengeSerieData>& data, const ErrorPtr& error) {
                // Same handling as for the elites: one shared copy for the session and the caller,
                // and null on failure, which replaces the held summary.
                const ChallengeSerieDataPtr summary =
                    data ? std::make_shared<ChallengeSerieData>(*data) : nullptr;
                if (self)
                    m_easyTournaments = summary;
                if (completion)
                    completion(summary, error);
            });
}

// The friends flag picks both what is asked for and which of the two lists receives the answer. A
// successful answer replaces the whole held summary and is not appended to it: after a load at
// offset 0 and then one at offset 20, only the second answer is held.
void SessionSummaries::getDuels(bool friends, qint64 offset, qint64 numResult,
                                std::function<void(const DuelSummaryPtr&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    TournamentService(m_core.coreServer())
        .getDuelsWithFriends(
            friends, offset, numResult,
            [this, self, friends, completion](const DuelSummaryPtr& summary, const ErrorPtr& error) {
                // A failed load is no empty list: the held page stays for the badges and the page.
                if (self && summary)
                    (friends ? m_duelsFriends : m_duels) = summary;
                if (completion)
                    completion(summary, error);
            });
}

namespace {

// A history answered by a duel call goes into the duel lists before the caller hears of it.
TournamentService::DuelHistoryHandler merging(SessionCore& core,
                                              SessionSummaries::DuelHistoryHandler completion) {
    // The QPointer becomes null when the session object is destroyed, so the raw core pointer is
    // followed only while that object exists. A call that fails without a history leaves the lists
    // as they were, and the completion still gets the error.
    return [alive = QPointer<QObject>(core.sessionObject()), core = &core,
            completion](const DuelHistoryPtr& history, const ErrorPtr& error) {
        if (history && alive)
            core->updateDuelHistory(history);
        if (completion)
            completion(history, error);
    };
}

} // namespace

// The duel lists are brought up to date from the history the server answers with, so the caller
// need not reload them after a request, an answer or a reset.
void SessionSummaries::requestDuel(qint64 playerID, DuelHistoryHandler completion) {
    TournamentService(m_core.coreServer())
        .requestDuelWithPlayerID(playerID, merging(m_core, std::move(completion)));
}

void SessionSummaries::answerDuelRequest(const QString& duelID, qint64 playerID, bool answer,
                                         DuelHistoryHandler completion) {
    Q_UNUSED(playerID);
    TournamentService(m_core.coreServer())
        .answerDuelRequestWithDuelID(duelID, answer, merging(m_core, std::move(completion)));
}

void SessionSummaries::answerResetRequest(const QString& duelID, qint64 playerID, bool answer,
                                          DuelHistoryHandler completion) {
    Q_UNUSED(playerID);
    TournamentService(m_core.coreServer())
        .answerDuelResetWithDuelID(duelID, answer, merging(m_core, std::move(completion)));
}

void SessionSummaries::resetPlayerDuelHistory(const QString& duelID, DuelHistoryHandler completion) {
    TournamentService(m_core.coreServer())
        .resetDuelHistoryWithDuelID(duelID, merging(m_core, std::move(completion)));
}

// The player leaves both lists only once the server has confirmed; on failure the entry stays, in
// step with the server.
void SessionSummaries::removePlayerFromDuelList(qint64 playerID, BoolHandler completion) {
    const SessionCore::Ref self(m_core);
    TournamentService(m_core.coreServer())
        .removePlayerFromDuelListWithPlayerID(
            playerID, [this, self, playerID, completion](bool ok, const ErrorPtr& error) {
                if (ok && self)
                    DuelLists(m_duels, m_duelsFriends).removeDuelHistory(playerID);
                if (completion)
                    completion(ok, error);
            });
}

void SessionSummaries::setMatchMakingEnabled(
    bool enabled, std::function<void(const std::optional<QDateTime>&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    TournamentService(m_core.coreServer())
        .setMatchMakingEnabledWithEnabled(
            enabled,
            [this, self, enabled, completion](const std::optional<QDateTime>& date, const ErrorPtr& error) {
                // The completion receives the date as held after the switch, not the one the
                // server sent, because the switch works out what to keep from the flag, the date
                // and whether the call succeeded. It must run before the copy is taken. If the
                // session is gone, the completion gets no date.
                std::optional<QDateTime> stored;
                if (self) {
                    MatchMaking(m_matchMakingExpirationDate).switched(enabled, date, !error);
                    stored = m_matchMakingExpirationDate;
                }
                if (completion)
                    completion(stored, error);
            });
}

void SessionSummaries::resetMatchMaking() {
    MatchMaking(m_matchMakingExpirationDate).reset();
}

// Two calls in a row: the duel first, then the record of its second player, which carries the duel
// history. The completion runs once, after whichever step ends the chain.
void SessionSummaries::getInfosForDuelTournamentID(
    const QString& tournamentID,
    std::function<void(const DuelPtr&, const DuelHistoryPtr&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    TournamentService(m_core.coreServer())
        .getDuelWithTournamentID(tournamentID, [self, completion](const DuelPtr& duel,
                                                                  const ErrorPtr& error) {
            // The session is needed for the second call, so its absence ends the chain just as a
            // missing duel does. The error may then be null, so callers must test the duel and not
            // rely on the error alone.
            if (!duel || !self) {
                if (completion)
                    completion(nullptr, nullptr, error);
                return;
            }
            self->loadPlayer(duel->player2()->playerID(),
                             [duel, completion](const QVQuaPlayerPtr& player, const ErrorPtr& loadError) {
                                 // The duel is handed over even when the player could not be
                                 // loaded; the history is then null and the error is that of the
                                 // second call.
                                 if (completion)
                                     completion(duel, player ? player->duelHistory() : nullptr, loadError);
                             });
        });
}

void SessionSummaries::createChallenge(qint64 category, qint64 partnerID, const QString& settings,
                                       ChallengeHandler completion) {
    const SessionCore::Ref self(m_core);
    TournamentService(m_core.coreServer())
        .createChallengeWithCategoryID(
            category, partnerID, settings,
            [self, partnerID, completion](const std::optional<CreateChallengeResult>& result,
                                          const ErrorPtr& error) {
                // The partner's record and the clock are refreshed only after a successful
                // creation, and before the completion, so a caller that goes on to compute with
                // server time already has the new offset.
                if (result && self) {
                    reloadPlayer(*self, partnerID);
                    if (const ContextInfoPtr context = self->contextInfo()) {
                        // The offset is server time minus local time, in seconds. With the local
                        // clock at 12:00:00.000 and the server at 12:00:02.500, msecsTo gives 2500
                        // and the offset is 2.5. Dividing by 1000.0 keeps the milliseconds.
                        const QDateTime serverDate = result->currentServerDate();
                        context->setServerTime(serverDate);
                        // Negative when the server is behind.
                        context->setServerTimeOffset(double(Clock::now().msecsTo(serverDate)) / 1000.0);
                    }
                }
                if (completion)
                    completion(result, error);
            });
}

void SessionSummaries::setChallengeResponse(qint64 challengeID, bool response, qint64 partnerID,
                                            BoolHandler completion) {
    const SessionCore::Ref self(m_core);
    TournamentService(m_core.coreServer())
        .setChallengeResponseWithChallengeID(challengeID, response,
                                             [self, partnerID, completion](bool ok, const ErrorPtr& error) {
                                                 // The partner is reloaded whether or not the
                                                 // response was accepted, so the cached record
                                                 // follows the server after a refusal too.
                                                 if (self)
                                                     reloadPlayer(*self, partnerID);
                                                 if (completion)
                                                     completion(ok, error);
                                             });
}

void SessionSummaries::resetGame(const QString& gameID, qint64 partnerID, ChallengeHandler completion) {
    const SessionCore::Ref self(m_core);
    GameService(m_core.coreServer())
        .resetGameWithGameID(gameID,
                             [self, partnerID, completion](const std::optional<CreateChallengeResult>& result,
                                                           const ErrorPtr& error) {
                                 // The partner is reloaded only when the reset succeeded. The
                                 // server time in the result is not applied here, unlike when a
                                 // challenge is created.
                                 if (result && self)
                                     reloadPlayer(*self, partnerID);
                                 if (completion)
                                     completion(result, error);
                             });
}

void SessionSummaries::updateDuelHistory(const DuelHistoryPtr& history) {
    DuelLists(m_duels, m_duelsFriends).updateDuelHistory(history);
}

void SessionSummaries::markDuelsDirty() {
    DuelLists(m_duels, m_duelsFriends).markDirty();
}

// A const method sees its fields as const, so the lists are given local copies of the two
// pointers. The copies point to the same summaries, which costs little, but replacing a pointer in
// them would not reach the fields.
qint64 SessionSummaries::getDuelsBadgeForPlayerID(qint64 playerID) const {
    DuelSummaryPtr duels = m_duels;
    DuelSummaryPtr friends = m_duelsFriends;
    return DuelLists(duels, friends).getDuelsBadgeForPlayerID(playerID);
}

SessionSummaries::DuelsBadges SessionSummaries::getDuelsBadges() const {
    DuelSummaryPtr duels = m_duels;
    DuelSummaryPtr friends = m_duelsFriends;
    return DuelLists(duels, friends).getDuelsBadges();
}

void SessionSummaries::playTournamentChallenge(qint64 challengeID) {
    SessionShell* shell = m_core.shell();
    const SessionCore::Ref self(m_core);
    // The activity token travels inside the handler and keeps the shell's activity held until the
    // answer comes; without a shell it is an empty token. The handler is mutable because releasing
    // changes the captured token.
    m_core.starters().playTournamentTwoPlayersTraining(
        challengeID, [self, busy = shell ? shell->holdActivity() : ActivityToken()](
                         const std::optional<TableTournament>& table, const ErrorPtr& error) mutable {
            // Released before any early return, so the activity ends on failure and when the
            // session has gone as well.
            busy.release();
            // The shell is asked for again instead of being captured, since the one present at the
            // call may no longer be there when the answer comes.
            SessionShell* shell = self ? self->shell() : nullptr;
            if (!self)
                return;
            if (!table) {
                if (shell)
                    shell->handleError(error);
                return;
            }
            // Set before the table is shown, so the game screen opens with the replay setting of
            // this tournament.
            if (const PlayerInfoPtr player = self->player())
                player->setReplayEnabled(table->replayEnabled());
            GameTableSetup setup;
            setup.deal = table->currentDeal();
            setup.table = table->table();
            // May be null when the partner is neither cached nor seated.
            setup.partnerPlayer = partnerAt(*self, table->table());
            setup.tournament = table->tournament();
            setup.gameID = table->gameID();
            setup.startedConventionProfile = table->conventionProfil();
            if (shell)
                shell->showGameTable(setup);
        });
}

void SessionSummaries::finishedDeal(const DealPtr& deal, const TournamentPtr& tournament,
                                    const DuelHistoryPtr& duel) {
    Q_UNUSED(duel);
    DuelLists(m_duels, m_duelsFriends).finishedDeal(deal, tournament);
}

// The duel lists are not touched for a pair deal; only the partner's record is read again from the
// server.
void SessionSummaries::finishedPerPairDeal(const DealPtr& deal, const TournamentPtr& tournament,
                                           qint64 partnerID) {
    Q_UNUSED(deal);
    Q_UNUSED(tournament);
    reloadPlayer(m_core, partnerID);
}

} // namespace qv
