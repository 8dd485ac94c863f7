// The calls of the presence service: sign-in, accounts and device registration.

#include "server/CoreServer.h"

#include "platform/QVLog.h"
#include "server/QVErrors.h"
#include "server/QVPrivileges.h"
#include "server/SignInPayload.h"

#include "model/Crypto.h"
#include "platform/Config.h"

#include <QJsonDocument>
#include <QNetworkReply>

namespace qv {

namespace {

// Builds the presence-service calls and turns their answers into sign-in results, account objects
// or plain booleans. Sign-ins, account creation and the deeplink data travel as one enciphered
// payload through sendPayloadCall, while the other calls hand a readable record, or none, to
// `send`. A sign-in answer passes through signInAnswer, which drops overtaken ones, and then
// handleLoginAnswer, which stores the session id. The calls read m_deviceID when they are made, so
// it has to be set beforehand for the server to receive it.
const QString kResult = QStringLiteral("result");

// The outer record of an enciphered call: the server sees this single field, and the call's own
// fields are inside its text.
struct PayloadRecord {
    QString data; // the enciphered payload
    QJsonObject toJson() const { return JsonRecord().set("data", data).toJson(); }
};

struct SendPasswordRecord {
    QString login;
    QJsonObject toJson() const { return JsonRecord().set("login", login).toJson(); }
};

// Both tokens are optional and independent of each other, whereas the device id must be filled in
// by the caller.
struct DevicePushTokenRecord {
    QString deviceID;
    std::optional<QString> pushToken;
    std::optional<QString> FCMToken;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("deviceID", deviceID)
            .set("pushToken", pushToken)
            .set("FCMToken", FCMToken)
            .toJson();
    }
};

struct DeviceRecord {
    QString deviceID;
    QJsonObject toJson() const { return JsonRecord().set("deviceID", deviceID).toJson(); }
};

// Leaves the key out altogether when there is no value. An empty string is a value and is still
// inserted.
void setIfGiven(QJsonObject& fields, const char* key, const std::optional<QString>& value) {
    if (value)
        fields.insert(QLatin1String(key), *value);
}

} // namespace

// Used by the callers of sendPayloadCall when it returns false, so that they all report the same
// error.
ErrorPtr CoreServer::payloadError() {
    return Error::make(kErrorDomainQuavindel, 10004, QVErrors::stringForError(10004));
}

// On false the completion has been neither called nor kept, so the caller must report the failure
// itself. On true the completion belongs to `send`, and the caller must not call it as well;
// together this keeps a call from completing twice.
bool CoreServer::sendPayloadCall(const QString& endPoint, const QJsonObject& ownFields,
                                 const std::optional<QString>& adminLogin, Completion completion) {
    const QJsonObject payload = SignInPayload::make(ownFields, m_deviceID);
    if (endPoint == QLatin1String("setDeviceDeeplinkData")) {
        // Works on a copy, so that removing the device id from the logged text does not remove it
        // from the payload enciphered below. The end point test matters: the sign-in payloads hold
        // passwords and tokens, which would reach the log if it were widened.
        QJsonObject shown = payload;
        shown.remove(QStringLiteral("deviceID"));
        QVLog::debug(QStringLiteral("rawLoginDataStr ") +
                     QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact)));
    }
    const std::optional<QString> enciphered = SignInPayload::encipher(payload);
    if (!enciphered)
        return false;
    const ApiRequestPtr request =
        ApiRequest::make(APIService::presence, endPoint, PayloadRecord{*enciphered});
    // Travels as a request header, outside the enciphered payload. It has to be set before `send`
    // takes the request.
    if (adminLogin)
        request->setAdditionalHeaderFields({{QStringLiteral("x-admin-user"), *adminLogin}});
    send(request, std::move(completion));
    return true;
}

// ---- Sign-in ----

void CoreServer::handleLoginAnswer(const Answer& answer, const ErrorPtr& error,
                                   const LoginCompletion& completion) {
    // A failed sign-in leaves the stored session id and the privileges as they were.
    if (!answer) {
        if (completion)
            completion(nullptr, error);
        return;
    }
    // Before the completion, so that every call it makes carries the new session.
    setSessionID(stringValue(answer, QStringLiteral("sessionID")));
    const LoginResultPtr result = LoginResult::fromDictionary(*answer);
    // An account without privileges must not inherit those of the previous one (its server
    // choice, log level or socket route).
    if (!result->privileges())
        QVPrivileges::sharedPrivileges().resetToDefaults();
    if (completion)
        completion(result, nullptr);
}

