#pragma once

#include "state/LocalAccount.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace qv::local {

class LocalServerState;
class GameServer;
struct RecordedRequest;
struct ScriptedAnswer;

// The series calls of the local server:
// - "getSerieSummary2": the player in series kSerie, 173rd of the 300 of the series ranking
//   (LocalModeRoutes), heading up to kTrendSerie, with the bonus texts and the series tournament
//   that "playTournamentSerie2" started and that is not finished yet, if any;
// - "playTournamentSerie2" is the game routes' own; this file only remembers the tournament it
//   answers with;
// - "getFriendsSerieStatus": a status for each friend or follower linked with the player, all but
//   the last of them, whom the map leaves out as the service does for a friend without series.
// The local server gives it each series start's answer.
class LocalSeriesRoutes : public QObject {
    Q_OBJECT
public:
    static inline const QString kSerie = LocalAccount::kSerie;
    static inline const QString kTrendSerie = QStringLiteral("S06R");
    static constexpr qint64 kTournamentsPlayed = 12;

    LocalSeriesRoutes(GameServer& server, LocalServerState& state);
    // Remembers the tournament a series start answered with.
    void noteStart(const RecordedRequest& request, const ScriptedAnswer& answer);

    // The status the map gives a friend.
    static QJsonObject friendStatus(qint64 playerID);

private:
    ScriptedAnswer summary(const RecordedRequest& request);
    ScriptedAnswer friends(const RecordedRequest& request) const;
    // The tournament in progress with its played deals; empty once all of them are played.
    QJsonObject currentTournament(qint64 playerID);
    // The started tournaments are kept in the state's data.
    void load();
    void save();

    GameServer& m_server;
    LocalServerState& m_state;
    // The last series tournament started and not finished, per player.
    QHash<qint64, QJsonObject> m_started;
};

} // namespace qv::local
