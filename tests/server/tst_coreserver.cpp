/*
 * Drives CoreServer against a scripted game server on loopback and checks what goes over the wire,
 * what the completion receives, and what the log and the statistics keep. A call test scripts an
 * answer or a fault in m_server, sends an ApiRequest through m_client and then lets the event loop
 * run until the shared Outcome is filled in. The server listens for the whole run, while the
 * client, the hooks, the stored target server, the privileges and the statistics are renewed
 * before each test, because they are process-wide or carry over. Slots ending in _data supply the
 * rows for the slot of the same name. The adapter test needs no network: it hands ready-made
 * answers to static functions.
 */
#include "CallTestFixture.h"
#include "ClientFixture.h"
#include "ManualClock.h"
#include "StdoutCapture.h"
#include "TestGameServer.h"

#include "model/Crypto.h"
#include "model/EnvInfo.h"
#include "platform/AppInfo.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/ContextInfo.h"
#include "server/CoreServer.h"
#include "server/QVErrors.h"
#include "server/QVPrivileges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace qv;
using qv::test::Outcome;
using qv::test::recorder;
using qv::test::ScriptedAnswer;
using qv::test::TestGameServer;

namespace {

// A request record written the documented way.
struct PlayBidRecord {
    QString bid;
    qint64 gameID = -1;
    QDateTime date;
    double amount = 0;
    // Left unset by the request shape test, so that an unset optional can be seen to leave its key
    // out of the body altogether.
    std::optional<QString> conventions;
    std::optional<qint64> tableID;
    QJsonObject toJson() const {
        // The request shape test pins down what each type becomes: a qint64 stays an exact
        // integer, a date becomes milliseconds since 1970, and an unset optional writes no key.
        return JsonRecord()
            .set("bid", bid)
            .set("gameID", gameID)
            .set("date", date)
            .set("amount", amount)
            .set("conventions", conventions)
            .set("tableID", tableID)
            .toJson();
    }
};

// Stands in for the event channel and notes each server it is told about. The list belongs to the
// test and is held by plain pointer, so it must be declared before the client that owns the
// channel and so outlive it.
class FakeChannel : public EventChannel {
public:
    explicit FakeChannel(QList<TargetServer>* told)
        : m_told(told) {}
    void setServer(const TargetServer& server) override { m_told->append(server); }
    bool isOpen() const override { return true; }
    bool send(const QString&) override { return false; }

private:
    QList<TargetServer>* m_told;
};

// The smallest type the decodable adapters can build: they need only a static fromDictionary. A
// missing or non-text name gives an empty string, not a failure.
struct SimpleModel {
    QString name;
    static SimpleModel fromDictionary(const QJsonObject& o) { return {o.value("name").toString()}; }
};

// An unusual text, so that finding it in captured output can only mean that the session id was
// printed.
const QString kSession = QStringLiteral("SECRET-SESSION-7f3a");

} // namespace

// Qt Test calls initTestCase once, then init, the test and cleanup for every test and for every
// row of a test with data. Rows therefore never share a client.
class TestCoreServer : public QObject {
    Q_OBJECT

    TestGameServer m_server;
    // Built anew in init and destroyed in cleanup, which also ends its use of m_server before the
    // next test starts.
    std::unique_ptr<CoreServer> m_client;

    // Returns at once, normally with calls still 0, since the completion needs the event loop. The
    // outcome is shared with the completion, so one that arrives after the test has ended still
    // writes to live memory.
    std::shared_ptr<Outcome> send(const ApiRequestPtr& request) {
        auto outcome = std::make_shared<Outcome>();
        m_client->send(request, recorder(outcome));
        return outcome;
    }

    // Sends and waits for the completion; then checks that it came once, on the main thread.
    std::shared_ptr<Outcome> call(const ApiRequestPtr& request) {
        auto outcome = send(request);
        // The QTRY macros leave the enclosing function with a plain return, which does not compile
        // in a function that returns a value; the lambda gives them a void one. After a time-out
        // the test is marked as failed, but the outcome is still returned and the caller goes on.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000); }();
        return outcome;
    }

private Q_SLOTS:
    void initTestCase() {
        // Comes before any client is made, because a new CoreServer reads its target server from
        // the defaults.
        UserDefaults::useTemporaryStore();
        // Fixes the language, so that expected texts do not depend on the settings of the machine.
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
    }

    // Puts process-wide state back to a known start. The order matters at the end: the client
    // comes last, because its constructor looks at the stored server and the privileges.
    void init() {
        CoreServer::setHooks({});
        UserDefaults& d = UserDefaults::standard();
        // A host left here by an earlier test, together with the privilege, would make the next
        // client start on a server other than production.
        for (const char* key : {"ServerRootURL", "ServerURL", "privileges"})
            d.removeObjectForKey(QString::fromLatin1(key));
        QVPrivileges::resetSharedForTesting();
        // Tests compare absolute counts, such as exactly 2 for an end point, so times from earlier
        // tests must not remain.
        Stats::sharedStats().reset();
        // The server outlives the tests, and they look at the first request or the total number of
        // requests; both count from here.
        m_server.clearRequests();
        m_client = test::makeTestClient(m_server);
    }

    // Also runs when a test stopped early at a failed check, so nothing that is undone here
    // depends on the test reaching its end.
    void cleanup() {
        m_client.reset();
        // Hooks installed by a test capture its local variables by reference. Those are gone by
        // now, so the hooks must not stay installed.
        CoreServer::setHooks({});
        QVLog::setLogLevelWithLevel(0);
    }

    // ---- Creation, target servers, device id ----

    void eightTargetServersFromTheConfiguration() {
        const QList<TargetServer> servers = CoreServer::defaultServers();
        QCOMPARE(servers.size(), 8);
        const QString production = Config::string("productionHost");
        const QString development = Config::string("developmentHost");
        // The position in the list equals the raw value of the ID. Other tests rely on this when
        // they take entry 1 as integration or entry 4 as a personal server.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(int(servers[i].ID()), i);
            QCOMPARE(servers[i].folder(), QStringLiteral("quavindel-server-ws/"));
        }
        QCOMPARE(servers[0].host(), production);
        QCOMPARE(servers[0].displayName(), QStringLiteral("Production 🌞"));
        QCOMPARE(servers[1].host(), development + "/integration");
        QCOMPARE(servers[1].displayName(), QStringLiteral("Integration ⛈"));
        QCOMPARE(servers[2].host(), development);
        // Only the ending is compared here, so the name in front of it may change without breaking
        // the test.
        QVERIFY(servers[2].displayName().endsWith(QStringLiteral(" 🌥")));
        for (int i = 3; i < 8; ++i)
            QVERIFY(servers[i].host().startsWith(development + "/"));
        QVERIFY(CoreServer::productionServer() == servers[0]);
        // The valid raw values are 0 to 7; 8 and -1 are the nearest ones outside and must give
        // nothing instead of an enum value that does not exist.
        QVERIFY(!TargetServer::idFromRawValue(8));
        QVERIFY(!TargetServer::idFromRawValue(-1));
        QCOMPARE(int(*TargetServer::idFromRawValue(7)), 7);

