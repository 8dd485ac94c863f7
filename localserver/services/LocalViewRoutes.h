#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct LocalGameRecord;

// Finished games seen again: "viewGame" gives a game finished at a local table with its table and
// tournament to those who may see it, and "getBidInformation" explains a call of a finished deal.
class LocalViewRoutes : public QObject {
    Q_OBJECT
public:
    LocalViewRoutes(GameServer& server, LocalServerState& state);

    // The "gameView" of a finished game; none for a game unknown or not over.
    static std::optional<QJsonObject> gameView(LocalServerState& state, const QString& gameID);
    // The same of a finished game's record; the seats default to robots around playerID at South.
    static QJsonObject gameView(LocalServerState& state, const QJsonObject& record, qint64 playerID);

private:
    // Own games; a duel opponent's game of a deal the player finished; a partners' training game
    // the player sat at.
    bool maySee(qint64 playerID, qint64 categoryID, const LocalGameRecord& game) const;

    LocalServerState& m_state;
};

} // namespace qv::local
