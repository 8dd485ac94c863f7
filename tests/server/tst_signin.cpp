/*
 * Runs the client's sign-in, account and device calls against a local test server and checks what
 * is sent, what the completion gets, and what remains in the session, the privileges and the log.
 * The server is started once and shared by the tests, while the client is made anew for each run,
 * after the records and stored privileges of the previous one are cleared. A test lets the default
 * routes answer or queues a scripted answer before its call. It then waits for the completion's
 * counter to reach 1 before it reads the values.
 */
#include "ClientFixture.h"
#include "StdoutCapture.h"
#include "TestGameServer.h"
#include "canned/PresenceRoutes.h"

#include "model/Crypto.h"
#include "model/EnvInfo.h"
#include "platform/AppInfo.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/QVErrors.h"
#include "server/QVPrivileges.h"
#include "server/SignInPayload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Device fields found in the payloads of these calls. A field added to or dropped from the payload
// must be changed here too, as the tests compare the full set of keys.
const QStringList kDeviceFields{
    "clientVersion", "country", "deviceID", "deviceInfo", "deviceType",
    "displayLang",   "lang",    "protocol", "timezone",   "timezoneSecondsFromGMT"};

// Outcome of one call. The values are default-constructed until the completion runs, and null or
// false could also be a real result, so check the counter first. After a second call the values
// are those of the later one, and the counter shows that it happened.
template <typename... Args> struct Result {
    int calls = 0;
    std::tuple<Args...> values;
};

// A completion that keeps what it got; for the calls whose completions are not raw answers.
template <typename... Args> std::function<void(const Args&...)> keep(std::shared_ptr<Result<Args...>> r) {
    // The shared pointer is captured by value, so the record stays alive for a completion that
    // arrives after the test gave up waiting.
    return [r](const Args&... args) {
        ++r->calls;
        r->values = std::tuple<Args...>(args...);
    };
}

using LoginOutcome = Result<LoginResultPtr, ErrorPtr>;
using BoolOutcome = Result<bool, ErrorPtr>;
using DictOutcome = Result<std::optional<QJsonObject>, ErrorPtr>;

// Makes the text form in which the server sends privileges. The result is dereferenced unchecked,
// so it must not be used while a broken cipherIV is set.
QString encipherJson(const QJsonObject& o) {
    return *Crypto::cryptData(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)),
                              Config::sharedCipherKey());
}

} // namespace

class TestSignIn : public QObject {
    Q_OBJECT

    TestGameServer m_server;
    // Points to the routes returned by installPresenceRoutes. It is set once in initTestCase and
    // is not deleted here.
    PresenceRoutes* m_routes = nullptr;
    std::unique_ptr<CoreServer> m_client;

