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
// the deal summaries show. A new player has played nothing here.
class LocalTrainingRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCategory = 1;
    // Finished tournaments of each kind playHistory gives.
    static constexpr qint64 kSeedTournaments = 5;

    LocalTrainingRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games);

    // The player's training archives; nothing for other categories.
    std::optional<ScriptedAnswer> archives(const RecordedRequest& request);
    // For fixtures that need a history: kSeedTournaments tournaments of each kind the robots play
    // in the player's seat, the newest of each with one deal of four. Played once a player, and
    // not for one who played free training already.
    void playHistory(qint64 playerID);

    // "getTrainingSummary2" of the player: the deals finished since the last reset of each kind,
    // the match points' mean and the IMPs' sum.
    static QJsonObject totals(LocalServerState& state, qint64 playerID);

private:
    LocalServerState& m_state;
    LocalGameRoutes& m_games;
};

} // namespace qv::local
