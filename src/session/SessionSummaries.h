#pragma once

#include "model/Deal.h"
#include "records/ChallengeSerieData.h"
#include "records/CreateChallengeResult.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/DuelSummary.h"
#include "records/SerieRankingForPlayer2.h"
#include "records/Tournament.h"
#include "records/TrainingSummary.h"
#include "server/Error.h"
#include "session/DuelLists.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

class SessionCore;

// The session's summaries (series, training, elites, easy tournaments), its two pages of duels with
// their badges, the match-making search and partner training. Owned by the session object; answers
// of an earlier session are dropped. Main thread only.
class SessionSummaries {
public:
    using BoolHandler = std::function<void(bool ok, const ErrorPtr& error)>;
    using DuelHistoryHandler = std::function<void(const DuelHistoryPtr& history, const ErrorPtr& error)>;
    using ChallengeHandler =
        std::function<void(const std::optional<CreateChallengeResult>& result, const ErrorPtr& error)>;
    using DuelsBadges = DuelLists::Badges;

    explicit SessionSummaries(SessionCore& core)
        : m_core(core) {}
    SessionSummaries(const SessionSummaries&) = delete;
    SessionSummaries& operator=(const SessionSummaries&) = delete;

    // What a session reset forgets.
    void reset();

    void getSerieSummary(
        std::function<void(const std::optional<SerieRankingForPlayer2>&, const ErrorPtr&)> completion);
    void getTrainingSummary(
        std::function<void(const std::optional<TrainingSummary>&, const ErrorPtr&)> completion);
    void getElitesSummary(qint64 nbArchives,
                          std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion);
    void
    getEasyTournamentSummary(qint64 nbArchives,
                             std::function<void(const ChallengeSerieDataPtr&, const ErrorPtr&)> completion);
    // A page of duels into `duelsFriends` (friends) or `duels`; a failure keeps the held page and
    // hands its error over.
    void getDuels(bool friends, qint64 offset, qint64 numResult,
                  std::function<void(const DuelSummaryPtr&, const ErrorPtr&)> completion);
    void requestDuel(qint64 playerID, DuelHistoryHandler completion);
    // The player id is not sent.
    void answerDuelRequest(const QString& duelID, qint64 playerID, bool answer,
                           DuelHistoryHandler completion);
    void answerResetRequest(const QString& duelID, qint64 playerID, bool answer,
                            DuelHistoryHandler completion);
    void resetPlayerDuelHistory(const QString& duelID, DuelHistoryHandler completion);
    void removePlayerFromDuelList(qint64 playerID, BoolHandler completion);
    void
    setMatchMakingEnabled(bool enabled,
                          std::function<void(const std::optional<QDateTime>&, const ErrorPtr&)> completion);
    void resetMatchMaking();
    // The duel, and the opponent's history as the players cache loads it afresh.
    void getInfosForDuelTournamentID(
        const QString& tournamentID,
        std::function<void(const DuelPtr&, const DuelHistoryPtr&, const ErrorPtr&)> completion);
    // `settings` is the deal criteria as JSON text. The answer sets the server time of the context.
    void createChallenge(qint64 category, qint64 partnerID, const QString& settings,
                         ChallengeHandler completion);
    void setChallengeResponse(qint64 challengeID, bool response, qint64 partnerID, BoolHandler completion);
    void resetGame(const QString& gameID, qint64 partnerID, ChallengeHandler completion);
    void updateDuelHistory(const DuelHistoryPtr& history);
    // Both pages must be loaded again.
    void markDuelsDirty();
    qint64 getDuelsBadgeForPlayerID(qint64 playerID) const;
    DuelsBadges getDuelsBadges() const;
    // Opens the table of an accepted partner-training challenge.
    void playTournamentChallenge(qint64 challengeID);
    void finishedDeal(const DealPtr& deal, const TournamentPtr& tournament, const DuelHistoryPtr& duel);
    void finishedPerPairDeal(const DealPtr& deal, const TournamentPtr& tournament, qint64 partnerID);

    const std::optional<SerieRankingForPlayer2>& series() const { return m_series; }
    void setSeries(std::optional<SerieRankingForPlayer2> v) { m_series = std::move(v); }
    const std::optional<TrainingSummary>& trainingSummary() const { return m_trainingSummary; }
    void setTrainingSummary(std::optional<TrainingSummary> v) { m_trainingSummary = std::move(v); }
    DuelSummaryPtr duels() const { return m_duels; }
    void setDuels(DuelSummaryPtr v) { m_duels = std::move(v); }
    DuelSummaryPtr duelsFriends() const { return m_duelsFriends; }
    void setDuelsFriends(DuelSummaryPtr v) { m_duelsFriends = std::move(v); }
    ChallengeSerieDataPtr elites() const { return m_elites; }
    void setElites(ChallengeSerieDataPtr v) { m_elites = std::move(v); }
    ChallengeSerieDataPtr easyTournaments() const { return m_easyTournaments; }
    void setEasyTournaments(ChallengeSerieDataPtr v) { m_easyTournaments = std::move(v); }
    std::optional<QDateTime> matchMakingExpirationDate() const { return m_matchMakingExpirationDate; }
    void setMatchMakingExpirationDate(std::optional<QDateTime> v) {
        m_matchMakingExpirationDate = std::move(v);
    }

private:
    SessionCore& m_core;
    std::optional<SerieRankingForPlayer2> m_series;
    std::optional<TrainingSummary> m_trainingSummary;
    DuelSummaryPtr m_duels;
    DuelSummaryPtr m_duelsFriends;
    ChallengeSerieDataPtr m_elites;
    ChallengeSerieDataPtr m_easyTournaments;
    std::optional<QDateTime> m_matchMakingExpirationDate;
};

} // namespace qv
