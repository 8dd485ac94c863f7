#pragma once

#include "core/GameServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv::local {

// What the session asks the server for around a sign-in: the sign-in answers of the presence routes
// with the privileges and a chosen server context, the context refresh, the players linked with the
// player as relations change them, one player and the positions received. The other player calls come
// from the player routes, the duels and team summary from the play and community routes. Install after
// the presence and player routes: it extends and replaces theirs.
class SessionRoutes : public QObject {
    Q_OBJECT
public:
    struct Location {
        double latitude = 0;
        double longitude = 0;
    };

    explicit SessionRoutes(GameServer& server);

    // Canned answers of a scripted server for the context, the linked players, a player's record,
    // links and the location (recorded in locations()).
    void answerPlayerCalls();

    // Handed enciphered with every sign-in; none by default.
    void setPrivileges(const std::optional<QJsonObject>& privileges) { m_privileges = privileges; }
    // Without those, the privileges of the session a sign-in opened, if it has any.
    using PrivilegesOf = std::function<std::optional<QJsonObject>(const QString& sessionID)>;
    void setPrivilegesOf(PrivilegesOf privilegesOf) { m_privilegesOf = std::move(privilegesOf); }
    // The server context of the sign-in and of each refresh.
    void setWebSocketsEnabled(bool enabled) { m_webSocketsEnabled = enabled; }
    void setRpcServices(const QStringList& services) { m_rpcServices = services; }
    void setFrequencies(double slow, double medium, double fast);
    QJsonObject contextInfo() const;
    // A sign-in answer with the full context and the privileges.
    ScriptedAnswer withSessionExtras(const ScriptedAnswer& answer) const;

    // The players linked with the signed-in player (records as "getLinkedPlayersLight" gives them).
    void setLinkedPlayers(const QJsonArray& players) { m_linkedPlayers = players; }
    QJsonArray linkedPlayers() const { return m_linkedPlayers; }

    // Every position received, in order.
    QList<Location> locations() const { return m_locations; }

private:
    QJsonObject playerRecord(qint64 playerID) const;

    GameServer& m_server;
    std::optional<QJsonObject> m_privileges;
    PrivilegesOf m_privilegesOf;
    bool m_webSocketsEnabled = true;
    QStringList m_rpcServices;
    double m_slow = 10;
    double m_medium = 5;
    double m_fast = 2;
    QJsonArray m_linkedPlayers;
    QList<Location> m_locations;
};

// Installs the routes on the server (they live as its child), after the presence routes, whose
// sign-ins it answers with the extras, and a player without federation or club.
SessionRoutes& installSessionRoutes(GameServer& server);

} // namespace qv::local
