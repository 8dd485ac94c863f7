/*
 * Drives CoreServer's choice between the event channel and plain HTTP, and follows a call on the
 * channel to its reply, time-out or cancellation. Before each test a fresh client gets a recording
 * channel, the RPC privilege and the service list "game:all", so a playBid request lands in the
 * channel's list and the test plays the server by passing the request's uuid to receivedRPCData.
 * Results gather in a shared Outcome that is polled, since replies are delivered through the event
 * loop; time-outs come from a stepped clock and a direct checkRequestsTimeout call. The last test
 * swaps in a real web socket.
 */
#include "ClientFixture.h"
#include "ManualClock.h"
#include "TestGameServer.h"
#include "canned/PresenceRoutes.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "server/QVErrors.h"
#include "server/QVPrivileges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Stands in for the event channel: records what it is asked to send.
class RecordingChannel : public EventChannel {
public:
    // Two separate ways to fail: with open false the client never calls send, with accepts false
    // the text is recorded and then refused. The fallback test tells them apart by sent.size(), 0
    // against 1.
    bool open = true;
    bool accepts = true;
    QStringList sent;
    // Runs inside send, before its result is returned, so a test can let a reply arrive while the
    // client is still busy sending.
    std::function<void(const QString&)> onSend;

    void setServer(const TargetServer&) override {}
    bool isOpen() const override { return open; }
    bool send(const QString& text) override {
        sent.append(text);
        // An empty std::function throws when called, and only one test sets this hook.
        if (onSend)
            onSend(text);
        return accepts;
    }
};

// A real socket to the test server that hands "RPC" events to the client, as the event channel does.
class SocketChannel : public QObject, public EventChannel {
public:
    // Refers to the client without owning it. Ownership runs the other way: the client takes over
    // this channel in setEventManager.
    explicit SocketChannel(CoreServer& client)
        : m_client(client) {
        // Passing this as the context object ends the connection when the channel is destroyed, so
        // the lambda cannot run on a dead channel.
        connect(&m_socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            // A frame carries a JSON array of events. Text that is not JSON, or not an array,
            // gives an empty array and the loop does nothing.
            const QJsonArray events = QJsonDocument::fromJson(text.toUtf8()).array();
            for (const QJsonValue& event : events) {
                const QJsonArray fields = event.toObject().value("fields").toArray();
                // Reading index 1 before the size test is allowed: past the end, at() gives an
                // undefined value, which becomes an empty object.
                const QJsonObject second = fields.at(1).toObject();
                // The event is recognised by its second field alone: name must be "id", data is
                // then the request's uuid and value the reply text. Other events are dropped
                // silently.
                if (fields.size() >= 2 && second.value("name").toString() == "id")
                    m_client.receivedRPCData(second.value("data").toString(),
                                             second.value("value").toString());
            }
        });
    }
    // Returns before the connection stands; the event loop completes it. Wait for isOpen() before
    // sending a call that must take the socket.
    void open(const QUrl& url) { m_socket.open(url); }
    void setServer(const TargetServer&) override {}
    bool isOpen() const override { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // True means that the text was handed to the socket, not that the server has received it.
    bool send(const QString& text) override {
        if (!isOpen())
            return false;
        m_socket.sendTextMessage(text);
        return true;
    }

private:
    CoreServer& m_client;
    QWebSocket m_socket;
};

// Parameters of the sample call. The tests compare what was sent with the request's own parameters
// and not with a literal, so they do not depend on how the unset conventions field is written.
struct ShortBidRecord {
    QString bid;
    qint64 gameID = -1;
    std::optional<QString> conventions;
    QJsonObject toJson() const {
        return JsonRecord().set("bid", bid).set("gameID", gameID).set("conventions", conventions).toJson();
    }
};

const QString kSocketSession = QStringLiteral("SESSION-1");

} // namespace

// One test server lives for the whole run, while client, channel, privileges and statistics start
// anew before each test function and each data row.
class TestSocketRoute : public QObject {
    Q_OBJECT

