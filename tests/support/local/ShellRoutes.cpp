/*
 * Extends the sign-in and context answers with the counters a test has set, and lets a listed
 * administrator open a session for another player. The constructor takes the handlers registered
 * at that moment and puts its own around them, so the routes it extends must already be installed.
 * Counters and administrators are read at each request, so a test can change them while the server
 * runs.
 */
#include "ShellRoutes.h"

#include "LocalServerState.h"
#include "PresenceRoutes.h"

#include <QJsonDocument>

namespace qv::test {

namespace {

const QString kPresence = QStringLiteral("presence");

// A body that is not JSON, or has no "data" object, gives an empty object, so callers can test for
// a key without handling a parse error.
QJsonObject dataOf(const ScriptedAnswer& answer) {
    return QJsonDocument::fromJson(answer.body).object().value(QLatin1String("data")).toObject();
}

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), QString::fromLatin1(message));
}

} // namespace

ShellRoutes::ShellRoutes(TestGameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_server(server)
    , m_state(state) {
    // A sign-in without a handler is skipped, not invented. The lambdas keep this object's
    // address, which holds because the object is a child of the server.
    for (const char* endPoint : {"login", "loginFacebook", "loginApple"}) {
        const QString name = QLatin1String(endPoint);
        const TestGameServer::Handler signIn = server.handler(kPresence, name);
        if (!signIn)
            continue;
        const bool passwordSignIn = name == QLatin1String("login");
        server.setHandler(kPresence, name, [this, signIn, passwordSignIn](const RecordedRequest& r) {
            // Only the password sign-in looks at the administrator header. It then bypasses the
            // wrapped handler, which would check the password against the named player's account.
            if (passwordSignIn && !r.header("x-admin-user").isEmpty())
                return adminSignIn(r);
            ScriptedAnswer answer = signIn(r);
            QJsonObject data = dataOf(answer);
            // A refusal carries no "contextInfo" and goes back untouched; rebuilding it from its
            // data would turn it into a success.
            if (answer.status != 200 || !data.contains(QLatin1String("contextInfo")))
                return answer;
            data.insert(QStringLiteral("contextInfo"),
                        withCounters(data.value(QLatin1String("contextInfo")).toObject()));
            return ScriptedAnswer::data(data);
        });
    }
    // May be empty when no route answers the call; the new handler then starts from an empty
    // context.
    const TestGameServer::Handler refresh =
        server.handler(QStringLiteral("player"), QStringLiteral("getContextInfo"));
    server.setHandler(QStringLiteral("player"), QStringLiteral("getContextInfo"),
                      [this, refresh](const RecordedRequest& r) {
                          const ScriptedAnswer answer =
                              refresh ? refresh(r)
                                      : ScriptedAnswer::data(QJsonObject{{"contextInfo", QJsonObject()}});
                          QJsonObject data = dataOf(answer);
                          if (answer.status != 200)
                              return answer;
                          data.insert(QStringLiteral("contextInfo"),
                                      withCounters(data.value(QLatin1String("contextInfo")).toObject()));
                          return ScriptedAnswer::data(data);
                      });
}

// The context is taken by value, so the caller's object stays as it was. A counter set to 0 is
// written as 0; only an unset one keeps the earlier value.
QJsonObject ShellRoutes::withCounters(QJsonObject context) const {
    // The local game engine takes claims, so the tables offer them.
    context.insert(QStringLiteral("enableClaim"), true);
    if (m_nbPlayerConnected)
        context.insert(QStringLiteral("nbPlayerConnected"), *m_nbPlayerConnected);
    if (m_nbNewMessage)
        context.insert(QStringLiteral("nbNewMessage"), *m_nbNewMessage);
    return context;
}

// The administrator's own password opens a session of the named player; only listed
// administrators may do it.
ScriptedAnswer ShellRoutes::adminSignIn(const RecordedRequest& r) {
    // The header names the administrator, the payload's login the player to become, and the
    // payload's password is the administrator's.
    const std::optional<QJsonObject> payload = decipheredPayload(r);
    if (!payload)
        return refusal("COMMON_PARAMETER_NOT_VALID", "no payload");
    const QString adminLogin = QString::fromUtf8(r.header("x-admin-user"));
    const auto admin = m_state.accounts().find(adminLogin);
    // An unknown administrator and a wrong password get the same refusal.
    if (!admin || !admin->checkPassword(payload->value(QLatin1String("password")).toString()))
        return refusal("PRESENCE_INVALID_PASSWORD", "invalid password");
    // The list holds pseudos, so the account's own pseudo is looked up, not the text of the
    // header.
    if (!m_admins.contains(admin->pseudo))
        return refusal("PRESENCE_NOT_ALLOWED", "not an administrator");
    const auto player = m_state.accounts().find(payload->value(QLatin1String("login")).toString().trimmed());
    if (!player)
        return refusal("PRESENCE_UNKNOWN_PLAYER", "unknown player");
    // Recorded only after the last refusal, so tests see just the sign-ins that went through.
    m_adminSignIns.append({admin->pseudo, player->pseudo});
    QJsonObject info{{"playerID", player->playerID}, {"pseudo", player->pseudo}, {"mail", player->mail}};
    if (player->settings)
        info.insert("settings", *player->settings);
    // This is the handler the constructor installed, so it exists and its context already holds
    // the counters.
    const ScriptedAnswer context =
        m_server.handler(QStringLiteral("player"), QStringLiteral("getContextInfo"))(r);
    return ScriptedAnswer::data(
        QJsonObject{{"sessionID", m_state.openSession(player->playerID)},
                    {"playerInfo", info},
                    {"contextInfo", dataOf(context).value(QLatin1String("contextInfo"))},
                    {"createPlayerOnLogin", false}});
}

// The server owns the new object as its parent; the reference is good until the server is
// destroyed.
ShellRoutes& installShellRoutes(TestGameServer& server, LocalServerState& state) {
    return *new ShellRoutes(server, state);
}

} // namespace qv::test
