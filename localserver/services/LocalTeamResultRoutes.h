#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include "core/GameServer.h"

#include <optional>
#include <variant>

namespace qv::local {

class GameServer;
class LocalServerState;
class LocalTeamStore;
class LocalTeamRequestRoutes;
struct RecordedRequest;
struct ScriptedAnswer;

// The team championship's results and rankings, and the players' requests to join a team: a
// team's members over a tour or a period, a division's teams or a group's players ranked page by
// page, computed from the store's generated teams so that every answer is the same each time; a
// team founded by players has the results its members' games made.
class LocalTeamResultRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDealsPerTour = 20;

    LocalTeamResultRoutes(GameServer& server, LocalServerState& state, LocalTeamStore& teams,
                          LocalTeamRequestRoutes& requests, QObject* parent = nullptr);

    // A team's points over a tour (tour 0: the period so far); the ranking orders by them.
    static qint64 tourPoints(const QString& teamID, qint64 tour);
    // A player's IMP result of a tour.
    static qint64 playerResult(qint64 playerID, qint64 tour);
    // The deals a robot played for the teams that list him, as their period results count them.
    qint64 robotPlayedDeals(qint64 playerID) const;

private:
    void install();
    // The team a results call names, or its refusal.
    struct Asked {
        qint64 player = 0;
        QString teamID;
        QJsonObject team;
    };
    std::variant<ScriptedAnswer, Asked> askedTeam(const RecordedRequest& r) const;
    ScriptedAnswer tourResults(const RecordedRequest& r) const;
    ScriptedAnswer periodResults(const RecordedRequest& r) const;
    ScriptedAnswer ranking(const RecordedRequest& r) const;
    ScriptedAnswer sendRequest(const RecordedRequest& r);
    // The division's teams as their members see them, none for a division that is not one.
    QList<QJsonObject> division(const QString& code) const;
    bool knownPeriod(const QString& periodID) const;
    // Of a generated team's robots every fifth plays little: one tour of an earlier period, none
    // of the current one.
    static bool sitsOut(qint64 playerID) { return playerID % 5 == 0; }
    // The tours a generated team's robot played in an earlier period, and those of the current one.
    static qint64 generatedTours(qint64 playerID);
    QList<qint64> currentGeneratedTours(const QJsonObject& team, qint64 playerID) const;
    // A team's points in a tour of the current period and a member's IMPs there, founded teams' from
    // their games.
    qint64 teamTourPoints(const QJsonObject& team, qint64 tour) const;
    qint64 memberResult(const QJsonObject& team, const QJsonObject& player, qint64 tour) const;
    ScriptedAnswer foundedTourResults(const QJsonObject& team, qint64 tour) const;
    ScriptedAnswer foundedPeriodResults(const QJsonObject& team, const QString& periodID) const;

    GameServer& m_server;
    LocalServerState& m_state;
    LocalTeamStore& m_teams;
    // "playerID/teamID" of the requests sent.
    LocalTeamRequestRoutes& m_requests;
};

} // namespace qv::local
