#pragma once

#include "core/GameServer.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class LocalTeamStore;

// Invitations of a team and requests to join it, as each side lists and answers them. They are kept
// in the state's data; each player's summary counts the invitations to him and, for a captain, the
// requests to join his team, recounted after every change of a request, a membership or a captain.
class LocalTeamRequestRoutes : public QObject {
    Q_OBJECT
public:
    // Requests one player sent to join teams, and invitations one team sent, waiting at once: a
    // further one is refused.
    static constexpr qsizetype kMaxSent = 50;

    LocalTeamRequestRoutes(GameServer& server, LocalServerState& state, LocalTeamStore& teams,
                           QObject* parent = nullptr);

    // A team invites an account (as its captain would from another device); answers the request's ID,
    // empty for an unknown team or account.
    QString invite(const QString& teamID, qint64 playerID);
    // An account asks to join a team, as if from another device; empty when it cannot.
    QString askToJoin(const QString& teamID, qint64 playerID);
    // Records a request sent through the service. A player without an account, only invited, is
    // described by `player` (pseudo, avatar, countryCode). Empty when the team or player cannot have it.
    QString add(const QString& teamID, qint64 playerID, bool fromPlayer, const QJsonObject& player = {});
    bool pending(const QString& teamID, qint64 playerID) const;
    // Why the side sending a new request may not, when the requests it sent wait in their number.
    std::optional<ScriptedAnswer> sentRefusal(const QString& teamID, qint64 playerID, bool fromPlayer) const;

private:
    struct Request {
        QString ID;
        bool fromPlayer = false;
        QString teamID;
        qint64 playerID = 0;
        QJsonObject player;
        qint64 date = 0;
    };
    void install();
    void load();
    void save();
    // Every account's count, told to those whose count changed.
    void recount();
    ScriptedAnswer listForPlayer(const RecordedRequest& r) const;
    ScriptedAnswer listForTeam(const RecordedRequest& r) const;
    ScriptedAnswer answer(const RecordedRequest& r);
    ScriptedAnswer cancel(const RecordedRequest& r);
    // The request's index when the caller stands on the side given, else -1.
    qsizetype find(const QString& requestID, qint64 caller, bool receiving) const;
    bool captainOf(const QString& teamID, qint64 playerID) const;

    GameServer& m_server;
    LocalServerState& m_state;
    LocalTeamStore& m_teams;
    QList<Request> m_requests;
    int m_next = 1;
};

} // namespace qv::local
