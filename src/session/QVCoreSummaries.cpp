/*
 * Loads the session's summaries and runs the duel and challenge calls, keeping the results in the
 * core. An answer first updates the held state, then goes to observers where a notification exists
 * for it, and last to the caller's completion. That completion runs even if the session has gone
 * in the meantime. Duel histories are merged through DuelLists, which works over the two held
 * lists, one for friends and one general.
 */
#include "calls/GameService.h"
#include "calls/ResultService.h"
#include "calls/TournamentService.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "server/CoreServer.h"
#include "session/DuelLists.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"

#include <QPointer>

namespace qv {

namespace {

// Reloads a player's record into the players cache, nobody waiting for it.
void reloadPlayer(QVCore* core, qint64 playerID) {
    core->loadPlayer(playerID, [](const QVQuaPlayerPtr&, const ErrorPtr&) {});
}

} // namespace

void QVCore::getSerieSummary(
    std::function<void(const std::optional<SerieRankingForPlayer2>&, const ErrorPtr&)> completion) {
    const SessionRef self(this);
    ResultService(*m_coreServer)
        .getSerieSummary2(
            false, 0,
            [self, completion](const std::optional<SerieRankingForPlayer2>& series, const ErrorPtr& error) {
                // Set even on failure, so an empty answer clears the series held before.
                if (self)
                    self->m_series = series;
                QVariantMap info;
                if (series)
                    info.insert(QStringLiteral("series"), QVariant::fromValue(*series));
                // Posted on failure too; observers can tell the cases apart by whether the
                // "series" key is there.
                NotificationCenter::defaultCenter().post(kNotifSeriesUpdated, nullptr, info);
                if (completion)
                    completion(series, error);
            });
}

void QVCore::getTrainingSummary(
    std::function<void(const std::optional<TrainingSummary>&, const ErrorPtr&)> completion) {
    const SessionRef self(this);
    ResultService(*m_coreServer)
        .getTrainingSummary(
            [self, completion](const std::optional<TrainingSummary>& summary, const ErrorPtr& error) {
                // Unlike the series, a failed answer neither clears the held summary nor posts, so
                // observers hear only of new data.
                if (summary) {
                    if (self)
                        self->m_trainingSummary = summary;
                    NotificationCenter::defaultCenter().post(kNotifTrainingUpdated);
                }
                if (completion)
                    completion(summary, error);
            });
}

void QVCore::getElitesSummary(qint64 nbArchives,
                              std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion) {
    const SessionRef self(this);
    ResultService(*m_coreServer)
        .getSerieTopChallengeSummaryWithNbArchives(
            nbArchives,
            [self, completion](const std::optional<ChallengeSerieData>& data, const ErrorPtr& error) {
                // The held summary and the one given to the caller are the same object, so a
                // change made through one is seen through the other. A failure gives null and
                // clears the held summary.
                const ChallengeSerieDataPtr summary =
                    data ? std::make_shared<ChallengeSerieData>(*data) : nullptr;
                if (self)
                    self->m_elites = summary;
                if (completion)
                    completion(summary, error);
            });
}

void QVCore::getEasyTournamentSummary(
    qint64 nbArchives, std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion) {
    const SessionRef self(this);
    ResultService(*m_coreServer)
        .getEasyTournamentsSummaryWithNbArchives(
            nbArchives,
            [self, completion](const std::optional<ChallengeSerieData>& data, const ErrorPtr& error) {
                const ChallengeSerieDataPtr summary =
                    data ? std::make_shared<ChallengeSerieData>(*data) : nullptr;
                if (self)
                    self->m_easyTournaments = summary;
                if (completion)
                    completion(summary, error);
            });
}

void QVCore::getDuels(bool friends, qint64 offset, qint64 numResult,
                      std::function<void(const DuelSummaryPtr&)> completion) {
    const SessionRef self(this);
    TournamentService(*m_coreServer)
        .getDuelsWithFriends(friends, offset, numResult,
                             [self, friends, completion](const DuelSummaryPtr& summary, const ErrorPtr&) {
                                 // The flag picks the list to replace. The answer takes its place
                                 // whole rather than being appended: with offset 50 and numResult
                                 // 50 the list then holds just that page. A null answer empties
                                 // it.
                                 if (self)
                                     (friends ? self->m_duelsFriends : self->m_duels) = summary;
                                 if (completion)
                                     completion(summary);
                             });
}

namespace {

// A history answered by a duel call goes into the duel lists before the caller hears of it.
TournamentService::DuelHistoryHandler merging(QPointer<QVCore> self, QVCore::DuelHistoryHandler completion) {
    // self is a guarded pointer, so an answer that comes after the session is gone skips the merge
    // and still reaches the caller. A failed call has no history to merge and leaves the lists
    // alone.
    return [self, completion](const DuelHistoryPtr& history, const ErrorPtr& error) {
        if (history && self)
            self->updateDuelHistory(history);
        if (completion)
            completion(history, error);
    };
}

} // namespace

void QVCore::requestDuel(qint64 playerID, DuelHistoryHandler completion) {
    TournamentService(*m_coreServer).requestDuelWithPlayerID(playerID, merging(this, std::move(completion)));
}

void QVCore::answerDuelRequest(const QString& duelID, qint64 playerID, bool answer,
                               DuelHistoryHandler completion) {
    // The server call needs just the duel ID and the answer.
    Q_UNUSED(playerID);
    TournamentService(*m_coreServer)
        .answerDuelRequestWithDuelID(duelID, answer, merging(this, std::move(completion)));
}

void QVCore::answerResetRequest(const QString& duelID, qint64 playerID, bool answer,
                                DuelHistoryHandler completion) {
    Q_UNUSED(playerID);
    TournamentService(*m_coreServer)
        .answerDuelResetWithDuelID(duelID, answer, merging(this, std::move(completion)));
}

void QVCore::resetPlayerDuelHistory(const QString& duelID, DuelHistoryHandler completion) {
    TournamentService(*m_coreServer).resetDuelHistoryWithDuelID(duelID, merging(this, std::move(completion)));
}

void QVCore::removePlayerFromDuelList(qint64 playerID, BoolHandler completion) {
    const SessionRef self(this);
    TournamentService(*m_coreServer)
        .removePlayerFromDuelListWithPlayerID(
            playerID, [self, playerID, completion](bool ok, const ErrorPtr& error) {
                // Removed locally only once the server has agreed, so a refused or failed removal
                // leaves the lists as they were.
                if (ok && self)
                    DuelLists(self->m_duels, self->m_duelsFriends).removeDuelHistory(playerID);
                if (completion)
                    completion(ok, error);
            });
}

void QVCore::setMatchMakingEnabled(
    bool enabled, std::function<void(const std::optional<QDateTime>&, const ErrorPtr&)> completion) {
    const SessionRef self(this);
    TournamentService(*m_coreServer)
        .setMatchMakingEnabledWithEnabled(
            enabled,
            [self, enabled, completion](const std::optional<QDateTime>& date, const ErrorPtr& error) {
                std::optional<QDateTime> stored;
                if (self) {
                    // The switch works on the held expiration date, and the caller then gets that
                    // held date rather than the server's raw one. The last argument tells whether
                    // the call succeeded.
                    MatchMaking(self->m_matchMakingExpirationDate).switched(enabled, date, !error);
                    stored = self->m_matchMakingExpirationDate;
                }
                if (completion)
                    completion(stored, error);
            });
}

void QVCore::resetMatchMaking() {
    MatchMaking(m_matchMakingExpirationDate).reset();
}

void QVCore::getInfosForDuelTournamentID(
    const QString& tournamentID,
    std::function<void(const DuelPtr&, const DuelHistoryPtr&, const ErrorPtr&)> completion) {
    const SessionRef self(this);
    TournamentService(*m_coreServer)
        .getDuelWithTournamentID(tournamentID, [self, completion](const DuelPtr& duel,
                                                                  const ErrorPtr& error) {
            // Without a duel there is no opponent to load, so the call ends here with the first
            // error.
            if (!duel || !self) {
                if (completion)
                    completion(nullptr, nullptr, error);
                return;
            }
            // The history is carried by the opponent's record, so a second load follows. The error
            // reported from here on is that load's; if it yields no player, the caller still gets
            // the duel, with a null history.
            self->loadPlayer(duel->player2()->playerID(),
                             [duel, completion](const QVQuaPlayerPtr& player, const ErrorPtr& loadError) {
                                 if (completion)
                                     completion(duel, player ? player->duelHistory() : nullptr, loadError);
                             });
        });
}

void QVCore::createChallenge(qint64 category, qint64 partnerID, const QString& settings,
                             ChallengeHandler completion) {
    const SessionRef self(this);
    TournamentService(*m_coreServer)
        .createChallengeWithCategoryID(
            category, partnerID, settings,
            [self, partnerID, completion](const std::optional<CreateChallengeResult>& result,
                                          const ErrorPtr& error) {
                if (result && self) {
                    reloadPlayer(self.data(), partnerID);
                    // The answer carries the server's date, which corrects the held context in
                    // place. The offset is server time minus local time, in seconds: a server at
                    // 12:00:03.500 against a local 12:00:00 gives 3500 ms, stored as 3.5.
                    if (const ContextInfoPtr context = self->m_contextInfo) {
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

void QVCore::setChallengeResponse(qint64 challengeID, bool response, qint64 partnerID,
                                  BoolHandler completion) {
    const SessionRef self(this);
    TournamentService(*m_coreServer)
        .setChallengeResponseWithChallengeID(challengeID, response,
                                             [self, partnerID, completion](bool ok, const ErrorPtr& error) {
                                                 // Reloaded whether or not the call succeeded, unlike
                                                 // createChallenge and resetGame, which reload after
                                                 // a result only.
                                                 if (self)
                                                     reloadPlayer(self.data(), partnerID);
                                                 if (completion)
                                                     completion(ok, error);
                                             });
}

void QVCore::resetGame(const QString& gameID, qint64 partnerID, ChallengeHandler completion) {
    const SessionRef self(this);
    GameService(*m_coreServer)
        .resetGameWithGameID(gameID,
                             [self, partnerID, completion](const std::optional<CreateChallengeResult>& result,
                                                           const ErrorPtr& error) {
                                 if (result && self)
                                     reloadPlayer(self.data(), partnerID);
                                 if (completion)
                                     completion(result, error);
                             });
}

void QVCore::updateDuelHistory(const DuelHistoryPtr& history) {
    // DuelLists is a short-lived helper over the two members and works on them directly, so
    // nothing has to be stored back.
    DuelLists(m_duels, m_duelsFriends).updateDuelHistory(history);
}

qint64 QVCore::getDuelsBadgeForPlayerID(qint64 playerID) const {
    // The members are const in this method, so DuelLists gets local pointers instead.
    DuelSummaryPtr duels = m_duels;
    DuelSummaryPtr friends = m_duelsFriends;
    return DuelLists(duels, friends).getDuelsBadgeForPlayerID(playerID);
}

QVCore::DuelsBadges QVCore::getDuelsBadges() const {
    DuelSummaryPtr duels = m_duels;
    DuelSummaryPtr friends = m_duelsFriends;
    const DuelLists::Badges badges = DuelLists(duels, friends).getDuelsBadges();
    // Filled by position in the order duels, invitations, reset requests, which must match the
    // field order of DuelsBadges.
    return {badges.duels, badges.invitations, badges.resetRequests};
}

void QVCore::playTournamentChallenge(qint64 challengeID) {
    if (SessionShell* shell = m_parts.shell)
        shell->showActivityIndicator();
    const SessionRef self(this);
    playTournamentTwoPlayersTraining(challengeID, [self](const std::optional<TableTournament>& table,
                                                         const ErrorPtr& error) {
        // The answer comes later, so the handler first finds out whether the session still exists,
        // and reads the shell afresh rather than capturing it.
        SessionShell* shell = self ? self->m_parts.shell : nullptr;
        // Hidden before the result is looked at, so success and failure both take the indicator
        // down.
        if (shell)
            shell->hideActivityIndicator();
        if (!self)
            return;
        if (!table) {
            if (shell)
                shell->handleError(error);
            return;
        }
        // Set before the table is shown, so the player info already has this game's replay setting
        // when it opens.
        if (self->m_playerInfo)
            self->m_playerInfo->setReplayEnabled(table->replayEnabled());
        GameTableSetup setup;
        setup.deal = table->currentDeal();
        setup.table = table->table();
        // No table means no partner ID to look up, and the setup then has a null partner.
        setup.partnerPlayer = table->table() ? self->getPlayerWithID(table->table()->partnerID()) : nullptr;
        setup.tournament = table->tournament();
        setup.gameID = table->gameID();
        setup.startedConventionProfile = table->conventionProfil();
        if (shell)
            shell->showGameTable(setup);
    });
}

void QVCore::finishedDeal(const DealPtr& deal, const TournamentPtr& tournament, const DuelHistoryPtr& duel) {
    // The duel lists find what to change from the deal and tournament alone.
    Q_UNUSED(duel);
    DuelLists(m_duels, m_duelsFriends).finishedDeal(deal, tournament);
}

void QVCore::finishedPerPairDeal(const DealPtr& deal, const TournamentPtr& tournament, qint64 partnerID) {
    Q_UNUSED(deal);
    Q_UNUSED(tournament);
    // The partner's record is fetched again rather than adjusted here, so the deal and tournament
    // aren't needed.
    reloadPlayer(this, partnerID);
}

} // namespace qv