    TestGameServer m_server;
    std::unique_ptr<CoreServer> m_client;
    // Borrowed from m_client, which owns the channel. Don't use it once the client is reset or has
    // been given another channel, as callOverTheTestServersSocket does.
    RecordingChannel* m_channel = nullptr;

    // The Outcome is shared with the recorder because the completion may run long after this
    // function has returned.
    std::shared_ptr<Outcome> send(const ApiRequestPtr& request) {
        auto outcome = std::make_shared<Outcome>();
        m_client->send(request, recorder(outcome));
        return outcome;
    }
    // Each call makes a new request. A test that wants to answer it must keep the pointer, as
    // replies are matched by the request's uuid.
    ApiRequestPtr playBid() {
        return ApiRequest::make(APIService::game, "playBid", ShortBidRecord{"1S", 42, std::nullopt});
    }

private Q_SLOTS:
    // The temporary store is chosen before anything else can touch settings. If listening fails
    // here, Qt Test runs none of the test functions.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVERIFY(m_server.listen());
    }

    // Privileges and statistics are shared by the whole process, so both are reset first;
    // otherwise the counts of timed calls would include those of earlier tests.
    void init() {
        QVPrivileges::resetSharedForTesting();
        QVPrivileges::sharedPrivileges().setRpc(true);
        Stats::sharedStats().reset();
        m_server.clearRequests();
        m_client = makeClient(m_server);
        auto channel = std::make_unique<RecordingChannel>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        m_channel = channel.get();
        m_client->setEventManager(std::move(channel));
        // Together with the RPC privilege this sends every game call in these tests to the
        // channel. Calls to other services stay on HTTP.
        m_client->setRpcServices({"game:all"});
        m_client->setSessionID(kSocketSession);
    }

    void cleanup() {
        m_client.reset();
        QVPrivileges::resetSharedForTesting();
    }

    // The rule under test: with the privilege on, a call takes the socket if the list holds "all",
    // "service:all" or "service:endPoint", in exactly that case. So "game:playCard" admits
    // playCard but not playBid. The avatar upload and the listed presence calls stay on HTTP
    // whatever the list says.
    void routingTable_data() {
        QTest::addColumn<bool>("rpc");
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<bool>("socket");
        const int game = int(APIService::game);
        QTest::newRow("no privilege") << false << QStringList{"all"} << game << "playCard" << false;
        QTest::newRow("service:all") << true << QStringList{"game:all"} << game << "playCard" << true;
        QTest::newRow("other service")
            << true << QStringList{"game:all"} << int(APIService::player) << "getPlayer" << false;
        QTest::newRow("one call") << true << QStringList{"game:playCard"} << game << "playCard" << true;
        QTest::newRow("another call") << true << QStringList{"game:playCard"} << game << "playBid" << false;
        QTest::newRow("all") << true << QStringList{"all"} << int(APIService::tournament) << "list" << true;
        QTest::newRow("avatar never") << true << QStringList{"all", "player:setPlayerAvatar"}
                                      << int(APIService::player) << "setPlayerAvatar" << false;
        const int presence = int(APIService::presence);
        // Holds both wildcards and the exact entries for login and createAccount3, to show that
        // even naming a call outright does not lift its exclusion.
        const QStringList everything{"all", "presence:all", "presence:login", "presence:createAccount3"};
        QTest::newRow("login never") << true << everything << presence << "login" << false;
        QTest::newRow("account never") << true << everything << presence << "createAccount3" << false;
        QTest::newRow("password never") << true << everything << presence << "sendPassword" << false;
        QTest::newRow("case matters")
            << true << QStringList{"Game:all", "GAME:playCard", "ALL"} << game << "playCard" << false;
        QTest::newRow("empty list") << true << QStringList{} << game << "playCard" << false;
    }
    void routingTable() {
        QFETCH(bool, rpc);
        QFETCH(QStringList, services);
        QFETCH(int, service);
        QFETCH(QString, endPoint);
        QFETCH(bool, socket);
        // Overrides what init set. The channel is open in each row, so the answers differ only by
        // privilege, list and call.
        QVPrivileges::sharedPrivileges().setRpc(rpc);
        m_client->setRpcServices(services);
        QCOMPARE(m_client->shouldUseSocket(*ApiRequest::make(APIService(service), endPoint)), socket);
    }

    // Follows one call from the message to its single completion, with stray replies thrown in
    // between.
    void messageShapeAndOneDelivery() {
        const auto request = playBid();
        const auto outcome = send(request);
        QCOMPARE(m_channel->sent.size(), 1);
        const QJsonObject message = QJsonDocument::fromJson(m_channel->sent.first().toUtf8()).object();
        // QJsonObject returns its keys sorted, hence the alphabetical list. Comparing the full
        // list also proves that nothing else travels along, such as the session ID set in init.
        QCOMPARE(message.keys(), (QStringList{"command", "id", "parameters", "service"}));
        QCOMPARE(message.value("service").toString(), QStringLiteral("game"));
        QCOMPARE(message.value("command").toString(), QStringLiteral("playBid"));
        QCOMPARE(message.value("id").toString(), request->uuid());
        // The parameters travel as the JSON text of the HTTP body.
        QCOMPARE(message.value("parameters").toString().toUtf8(),
                 *CoreServer::encodeParameters(*request->parameters()));
        // Checks for compact JSON. This works because no value in the sample call contains a
        // space.
        QVERIFY(!m_channel->sent.first().contains(' '));
        QCOMPARE(m_client->pendingSocketRequestCount(), 1);

        // Only the first of these five calls may complete the request. The valid one comes first,
        // so the repeat meets an id that has already been answered.
        const QString reply = R"({"data":{"status":true}})";
        m_client->receivedRPCData(request->uuid(), reply);
        m_client->receivedRPCData(request->uuid(), reply);            // repeated
        m_client->receivedRPCData(QStringLiteral("NOT-SENT"), reply); // unknown
        m_client->receivedRPCData(std::nullopt, reply);               // no id
        m_client->receivedRPCData(request->uuid(), std::nullopt);     // no text
        QCOMPARE(outcome->calls, 0);                                  // never inside the channel's call
        // Completion needs the event loop. The further 50 ms give a wrong second delivery time to
        // show up before the count is checked again.
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
        QVERIFY(outcome->onMainThread);
        QVERIFY(!outcome->error);
        QCOMPARE(outcome->answer, Answer(QJsonObject{{"status", true}}));
        QCOMPARE(m_client->pendingSocketRequestCount(), 0);
        // No HTTP request was made, yet requestCounter still counts the call.
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(m_client->requestCounter(), 1);
        // Socket replies are not timed.
        QCOMPARE(Stats::sharedStats().gameAverageResponseTime()->size(), 0);
    }

    void messageWithoutParameters() {
        send(ApiRequest::make(APIService::game, "getGame"));
        // value(0) gives an empty string if nothing was sent, so the test then fails on a
        // comparison instead of reading past the list. The parameters key must be present as an
        // empty string, not missing or null.
        const QJsonObject message = QJsonDocument::fromJson(m_channel->sent.value(0).toUtf8()).object();
        QVERIFY(message.value("parameters").isString());
        QCOMPARE(message.value("parameters").toString(), QString());
    }

    // Three replies that end in an error: a server exception whose type is mapped to a number,
    // text that is not JSON, and valid JSON whose top level is not an object.
    void replyEnvelopeErrors_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<qint64>("code");
        QTest::newRow("exception") << R"({"exception":{"type":"GAME_NOT_CURRENT_PLAYER","message":"m"}})"
                                   << qint64(10142);
        QTest::newRow("not JSON") << "oops" << qint64(QVErrors::kNotJSON);
        QTest::newRow("array") << "[]" << qint64(QVErrors::kParserError);
    }
    void replyEnvelopeErrors() {
        QFETCH(QString, reply);
        QFETCH(qint64, code);
        const auto request = playBid();
        const auto outcome = send(request);
        // An error reply takes the same deferred path as a good one, so the outcome has to be
        // polled here too.
        m_client->receivedRPCData(request->uuid(), reply);
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(!outcome->answer);
        QCOMPARE(outcome->error->domain(), kErrorDomainQuavindel);
        QCOMPARE(outcome->error->code(), code);
    }

    void refusedOrClosedSocketFallsBackToHttp_data() {
        QTest::addColumn<bool>("open");
        QTest::newRow("send refused") << true;
        QTest::newRow("socket closed") << false;
    }
    // Both rows must end in exactly one HTTP request with the same parameters, and the caller must
    // not notice the detour.
    void refusedOrClosedSocketFallsBackToHttp() {
        QFETCH(bool, open);
        m_server.setAnswer("game", "playBid", ScriptedAnswer::data(QJsonObject{{"over", "http"}}));
        m_channel->open = open;
        m_channel->accepts = false;
        const auto request = playBid();
        const auto outcome = send(request);
        QCOMPARE(m_channel->sent.size(), open ? 1 : 0);
        // Checked straight after send: a refused message may not leave a pending entry, or the
        // watchdog could later complete a call that HTTP already serves.
        QCOMPARE(m_client->pendingSocketRequestCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QCOMPARE(outcome->answer, Answer(QJsonObject{{"over", "http"}}));
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().json(), request->parameters().value());
        // A late reply to the refused message finds nothing.
        m_client->receivedRPCData(request->uuid(), R"({"data":{}})");
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
        // A call that ends over HTTP is timed, unlike one answered on the socket, so playBid has
        // one entry here.
        QCOMPARE(Stats::sharedStats().gameAverageResponseTime()->duration("playBid")->count(), quint64(1));
    }

    void replyFromInsideTheChannelsSend() {
        // A channel that answers at once must not meet the lock held by the route.
        QString id;
        // The reply comes before send has returned. The client must therefore have registered the
        // call as pending before it hands the text to the channel, or this reply would find
        // nothing. The id is read from the message because the request is made inline below.
        m_channel->onSend = [&](const QString& text) {
            id = QJsonDocument::fromJson(text.toUtf8()).object().value("id").toString();
            m_client->receivedRPCData(id, R"({"data":{"fast":1}})");
        };
        const auto outcome = send(playBid());
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QCOMPARE(outcome->answer, Answer(QJsonObject{{"fast", 1}}));
    }

    // Cancelling drops the pending entry without calling the completion, not even with an error. A
    // reply that arrives afterwards no longer matches and is ignored.
    void cancelForgetsPendingSocketCalls() {
        const auto request = playBid();
        const auto outcome = send(request);
        m_client->cancelRunningRequests();
        QCOMPARE(m_client->pendingSocketRequestCount(), 0);
        m_client->receivedRPCData(request->uuid(), R"({"data":{}})");
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 0);
    }

    // ---- Watchdog ----

    void watchdogFailsAfterMoreThanThirtySeconds() {
        // The clock must exist before the request is sent, so that start and check are measured on
        // the same time. Stepped watchdogs leave the checks to the explicit calls below.
        ManualClock clock(ManualClock::Watchdogs::stepped);
        const auto request = playBid();
        const auto outcome = send(request);
        // The limit is exclusive: at exactly 30.0 s the call is still pending, at 30.5 s it fails.
        clock.advance(30.0);
        m_client->checkRequestsTimeout();
        QCOMPARE(outcome->calls, 0);
        QCOMPARE(m_client->pendingSocketRequestCount(), 1);

        clock.advance(0.5);
        m_client->checkRequestsTimeout();
        // No waiting here: unlike a reply, a time-out calls the completion from within
        // checkRequestsTimeout.
        QCOMPARE(outcome->calls, 1);
        QVERIFY(!outcome->answer);
        QCOMPARE(outcome->error->domain(), kErrorDomainNetwork);
        QCOMPARE(outcome->error->code(), QVErrors::kTimeout);
        QCOMPARE(outcome->error->localizedDescription(), L("connectionTimeOut"));
        QCOMPARE(m_client->pendingSocketRequestCount(), 0);
        // A timed-out socket call does enter the statistics, with the full time waited: 30.0 + 0.5
        // = 30.5.
        const auto duration = Stats::sharedStats().gameAverageResponseTime()->duration("playBid");
        QCOMPARE(duration->count(), quint64(1));
        QCOMPARE(duration->max(), 30.5);

        // The reply that comes after the time-out is ignored.
        m_client->receivedRPCData(request->uuid(), R"({"data":{}})");
        m_client->checkRequestsTimeout();
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
    }

    // A completion may start a new call from inside the watchdog. If checkRequestsTimeout still
    // held its lock while calling completions, the inner send would block for ever.
    void expiredCompletionMaySendAgain() {
        ManualClock clock(ManualClock::Watchdogs::stepped);
        auto second = std::make_shared<Outcome>();
        int firstCalls = 0;
        m_client->send(playBid(), [&](const Answer&, const ErrorPtr& error) {
            ++firstCalls;
            QCOMPARE(error->code(), QVErrors::kTimeout);
            m_client->send(playBid(), recorder(second)); // takes the socket lock again
        });
        clock.advance(31.0);
        m_client->checkRequestsTimeout();
        QCOMPARE(firstCalls, 1);
        // The second call was sent at 31.0 s, so its age is zero and the same watchdog pass leaves
        // it pending.
        QCOMPARE(m_channel->sent.size(), 2);
        QCOMPARE(m_client->pendingSocketRequestCount(), 1);
        QCOMPARE(second->calls, 0);
    }

    // ---- Against the test server's socket ----

    void callOverTheTestServersSocket() {
        // Must come first: it supplies the PresenceRoutes object whose socketCalls() are read
        // below.
        installPresenceRoutes(m_server);
        auto channel = std::make_unique<SocketChannel>(*m_client);
        SocketChannel* socket = channel.get();
        m_client->setEventManager(std::move(channel));
        socket->open(QUrl(QStringLiteral("ws://%1/quavindel-server-ws/wsevent").arg(m_server.host())));
        // Without this wait the channel would still be closed, the client would fall back to HTTP
        // and the check for an empty request list would fail.
        QTRY_VERIFY_WITH_TIMEOUT(socket->isOpen(), 5000);

        m_server.setAnswer("game", "playBid", ScriptedAnswer::data(QJsonObject{{"status", true}}));
        const auto outcome = send(playBid());
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QCOMPARE(outcome->answer, Answer(QJsonObject{{"status", true}}));
        QVERIFY(m_server.requests().isEmpty());
        auto* routes = m_server.findChild<PresenceRoutes*>();
        QCOMPARE(routes->socketCalls().size(), 1);
        QCOMPARE(routes->socketCalls().first().json().value("bid").toString(), QStringLiteral("1S"));
        // A call the server leaves unanswered fails by the watchdog alone.
        m_server.setAnswer("game", "playCard", ScriptedAnswer::noAnswer());
        // Created only now, so the first call ran on ordinary time, but before the next send, so
        // that call's start is on the stepped clock.
        ManualClock clock(ManualClock::Watchdogs::stepped);
        const auto silent = send(ApiRequest::make(APIService::game, "playCard"));
        // The server must have the call before time jumps ahead; that part runs over a real
        // connection and needs real time.
        QTRY_COMPARE_WITH_TIMEOUT(routes->socketCalls().size(), 2, 5000);
        clock.advance(31.0);
        m_client->checkRequestsTimeout();
        QCOMPARE(silent->error->code(), QVErrors::kTimeout);
    }
};

// No GUI is needed, but sockets and deferred completions depend on the event loop of the
// QCoreApplication created here.
QTEST_GUILESS_MAIN(TestSocketRoute)
#include "tst_socketroute.moc"
