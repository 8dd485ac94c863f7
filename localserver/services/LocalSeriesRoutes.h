#pragma once

#include "state/LocalAccount.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct RecordedRequest;
struct ScriptedAnswer;

// The series calls of the local server:
// - "getSerieSummary2": the player in series kSerie as his row of the series ranking gives it
//   (LocalSeriesRanking: the tournaments his games finished this period, their result and his
//   rank), heading up to kTrendSerie among the first fifth, with the bonus texts and the series
//   tournament that "playTournamentSerie2" started and that is not finished yet, if any;
// - "playTournamentSerie2" is the game routes' own; this file only remembers the tournament it
//   answers with;
// - "getTournamentArchives" of category 8: the player's series tournaments, from his games;
// - "getFriendsSerieStatus": the status of each friend or followed player, an account or one the
//   rankings make up, as his profile gives it; of the players a test links to the session, all but the last,
//   whom the map leaves out as the service does for a friend without series.
// The local server gives it each series start's answer.
class LocalSeriesRoutes : public QObject {
    Q_OBJECT
public:
    static inline const QString kSerie = LocalAccount::kSerie;
    static inline const QString kTrendSerie = QStringLiteral("S06R");
    static constexpr qint64 kCategory = 8;

    LocalSeriesRoutes(GameServer& server, LocalServerState& state);
    // Remembers the tournament a series start answered with.
    void noteStart(const RecordedRequest& request, const ScriptedAnswer& answer);

    // The status the map gives a player a test linked to the session.
    static QJsonObject friendStatus(qint64 playerID);
    // The player's series archives; nothing for other categories.
    std::optional<ScriptedAnswer> archives(const RecordedRequest& request) const;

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
