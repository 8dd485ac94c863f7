#pragma once

#include <QObject>
#include <QString>

namespace qv::local {

class LocalTeamRequestRoutes;
class LocalTeamStore;

// Robot players that ask to join each team a player founds, so that one person can fill a team
// and captain it offline. Off unless the server is started with them.
class LocalTeamRobots : public QObject {
    Q_OBJECT
public:
    static constexpr int kAskAfterMs = 1500;
    static constexpr qint64 kFirstRobotID = 7'990'001;

    LocalTeamRobots(LocalTeamStore& teams, LocalTeamRequestRoutes& requests, QObject* parent = nullptr);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    static QStringList pseudos();

private:
    void ask(const QString& teamID);

    LocalTeamStore& m_teams;
    LocalTeamRequestRoutes& m_requests;
    bool m_enabled = false;
};

} // namespace qv::local