        // init removed the stored server and reset the privileges, so this client shows the plain
        // defaults: production, 30 seconds, no session and nothing counted.
        CoreServer fresh;
        QCOMPARE(fresh.protocolStr(), Config::string("serverProtocol"));
        QCOMPARE(fresh.timeout(), 30.0);
        QCOMPARE(fresh.requestCounter(), 0);
        QVERIFY(!fresh.hasSession());
        QVERIFY(fresh.rpcServices().isEmpty());
        QVERIFY(fresh.server() == servers[0]);
    }

    // The expected column is the raw server ID, where 0 is production, the fallback. The stored
    // host alone selects the server, but only with the privilege and only when a folder is stored
    // too.
    void restoreTargetServer_data() {
        QTest::addColumn<bool>("privilege");
        QTest::addColumn<QVariant>("root");
        QTest::addColumn<QVariant>("url");
        QTest::addColumn<int>("expected");
        const QString integration = CoreServer::defaultServers()[1].host();
        const QString personal = CoreServer::defaultServers()[4].host();
        QTest::newRow("no privilege") << false << QVariant(integration) << QVariant("x/") << 0;
        // The stored folder does not match any server's folder, and integration is still chosen:
        // its text is not compared. The row without a folder shows that its presence does count.
        QTest::newRow("integration") << true << QVariant(integration) << QVariant("any other text") << 1;
        QTest::newRow("personal") << true << QVariant(personal) << QVariant("quavindel-server-ws/") << 4;
        QTest::newRow("no folder") << true << QVariant(integration) << QVariant() << 0;
        QTest::newRow("unknown host") << true << QVariant("elsewhere.invalid") << QVariant("x/") << 0;
        QTest::newRow("nothing stored") << true << QVariant() << QVariant() << 0;
    }
    void restoreTargetServer() {
        QFETCH(bool, privilege);
        QFETCH(QVariant, root);
        QFETCH(QVariant, url);
        QFETCH(int, expected);
        QVPrivileges::sharedPrivileges().setServerChange(privilege);
        // An invalid QVariant means that the key stays absent, which is a different case from
        // storing an empty value.
        if (root.isValid())
            UserDefaults::standard().setObject("ServerRootURL", root);
        if (url.isValid())
            UserDefaults::standard().setObject("ServerURL", url);
        // The stored server is read during construction. m_client was built in init, before these
        // values were set, so a new client is needed to see them.
        CoreServer client;
        QCOMPARE(int(client.server().ID()), expected);
    }

    void setTargetServerTellsEveryoneAndStoresOnlyWithPrivilege() {
        QStringList accountHosts;
        QList<TargetServer> channelTold;
        CoreHooks hooks;
        // Both hooks write to locals by reference. These are declared before the client, so they
        // are still alive when the client is destroyed at the end of the test.
        hooks.accounts.setServerWithServer = [&](const QString& host) { accountHosts.append(host); };
        hooks.makeEventChannel = [&](CoreServer&) { return std::make_unique<FakeChannel>(&channelTold); };
        CoreServer::setHooks(hooks);

        CoreServer client;
        QVERIFY(client.eventManager());
        // A new client has already announced its starting server once, to the accounts hook and to
        // the new channel. Exactly one entry in each list also rules out a double announcement.
        QCOMPARE(accountHosts, QStringList{CoreServer::defaultServers()[0].host()});
        QCOMPARE(channelTold.size(), 1);

        const TargetServer integration = CoreServer::defaultServers()[1];
        // First without the privilege: the change takes effect and both listeners hear of it, but
        // nothing is stored, so the next client would start on production again.
        client.setTargetServer(integration);
        QVERIFY(client.server() == integration);
        QCOMPARE(accountHosts.last(), integration.host());
        QVERIFY(channelTold.last() == integration);
        QVERIFY(!UserDefaults::standard().hasValue("ServerRootURL"));

        QVPrivileges::sharedPrivileges().setServerChange(true);
        // The same server once more, now with the privilege. Host and folder go under the two keys
        // that the constructor reads, which closes the circle with restoreTargetServer.
        client.setTargetServer(integration);
        QCOMPARE(UserDefaults::standard().stringForKey("ServerRootURL"), integration.host());
        QCOMPARE(UserDefaults::standard().stringForKey("ServerURL"), integration.folder());
    }

    void deviceIdIsTheDigestOfAddressAndBundle() {
        const auto address = EnvInfo::macaddress();
        // A machine may have no usable network address and a test program may have no bundle
        // identifier, so the expected value is worked out for both cases. The address comes first
        // in the digested text; swapping the two would give another id.
        const QString expected = address && !AppInfo::bundleIdentifier().isEmpty()
                                     ? Crypto::md5Hex(*address + AppInfo::bundleIdentifier())
                                     : CoreServer::kUnknownDeviceID;
        QCOMPARE(m_client->deviceID(), expected);
        // An MD5 digest has 128 bits, that is 32 hex digits, here in lower case.
        if (address)
            QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(*m_client->deviceID()).hasMatch());
    }

    void servicesAndRequests() {
        // Every service must survive the way to its raw text and back, so a new service without a
        // matching text fails here.
        for (APIService s : kAllAPIServices)
            QCOMPARE(apiServiceFromRawValue(rawValue(s)), std::optional<APIService>(s));
        QCOMPARE(rawValue(APIService::team), QStringLiteral("team"));
        // The lookup takes whole, case-sensitive names: a capital letter or a plural ending gives
        // nothing.
        QVERIFY(!apiServiceFromRawValue("Presence"));
        QVERIFY(!apiServiceFromRawValue("teams"));

        // Must exist before the requests are made: with the clock held still, the creation date
        // can be compared exactly instead of within a tolerance.
        test::ManualClock clock;
        const auto a = ApiRequest::make(APIService::game, "playBid");
        const auto b = ApiRequest::make(APIService::game, "playBid");
        // The id is written in upper case, in groups of 8-4-4-4-12 digits and without the braces
        // that QUuid adds by default.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(a->uuid())
                    .hasMatch());
        QVERIFY(a->uuid() != b->uuid());
        QCOMPARE(a->date(), clock.now());
        QVERIFY(!a->handler());
        QVERIFY(!a->parameters());
        QVERIFY(a->additionalHeaderFields().isEmpty());
    }

    // Pairs each service with the statistics entry its response times must go to. The names do not
    // always match, as with team and teamsAverageResponseTime, so the pairs are spelled out.
    void statsForServiceFeedsItsOwnEntry_data() {
        QTest::addColumn<int>("service");
        QTest::addColumn<int>("entry");
        using E = Stats::Entry;
        const QList<QPair<APIService, E>> rows{{APIService::presence, E::presenceAverageResponseTime},
                                               {APIService::tournament, E::tournamentAverageResponseTime},
                                               {APIService::event, E::eventAverageResponseTime},
                                               {APIService::game, E::gameAverageResponseTime},
                                               {APIService::result, E::resultAverageResponseTime},
                                               {APIService::player, E::playerAverageResponseTime},
                                               {APIService::team, E::teamsAverageResponseTime},
                                               {APIService::message, E::messageAverageResponseTime},
                                               {APIService::live, E::liveAverageResponseTime},
                                               {APIService::club, E::clubAverageResponseTime}};
        for (const auto& [service, entry] : rows)
            QTest::newRow(qPrintable(rawValue(service))) << int(service) << int(entry);
    }
    void statsForServiceFeedsItsOwnEntry() {
        QFETCH(int, service);
        QFETCH(int, entry);
        // Compares addresses, not contents: the client must hand out the very object kept in the
        // shared statistics, or times would be recorded where nobody reads them.
        QCOMPARE(m_client->statsForService(APIService(service)).get(),
                 Stats::sharedStats().stat(Stats::Entry(entry)).get());
    }

    // ---- Request shape ----

    void requestShapeWithParameters() {
        m_server.setAnswer("game", "playBid", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        m_client->setSessionID(kSession);
        PlayBidRecord record;
        record.bid = "1S";
        // This is 2 to the power of 53, plus 1. A double would round it to 9007199254740992, so
        // any detour through floating point shows up in the body check below.
        record.gameID = Q_INT64_C(9007199254740993); // not a double: must stay exact
        record.date = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000123), Qt::UTC);
        // A large whole number held in a double. It must be written as 1700000000000, with neither
        // an exponent nor a fraction.
        record.amount = 1.7e12;
        record.tableID = 12;
        const auto outcome = call(ApiRequest::make(APIService::game, "playBid", record));
        QVERIFY(!outcome->error);

        QCOMPARE(m_server.requests().size(), 1);
        const test::RecordedRequest r = m_server.requests().first();
        QCOMPARE(r.method, QStringLiteral("POST"));
        // The path is the server's folder, then rest, the service's raw text and the end point.
        QCOMPARE(r.path, QStringLiteral("/quavindel-server-ws/rest/game/playBid"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        QCOMPARE(r.header("charset"), QByteArray("utf-8"));
        QVERIFY(QRegularExpression("^[0-9]+\\.[0-9]+$")
                    .match(QString::fromLatin1(r.header("timestamp")))
                    .hasMatch());
        QCOMPARE(r.header("Content-Length"), QByteArray::number(r.body.size()));
        QCOMPARE(r.header("sessionID"), kSession.toUtf8());
        // Checked on the raw bytes, because parsing the body first would hide how the numbers were
        // spelled.
        QVERIFY(r.body.contains("\"gameID\":9007199254740993"));
        QVERIFY(r.body.contains("\"date\":1700000000123"));
        QVERIFY(r.body.contains("\"amount\":1700000000000"));
        // No value in this record contains a space, so any space found would come from JSON that
        // is not compact.
        QVERIFY(!r.body.contains(' '));
        // QJsonObject returns its keys sorted, hence the alphabetical list. The unset conventions
        // must not appear, not even as null.
        QCOMPARE(r.json().keys(), (QStringList{"amount", "bid", "date", "gameID", "tableID"}));
        QCOMPARE(m_client->requestCounter(), 1);
    }

    void requestWithoutParametersHasNoBody() {
        m_server.setAnswer("player", "getContextInfo", ScriptedAnswer::data(QJsonObject{}));
        m_client->setSessionID(kSession);
        call(ApiRequest::make(APIService::player, "getContextInfo"));
        // value(0) gives an empty record when nothing was recorded, where first() on an empty list
        // is not allowed.
        const test::RecordedRequest r = m_server.requests().value(0);
        QVERIFY(r.body.isEmpty());
        // The header must be absent altogether, which is not the same as a length of 0.
        QVERIFY(!r.hasHeader("Content-Length"));
    }

    // A session id travels with ordinary calls and with presence calls that concern an existing
    // session. The login call goes without it even when one is set, and a signed-out client has
    // none to send.
    void sessionHeaderRules_data() {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("carries");
        QTest::newRow("game call") << int(APIService::game) << "playCard" << true << true;
        QTest::newRow("sign-in") << int(APIService::presence) << "login" << true << false;
        QTest::newRow("isSessionValid") << int(APIService::presence) << "isSessionValid" << true << true;
        QTest::newRow("resetNursing") << int(APIService::presence) << "resetNursing" << true << true;
        QTest::newRow("signed out sign-in")
            << int(APIService::presence) << "isSessionValid" << false << false;
    }
    void sessionHeaderRules() {
        QFETCH(int, service);
        QFETCH(QString, endPoint);
        QFETCH(bool, signedIn);
        QFETCH(bool, carries);
        // The rows use different end points, so one fallback answers them all instead of a
        // scripted answer for each.
        m_server.setFallbackHandler([](const test::RecordedRequest&) { return ScriptedAnswer::data(true); });
        if (signedIn)
            m_client->setSessionID(kSession);
        call(ApiRequest::make(APIService(service), endPoint));
        QCOMPARE(m_server.requests().value(0).hasHeader("sessionID"), carries);
        // The server outlives this test, so the handler is taken back here.
        m_server.setFallbackHandler(nullptr);
    }

    void additionalHeadersAreSent() {
        m_server.setAnswer("presence", "login", ScriptedAnswer::data(true));
        const auto request = ApiRequest::make(APIService::presence, "login", QJsonObject{{"login", "a"}});
        // One field is new and one has a name the client sets itself. The server must see latin1
        // and not the usual utf-8, so additional fields win over the standard ones.
        request->setAdditionalHeaderFields({{"x-admin-user", "admin"}, {"charset", "latin1"}});
        call(request);
        QCOMPARE(m_server.requests().value(0).header("x-admin-user"), QByteArray("admin"));
        QCOMPARE(m_server.requests().value(0).header("charset"), QByteArray("latin1"));
    }

    void parametersThatCannotBeEncodedGoWithoutBody() {
        // The scripted exception proves that the call really went out: code 10101 can only come
        // from the server's answer, not from a local refusal.
        m_server.setAnswer("presence", "login", ScriptedAnswer::exception("COMMON_PARAMETER_NOT_VALID", "m"));
        QVLog::setLogLevelWithLevel(1);
        test::StdoutCapture capture;
        // JSON has no way to write NaN, so the parameters cannot be encoded. The call is still
        // sent, with neither body nor Content-Length.
        const auto outcome = send(ApiRequest::make(
            APIService::presence, "login", QJsonObject{{"x", std::numeric_limits<double>::quiet_NaN()}}));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        // Ends the capture before the checks, so that a failure they report reaches the real
        // stdout.
        const QString log = capture.finish();
        QVERIFY(log.contains("ERROR encoding parameters\n"));
        QCOMPARE(outcome->error->code(), 10101);
        QVERIFY(m_server.requests().value(0).body.isEmpty());
        QVERIFY(!m_server.requests().value(0).hasHeader("Content-Length"));
    }

    void invalidUrlIsDroppedWithAWarning() {
        QVLog::setLogLevelWithLevel(1);
        test::StdoutCapture capture;
        // The space makes the URL invalid. The call is dropped before it starts: its completion
        // never runs and no running request is left behind.
        const auto outcome = send(ApiRequest::make(APIService::presence, "bad end point"));
        // There is no event to wait for when nothing should happen, so a fixed time gives a wrong
        // completion the chance to show itself.
        QTest::qWait(100);
        const QString log = capture.finish();
        QVERIFY(log.startsWith("FAILED TO CREATE URL http://"));
        QCOMPARE(outcome->calls, 0);
        QCOMPARE(m_client->runningRequestCount(), 0);
    }

    void timestampText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QByteArray>("text");
        // A whole number keeps one fraction digit, since the header always has the form digits,
        // dot, digits.
        QTest::newRow("whole") << 1700000000.0 << QByteArray("1700000000.0");
        QTest::newRow("milliseconds") << 1700000000.123 << QByteArray("1700000000.123");
        QTest::newRow("small") << 0.1 << QByteArray("0.1");
        QTest::newRow("zero") << 0.0 << QByteArray("0.0");
    }
    void timestampText() {
        QFETCH(double, seconds);
        QFETCH(QByteArray, text);
        QCOMPARE(CoreServer::timestampText(seconds), text);
        // The text must parse back to the very same double. Together with the exact texts this
        // asks for the shortest form that loses nothing, such as 0.1.
        QCOMPARE(text.toDouble(), seconds);
    }

    void plainHttpOnlyForLoopback_data() {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("loopback") << "http://"
                                  << "127.0.0.1:47613"
                                  << "http://127.0.0.1:47613/quavindel-server-ws/rest/game/playBid";
        // The host text may carry a port and a path prefix; only the address part decides whether
        // plain http may stay.
        QTest::newRow("loopback with prefix")
            << "http://"
            << "127.0.0.1:8/integration"
            << "http://127.0.0.1:8/integration/quavindel-server-ws/rest/game/playBid";
        QTest::newRow("localhost") << "http://"
                                   << "localhost:8"
                                   << "http://localhost:8/quavindel-server-ws/rest/game/playBid";
        QTest::newRow("ipv6 loopback") << "http://"
                                       << "[::1]:8"
                                       << "http://[::1]:8/quavindel-server-ws/rest/game/playBid";
        // For a host other than loopback the scheme is raised to https, so that the session id
        // never crosses a network in the open.
        QTest::newRow("remote host") << "http://"
                                     << "game.example.org"
                                     << "https://game.example.org/quavindel-server-ws/rest/game/playBid";
        // The name starts with the loopback address but belongs to another host. A mere prefix
        // comparison would let it through over plain http.
        QTest::newRow("look-alike") << "http://"
                                    << "127.0.0.1.example.org"
                                    << "https://127.0.0.1.example.org/quavindel-server-ws/rest/game/playBid";
        QTest::newRow("https") << "https://"
                               << "game.example.org"
                               << "https://game.example.org/quavindel-server-ws/rest/game/playBid";
        // An unknown scheme becomes https even on loopback: only http is kept there, not just any
        // scheme.
        QTest::newRow("other scheme") << "ftp://"
                                      << "127.0.0.1"
                                      << "https://127.0.0.1/quavindel-server-ws/rest/game/playBid";
    }
    void plainHttpOnlyForLoopback() {
        QFETCH(QString, protocol);
        QFETCH(QString, host);
        QFETCH(QString, url);
        m_client->setProtocolStr(protocol);
        m_client->setServer(TargetServer(TargetServer::TargetServerID::development, "x", host));
        // Only the address is built and nothing is sent, so neither the ports nor the hosts have
        // to exist.
        QCOMPARE(m_client->urlString(*ApiRequest::make(APIService::game, "playBid")), url);
    }

    // ---- Envelope ----

    void envelope_data() {
        // An empty domain in a row means that an answer is expected, and the remaining columns are
        // then not looked at. An empty description on an error row means that the error must carry
        // none.
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QJsonObject>("expected"); // the answer dictionary, when there is one
        QTest::addColumn<QString>("domain");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("description");
        const QJsonObject none;
        const QString invalid = QStringLiteral("Invalid Exception");
        const QString Q = kErrorDomainQuavindel;
        const auto exception = [](const QJsonObject& e) {
            return ScriptedAnswer::json(QJsonObject{{"exception", e}});
        };
        QTest::newRow("data object") << ScriptedAnswer::data(QJsonObject{{"a", 1}}) << QJsonObject{{"a", 1}}
                                     << QString() << qint64(0) << QString();
        // A bare boolean cannot be an answer dictionary by itself, so it is wrapped under the key
        // result. Arrays and texts as data are not wrapped; they give 10181.
        QTest::newRow("data true") << ScriptedAnswer::data(true) << QJsonObject{{"result", true}} << QString()
                                   << qint64(0) << QString();
        QTest::newRow("data false") << ScriptedAnswer::data(false) << QJsonObject{{"result", false}}
                                    << QString() << qint64(0) << QString();
        QTest::newRow("data array") << ScriptedAnswer::data(QJsonArray{1}) << none << Q << qint64(10181)
                                    << invalid;
        QTest::newRow("data string") << ScriptedAnswer::data("x") << none << Q << qint64(10181) << invalid;
        QTest::newRow("neither") << ScriptedAnswer::json(QJsonObject{{"other", 1}}) << none << Q
                                 << qint64(10181) << invalid;
        // Three codes tell broken envelopes apart: 10178 for valid JSON that is not an object,
        // 10182 for a body that is empty or not JSON, and 10181 for an object without usable data
        // or exception.
        QTest::newRow("top-level array")
            << ScriptedAnswer::json(QJsonArray{QJsonObject{}}) << none << Q << qint64(10178) << QString();
        QTest::newRow("empty body") << ScriptedAnswer::raw(200, "") << none << Q << qint64(10182)
                                    << QString();
        QTest::newRow("not JSON") << ScriptedAnswer::raw(200, "<html>oops</html>") << none << Q
                                  << qint64(10182) << QString();
        QTest::newRow("known exception") << ScriptedAnswer::exception("GAME_NOT_CURRENT_PLAYER", "m") << none
                                         << Q << qint64(10142) << L("Current player error");
        // A type missing from the error table falls back to 10001, so a server with newer
        // exception types still gives an error that can be shown.
        QTest::newRow("unknown exception") << ScriptedAnswer::exception("BRAND_NEW", "m") << none << Q
                                           << qint64(10001) << L("Unknown Error");
        // The text is chosen in this order: a ready localized message, then the localized key,
        // then the text for the type. The code follows the type alone, so it stays 10142 here.
        QTest::newRow("localized message")
            << ScriptedAnswer::exception(
                   "GAME_NOT_CURRENT_PLAYER", "m",
                   {{"localizedMessage", "Pas votre tour"}, {"localizedKey", "tournamentFinished"}})
            << none << Q << qint64(10142) << QString("Pas votre tour");
        QTest::newRow("localized key")
            << ScriptedAnswer::exception("TOURNAMENT_CLOSED", "m", {{"localizedKey", "tournamentFinished"}})
            << none << Q << qint64(10138) << L("tournamentFinished");
        // A key without a translation is shown as it is instead of being replaced by the text for
        // the type.
        QTest::newRow("unknown localized key")
            << ScriptedAnswer::exception("TOURNAMENT_CLOSED", "m", {{"localizedKey", "noSuchKeyAnywhere"}})
            << none << Q << qint64(10138) << QString("noSuchKeyAnywhere");
        // An exception counts only when both type and message are texts. Without one of them the
        // whole envelope is invalid, even if the type is a known one.
        QTest::newRow("missing message")
            << exception({{"type", "GAME_NOT_CURRENT_PLAYER"}}) << none << Q << qint64(10181) << invalid;
        QTest::newRow("type not a text")
            << exception({{"type", 10142}, {"message", "m"}}) << none << Q << qint64(10181) << invalid;
        // An array is not usable data and would give 10181 by itself, so the exception is still
        // read and gives 10210.
        QTest::newRow("exception beats a wrong data")
            << ScriptedAnswer::json(
                   QJsonObject{{"data", QJsonArray{}},
                               {"exception", QJsonObject{{"type", "TEAM_FULL_TEAM"}, {"message", "m"}}}})
            << none << Q << qint64(10210) << L("errorTeamFull");
        // Usable data settles the matter: the exception beside it is ignored, although its unknown
        // type would otherwise give 10001.
        QTest::newRow("data beats an exception")
            << ScriptedAnswer::json(QJsonObject{{"data", QJsonObject{{"a", 2}}},
                                                {"exception", QJsonObject{{"type", "X"}, {"message", "m"}}}})
            << QJsonObject{{"a", 2}} << QString() << qint64(0) << QString();
        // The HTTP status is judged before the body, so perfectly good data under a 503 is not
        // delivered.
        QTest::newRow("503 with a body")
            << ScriptedAnswer::raw(503, R"({"data":{"a":1}})", "application/json") << none
            << kErrorDomainNetwork << qint64(503) << QString("ERROR HTTP 503: service unavailable");
        QTest::newRow("404") << ScriptedAnswer::raw(404, "") << none << kErrorDomainNetwork << qint64(404)
                             << QString("ERROR HTTP 404: not found");
    }
    void envelope() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QJsonObject, expected);
        QFETCH(QString, domain);
        QFETCH(qint64, code);
        QFETCH(QString, description);
        m_server.setAnswer("game", "getGame", answer);
        // Game calls are refused without a session, and the completion would then never run.
        m_client->setSessionID(kSession);
        const auto request = ApiRequest::make(APIService::game, "getGame");
        const auto outcome = call(request);
        QVERIFY(outcome->onMainThread);
        if (domain.isEmpty()) {
            QVERIFY(!outcome->error);
            QCOMPARE(outcome->answer, std::optional<QJsonObject>(expected));
            return;
        }
        QVERIFY(!outcome->answer);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->domain(), domain);
        QCOMPARE(outcome->error->code(), code);
        // Looks for the key itself, because a missing description and an empty one are different
        // results.
        const bool hasDescription = outcome->error->userInfo().contains(Error::kLocalizedDescriptionKey);
        QCOMPARE(hasDescription, !description.isEmpty());
        if (hasDescription)
            QCOMPARE(outcome->error->localizedDescription(), description);
        // A server exception carries its call.
        const bool serverException =
            domain == kErrorDomainQuavindel && code != 10178 && code != 10181 && code != 10182;
        // Compares addresses: the error must refer to this very request. The three codes for a
        // broken envelope carry none, because there the server reported no failure of the call.
        QCOMPARE(outcome->error->request(), serverException ? request : ApiRequestPtr());
    }

    void completionRunsOnceAndNeverInline() {
        m_server.setAnswer("presence", "login", ScriptedAnswer::data(true));
        const auto outcome = send(ApiRequest::make(APIService::presence, "login"));
        // No event loop has run since send, so a completion seen here would have been called from
        // inside send, while the caller was still setting up.
        QCOMPARE(outcome->calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
    }

    // An error kept by what the completion captured must not keep the call, nor the call its
    // completion: neither side may outlive the other through a cycle.
    void aKeptErrorKeepsNeitherCallNorCompletion() {
        m_server.setAnswer("presence", "login",
                           ScriptedAnswer::exception("PRESENCE_INVALID_PASSWORD", "bad"));
        // The cycle under test would run from the call to its completion, on to this holder, to
        // the error in it and back to the call.
        struct Holder {
            ErrorPtr error;
        };
        auto holder = std::make_shared<Holder>();
        const std::weak_ptr<Holder> watchHolder = holder;
        auto request = ApiRequest::make(APIService::presence, "login");
        const std::weak_ptr<ApiRequest> watchRequest = request;
        // Kept outside the holder, because the test gives up its own reference to that. It counts
        // that the error could still name its call while the completion ran.
        auto requestSeen = std::make_shared<int>(0);
        m_client->send(request, [holder, requestSeen](const Answer&, const ErrorPtr& error) {
            holder->error = error;
            if (error && error->request())
                ++*requestSeen;
        });
        // From here on only the client and the completion can keep the two objects alive, so the
        // weak pointers show whether they let go.
        request.reset();
        holder.reset();
        QTRY_COMPARE_WITH_TIMEOUT(*requestSeen, 1, 5000);
        // The client may release the call a few turns of the event loop after the completion,
        // hence the wait. The holder is captured by the completion and must be gone by then too.
        QTRY_VERIFY_WITH_TIMEOUT(watchRequest.expired(), 5000);
        QVERIFY(watchHolder.expired());
    }

    // ---- Session guard ----

    void sessionGuard_data() {
        // The sign-in view opens only when there is a session object and it is not already
        // reconnecting. In all three rows the call itself is refused.
        QTest::addColumn<bool>("sessionObject");
        QTest::addColumn<bool>("reconnecting");
        QTest::addColumn<bool>("opensSignIn");
        QTest::newRow("signed out") << true << false << true;
        QTest::newRow("reconnecting") << true << true << false;
        QTest::newRow("no session object") << false << false << false;
    }
    void sessionGuard() {
        QFETCH(bool, sessionObject);
        QFETCH(bool, reconnecting);
        QFETCH(bool, opensSignIn);
        QList<QPair<bool, QString>> opened;
        CoreHooks hooks;
        // Leaving this hook unset is how a missing session object is expressed.
        if (sessionObject)
            hooks.session.isReconnecting = [reconnecting] { return reconnecting; };
        hooks.shell.openLoginView = [&](bool flag, const QString& message) {
            opened.append({flag, message});
        };
        CoreServer::setHooks(hooks);
        // Only the login call below should reach the server; answering everything means that a
        // refused call that slipped through would be recorded and completed as well.
        m_server.setFallbackHandler([](const test::RecordedRequest&) { return ScriptedAnswer::data(true); });

        const auto refused = send(ApiRequest::make(APIService::game, "playCard"));
        QVERIFY(opened.isEmpty()); // queued, never run inside send
        QCOMPARE(m_client->requestCounter(), 0);
        if (opensSignIn)
            QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 5000);
        // A sign-in call still goes; once it is answered the refused call has long had its chance.
        call(ApiRequest::make(APIService::presence, "login"));
        QTest::qWait(50);
        QCOMPARE(refused->calls, 0);
        // A single request, and it is the login: the refused call is neither sent now nor kept
        // back to be sent after the sign-in.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().value(0).endPoint, QStringLiteral("login"));
        QCOMPARE(m_client->requestCounter(), 1);
        // A refused call leaves no response time, which would otherwise distort the average for
        // games.
        QCOMPARE(Stats::sharedStats().gameAverageResponseTime()->size(), 0);
        if (opensSignIn)
            QCOMPARE(opened.value(0), qMakePair(false, L("connectionTimeOut")));
        else
            QVERIFY(opened.isEmpty());
        m_server.setFallbackHandler(nullptr);
    }

    void withSessionTheGuardLetsThrough() {
        m_client->setSessionID(kSession);
        QVERIFY(m_client->hasSession());
        QVERIFY(m_client->ensureSession());
        // Setting no value is the way to sign out here; the client then reports no session again.
        m_client->setSessionID(std::nullopt);
        QVERIFY(!m_client->hasSession());
    }

    // ---- Cancellation, time-out, statistics ----

    void cancelledCallsNeverComplete() {
        m_server.setAnswer("game", "getGame", ScriptedAnswer::noAnswer());
        m_client->setSessionID(kSession);
        const auto first = send(ApiRequest::make(APIService::game, "getGame"));
        const auto second = send(ApiRequest::make(APIService::game, "getGame"));
        // Waits until the server holds both calls, so that the reset meets calls in progress and
        // not ones that are still on their way.
        QVERIFY(m_server.waitForRequests(2, qv::test::stretchedWait(5000)));
        QCOMPARE(m_client->runningRequestCount(), 2);
        // One call does both: it forgets the session and cancels what is running. The count is 0
        // immediately, without a turn of the event loop.
        m_client->resetSession();
        QVERIFY(!m_client->hasSession());
        QCOMPARE(m_client->runningRequestCount(), 0);
        QTest::qWait(200);
        QCOMPARE(first->calls, 0);
        QCOMPARE(second->calls, 0);
        // The elapsed time still reaches the statistics.
        QCOMPARE(Stats::sharedStats().gameAverageResponseTime()->duration("getGame")->count(), quint64(2));
    }

    void transferTimeOutReachesTheCompletion() {
        m_server.setAnswer("game", "getGame", ScriptedAnswer::noAnswer());
        m_client->setSessionID(kSession);
        // In seconds, so the unanswered call ends after about 200 ms, well within the 5 seconds
        // that call waits.
        m_client->setTimeout(0.2);
        const auto outcome = call(ApiRequest::make(APIService::game, "getGame"));
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->domain(), kErrorDomainTransport);
        QCOMPARE(outcome->error->code(), qint64(QNetworkReply::TimeoutError));
        QCOMPARE(outcome->error->localizedDescription(), QVErrors::stringForError(QVErrors::kTimeout));
    }

    void transportFailureReachesTheCompletion() {
        // Listening and closing again yields a port that nobody serves. The connection is then
        // refused at once instead of running into the time-out.
        TestGameServer closed;
        QVERIFY(closed.listen());
        const QString host = closed.host();
        closed.close();
        m_client->setServer(TargetServer(TargetServer::TargetServerID::production, "gone", host));
        // A login call needs no session, so the guard cannot stop it before it reaches the
        // network.
        const auto outcome = call(ApiRequest::make(APIService::presence, "login"));
        QCOMPARE(outcome->error->domain(), kErrorDomainTransport);
        QCOMPARE(outcome->error->code(), qint64(QNetworkReply::ConnectionRefusedError));
        // Screens show the description as it is: the error table's words, not the network's.
        QCOMPARE(outcome->error->localizedDescription(),
                 QVErrors::stringForError(QVErrors::kServerNotResponding));
    }

    // A redirect to another origin is not followed (the session id and the body would go with
    // it) and reaches the completion as an error; one to the same origin still works.
    void redirects_data() {
        QTest::addColumn<bool>("crossOrigin");
        QTest::newRow("other origin") << true;
        QTest::newRow("same origin") << false;
    }
    void redirects() {
        QFETCH(bool, crossOrigin);
        // The second server has the same address but another port, and that alone makes it another
        // origin.
        TestGameServer other;
        QVERIFY(other.listen());
        other.setAnswer("game", "getGame", ScriptedAnswer::data(QJsonObject{{"ok", true}}));
        m_server.setAnswer("game", "getGame", ScriptedAnswer::data(QJsonObject{{"ok", true}}));
        test::AnswerFault fault;
        fault.kind = test::AnswerFault::Kind::redirect;
        fault.origin = crossOrigin ? other.baseUrl() : m_server.baseUrl();
        m_server.injectFault("game", "getGame", fault);
        m_client->setSessionID(kSession);
        // The call carries a session id and a body, the two things that must not reach the other
        // server.
        const auto outcome = call(ApiRequest::make(APIService::game, "getGame", QJsonObject{{"gameID", 7}}));
        // Leaves time for a second completion or a late request to the other server before both
        // are ruled out.
        QTest::qWait(100);
        QCOMPARE(outcome->calls, 1);
        if (crossOrigin) {
            QVERIFY(!outcome->answer);
            QVERIFY(outcome->error);
            QVERIFY(other.requests().isEmpty());
        } else {
            // The message is an argument and may be built even when the check holds, so it must
            // not reach into a null error.
            QVERIFY2(!outcome->error,
                     qPrintable(outcome->error ? outcome->error->localizedDescription() : QString()));
            QCOMPARE(outcome->answer->value("ok").toBool(), true);
        }
    }

    // Headers of a 200 came, then the transfer failed: the completion gets that transport error and
    // the partial body is never read.
    void transferFailingAfterTheHeaders_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("stalled") << int(test::AnswerFault::Kind::stallAfterHeaders) << true;
        QTest::newRow("dropped mid-body") << int(test::AnswerFault::Kind::dropMidBody) << false;
    }
    void transferFailingAfterTheHeaders() {
        QFETCH(int, kind);
        QFETCH(bool, timeOut);
        // A long body, so that the connection can break in the middle of it, after the headers
        // have gone out.
        m_server.setAnswer("game", "getGame",
                           ScriptedAnswer::data(QJsonObject{{"filler", QString(4000, 'x')}}));
        test::AnswerFault fault;
        fault.kind = test::AnswerFault::Kind(kind);
        m_server.injectFault("game", "getGame", fault);
        m_client->setSessionID(kSession);
        m_client->setTimeout(0.3);
        const auto outcome = call(ApiRequest::make(APIService::game, "getGame"));
        QVERIFY(!outcome->answer);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->domain(), kErrorDomainTransport);
        // A stall ends through the client's own time-out, so its code is known. For a dropped
        // connection the test asks only for some error code, not a particular one.
        if (timeOut)
            QCOMPARE(outcome->error->code(), qint64(QNetworkReply::TimeoutError));
        else
            QVERIFY(outcome->error->code() != qint64(QNetworkReply::NoError));
    }

    // An answer that keeps the transfer alive one byte at a time still ends at the call's deadline.
    void tricklingAnswerEndsAtTheDeadline() {
        // Puts the watchdog on the test's clock, so the deadline can be passed by advancing that
        // clock, while the bytes still arrive in real time.
        test::ManualClock clock(test::ManualClock::Watchdogs::stepped);
        m_server.setAnswer("game", "getGame",
                           ScriptedAnswer::data(QJsonObject{{"filler", QString(4000, 'x')}}));
        test::AnswerFault fault;
        fault.kind = test::AnswerFault::Kind::trickle;
        // One byte every 50 ms stays far below the time-out of one second, so the transfer never
        // counts as idle. The 4000 filler bytes alone would take 200 seconds, so the answer cannot
        // finish during the test.
        fault.delayMs = 50;
        m_server.injectFault("game", "getGame", fault);
        m_client->setSessionID(kSession);
        m_client->setTimeout(1.0);
        const auto outcome = send(ApiRequest::make(APIService::game, "getGame"));
        // At 1.5 seconds the time-out of 1.0 has passed and the call must still run; at 2.5 it
        // must end. The deadline of a call therefore lies beyond its time-out, between these two
        // points.
        clock.advance(1.5);
        QTest::qWait(1300); // the watchdog looks at least once, the transfer time-out never fires
        QCOMPARE(outcome->calls, 0);
        clock.advance(1.0);
        // The clock has jumped, but the watchdog looks only now and then in real time, hence the
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(!outcome->answer);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->domain(), kErrorDomainTransport);
        QCOMPARE(outcome->error->code(), qint64(QNetworkReply::TimeoutError));
        // The call may leave the list of running requests slightly after its completion, so this
        // is awaited too.
        QTRY_COMPARE(m_client->runningRequestCount(), 0);
    }

    void everyOutcomeFeedsTheStatistics() {
        test::ManualClock clock;
        // Two answers in a queue, used in order: the first call succeeds and the second gets a
        // 500. Both must be counted.
        m_server.enqueueAnswer("team", "getTeam", ScriptedAnswer::data(QJsonObject{}));
        m_server.enqueueAnswer("team", "getTeam", ScriptedAnswer::raw(500, ""));
        m_client->setSessionID(kSession);
        const auto request = ApiRequest::make(APIService::team, "getTeam");
        // No event loop runs between send and the advance, so the answer cannot be handled before
        // the clock shows 6 seconds.
        auto outcome = send(request);
        clock.advance(6.0); // measured from the request's creation
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        // This request is created after the advance and the clock stands still, so its time is
        // exactly 0.0, the expected minimum.
        call(ApiRequest::make(APIService::team, "getTeam"));
        const auto d = Stats::sharedStats().teamsAverageResponseTime()->duration("getTeam");
        QCOMPARE(d->count(), quint64(2));
        QCOMPARE(d->max(), 6.0);
        QCOMPARE(d->min(), 0.0);
    }

    // ---- The log never prints a secret ----

    void logNeverPrintsSecrets() {
        m_server.setAnswer("player", "changePassword",
                           ScriptedAnswer::exception("PRESENCE_INVALID_PASSWORD", "bad"));
        m_client->setSessionID(kSession);
        // The high level makes the client log the start and end of each request. Those lines are
        // checked first: in an empty log the absence of a secret would prove nothing.
        QVLog::setLogLevelWithLevel(7);
        test::StdoutCapture capture;
        call(ApiRequest::make(APIService::player, "changePassword",
                              QJsonObject{{"password", "hunter2-secret"}}));
        const QString log = capture.finish();
        QVERIFY2(log.contains("Request START : changePassword"), qPrintable(log));
        QVERIFY(log.contains("Request END changePassword"));
        QVERIFY(!log.contains(kSession));
        QVERIFY(!log.contains("hunter2-secret"));
    }

    // ---- Answer adapters ----

    void adapters() {
        // One error object is used throughout, so the tests can check by address that an adapter
        // passes on the very error it was given.
        const ErrorPtr failure = Error::make(kErrorDomainQuavindel, 10142, QStringLiteral("x"));
        const Answer answer =
            QJsonObject{{"status", true},
                        {"text", "hello"},
                        {"day", 86400000},
                        {"number", 3},
                        {"model", QJsonObject{{"name", "one"}}},
                        {"context", QJsonObject{{"nbNewMessage", 4}}},
                        {"list", QJsonArray{QJsonObject{{"name", "a"}}, QJsonObject{{"name", "b"}}}},
                        {"mixed", QJsonArray{QJsonObject{{"name", "a"}}, 3}},
                        {"name", "root"}};

        bool flag = true;
        // Starts as an error, so a completion that was never called would be noticed: err would
        // not be empty after the first adapter.
        ErrorPtr err = failure;
        const auto boolDone = [&](bool v, const ErrorPtr& e) { flag = v, err = e; };
        CoreServer::handleBoolResponse(answer, nullptr, "status", boolDone);
        QVERIFY(flag && !err);
        // A missing key gives false without an error. Only a failure of the call itself reaches
        // the completion as an error.
        CoreServer::handleBoolResponse(QJsonObject{}, nullptr, "status", boolDone);
        QVERIFY(!flag && !err);
        CoreServer::handleBoolResponse(answer, nullptr, "number", boolDone); // wrong type: empty, no error
        QVERIFY(!flag && !err);
        CoreServer::handleBoolResponse(std::nullopt, failure, "status", boolDone);
        QVERIFY(!flag && err == failure);

        std::optional<QDateTime> date;
        CoreServer::handleDateResponse(answer, nullptr, "day",
                                       [&](auto v, const ErrorPtr& e) { date = v, err = e; });
        // The value 86400000 is read as milliseconds since 1970: exactly one day, so midnight UTC
        // on 2 January.
        QCOMPARE(date, QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
        CoreServer::handleDateResponse(answer, nullptr, "text",
                                       [&](auto v, const ErrorPtr& e) { date = v, err = e; });
        QVERIFY(!date && !err);

        std::optional<QString> text;
        CoreServer::handleStringResponse(answer, nullptr, "text",
                                         [&](auto v, const ErrorPtr& e) { text = v, err = e; });
        QCOMPARE(text, QStringLiteral("hello"));
        CoreServer::handleStringResponse(std::nullopt, failure, "text",
                                         [&](auto v, const ErrorPtr& e) { text = v, err = e; });
        QVERIFY(!text && err == failure);

        ContextInfoPtr context;
        CoreServer::handleDecodableResponse<ContextInfo>(
            answer, nullptr, "context", [&](ContextInfoPtr v, const ErrorPtr& e) { context = v, err = e; });
        QCOMPARE(context->nbNewMessage(), 4);
        // The value under this key is an array where an object is needed. The result is null
        // without an error, so a caller must check the value and not only the error.
        CoreServer::handleDecodableResponse<ContextInfo>(
            answer, nullptr, "list", [&](ContextInfoPtr v, const ErrorPtr& e) { context = v, err = e; });
        QVERIFY(!context && !err);

        std::optional<SimpleModel> model;
        // The root variant takes the whole answer as the model, so it finds the outer name and not
        // the one nested under model.
        CoreServer::handleDecodableRootResponse<SimpleModel>(
            answer, nullptr, [&](auto v, const ErrorPtr& e) { model = v, err = e; });
        QCOMPARE(model->name, QStringLiteral("root"));
        // Turns the name to upper case, so that the result shows that this builder was really
        // used.
        const auto build = [](const QJsonObject& o) { return o.value("name").toString().toUpper(); };
        std::optional<QString> built;
        CoreServer::handleModelResponse(answer, nullptr, "model", build,
                                        [&](auto v, const ErrorPtr& e) { built = v, err = e; });
        QCOMPARE(built, QStringLiteral("ONE"));
        // With the default key the builder gets the whole answer, like the root variant above,
        // instead of one value in it.
        CoreServer::handleModelResponse(answer, nullptr, CoreServer::handleModelResponseDefaultKey, build,
                                        [&](auto v, const ErrorPtr& e) { built = v, err = e; });
        QCOMPARE(built, QStringLiteral("ROOT"));

        std::optional<QList<SimpleModel>> list;
        CoreServer::handleDecodableArrayResponse<SimpleModel>(
            answer, nullptr, "list", [&](auto v, const ErrorPtr& e) { list = v, err = e; });
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(1).name, QStringLiteral("b"));
        CoreServer::handleDecodableArrayResponse<SimpleModel>(
            answer, nullptr, "mixed", [&](auto v, const ErrorPtr& e) { list = v, err = e; });
        QVERIFY(!list && !err); // one non-object spoils the whole array
        std::optional<QList<QString>> names;
        CoreServer::handleModelArrayResponse(answer, nullptr, "list", build,
                                             [&](auto v, const ErrorPtr& e) { names = v, err = e; });
        QCOMPARE(*names, (QList<QString>{"A", "B"}));
        CoreServer::handleModelArrayResponse(std::nullopt, failure, "list", build,
                                             [&](auto v, const ErrorPtr& e) { names = v, err = e; });
        QVERIFY(!names && err == failure);

        // These helpers return the value directly instead of calling a completion. A missing key
        // and a missing answer both give an empty result.
        QCOMPARE(CoreServer::decodableArray<SimpleModel>(answer, "missing"), std::nullopt);
        QVERIFY(!CoreServer::decodableValue<ContextInfo>(std::nullopt, "context"));
        QCOMPARE(CoreServer::modelValue(answer, "model", build), QStringLiteral("ONE"));
    }
};

// Runs the tests with a QCoreApplication: there is an event loop for network and timers, but no
// display is needed. The moc output is included after it because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCoreServer)
#include "tst_coreserver.moc"
