#pragma once

#include <QJsonObject>
#include <QObject>

#include <optional>

namespace qv::local {

class LocalGameRoutes;
class LocalServerState;
class GameServer;
struct RecordedRequest;
struct ScriptedAnswer;

// Free training on the local server, read from the games of its tables: the player's archives (one
// row per training tournament, placed by LocalResultRoutes::standing), the totals per kind of
// result ("getTrainingSummary2") and their reset. Every number comes from the same per-deal results
// the deal summaries show. A player met for the first time finds a few tournaments of each kind
// already played by the robots in the player's seat, the newest of each with one deal of four; one
// who played free training before has only his own.
class LocalTrainingRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCategory = 1;
    // Finished tournaments of each kind a new player finds.
    static constexpr qint64 kSeedTournaments = 5;

    LocalTrainingRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games);

    // The player's training archives; nothing for other categories.
    std::optional<ScriptedAnswer> archives(const RecordedRequest& request);
    // The games a new player has before the first training screen, played once.
    void seed(qint64 playerID);

    // "getTrainingSummary2" of the player: the deals finished since the last reset of each kind,
    // the match points' mean and the IMPs' sum.
    static QJsonObject totals(LocalServerState& state, qint64 playerID);

private:
    LocalServerState& m_state;
    LocalGameRoutes& m_games;
};

} // namespace qv::local
