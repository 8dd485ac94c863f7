/*
 * Answers the presence calls from the account store and the sessions of the shared server state.
 * Signing in and creating an account both read a deciphered payload, while the other calls use the
 * plain request or a fixed answer. A sign-in hands out a session id, which the client sends back
 * as a header when it asks whether its session still holds. Changes to accounts are saved before
 * the success answer is made. The sign-in is a free function and is not registered as a route
 * here.
 */
#include "services/LocalPresenceRoutes.h"

#include "canned/PresenceRoutes.h"
#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"

#include <QJsonArray>

namespace qv::local {

namespace {

const QString kPresence = QStringLiteral("presence");

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), QString::fromLatin1(message));
}

} // namespace

ScriptedAnswer localPasswordSignIn(LocalServerState& state, const RecordedRequest& r) {
    {
        const std::optional<QJsonObject> payload = decipheredPayload(r);
        if (!payload)
            return refusal("COMMON_PARAMETER_NOT_VALID", "no payload");
        const auto account = state.accounts().find(payload->value(QLatin1String("login")).toString());
        if (!account)
            return refusal("PRESENCE_UNKNOWN_LOGIN", "unknown login");
        // Read before the password check, because a successful check replaces the old hash; read
        // afterwards, the flag could no longer show that the data file needs saving.
        const bool oldHash = account->oldHashKind;
        if (!account->checkPassword(payload->value(QLatin1String("password")).toString()))
            return refusal("PRESENCE_INVALID_PASSWORD", "invalid password");
        // The old hash was rewritten: the data file keeps the slow one from now on.
        if (oldHash)
            state.save();
        const QJsonObject context{
            {"serverTime", Clock::now().toMSecsSinceEpoch()},
            {"serverParam", QJsonObject{{"webSocketsEnabled", true}, {"rpcServices", QJsonArray()}}}};
        // The session is opened only here, after every refusal has had its chance, so a failed
        // sign-in leaves no session behind.
        return ScriptedAnswer::data(QJsonObject{{"sessionID", state.openSession(account->playerID)},
                                                {"playerInfo", state.playerInfoOf(*account)},
                                                {"contextInfo", context},
                                                {"createPlayerOnLogin", false}});
    }
}

// The server is the QObject parent and deletes this object. The handlers capture the state by
// reference and not this object, so the state must live as long as the server can still call them.
LocalPresenceRoutes::LocalPresenceRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    server.addRoute(kPresence, QStringLiteral("createAccount3"), [&state](const RecordedRequest& r) {
        const std::optional<QJsonObject> payload = decipheredPayload(r);
        if (!payload)
            return refusal("COMMON_PARAMETER_NOT_VALID", "no payload");
        // Mail and pseudo lose the spaces around them, so " Ann " is created as "Ann"; the
        // password is passed on exactly as typed. The length and pseudo checks run before the
        // store is touched.
        const QString mail = payload->value(QLatin1String("mail")).toString().trimmed();
        const QString pseudo = payload->value(QLatin1String("pseudo")).toString().trimmed();
        if (mail.size() > LocalAccount::kMaxMail)
            return refusal("PRESENCE_BAD_FORMAT_LOGIN", "mail too long");
        if (!LocalAccount::isPseudo(pseudo))
            return refusal("PRESENCE_BAD_FORMAT_PSEUDO", "invalid pseudo");
        // Filled by the store when it refuses the account, and sent on as the error type so that
        // the client learns the reason.
        QString errorType;
        if (!state.accounts().create(mail, pseudo, payload->value(QLatin1String("password")).toString(),
                                     &errorType))
            return ScriptedAnswer::exception(errorType, QStringLiteral("account refused"));
        state.save();
        return ScriptedAnswer::data(true);
    });
    // Every path ends in a refusal, and the order decides which one: first an unknown login, then
    // an account without its own password or mail, and last the missing mail service.
    server.addRoute(kPresence, QStringLiteral("sendPassword"), [&state](const RecordedRequest& r) {
        const auto account =
            state.accounts().find(r.json().value(QLatin1String("login")).toString().trimmed());
        if (!account)
            return refusal("PRESENCE_UNKNOWN_LOGIN", "unknown login");
        // A guest knows no password the server made for him, and one who chose his own has no
        // address to send it to until he gives one.
        if (!account->ownPassword || !account->hasMail())
            return refusal("PRESENCE_LOGIN_GUEST", "guest");
        // This server sends no mail: a success would leave the player waiting for one that never comes.
        return refusal("COMMON_FEATURE_UNAVAILABLE", "no mail is sent");
    });
    server.addRoute(kPresence, QStringLiteral("isSessionValid"), [&state](const RecordedRequest& r) {
        // The session id is taken from the request header, not from the body, and the answer is a
        // plain true or false instead of an error.
        return ScriptedAnswer::data(state.isSessionValid(QString::fromUtf8(r.header("sessionID"))));
    });
    // No device is kept here; the calls only succeed.
    for (const char* endPoint :
         {"resetNursing", "setDevicePushToken", "setDeviceDeeplinkData", "clearDeviceAccounts"})
        server.addRoute(kPresence, QLatin1String(endPoint), ScriptedAnswer::data(true));
}

} // namespace qv::local
