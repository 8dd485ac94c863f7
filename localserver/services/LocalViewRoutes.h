#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;

// Finished games seen again: "viewGame" gives a game finished at a local table with its table and
// tournament, and "getBidInformation" explains a call of a finished deal.
class LocalViewRoutes : public QObject {
    Q_OBJECT
public:
    LocalViewRoutes(GameServer& server, LocalServerState& state);

    // The "gameView" of a finished game; none for a game unknown or not over.
    static std::optional<QJsonObject> gameView(LocalServerState& state, const QString& gameID);
    // The same of a finished game's record; the seats default to robots around playerID at South.
    static QJsonObject gameView(LocalServerState& state, const QJsonObject& record, qint64 playerID);

private:
    LocalServerState& m_state;
};

} // namespace qv::local
