#pragma once

#include "model/GamePlayer.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Table;
using TablePtr = std::shared_ptr<Table>;

// The card table of one game. Seats are 0 North .. 3 West; screen positions are 0 top, 1 right,
// 2 bottom, 3 left. The local player is drawn at the bottom, or its partner is with the inversion.
class Table {
public:
    // Four plain players, leader 0, local player 0.
    explicit Table(qint64 ID = -1);

    // The lesson player's table: the local player (-10) sits South, nobody is human.
    static TablePtr initForLin();
    // Missing keys and null values keep the defaults (id -1, leader 0, plain players); the local
    // player is the signed-in one.
    static TablePtr fromDictionary(const QJsonObject& dictionary);
    static TablePtr tableWithDictionary(const QJsonObject& dictionary) { return fromDictionary(dictionary); }

    qint32 numHumanPlayer() const;
    bool isMultiplayer() const { return numHumanPlayer() > 1; }

    GamePlayerPtr getPlayer(qint64 seat) const;
    GamePlayerPtr getPlayerWithID(qint64 playerID) const;
    qint64 playerForPlayerID(qint64 playerID) const;

    static qint64 partnerForPlayer(qint64 seat);
    static qint64 nextPlayerForPlayer(qint64 seat);
    static qint64 previousPlayerForPlayer(qint64 seat);

    // A viewer who is not seated sees North at every position (South with the inversion).
    qint32 playerAtPosition(qint64 position, qint64 myPlayerId, bool invertDead) const;
    qint32 positionForPlayer(qint64 seat, qint64 myPlayerId, bool invertDead) const;
    // With several humans "<seat>-<pseudo>", the pseudo shortened past the length limit; otherwise
    // the full seat name.
    std::optional<QString> stringForPlayer(qint64 position, qint64 myPlayerId, bool invertDead) const;

    qint64 partnerID() const;
    QString partnerPseudo() const;
    bool playerIsAdmin() const { return m_myPlayerID == m_leaderID; }
    bool playerHasAvatar(qint64 playerID) const;

    qint64 ID() const { return m_ID; }
    void setID(qint64 ID) { m_ID = ID; }
    const QList<GamePlayerPtr>& players() const { return m_players; }
    void setPlayers(const QList<GamePlayerPtr>& players) { m_players = players; }
    qint64 leaderID() const { return m_leaderID; }
    void setLeaderID(qint64 leaderID) { m_leaderID = leaderID; }
    qint64 myPlayerID() const { return m_myPlayerID; }
    void setMyPlayerID(qint64 myPlayerID) { m_myPlayerID = myPlayerID; }

private:
    qint64 m_ID = -1;
    QList<GamePlayerPtr> m_players;
    qint64 m_leaderID = 0;
    qint64 m_myPlayerID = 0;
};

} // namespace qv