    // Signs in and waits up to five seconds for the completion. The wait sits in a lambda called
    // on the spot because the macro returns without a value on failure, which this function cannot
    // do. After a timeout the failure is recorded, but the caller goes on with default values, so
    // a null result is possible.
    std::shared_ptr<LoginOutcome> login(const QString& name, const QString& password,
                                        const std::optional<QString>& admin = std::nullopt) {
        auto outcome = std::make_shared<LoginOutcome>();
        m_client->login(name, password, admin, keep(outcome));
        [&] { QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000); }();
        return outcome;
    }
    // The newest payload as the routes recorded it, already deciphered. Call it only after a
    // completed request, or there may be no entry yet.
    QJsonObject lastPayload() const {
        return m_routes->payloads().value(m_routes->payloads().size() - 1).payload;
    }

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        // Fixes the language, so that localized texts do not depend on the machine.
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
        m_routes = &installPresenceRoutes(m_server);
    }

    void init() {
        QVPrivileges::resetSharedForTesting();
        UserDefaults::standard().removeObjectForKey(QVPrivileges::kUserDefaultsKey);
        // The server outlives the single test, and many checks read request 0. Without clearing
        // they would find a request from an earlier test.
        m_server.clearRequests();
        m_routes->clearPayloads();
        m_client = makeClient(m_server);
    }

    void cleanup() {
        m_client.reset();
        QVLog::setLogLevelWithLevel(0);
        // cipherFailureCompletesBeforeReturning stores a broken value here. If it stayed,
        // enciphering would fail in the tests that follow.
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey("cipherIV"));
    }

    // ---- Payload ----

    void loginPayloadAndAdminHeader_data() {
        QTest::addColumn<std::optional<QString>>("admin");
        QTest::newRow("no admin login") << std::optional<QString>();
        QTest::newRow("admin login") << std::optional<QString>("boss");
        // Empty is not the same as none: the header is still sent, with an empty value.
        QTest::newRow("empty admin login") << std::optional<QString>("");
    }
    void loginPayloadAndAdminHeader() {
        QFETCH(std::optional<QString>, admin);
        const auto outcome = login("ann@example.org", "pw-secret-1", admin);
        QVERIFY(std::get<0>(outcome->values));

        const RecordedRequest request = m_server.requestsTo("presence", "login").value(0);
        // The body holds a single key with the enciphered text; the name and password must not be
        // found anywhere in the raw bytes.
        QCOMPARE(request.json().keys(), QStringList{"data"});
        QVERIFY(QRegularExpression("^[0-9a-f]+$").match(request.json().value("data").toString()).hasMatch());
        QVERIFY(!request.body.contains("ann@example.org"));
        QVERIFY(!request.body.contains("pw-secret-1"));
        QVERIFY(!request.hasHeader("sessionID"));
        QCOMPARE(request.hasHeader("x-admin-user"), admin.has_value());
        if (admin)
            QCOMPARE(request.header("x-admin-user"), admin->toUtf8());

        const QJsonObject payload = lastPayload();
        // Comparing the complete sorted key list catches an extra field as well as a missing one.
        QStringList keys = kDeviceFields + QStringList{"login", "password"};
        keys.sort();
        QCOMPARE(payload.keys(), keys);
        QCOMPARE(payload.value("login").toString(), QStringLiteral("ann@example.org"));
        QCOMPARE(payload.value("password").toString(), QStringLiteral("pw-secret-1"));
        QCOMPARE(payload.value("clientVersion").toString(), AppInfo::shortVersion());
        QCOMPARE(payload.value("deviceID").toString(), *m_client->deviceID());
        // Only the part before the first semicolon is compared, which is the device name.
        QCOMPARE(payload.value("deviceInfo").toString().section(';', 0, 0), EnvInfo::getDeviceName());
        QCOMPARE(payload.value("deviceType").toString(), QStringLiteral("mac"));
        QCOMPARE(payload.value("lang").toString(), EnvInfo::getPreferedLanguage());
        QCOMPARE(payload.value("displayLang").toString(), EnvInfo::getCurrentLanguage());
        QCOMPARE(payload.value("country").toString(), EnvInfo::getCountryCode());
        QCOMPARE(payload.value("protocol").toString(), QStringLiteral("https"));
        QCOMPARE(payload.value("timezone").toString(), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        // The default of -1 matters: on a machine at UTC the right offset is 0, and a default of 0
        // would hide a missing field.
        QCOMPARE(payload.value("timezoneSecondsFromGMT").toInteger(-1),
                 QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()));
    }

    // Each row names a call and the fields it adds to the device fields. Optional arguments that
    // are not given must be missing from the payload, not sent as null or as empty text.
    void ownFieldsOfTheOtherCalls_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QJsonObject>("own");
        QTest::newRow("facebook without pseudo")
            << "fb" << QJsonObject{{"facebookID", "F1"}, {"token", "T1"}, {"createPlayer", false}};
        QTest::newRow("facebook with pseudo")
            << "fb+"
            << QJsonObject{
                   {"facebookID", "F1"}, {"token", "T1"}, {"submitPseudo", "Fab"}, {"createPlayer", true}};
        // The empty email was given and is therefore sent, while the two names passed as
        // std::nullopt leave no key behind.
        QTest::newRow("apple with a first name only")
            << "apple"
            << QJsonObject{{"appleID", "A1"}, {"email", ""}, {"firstName", "Ann"}, {"createPlayer", false}};
        QTest::newRow("new account") << "account"
                                     << QJsonObject{
                                            {"mail", "m@x.org"}, {"pseudo", "Em"}, {"password", "pw"}};
        QTest::newRow("anonymous account") << "anonymous" << QJsonObject{};
        // The data stays JSON text inside the payload; it is not unpacked into an object.
        QTest::newRow("deep link") << "deeplink" << QJsonObject{{"data", R"({"link":"x"})"}};
    }
    void ownFieldsOfTheOtherCalls() {
        QFETCH(QString, call);
        QFETCH(QJsonObject, own);
        int calls = 0;
        // The generic parameters let one lambda serve completions with different result types. It
        // only counts, since this test is about the request.
        const auto any = [&calls](const auto&, const auto&) { ++calls; };
        if (call == "fb")
            m_client->loginFacebook("F1", "T1", std::nullopt, false, any);
        else if (call == "fb+")
            m_client->loginFacebook("F1", "T1", QStringLiteral("Fab"), true, any);
        else if (call == "apple")
            m_client->loginApple("A1", "", QStringLiteral("Ann"), std::nullopt, std::nullopt, false, any);
        else if (call == "account")
            m_client->createAccountWithEmail("m@x.org", "Em", "pw", any);
        else if (call == "anonymous")
            m_client->createAnonymousAccount(any);
        else
            m_client->setDeviceDeeplinkData(R"({"link":"x"})", any);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QJsonObject payload = lastPayload();
        // Taking a key returns it and removes it, and a missing one gives Undefined. What is left
        // afterwards must be exactly the call's own fields.
        for (const QString& key : kDeviceFields)
            QVERIFY2(payload.take(key) != QJsonValue::Undefined, qPrintable(key));
        QCOMPARE(payload, own); // JSON false stays false, absent stays absent
    }

    // Fixed instants make the offsets independent of the day the test runs. New York gives -4 *
    // 3600 = -14400 in July and -18000 in January; Kolkata gives 5 * 3600 + 1800 = 19800, an
    // offset that is not a whole hour.
    void timezoneOffsetIncludesDaylightSaving_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<qint64>("offset");
        const QDateTime summer(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC);
        const QDateTime winter(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
        QTest::newRow("New York summer") << QByteArray("America/New_York") << summer << qint64(-4 * 3600);
        QTest::newRow("New York winter") << QByteArray("America/New_York") << winter << qint64(-5 * 3600);
        QTest::newRow("Paris summer") << QByteArray("Europe/Paris") << summer << qint64(2 * 3600);
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata") << winter << qint64(5 * 3600 + 1800);
    }
    void timezoneOffsetIncludesDaylightSaving() {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, at);
        QFETCH(qint64, offset);
        const QTimeZone timeZone(zone);
        // The zones come from the system's data, so a machine without them skips the row instead
        // of failing.
        if (!timeZone.isValid())
            QSKIP("time zone data missing");
        // The offset's key sorts last, so in compact JSON its digits are followed directly by the
        // closing brace. For the New York summer row the text must contain "-14400}", which leaves
        // no room for a fraction or an exponent.
        const QJsonObject fields = SignInPayload::deviceFields(std::nullopt, timeZone, at);
        QCOMPARE(fields.value("timezone").toString(), QString::fromUtf8(zone));
        QCOMPARE(fields.value("timezoneSecondsFromGMT").toInteger(), offset);
        // Written as a JSON integer.
        QVERIFY(QJsonDocument(fields)
                    .toJson(QJsonDocument::Compact)
                    .contains(QByteArray(QByteArray("\"timezoneSecondsFromGMT\":") +
                                         QByteArray::number(offset) + '}')));
        // No device ID was passed, so the key is left out altogether.
        QVERIFY(!fields.contains("deviceID"));
    }

    void cipherFailureCompletesBeforeReturning_data() {
        QTest::addColumn<QString>("call");
        for (const char* call : {"login", "facebook", "apple", "account", "anonymous", "deeplink"})
            QTest::newRow(call) << call;
    }
    void cipherFailureCompletesBeforeReturning() {
        QFETCH(QString, call);
        // An initialization vector of this length makes enciphering fail, so the calls stop before
        // a request can be sent.
        UserDefaults::standard().setString(Config::userDefaultsKey("cipherIV"), "short");
        int calls = 0;
        ErrorPtr error;
        bool emptyResult = false;
        const auto keepError = [&](const auto& result, const ErrorPtr& e) {
            ++calls;
            error = e;
            // The same test works for the three result types: a null pointer, false and an empty
            // optional all count as no result.
            emptyResult = !result;
        };
        if (call == "login")
            m_client->login("a", "b", std::nullopt, keepError);
        else if (call == "facebook")
            m_client->loginFacebook("f", "t", std::nullopt, true, keepError);
        else if (call == "apple")
            m_client->loginApple("a", "e", std::nullopt, std::nullopt, std::nullopt, true, keepError);
        else if (call == "account")
            m_client->createAccountWithEmail("m", "p", "w", keepError);
        else if (call == "anonymous")
            m_client->createAnonymousAccount(keepError);
        else
            m_client->setDeviceDeeplinkData("{}", keepError);
        QCOMPARE(calls, 1); // already, before returning
        QVERIFY(emptyResult);
        QCOMPARE(error->domain(), kErrorDomainQuavindel);
        QCOMPARE(error->code(), 10004);
        QCOMPARE(error->localizedDescription(), QVErrors::stringForError(10004));
        // Gives a second, late completion or a stray request time to appear before the counter and
        // the server are checked again.
        QTest::qWait(100);
        QCOMPARE(calls, 1);
        QVERIFY(m_server.requests().isEmpty());
    }

    // Even at log level 7 the output must not contain the password, login name, session ID or
    // device ID. The deep link data is the exception: it is printed, and the test reads it back
    // from the log.
    void payloadIsNeverPrinted() {
        QVLog::setLogLevelWithLevel(7);
        StdoutCapture capture;
        login("ann@example.org", "pw-secret-2");
        QVLog::setLogLevelWithLevel(7); // the sign-in without privileges set it back to 0
        auto done = std::make_shared<BoolOutcome>();
        m_client->setDeviceDeeplinkData(R"({"campaign":"spring"})", keep(done));
        QTRY_COMPARE_WITH_TIMEOUT(done->calls, 1, 5000);
        const QString log = capture.finish();
        QVERIFY(!log.contains("pw-secret-2"));
        QVERIFY(!log.contains("ann@example.org"));
        QVERIFY(!log.contains(m_routes->lastSessionID()));
        QVERIFY(!log.contains(*m_client->deviceID()));
        const QStringList lines =
            log.split(QLatin1Char('\n')).filter(QRegularExpression("^rawLoginDataStr "));
        // Exactly one line: the deep link call prints its data, and the sign-in before it must
        // not.
        QCOMPARE(lines.size(), 1);
        // The prefix "rawLoginDataStr " with its space is 16 characters long, so the JSON starts
        // at index 16.
        const QJsonObject shown = QJsonDocument::fromJson(lines.first().mid(16).toUtf8()).object();
        QCOMPARE(shown.value("data").toString(), QStringLiteral(R"({"campaign":"spring"})"));
        // Debug level only.
        QVLog::setLogLevelWithLevel(1);
        StdoutCapture quiet;
        m_client->setDeviceDeeplinkData("{}", nullptr);
        QVERIFY(!quiet.finish().contains("rawLoginDataStr"));
    }

    // ---- Sign-in answer ----

    void callsOfTheCompletionCarryTheNewSession() {
        // An older session is set so that a client which switched too late would be caught sending
        // "OLD-SESSION".
        m_client->setSessionID(QStringLiteral("OLD-SESSION"));
        auto valid = std::make_shared<BoolOutcome>();
        std::optional<QString> seen;
        m_client->login("ann", "pw", std::nullopt, [&](const LoginResultPtr& result, const ErrorPtr&) {
            // Read inside the completion, because the new session must already be in place when
            // the completion runs, not just afterwards.
            seen = m_client->sessionID();
            // A failure here leaves only the lambda. The nested call is then not made, and the
            // wait below fails as well.
            QVERIFY(result);
            m_client->isSessionValid(keep(valid));
        });
        QTRY_COMPARE_WITH_TIMEOUT(valid->calls, 1, 5000);
        QCOMPARE(seen, m_routes->lastSessionID());
        QCOMPARE(m_server.requestsTo("presence", "isSessionValid").value(0).header("sessionID"),
                 m_routes->lastSessionID().toUtf8());
        QVERIFY(std::get<0>(valid->values));
        QVERIFY(!std::get<1>(valid->values));
    }

    void loginResultFromTheAnswer() {
        const QJsonObject answer{{"sessionID", "S-9"},
                                 {"privileges", "abcdef"},
                                 {"playerInfo", QJsonObject{{"playerID", 77}, {"pseudo", "Ann"}}},
                                 {"contextInfo", QJsonObject{{"nbNewMessage", 3}}},
                                 {"createPlayerOnLogin", true}};
        m_server.enqueueAnswer("presence", "login", ScriptedAnswer::data(answer));
        const LoginResultPtr result = std::get<0>(login("ann", "pw")->values);
        QCOMPARE(result->sessionID(), QStringLiteral("S-9"));
        // The privileges are passed on as the text received; reading them is not part of the
        // sign-in result.
        QCOMPARE(result->privileges(), QStringLiteral("abcdef"));
        QCOMPARE(result->playerInfo(), answer.value("playerInfo").toObject());
        QCOMPARE(result->contextInfo()->nbNewMessage(), 3);
        QVERIFY(result->accountCreated());
        QCOMPARE(m_client->sessionID(), QStringLiteral("S-9"));
    }

    // Values of the wrong type count as missing: the number 5 is no session ID, an array is no
    // player record and "yes" is not true. The sign-in still succeeds without an error, and the
    // session of the previous account must not live on.
    void answerWithoutSessionIDClearsTheSession() {
        m_client->setSessionID(QStringLiteral("OLD-SESSION"));
        m_server.enqueueAnswer(
            "presence", "login",
            ScriptedAnswer::data(
                QJsonObject{{"sessionID", 5}, {"playerInfo", QJsonArray{}}, {"createPlayerOnLogin", "yes"}}));
        const auto outcome = login("ann", "pw");
        const LoginResultPtr result = std::get<0>(outcome->values);
        QVERIFY(result);
        QVERIFY(!std::get<1>(outcome->values));
        QVERIFY(!result->sessionID());
        QVERIFY(!result->playerInfo());
        QVERIFY(!result->contextInfo());
        QVERIFY(!result->accountCreated());
        QVERIFY(!m_client->hasSession());
    }

    // A refused sign-in differs from an answer without a session ID: it gives an error and no
    // result, and the session already held stays in use.
    void failedSignInKeepsTheSession() {
        m_client->setSessionID(QStringLiteral("OLD-SESSION"));
        m_server.enqueueAnswer("presence", "login",
                               ScriptedAnswer::exception("PRESENCE_INVALID_PASSWORD", "m"));
        const auto outcome = login("ann", "wrong");
        QVERIFY(!std::get<0>(outcome->values));
        QCOMPARE(std::get<1>(outcome->values)->code(), 10126);
        QCOMPARE(m_client->sessionID(), QStringLiteral("OLD-SESSION"));
    }

    void privilegesDoNotCarryOverToTheNextAccount() {
        QVPrivileges& privileges = QVPrivileges::sharedPrivileges();
        // Grants and stores privileges as an earlier account would have left them, so that the
        // later steps have something to keep or to clear.
        privileges.update(encipherJson({{"serverChange", true}, {"rpc", true}, {"log", 2}}));
        QVERIFY(privileges.serverChange());
        QVERIFY(UserDefaults::standard().hasValue(QVPrivileges::kUserDefaultsKey));

        // An answer with privileges leaves them to the session.
        m_server.enqueueAnswer("presence", "login",
                               ScriptedAnswer::data(QJsonObject{{"sessionID", "S"}, {"privileges", "00"}}));
        login("dev", "pw");
        QVERIFY(QVPrivileges::sharedPrivileges().serverChange());

        // A failed sign-in changes nothing.
        m_server.enqueueAnswer("presence", "login",
                               ScriptedAnswer::exception("PRESENCE_INVALID_PASSWORD", "m"));
        login("dev", "bad");
        QVERIFY(QVPrivileges::sharedPrivileges().rpc());

        // A successful answer without privileges clears the shared object, the log level and the
        // stored text, so the rights of "dev" do not pass to "plain".
        login("plain", "pw"); // the default answer has no privileges
        QVERIFY(!QVPrivileges::sharedPrivileges().serverChange());
        QVERIFY(!QVPrivileges::sharedPrivileges().rpc());
        QCOMPARE(QVPrivileges::sharedPrivileges().log(), 0);
        QCOMPARE(QVLog::logLevel(), 0);
        QVERIFY(!UserDefaults::standard().hasValue(QVPrivileges::kUserDefaultsKey));
        QVPrivileges::resetSharedForTesting(); // the next start reads nothing
        QVERIFY(!QVPrivileges::sharedPrivileges().serverChange());
    }

    // ---- Accounts ----

    void anonymousAccountAnswers_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QJsonObject>("account"); // empty: none
        QTest::addColumn<qint64>("code");         // 0: no error
        const QJsonObject account{{"pseudo", "Guest7"}, {"password", "k3y"}};
        // Wraps a value of any JSON type as the player, so that the rows can also send one that is
        // not text.
        const auto player = [](const QJsonValue& v) {
            return ScriptedAnswer::data(QJsonObject{{"player", v}});
        };
        QTest::newRow("account") << PresenceRoutes::anonymousAccountAnswer(account) << account << qint64(0);
        QTest::newRow("deciphers to an array")
            << player(*Crypto::cryptData("[1,2]", Config::sharedCipherKey())) << QJsonObject() << qint64(0);
        QTest::newRow("does not decipher") << player("zz12") << QJsonObject() << qint64(0);
        QTest::newRow("no player") << ScriptedAnswer::data(QJsonObject{}) << QJsonObject() << qint64(0);
        QTest::newRow("player not a text") << player(12) << QJsonObject() << qint64(0);
        // The text deciphers, but the object is never closed, so the JSON parser's own code
        // becomes the error code.
        QTest::newRow("deciphers to no JSON")
            << player(*Crypto::cryptData("{oops", Config::sharedCipherKey())) << QJsonObject()
            << qint64(QJsonParseError::ParseError::UnterminatedObject);
        QTest::newRow("server exception")
            << ScriptedAnswer::exception("PRESENCE_TOO_MANY_PLAYER_FOR_DEVICE", "m") << QJsonObject()
            << qint64(10128);
    }
    void anonymousAccountAnswers() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QJsonObject, account);
        QFETCH(qint64, code);
        m_server.enqueueAnswer("presence", "createAnonymousAccount", answer);
        auto outcome = std::make_shared<DictOutcome>();
        m_client->createAnonymousAccount(keep(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        const auto& [result, error] = outcome->values;
        QCOMPARE(result.has_value(), !account.isEmpty());
        if (result)
            QCOMPARE(*result, account);
        QCOMPARE(error ? error->code() : 0, code);
        // Making an account does not sign in; the client has no session even after a success.
        QVERIFY(!m_client->hasSession());
    }

    // Here an empty object means success, and a plain false becomes an error. This is the reverse
    // of booleanResults, where an empty object gives false and false comes without an error.
    void createAccountAnswers_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("created");
        QTest::addColumn<qint64>("code");
        QTest::newRow("empty object") << ScriptedAnswer::data(QJsonObject{}) << true << qint64(0);
        QTest::newRow("true") << ScriptedAnswer::data(true) << true << qint64(0);
        QTest::newRow("false is a failure")
            << ScriptedAnswer::data(false) << false << QVErrors::kUnknownError;
        QTest::newRow("login in use")
            << ScriptedAnswer::exception("PRESENCE_ALREADY_USED_LOGIN", "m") << false << qint64(10118);
    }
    void createAccountAnswers() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, created);
        QFETCH(qint64, code);
        m_server.enqueueAnswer("presence", "createAccount3", answer);
        auto outcome = std::make_shared<BoolOutcome>();
        m_client->createAccountWithEmail("m@x.org", "Em", "pw", keep(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QCOMPARE(std::get<0>(outcome->values), created);
        const ErrorPtr error = std::get<1>(outcome->values);
        QCOMPARE(error ? error->code() : 0, code);
        // Applies to the unknown error as well, so there is text to show in both failing rows.
        if (error)
            QVERIFY(!error->localizedDescription().isEmpty());
        QVERIFY(!m_client->hasSession());
    }

    // ---- Calls with a plain record ----

    void plainRecords_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body"); // {"-": 1}: no body at all
        // Stands in for the real device ID. Rows are built before init() has made the client, so
        // plainRecords puts the ID in later.
        const QString device = QStringLiteral("<device>");
        QTest::newRow("push token none") << "push"
                                         << "setDevicePushToken" << QJsonObject{{"deviceID", device}};
        QTest::newRow("push token") << "push+"
                                    << "setDevicePushToken"
                                    << QJsonObject{{"deviceID", device}, {"pushToken", "0a1b"}};
        QTest::newRow("both tokens") << "push++"
                                     << "setDevicePushToken"
                                     << QJsonObject{
                                            {"deviceID", device}, {"pushToken", "0a1b"}, {"FCMToken", "f"}};
        QTest::newRow("clear accounts") << "clear"
                                        << "clearDeviceAccounts" << QJsonObject{{"deviceID", device}};
        // Unlike the sign-in calls, this one sends its field directly, without an enciphered
        // "data" text around it.
        QTest::newRow("send password in clear") << "password"
                                                << "sendPassword" << QJsonObject{{"login", "ann@x.org"}};
        QTest::newRow("session check") << "valid"
                                       << "isSessionValid" << QJsonObject{{"-", 1}};
        QTest::newRow("nursing") << "nursing"
                                 << "resetNursing" << QJsonObject{{"-", 1}};
    }
    void plainRecords() {
        QFETCH(QString, call);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        auto outcome = std::make_shared<BoolOutcome>();
        if (call == "push")
            m_client->setDevicePushToken(std::nullopt, std::nullopt, keep(outcome));
        else if (call == "push+")
            m_client->setDevicePushToken(QStringLiteral("0a1b"), std::nullopt, keep(outcome));
        else if (call == "push++")
            m_client->setDevicePushToken(QStringLiteral("0a1b"), QStringLiteral("f"), keep(outcome));
        else if (call == "clear")
            m_client->clearDeviceAccounts(keep(outcome));
        else if (call == "password")
            m_client->sendPasswordWithLogin("ann@x.org", keep(outcome));
        else if (call == "valid")
            m_client->isSessionValid(keep(outcome));
        else
            m_client->resetNursing(keep(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000); // no session needed
        const RecordedRequest request = m_server.requestsTo("presence", endPoint).value(0);
        if (body.contains("-")) {
            // These calls send no bytes at all, which is not the same as sending an empty JSON
            // object.
            QVERIFY(request.body.isEmpty());
        } else {
            if (body.contains("deviceID"))
                body.insert("deviceID", *m_client->deviceID());
            QCOMPARE(request.json(), body);
        }
    }

    // Only a JSON true counts as true. A missing result or the number 1 gives false without an
    // error, so false alone does not tell whether the server really said so; an exception shows in
    // the error code.
    void booleanResults_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<qint64>("code");
        QTest::newRow("true") << ScriptedAnswer::data(true) << true << qint64(0);
        QTest::newRow("false") << ScriptedAnswer::data(false) << false << qint64(0);
        QTest::newRow("no result") << ScriptedAnswer::data(QJsonObject{}) << false << qint64(0);
        QTest::newRow("result not a boolean")
            << ScriptedAnswer::data(QJsonObject{{"result", 1}}) << false << qint64(0);
        QTest::newRow("exception") << ScriptedAnswer::exception("PRESENCE_UNKNOWN_DEVICE", "m") << false
                                   << qint64(10121);
    }
    void booleanResults() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, flag);
        QFETCH(qint64, code);
        // Queued before the call, so that this answer is used in place of the default one.
        m_server.enqueueAnswer("presence", "isSessionValid", answer);
        auto outcome = std::make_shared<BoolOutcome>();
        m_client->isSessionValid(keep(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QCOMPARE(std::get<0>(outcome->values), flag);
        const ErrorPtr error = std::get<1>(outcome->values);
        QCOMPARE(error ? error->code() : 0, code);
    }
};

// The timed waits and the server need an event loop but no window system, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_signin.moc"
