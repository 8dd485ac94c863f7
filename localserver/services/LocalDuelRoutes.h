#pragma once

#include "state/LocalDuelStore.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <memory>
#include <optional>

namespace qv::local {

class GameServer;
class LocalServerState;
struct LocalGameRecord;
struct RecordedRequest;
struct ScriptedAnswer;

// The tournament service's duel calls from the duel store: the lists from the caller's side,
// challenges and their answers, reset requests, removal, match making, and the player service's
// "getPlayerDuels". Each change reaches the other player as a DUEL event. Durations are in seconds
// so that tests can let a challenge or a search expire.
class LocalDuelRoutes : public QObject {
    Q_OBJECT
public:
    LocalDuelRoutes(GameServer& server, LocalServerState& state);

    static constexpr qint64 kDefaultPage = 50;
    static constexpr qint64 kMaxPage = 100;

    LocalDuelStore& store() { return m_store; }
    void setRequestDuration(qint64 seconds) { m_requestSeconds = seconds; }
    void setDuelDuration(qint64 seconds) { m_duelSeconds = seconds; }
    void setMatchMakingDuration(qint64 seconds) { m_searchSeconds = seconds; }
    // A player's privacy choice: challenges from friends only.
    void setDuelsFromFriendsOnly(qint64 playerID, bool only);
    // Counts a finished duel between the two, from player's side (won, drawn or lost), with its
    // IMP totals as the player's record lists them.
    void addResult(qint64 player, qint64 opponent, int outcome, double score = 0, double opponentScore = 0);
    // The history row `player` sees of the duel with `opponent`.
    QJsonObject historyFor(qint64 player, qint64 opponent) const;
    static QJsonObject historyFor(LocalServerState& state, qint64 player, qint64 opponent);
    // What a full player record says of duels: the player's totals and, for another player than
    // the caller whom he can challenge, the caller's record against him.
    static void addToPlayerRecord(LocalServerState& state, qint64 caller, qint64 player, QJsonObject& record);

    // A duel deal is played only by a player of the duel (10141) while he has deals left (10137).
    std::optional<ScriptedAnswer> playRefusal(const RecordedRequest& r) const;
    // A stored game of a duel: the robot plays the same deal, both sides hear of it, and a duel
    // both have played to the end is counted.
    void gameStored(const LocalGameRecord& game);

private:
    ScriptedAnswer getDuels(const RecordedRequest& r);
    ScriptedAnswer requestDuel(const RecordedRequest& r);
    ScriptedAnswer answerRequest(const RecordedRequest& r);
    ScriptedAnswer answerReset(const RecordedRequest& r);
    ScriptedAnswer resetHistory(const RecordedRequest& r);
    ScriptedAnswer remove(const RecordedRequest& r);
    ScriptedAnswer matchMaking(const RecordedRequest& r);
    ScriptedAnswer playerDuels(const RecordedRequest& r);
    ScriptedAnswer duelHistory(const RecordedRequest& r);
    ScriptedAnswer duel(const RecordedRequest& r);

    QJsonObject playerRecord(qint64 playerID) const;
    static QJsonObject playerRecord(LocalServerState& state, qint64 playerID);
    // Both sides to a duel to play, with a new tournament.
    void startDuel(qint64 a, qint64 b);
    QString newTournamentID();
    // The player's game of a deal of the duel, if finished.
    std::shared_ptr<LocalGameRecord> gameOf(qint64 player, const QString& dealID) const;
    // The deals as `player` sees them: the opponent's side of a deal only once he played it too.
    QJsonArray dealsFor(qint64 player, qint64 opponent, const QString& tournamentID) const;
    // Counts the duel once both have played every deal.
    void settle(qint64 player, qint64 opponent, const QString& tournamentID);
    // One finished duel on both sides: the counts, a result row, no duel running. The opponent's
    // outcome is the reverse of the player's unless given (both lose when both withdrew).
    void count(qint64 player, qint64 opponent, const QString& tournamentID, int outcome, double score,
               double opponentScore, std::optional<int> opponentOutcome = std::nullopt);
    void notify(qint64 player, qint64 opponent, qint64 type);
    void changed();

    LocalServerState& m_state;
    LocalDuelStore m_store;
    qint64 m_requestSeconds = 24 * 3600;
    qint64 m_duelSeconds = 7 * 24 * 3600;
    qint64 m_searchSeconds = 120;
    // Who searches a random opponent, until when.
    QHash<qint64, QDateTime> m_searching;
};

} // namespace qv::local