// Gives each sign-in the next serial, whichever of the sign-in calls it comes from. If a first
// sign-in holds 1 and a second one raises the counter to 2, the late answer to the first finds 1
// != 2 and is turned away. The serial is taken when the completion is made, so the order of the
// calls decides, not the order of the answers.
Completion CoreServer::signInAnswer(const LoginCompletion& completion) {
    const quint64 serial = ++m_signInSerial;
    return [this, serial, completion](const Answer& answer, const ErrorPtr& error) {
        // The answer of a sign-in overtaken by a newer one must not install its session.
        if (serial != m_signInSerial) {
            // An overtaken sign-in still completes, with a cancellation error, even if its own
            // answer was a success or another failure.
            if (completion)
                completion(nullptr, Error::make(kErrorDomainTransport, QNetworkReply::OperationCanceledError,
                                                QStringLiteral("Operation canceled")));
            return;
        }
        handleLoginAnswer(answer, error, completion);
    };
}

void CoreServer::login(const QString& login, const QString& password,
                       const std::optional<QString>& adminLogin, LoginCompletion completion) {
    const QJsonObject own{{QStringLiteral("login"), login}, {QStringLiteral("password"), password}};
    // The completion is copied into signInAnswer, not moved, because the line below still needs it
    // when nothing was sent.
    const bool sent = sendPayloadCall(QStringLiteral("login"), own, adminLogin, signInAnswer(completion));
    if (!sent && completion)
        completion(nullptr, payloadError());
}

void CoreServer::loginFacebook(const QString& facebookID, const QString& token,
                               const std::optional<QString>& pseudo, bool createPlayer,
                               LoginCompletion completion) {
    QJsonObject own{{QStringLiteral("facebookID"), facebookID}, {QStringLiteral("token"), token}};
    // The player's pseudo goes out under the key "submitPseudo", and only when one was given;
    // createPlayer is sent in either case, also when false.
    setIfGiven(own, "submitPseudo", pseudo);
    own.insert(QStringLiteral("createPlayer"), createPlayer);
    const bool sent =
        sendPayloadCall(QStringLiteral("loginFacebook"), own, std::nullopt, signInAnswer(completion));
    if (!sent && completion)
        completion(nullptr, payloadError());
}

void CoreServer::loginApple(const QString& appleID, const QString& email,
                            const std::optional<QString>& firstName, const std::optional<QString>& lastName,
                            const std::optional<QString>& submitPseudo, bool createPlayer,
                            LoginCompletion completion) {
    QJsonObject own{{QStringLiteral("appleID"), appleID}, {QStringLiteral("email"), email}};
    // Each of these three may be missing independently, and a missing one leaves no key in the
    // payload.
    setIfGiven(own, "firstName", firstName);
    setIfGiven(own, "lastName", lastName);
    setIfGiven(own, "submitPseudo", submitPseudo);
    own.insert(QStringLiteral("createPlayer"), createPlayer);
    const bool sent =
        sendPayloadCall(QStringLiteral("loginApple"), own, std::nullopt, signInAnswer(completion));
    if (!sent && completion)
        completion(nullptr, payloadError());
}

// ---- Accounts ----

void CoreServer::createAccountWithEmail(const QString& mail, const QString& pseudo, const QString& password,
                                        BoolCompletion handler) {
    const QJsonObject own{{QStringLiteral("mail"), mail},
                          {QStringLiteral("pseudo"), pseudo},
                          {QStringLiteral("password"), password}};
    const bool sent =
        sendPayloadCall(QStringLiteral("createAccount3"), own, std::nullopt,
                        [handler](const Answer& answer, const ErrorPtr& error) {
                            if (!handler)
                                return;
                            // Without an answer the transport or server error is passed on
                            // unchanged.
                            if (!answer) {
                                handler(false, error);
                                return;
                            }
                            // The server may answer a plain false: that account was not made.
                            if (boolValue(answer, kResult) == false) {
                                handler(false, QVError::make(kErrorDomainQuavindel, QVErrors::kUnknownError));
                                return;
                            }
                            // Any answer whose result is not false counts as a created account.
                            handler(true, nullptr);
                        });
    if (!sent && handler)
        handler(false, payloadError());
}

