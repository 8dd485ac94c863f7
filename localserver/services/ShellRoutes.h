#pragma once

#include "core/GameServer.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class LocalServerState;

class SessionRoutes;

// What the main screen reads of the server: the players online and the unread messages of the
// context (sign-in answers and refreshes), and signing in as another player on an administrator's
// credentials.
class ShellRoutes : public QObject {
    Q_OBJECT
public:
    struct AdminSignIn {
        QString admin;
        QString player;
    };

    ShellRoutes(GameServer& server, LocalServerState& state, const SessionRoutes& session);

    // A sign-in answer with the counters in its context.
    ScriptedAnswer withCounters(const ScriptedAnswer& answer) const;
    // The administrator's own password opens a session of the player the payload names; only
    // listed administrators may do it.
    ScriptedAnswer adminSignIn(const RecordedRequest& request);

    // None keeps what the context already says.
    void setNbPlayerConnected(std::optional<qint64> count) { m_nbPlayerConnected = count; }
    void setNbNewMessage(std::optional<qint64> count) { m_nbNewMessage = count; }
    // What other services add to the context of a player.
    using ContextExtras = std::function<void(qint64 playerID, QJsonObject& context)>;
    void setContextExtras(ContextExtras extras) { m_extras = std::move(extras); }
    // Accounts (pseudos) allowed to sign in as another player.
    void setAdmins(const QSet<QString>& pseudos) { m_admins = pseudos; }
    QList<AdminSignIn> adminSignIns() const { return m_adminSignIns; }

private:
    QJsonObject withCounters(QJsonObject context, std::optional<qint64> playerID) const;

    LocalServerState& m_state;
    const SessionRoutes& m_session;
    std::optional<qint64> m_nbPlayerConnected;
    std::optional<qint64> m_nbNewMessage;
    QSet<QString> m_admins;
    ContextExtras m_extras;
    QList<AdminSignIn> m_adminSignIns;
};

} // namespace qv::local
