/*
 * Waits for the store to announce a founded team, then files one join request per robot name after
 * a short delay. The requests object receives them; the switch is the one state kept here.
 */
#include "services/LocalTeamRobots.h"

#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamStore.h"
#include "state/LocalAccount.h"

#include <QJsonObject>
#include <QTimer>

namespace qv::local {

LocalTeamRobots::LocalTeamRobots(LocalTeamStore& teams, LocalTeamRequestRoutes& requests, QObject* parent)
    : QObject(parent)
    , m_teams(teams)
    , m_requests(requests) {
    connect(&m_teams, &LocalTeamStore::teamFounded, this, [this](const QString& teamID) {
        // The switch is read at the founding, so turning it off afterwards does not stop a round
        // already waiting.
        if (m_enabled)
            QTimer::singleShot(kAskAfterMs, this, [this, teamID] { ask(teamID); });
    });
}

QStringList LocalTeamRobots::pseudos() {
    return {QStringLiteral("Robot Ace"), QStringLiteral("Robot King"), QStringLiteral("Robot Queen"),
            QStringLiteral("Robot Jack")};
}

void LocalTeamRobots::ask(const QString& teamID) {
    const QStringList names = pseudos();
    for (qsizetype k = 0; k < names.size(); ++k) {
        // The ids run from 7990001 to 7990004, below 8000000, where the generated players begin.
        const qint64 id = kFirstRobotID + k;
        // A team gone since is asked nothing.
        m_requests.add(teamID, id, true,
                       QJsonObject{{"playerID", id},
                                   {"pseudo", names.at(k)},
                                   {"avatar", false},
                                   {"countryCode", QStringLiteral("FR")},
                                   {"averagePerformance", 50.0},
                                   {"serie", LocalAccount::kSerie}});
    }
}

} // namespace qv::local
