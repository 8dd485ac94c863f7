/*
 * Answers sign-in, account creation, password reminders and session checks from the accounts and
 * sessions of the local state. A handler reads its request, checks it step by step and returns a
 * typed refusal at the first failure; the state changes only after the last check has passed. The
 * handlers keep a reference to the state, so it must live as long as the server can still call
 * them.
 */
#include "LocalPresenceRoutes.h"

#include "LocalServerState.h"
#include "PresenceRoutes.h"
#include "TestGameServer.h"

#include "platform/Clock.h"

#include <QJsonArray>

namespace qv::test {

namespace {

const QString kPresence = QStringLiteral("presence");

ScriptedAnswer refusal(const char* type, const char* message) {
    return ScriptedAnswer::exception(QString::fromLatin1(type), QString::fromLatin1(message));
}

QJsonObject playerInfo(const LocalAccount& account) {
    QJsonObject info{{"playerID", account.playerID},
                     {"pseudo", account.pseudo},
                     {"mail", account.mail},
                     {"profile", QJsonObject{{"avatarPresent", !account.avatar.isEmpty()}}}};
    // The key is left out when the account has no stored settings, which keeps "never stored"
    // apart from an empty text.
    if (account.settings)
        info.insert("settings", *account.settings);
    return info;
}

} // namespace

void installLocalPresenceRoutes(TestGameServer& server, LocalServerState& state) {
    server.setHandler(kPresence, QStringLiteral("login"), [&state](const RecordedRequest& r) {
        const std::optional<QJsonObject> payload = decipheredPayload(r);
        if (!payload)
            return refusal("COMMON_PARAMETER_NOT_VALID", "no payload");
        auto account = state.accounts().find(payload->value(QLatin1String("login")).toString());
        if (!account)
            return refusal("PRESENCE_UNKNOWN_LOGIN", "unknown login");
        if (!account->checkPassword(payload->value(QLatin1String("password")).toString()))
            return refusal("PRESENCE_INVALID_PASSWORD", "invalid password");
        // An administrator signs in as the player the header names.
        const QByteArray admin = r.header("x-admin-user");
        if (!admin.isEmpty()) {
            account = state.accounts().find(QString::fromUtf8(admin));
            if (!account)
                return refusal("PRESENCE_UNKNOWN_PLAYER", "unknown player");
        }
        // Clock supplies the time, sent as milliseconds since the epoch. The shell routes later
        // add their counters to this object, and take an answer without "contextInfo" as a sign-in
        // that failed.
        const QJsonObject context{
            {"serverTime", Clock::now().toMSecsSinceEpoch()},
            {"serverParam", QJsonObject{{"webSocketsEnabled", true}, {"rpcServices", QJsonArray()}}}};
        // The session is opened here, past the refusals, so a failed sign-in leaves none behind.
        return ScriptedAnswer::data(QJsonObject{{"sessionID", state.openSession(account->playerID)},
                                                {"playerInfo", playerInfo(*account)},
                                                {"contextInfo", context},
                                                {"createPlayerOnLogin", false}});
    });
    server.setHandler(kPresence, QStringLiteral("createAccount3"), [&state](const RecordedRequest& r) {
        const std::optional<QJsonObject> payload = decipheredPayload(r);
        if (!payload)
            return refusal("COMMON_PARAMETER_NOT_VALID", "no payload");
        QString errorType;
        // Mail and pseudo lose their outer spaces, but the password is taken as typed. On failure
        // the error type filled in by the store becomes the type of the exception.
        if (!state.accounts().create(payload->value(QLatin1String("mail")).toString().trimmed(),
                                     payload->value(QLatin1String("pseudo")).toString().trimmed(),
                                     payload->value(QLatin1String("password")).toString(), &errorType))
            return ScriptedAnswer::exception(errorType, QStringLiteral("account refused"));
        // Reached only for a new account; a refused one leaves the saved state as it was.
        state.save();
        return ScriptedAnswer::data(true);
    });
    server.setHandler(kPresence, QStringLiteral("sendPassword"), [&state](const RecordedRequest& r) {
        // The login comes from the plain JSON body here, not from a deciphered payload as in the
        // two handlers above. No message is sent: the answer only tells whether the account
        // exists.
        if (!state.accounts().find(r.json().value(QLatin1String("login")).toString().trimmed()))
            return refusal("PRESENCE_UNKNOWN_LOGIN", "unknown login");
        return ScriptedAnswer::data(true);
    });
    server.setHandler(kPresence, QStringLiteral("isSessionValid"), [&state](const RecordedRequest& r) {
        // An unknown session is answered with false, not with an exception. The request guard of
        // LocalServer lets the presence service through, so the question can be asked with a
        // session that has ended.
        return ScriptedAnswer::data(state.isSessionValid(QString::fromUtf8(r.header("sessionID"))));
    });
}

} // namespace qv::test
