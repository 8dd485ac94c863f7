#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class GameServer;
class LocalGameRoutes;
class LocalServerState;
struct RecordedRequest;
struct ScriptedAnswer;

// Partner-training challenges: one player invites another with deal criteria, the invited player
// answers before expiry, and the two players of an accepted challenge open its table. The inviter
// sits South and leads; the partner's North seat is played by the local robot, which also plays
// the player's own hand when North declares, as the table shows the partner as a person. Routes:
// tournament "createChallenge", "setChallengeResponse", "playTournamentTrainingPartner" and game
// "resetGame" (a new challenge on the same deal, by the leader of the game). The challenges are kept
// in the state's data, so that an invitation outlives a restart.
class LocalChallengeRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCategory = 4;

    LocalChallengeRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games);

    // How long an invitation waits for its answer.
    void setLifetime(qint64 ms) { m_lifetimeMs = ms; }
    // A challenge from the caller to the partner as "createChallenge" makes it, or its refusal.
    ScriptedAnswer open(qint64 caller, qint64 partner, const QJsonObject& settings,
                        const QString& replayOf = {});
    // The "trainingPartnerStatus" of a player record: the newest running challenge between the two
    // players, or challengeID -1.
    QJsonObject statusBetween(qint64 playerA, qint64 playerB) const;
    // The challenges kept, running or done.
    qsizetype held() const { return m_challenges.size(); }
    // The longest deal criteria a challenge takes: two free convention profiles and the rest.
    static constexpr qsizetype kMaxSettings = 32768;

private:
    enum class State { pending, accepted, declined, played };
    struct Challenge {
        qint64 id = 0;
        qint64 creator = 0;
        qint64 partner = 0;
        QJsonObject settings;
        qint64 createdAt = 0;
        qint64 expiresAt = 0;
        State state = State::pending;
        QString gameID;
        // A replay of this finished game's deal.
        QString replayOf;
        // Named when its table first opens, by a number no earlier run gave, so that neither partner
        // goes on with a tournament of an earlier challenge.
        QString tournamentID;
    };

    ScriptedAnswer create(const RecordedRequest& request);
    ScriptedAnswer respond(const RecordedRequest& request);
    ScriptedAnswer reset(const RecordedRequest& request);
    ScriptedAnswer play(const RecordedRequest& request);
    bool running(const Challenge& challenge, qint64 now) const;
    // Before a new challenge between the two: of those done, only the newest played one stays, for
    // its deal to be started again.
    void dropDone(qint64 playerA, qint64 playerB, qint64 now);
    QString pseudoOf(qint64 playerID) const;
    void load();
    void save();

    LocalServerState& m_state;
    LocalGameRoutes& m_games;
    QHash<qint64, Challenge> m_challenges;
    qint64 m_nextID = 1;
    qint64 m_lifetimeMs = 5 * 60 * 1000;
};

} // namespace qv::local