void CoreServer::handleAnonymousAccountAnswer(const Answer& answer, const ErrorPtr& error,
                                              const DictionaryCompletion& completion) {
    if (!completion)
        return;
    // Also covers a call that failed: without an answer there is no player text either, so one
    // test handles both cases.
    const std::optional<QString> player = stringValue(answer, QStringLiteral("player"));
    if (!player) {
        // The error is passed on only when there was no answer. An answer lacking the player text
        // completes with nothing and no error.
        completion(std::nullopt, answer ? ErrorPtr() : error);
        return;
    }
    // The account arrives as enciphered text inside the answer, and its plain form is itself a
    // JSON document that needs a second parse.
    const std::optional<QString> plain = Crypto::decryptData(*player, Config::sharedCipherKey());
    if (!plain) {
        completion(std::nullopt, nullptr);
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(plain->toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        completion(std::nullopt, Error::make(kErrorDomainJSON, parseError.error, parseError.errorString()));
        return;
    }
    // Parsed JSON that is not an object gives no account and no error.
    completion(document.isObject() ? std::optional<QJsonObject>(document.object()) : std::nullopt, nullptr);
}

// The call has no fields of its own, so the payload is made from the device id alone.
void CoreServer::createAnonymousAccount(DictionaryCompletion completion) {
    const bool sent = sendPayloadCall(QStringLiteral("createAnonymousAccount"), QJsonObject(), std::nullopt,
                                      [completion](const Answer& answer, const ErrorPtr& error) {
                                          handleAnonymousAccountAnswer(answer, error, completion);
                                      });
    if (!sent && completion)
        completion(std::nullopt, payloadError());
}

// Needs no enciphering, so there is no early failure to report and the completion can be moved
// straight into the adapter. The same holds for the other calls that use `send` directly.
void CoreServer::sendPasswordWithLogin(const QString& login, BoolCompletion completion) {
    send(APIService::presence, QStringLiteral("sendPassword"), SendPasswordRecord{login},
         AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void CoreServer::isSessionValid(BoolCompletion completion) {
    send(ApiRequest::make(APIService::presence, QStringLiteral("isSessionValid")),
         AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void CoreServer::resetNursing(BoolCompletion completion) {
    send(ApiRequest::make(APIService::presence, QStringLiteral("resetNursing")),
         AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

// ---- Device ----

void CoreServer::setDevicePushToken(const std::optional<QString>& pushToken,
                                    const std::optional<QString>& FCMToken, BoolCompletion handler) {
    // The device id field is always filled: without a known id the server receives the text of
    // kUnknownDeviceID.
    send(APIService::presence, QStringLiteral("setDevicePushToken"),
         DevicePushTokenRecord{m_deviceID.value_or(kUnknownDeviceID), pushToken, FCMToken},
         AnswerAdapters::boolCompletion(kResult, std::move(handler)));
}

// Two fields named "data" are involved: this one lies inside the payload, and PayloadRecord's
// carries the whole enciphered payload. The handler is copied into the adapter because it is
// needed again if enciphering fails.
void CoreServer::setDeviceDeeplinkData(const QString& data, BoolCompletion handler) {
    const bool sent =
        sendPayloadCall(QStringLiteral("setDeviceDeeplinkData"), {{QStringLiteral("data"), data}},
                        std::nullopt, AnswerAdapters::boolCompletion(kResult, handler));
    if (!sent && handler)
        handler(false, payloadError());
}

// Names the device in a readable record. With no id set, the request carries the kUnknownDeviceID
// text instead of omitting the field.
void CoreServer::clearDeviceAccounts(BoolCompletion completion) {
    send(APIService::presence, QStringLiteral("clearDeviceAccounts"),
         DeviceRecord{m_deviceID.value_or(kUnknownDeviceID)},
         AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

} // namespace qv
