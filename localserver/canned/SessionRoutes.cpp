/*
 * Completes a sign-in with the server context and the privileges, and answers the player calls a
 * session makes around it. The handlers read the members when a request comes, so a setter called
 * after installation changes the next answer. The linked players are the shared state: setLink
 * edits the list, and getLinkedPlayersLight and getPlayer read it. Sign-ins are still made by
 * PresenceRoutes::signIn, whose answer passes through withSessionExtras on its way out.
 */
#include "canned/SessionRoutes.h"

#include "canned/PresenceRoutes.h"

#include "model/Crypto.h"
#include "platform/Clock.h"
#include "platform/Config.h"

#include <QJsonDocument>

namespace qv::local {

namespace {

const QString kPlayer = QStringLiteral("player");

// Gives an empty object when the body is not JSON or its "data" is not an object, so callers can
// test for a key without checking first.
QJsonObject dataOf(const ScriptedAnswer& answer) {
    return QJsonDocument::fromJson(answer.body).object().value(QLatin1String("data")).toObject();
}

} // namespace

// Registers nothing by itself; the calls are answered only after answerPlayerCalls().
SessionRoutes::SessionRoutes(GameServer& server)
    : QObject(&server)
    , m_server(server) {}

void SessionRoutes::answerPlayerCalls() {
    GameServer& server = m_server;
    server.addDefaultRoute(kPlayer, QStringLiteral("getContextInfo"), [this](const RecordedRequest&) {
        return ScriptedAnswer::data(QJsonObject{{"contextInfo", contextInfo()}});
    });
    server.addDefaultRoute(kPlayer, QStringLiteral("getLinkedPlayersLight"), [this](const RecordedRequest&) {
        return ScriptedAnswer::data(QJsonObject{{"results", m_linkedPlayers}});
    });
    server.addDefaultRoute(kPlayer, QStringLiteral("getPlayer"), [this](const RecordedRequest& r) {
        return ScriptedAnswer::data(
            QJsonObject{{"player", playerRecord(r.json().value(QLatin1String("playerID")).toInteger())}});
    });
    server.addDefaultRoute(kPlayer, QStringLiteral("setLink"), [this](const RecordedRequest& r) {
        const qint64 id = r.json().value(QLatin1String("playerID")).toInteger();
        const qint64 mask = r.json().value(QLatin1String("mask")).toInteger();
        // The old entry goes first, so that changing a relation does not list the player twice.
        // The loop must stop after the removal, as the later entries have moved down by one.
        for (qsizetype i = 0; i < m_linkedPlayers.size(); ++i) {
            if (m_linkedPlayers.at(i).toObject().value(QLatin1String("playerID")).toInteger() == id) {
                m_linkedPlayers.removeAt(i);
                break;
            }
        }
        // A mask of 0 ends the relation, so the player stays out of the list. For a player not yet
        // linked, id 7 with mask 3 appends playerID 7, pseudo "Player7" and relationMask 3; a
        // later mask of 0 removes it again.
        if (mask != 0) {
            QJsonObject record = playerRecord(id);
            record.insert(QStringLiteral("relationMask"), mask);
            m_linkedPlayers.append(record);
        }
        return ScriptedAnswer::data(QJsonObject{{"mask", mask}});
    });
    server.addDefaultRoute(kPlayer, QStringLiteral("setLocation"), [this](const RecordedRequest& r) {
        const QJsonObject body = r.json();
        // A coordinate that is missing or not a number is recorded as 0.
        m_locations.append({body.value(QLatin1String("latitude")).toDouble(),
                            body.value(QLatin1String("longitude")).toDouble()});
        return ScriptedAnswer::data(QJsonObject{{"result", true}});
    });
}

ScriptedAnswer SessionRoutes::withSessionExtras(const ScriptedAnswer& answer) const {
    QJsonObject data = dataOf(answer);
    // Refused sign-ins carry no session id and pass through unchanged, so the client sees the
    // original error.
    if (answer.status != 200 || !data.contains(QLatin1String("sessionID")))
        return answer;
    data.insert(QStringLiteral("contextInfo"), contextInfo());
    // Privileges set for everyone win; otherwise the callback is asked about the session just
    // opened. An empty object counts as set and keeps the callback from being asked.
    const std::optional<QJsonObject> privileges =
        m_privileges     ? m_privileges
        : m_privilegesOf ? m_privilegesOf(data.value(QLatin1String("sessionID")).toString())
                         : std::nullopt;
    // Without privileges the key is left out altogether. If enciphering fails, it is present with
    // an empty string.
    if (privileges) {
        const QString text = QString::fromUtf8(QJsonDocument(*privileges).toJson(QJsonDocument::Compact));
        data.insert(QStringLiteral("privileges"),
                    Crypto::cryptData(text, Config::sharedCipherKey()).value_or(QString()));
    }
    return ScriptedAnswer::data(data);
}

void SessionRoutes::setFrequencies(double slow, double medium, double fast) {
    m_slow = slow;
    m_medium = medium;
    m_fast = fast;
}

// Used for both the sign-in and the refresh, so the two agree on the sockets, services and
// frequencies. serverTime is read at each call.
QJsonObject SessionRoutes::contextInfo() const {
    return QJsonObject{
        {"nbPlayerConnected", 4},
        {"serverTime", Clock::now().toMSecsSinceEpoch()},
        {"frequencyEventSlow", m_slow},
        {"frequencyEventMedium", m_medium},
        {"frequencyEventFast", m_fast},
        {"serverParam", QJsonObject{{"webSocketsEnabled", m_webSocketsEnabled},
                                    {"rpcServices", QJsonArray::fromStringList(m_rpcServices)}}}};
}

// A linked player is given with the record in the list; for any other id a record is made up, so
// the lookup never fails: 42 becomes "Player42".
QJsonObject SessionRoutes::playerRecord(qint64 playerID) const {
    for (const QJsonValue& v : m_linkedPlayers)
        if (v.toObject().value(QLatin1String("playerID")).toInteger() == playerID)
            return v.toObject();
    return QJsonObject{{"playerID", playerID}, {"pseudo", QStringLiteral("Player%1").arg(playerID)}};
}

SessionRoutes& installSessionRoutes(GameServer& server) {
    auto* routes = new SessionRoutes(server);
    routes->answerPlayerCalls();
    // The player belongs to no federation and no club.
    server.addDefaultRoute(QStringLiteral("club"), QStringLiteral("getFederationAndClubForPlayer"),
                           ScriptedAnswer::data(QJsonObject()));
    // The sign-in answers of the presence routes, with the privileges and the full context.
    if (auto* presence = server.findChild<PresenceRoutes*>())
        for (const char* endPoint : {"login", "loginFacebook", "loginApple"})
            server.addDefaultRoute(QStringLiteral("presence"), QLatin1String(endPoint),
                                   [presence, routes](const RecordedRequest& r) {
                                       // Calls signIn on the presence routes rather than repeating
                                       // it, so the session is also entered in their own set and
                                       // lastSessionID() follows.
                                       return routes->withSessionExtras(presence->signIn(r));
                                   });
    return *routes;
}

} // namespace qv::local
