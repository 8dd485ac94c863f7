#pragma once

#include "TestGameServer.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace qv::test {

class LocalServerState;

// What the main screen reads of the server: the players online and the unread messages of the
// context (sign-in answers and refreshes), and signing in as another player on an administrator's
// credentials. Install after the session routes: it extends their answers.
class ShellRoutes : public QObject {
    Q_OBJECT
public:
    struct AdminSignIn {
        QString admin;
        QString player;
    };

    ShellRoutes(TestGameServer& server, LocalServerState& state);

    // None keeps what the context already says.
    void setNbPlayerConnected(std::optional<qint64> count) { m_nbPlayerConnected = count; }
    void setNbNewMessage(std::optional<qint64> count) { m_nbNewMessage = count; }
    // Accounts (pseudos) allowed to sign in as another player.
    void setAdmins(const QSet<QString>& pseudos) { m_admins = pseudos; }
    QList<AdminSignIn> adminSignIns() const { return m_adminSignIns; }

private:
    QJsonObject withCounters(QJsonObject context) const;
    ScriptedAnswer adminSignIn(const RecordedRequest& request);

    TestGameServer& m_server;
    LocalServerState& m_state;
    std::optional<qint64> m_nbPlayerConnected;
    std::optional<qint64> m_nbNewMessage;
    QSet<QString> m_admins;
    QList<AdminSignIn> m_adminSignIns;
};

ShellRoutes& installShellRoutes(TestGameServer& server, LocalServerState& state);

} // namespace qv::test
