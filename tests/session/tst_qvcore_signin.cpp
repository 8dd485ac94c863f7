/*
 * Signs a QVCore in against a scripted server and checks the requests sent, the session state left
 * behind and how often each completion runs. A test scripts the answers first, then starts a road,
 * then spins the event loop with the QTRY macros until the completion has been recorded in a
 * shared SignInOutcome. Fakes for accounts, chat and shell write down what the core asks of them,
 * so both calls and their order can be compared as lists. Where nothing must happen, a test waits
 * a fixed time and then looks, since an absence cannot be polled for.
 */
#include "SessionFixture.h"

#include "platform/NotificationCenter.h"
#include "server/QVErrors.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>

#include <utility>

using namespace qv;
using namespace qv::test;

namespace {

// Requests that follow a successful login, in no fixed order: comparisons sort both sides. The
// size counts too: with the startup checks and the login ahead of them, a finished sign-in has
// sent at least 2 + 5 = 7 requests, so an entry added here shifts those sums by itself.
const QStringList kLoads{"player/getLinkedPlayersLight", "tournament/getDuels", "team/getTeamSummary",
                         "club/getFederationAndClubForPlayer", "player/setLocation"};

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and once more for each data
// row, so no test sees the session of another. A slot ending in _data supplies the rows for the
// slot of the same name.
class TestQVCoreSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;

    // Must be called before the sign-in starts, because the checks are the first request of the
    // road.
    void setStartupChecks(const QJsonObject& document) {
        f->server.setGetAnswer(PresenceRoutes::startupChecksPath(), ScriptedAnswer::json(document));
    }

private Q_SLOTS:
    // A failed QVERIFY here makes Qt Test skip the test function, so the tests may use the fixture
    // without checking that it started.
    void init() {
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->start());
    }
    void cleanup() {
        // The shared privileges live outside the fixture and would outlast it: passwordSignIn()
        // grants the stats right, which the next test would otherwise inherit. The fixture goes
        // first, so the core is gone when they are reset.
        f.reset();
        QVPrivileges::resetSharedForTesting();
    }

    // The road end to end: checks, sign-in, the loads, the position, then the event socket; the
    // completion comes before any load has answered.
    void passwordSignIn() {
        // One linked player is enough to tell an empty players cache from a loaded one: the size
        // goes from 0 at completion to 1 after the answer.
        f->routes->setLinkedPlayers(
            QJsonArray{QJsonObject{{"playerID", 5}, {"pseudo", "bob"}, {"relationMask", 2}}});
        f->routes->setPrivileges(QJsonObject{{"stats", true}});
        QStringList seenAtCompletion;
        // Starting at -1 separates "the completion saw 0" from "the completion never wrote here".
        int playersAtCompletion = -1;
        int friendsListChangedAtCompletion = -1;
        int friendsListChanged = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(kNotifFriendsListChanged, &context,
                                                        [&](const Notification&) { ++friendsListChanged; });
        auto outcome = std::make_shared<SignInOutcome>();
        // The counts are copied inside the completion because the QTRY wait below keeps spinning
        // the event loop. By the time the test body goes on, load answers may have come in, and
        // reading the cache there would prove nothing about the moment of completion.
        f->core->connect("alice", "secret", false, [&, outcome](bool ok, const ErrorPtr& error) {
            keep(outcome)(ok, error);
            seenAtCompletion = f->requestNames();
            playersAtCompletion = int(f->core->players().players().size());
            friendsListChangedAtCompletion = friendsListChanged;
        });
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY2(outcome->success, qPrintable(outcome->error ? outcome->error->localizedDescription() : ""));
        QCOMPARE(playersAtCompletion, 0);
        QCOMPARE(friendsListChangedAtCompletion, 0);

        // Both waits come before the request list is read: the socket is the last step of the
        // road, and the cached friend shows that the list of linked players was answered.
        QTRY_VERIFY_WITH_TIMEOUT(f->server.openSocketCount() == 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(f->core->players().players().size(), 1, 5000);
        QCOMPARE(friendsListChanged, 1);
        const QStringList names = f->requestNames();
        // Only these two have a fixed place, since each waits for the answer to the one before.
        // The five loads are taken from index 2 and compared as a sorted set.
        QCOMPARE(names.mid(0, 2), (QStringList{PresenceRoutes::startupChecksPath(), "presence/login"}));
        QStringList loads = names.mid(2, kLoads.size());
        loads.sort();
        QStringList expected = kLoads;
        expected.sort();
        QCOMPARE(loads, expected);
        // An upper bound only: the loads may already have been sent when the completion runs, but
        // not yet answered, so anything up to 7 requests is accepted.
        QVERIFY(seenAtCompletion.size() <= 2 + kLoads.size());

        // The session id of the answer survives the clearing of the previous session.
        QCOMPARE(f->core->sessionID(), std::optional<QString>(f->presence->lastSessionID()));
        // Checked before the next line dereferences it.
        QVERIFY(f->core->player());
        const qint64 id = f->core->player()->playerID();
        // The list is compared in order: the account is stored first, with the login, password,
        // player ID and host of this sign-in, then the session password.
        QCOMPARE(f->accounts.calls,
                 (QStringList{QStringLiteral("quavindel:alice:secret:%1:%2:1").arg(id).arg(f->server.host()),
                              "sessionPassword:secret"}));
        QCOMPARE(f->chat.initialized, QList<qint64>{id});
        QVERIFY(QVPrivileges::sharedPrivileges().stats());
        // This fixture was started without a location source. One position is sent all the same,
        // with latitude 0.0, and the core then counts the position as sent.
        QCOMPARE(f->routes->locations().size(), 1);
        QCOMPARE(f->routes->locations().first().latitude, 0.0);
        QVERIFY(f->core->players().positionSent());
        QVERIFY(f->core->isContextTimerRunning());
        QVERIFY(f->core->isInactivityTimerRunning());
        QVERIFY(f->core->lastActivity());
        QVERIFY(f->core->contextInfo());
        // The duration is filed under a name that depends on the road; otherRoads() checks the
        // other name.
        QVERIFY(f->core->coreServer().stats().connectionTime()->duration("login-quavindel"));
    }

    // The switch is turned off before the sign-in, because the event channel picks its mode from
    // what the server reports while signing in. By the time the completion has run, the mode is
    // already polling.
    void pollingWhenTheContextSaysSo() {
        f->routes->setWebSocketsEnabled(false);
        QVERIFY(f->signIn()->success);
        EventManager* channel = f->core->eventManager();
        QCOMPARE(channel->mode(), EventManager::Mode::polling);
        // The channel starts its timer on the next turn of the event loop.
        QTRY_VERIFY(channel->isPollingRunning());
        // Gives a wrongly started socket 100 ms to reach the server before the count of accepted
        // sockets is read.
        QTest::qWait(100);
        QCOMPARE(f->server.acceptedSocketCount(), 0);
    }

    // The extra argument travels to the server as the admin header of the login. It also keeps the
    // account store untouched, where the same road without it makes two entries, the account and
    // the session password.
    void adminSignInStoresNoAccount() {
        auto outcome = std::make_shared<SignInOutcome>();
        f->core->connect("bob", "adminpw", false, QStringLiteral("admin"), keep(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(outcome->success);
        QVERIFY(f->accounts.calls.isEmpty());
        QCOMPARE(f->presence->payloads().last().adminHeader, QByteArray("admin"));
    }

    // Facebook and Apple: their account, no session password, their statistics name; Apple keeps
    // the cached avatar.
    void otherRoads_data() {
        QTest::addColumn<bool>("apple");
        QTest::newRow("facebook") << false;
        QTest::newRow("apple") << true;
    }
    void otherRoads() {
        QFETCH(bool, apple);
        // Runs one complete sign-in on the road of the current row. It is used twice: the first
        // run yields the player ID under which an avatar can be cached, the second signs out first
        // and so shows what the sign-out does to that avatar.
        const auto run = [&](bool disconnectFirst) {
            auto outcome = std::make_shared<SignInOutcome>();
            if (apple)
                f->core->loginWithApple("apple-1", QStringLiteral("a@b.c"), std::nullopt, std::nullopt,
                                        QStringLiteral("carol"), false, disconnectFirst, keep(outcome));
            else
                f->core->loginWithFacebook("12345", "token", QStringLiteral("carol"), false, disconnectFirst,
                                           keep(outcome));
            QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
            QVERIFY(outcome->success);
        };
        run(false);
        const qint64 id = f->core->player()->playerID();
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        f->cache->cacheAvatar(picture, id);
        // Drops the entries of the first run, so first() and last() below speak of the second.
        f->accounts.calls.clear();
        run(true);
        // For Facebook the avatar must be gone after signing out and in again, so isNull() is
        // expected to be true; for Apple it must still be there, so false. The cache is asked with
        // the ID of the first run, which the second gets again.
        QCOMPARE(f->cache->avatarForPlayer(id).isNull(), !apple);
        const QString host = f->server.host();
        QCOMPARE(f->accounts.calls.first(),
                 apple ? QStringLiteral("apple:apple-1:carol:%1:%2").arg(id).arg(host)
                       : QStringLiteral("facebook:carol:12345:token:%1:%2").arg(id).arg(host));
        // These roads have no password to keep, yet the store is still called, with none. The call
        // comes last, as it does for a password sign-in.
        QCOMPARE(f->accounts.calls.last(), QStringLiteral("sessionPassword:<none>"));
        // Apple shares the statistics name of Facebook, so this holds for both rows.
        QVERIFY(f->core->coreServer().stats().connectionTime()->duration("login-facebook"));
        QVERIFY(!f->core->coreServer().stats().connectionTime()->duration("login-quavindel"));
    }

    // Arguments are checked before anything goes out; disconnectFirst signs out first anyway.
    void argumentChecks_data() {
        // The road is 0 for a password sign-in, 1 for Facebook and 2 for Apple, which ignores the
        // second value. A missing login, token or ID gives 10113; only an empty password has its
        // own code, 10123.
        QTest::addColumn<int>("road");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("code");
        QTest::newRow("empty login") << 0 << ""
                                     << "pw" << 10113;
        QTest::newRow("empty password") << 0 << "alice"
                                        << "" << 10123;
        QTest::newRow("facebook without token") << 1 << "123"
                                                << "" << 10113;
        QTest::newRow("facebook without id") << 1 << ""
                                             << "token" << 10113;
        QTest::newRow("apple without id") << 2 << ""
                                          << "" << 10113;
    }
    void argumentChecks() {
        QFETCH(int, road);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, code);
        // A live session is needed first, so that disconnectFirst has something to end.
        QVERIFY(f->signIn()->success);
        // Waits for all 7 requests and the socket of the first sign-in. Without this, one of them
        // could arrive after clearRequests() and be taken for traffic of the refused road.
        QTRY_VERIFY_WITH_TIMEOUT(f->server.requests().size() >= 2 + kLoads.size(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(f->server.openSocketCount(), 1, 5000);
        f->server.clearRequests();
        auto outcome = std::make_shared<SignInOutcome>();
        if (road == 0)
            f->core->connect(first, second, true, keep(outcome));
        else if (road == 1)
            f->core->loginWithFacebook(first, second, std::nullopt, false, true, keep(outcome));
        else
            f->core->loginWithApple(first, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                                    true, keep(outcome));
        QCOMPARE(outcome->calls, 0); // never inside the call
        // The refusal is known at once but delivered from the event loop, so a caller can rely on
        // its completion never running before the call returns.
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(!outcome->success);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->code(), qint64(code));
        QCOMPARE(outcome->error->domain(), kErrorDomainQuavindel);
        // The old session is gone although the new sign-in was refused: signing out is not undone
        // by bad arguments.
        QVERIFY(!f->core->sessionID());
        QVERIFY(!f->core->player());
        QTest::qWait(50);
        const QStringList names = f->requestNames();
        // Only the checks and the presence calls are ruled out; other requests, such as those a
        // sign-out may cause, do not fail the test.
        QVERIFY(!names.contains(PresenceRoutes::startupChecksPath()));
        QVERIFY(names.filter("presence/").isEmpty());
    }

    void startupCheckOutcomes_data() {
        QTest::addColumn<QJsonObject>("document");
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<int>("code"); // 0: passes
        QTest::addColumn<QString>("domain");
        const QString q = kErrorDomainQuavindel;
        // An empty document is a valid answer that asks for nothing, so the road goes on.
        QTest::newRow("empty") << QJsonObject() << "5.12.3" << 0 << q;
        // A minimum version needs three parts. "5.12" is not padded to 5.12.0 but refused as
        // malformed, which is why the domain is the JSON one.
        QTest::newRow("two parts") << QJsonObject{{"min version", "5.12"}} << "5.12.3" << 10180
                                   << kErrorDomainJSON;
        // The minimum is inclusive: 5.12.3 is refused against 5.12.4, while the next row passes
        // with 5.12.4 itself.
        QTest::newRow("older") << QJsonObject{{"min version", "5.12.4"}} << "5.12.3" << 10006 << q;
        QTest::newRow("same") << QJsonObject{{"min version", "5.12.4"}} << "5.12.4" << 0 << q;
        // One digit per part would make these equal.
        QTest::newRow("minor past nine") << QJsonObject{{"min version", "6.2.3"}} << "5.12.3" << 10006 << q;
        // The major part decides first: 6 beats 5 although 2 is below 12. With weights of 100, 10
        // and 1 both versions would come to 623, as 500 + 120 + 3 and as 600 + 20 + 3, and neither
        // this row nor the one above could tell them apart.
        QTest::newRow("newer major") << QJsonObject{{"min version", "5.12.3"}} << "6.2.3" << 0 << q;
        // A text alone does not stop the road; it takes the block flag.
        QTest::newRow("message without block")
            << QJsonObject{{"messages", QJsonObject{{"en", "Hello"}}}, {"min version", "1.0.0"}} << "1.0.0"
            << 0 << q;
        // The version "9.0" has two parts and would give 10180 on its own. Getting 10151 shows
        // that the block is handled before the version is judged.
        QTest::newRow("block wins over version")
            << QJsonObject{{"messages", QJsonObject{{"block", true}}}, {"min version", "9.0"}} << "1.0.0"
            << 10151 << q;
    }
    void startupCheckOutcomes() {
        QFETCH(QJsonObject, document);
        QFETCH(QString, appVersion);
        QFETCH(int, code);
        QFETCH(QString, domain);
        // The parsed version is dereferenced without a check, so each row must name an app version
        // that parses.
        f->core->setAppVersion(*AppVersion::fromString(appVersion));
        setStartupChecks(document);
        const auto outcome = f->signIn();
        QCOMPARE(outcome->success, code == 0);
        // A refusal must come before the login leaves, so besides the code and domain the test
        // makes sure that no login reached the server.
        if (code) {
            QVERIFY(outcome->error);
            QCOMPARE(outcome->error->code(), qint64(code));
            QCOMPARE(outcome->error->domain(), domain);
            QVERIFY(f->server.requestsTo("presence", "login").isEmpty());
            QVERIFY(!f->core->sessionID());
        }
    }

    // A blocking message in a language the document lacks: the English text as a popup first, then
    // the failure; its button opens the sign-in screen with the text.
    void blockingMessage() {
        // The language is global, not part of the fixture. It is put back right after the wait,
        // ahead of the comparisons, since a failing one returns from the test at once.
        Localization::shared().setLanguage(QStringLiteral("fr"));
        setStartupChecks(
            QJsonObject{{"messages", QJsonObject{{"block", true}, {"en", "<b>Down</b> for repairs"}}}});
        auto outcome = std::make_shared<SignInOutcome>();
        f->core->connect("alice", "secret", false, [&, outcome](bool ok, const ErrorPtr& error) {
            // Written to the list the shell uses for its own events, so the order of popup and
            // completion can be read from a single list.
            f->shell.events << "completion";
            keep(outcome)(ok, error);
        });
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        Localization::shared().setLanguage(QStringLiteral("en"));
        QCOMPARE(outcome->error->code(), qint64(10151));
        QCOMPARE(f->shell.events.size(), 2);
        QVERIFY(f->shell.events.at(0).startsWith("popup:"));
        QCOMPARE(f->shell.lastPopupText, QStringLiteral("<b>Down</b> for repairs"));
        QCOMPARE(f->shell.events.at(1), QStringLiteral("completion"));
        QVERIFY(f->shell.lastOkHandler);
        // The popup only hands over its handler; calling it here stands for pressing the button.
        f->shell.lastOkHandler();
        QCOMPARE(f->shell.events.last(), QStringLiteral("login:0:<b>Down</b> for repairs"));
    }

    // Main and backup path both answer with status 200 and a body that does not parse, so neither
    // can supply a document. Unlike an empty document, which passes, a missing one ends the road
    // before the login.
    void failedChecksFetch() {
        f->server.setGetAnswer(PresenceRoutes::startupChecksPath(), ScriptedAnswer::raw(200, "not json"));
        f->server.setGetAnswer(PresenceRoutes::startupChecksBackupPath(),
                               ScriptedAnswer::raw(200, "not json"));
        const auto outcome = f->signIn();
        QVERIFY(!outcome->success);
        QVERIFY(outcome->error);
        QVERIFY(f->server.requestsTo("presence", "login").isEmpty());
    }

    // The server's exception name is turned into 10113, the code an empty login also gets. Nothing
    // may be stored and no timer started, as both belong to a successful sign-in.
    void failedLogin() {
        f->server.enqueueAnswer("presence", "login",
                                ScriptedAnswer::exception("PRESENCE_UNKNOWN_LOGIN", "no"));
        const auto outcome = f->signIn();
        QVERIFY(!outcome->success);
        QCOMPARE(outcome->error->code(), qint64(10113));
        QVERIFY(f->accounts.calls.isEmpty());
        QVERIFY(!f->core->isContextTimerRunning());
    }

    // Signing out closes the socket, cancels the running calls, empties the caches and stops the
    // timers.
    void disconnectEndsEverything() {
        f->routes->setLinkedPlayers(
            QJsonArray{QJsonObject{{"playerID", 5}, {"pseudo", "bob"}, {"relationMask", 2}}});
        QVERIFY(f->signIn()->success);
        QTRY_COMPARE_WITH_TIMEOUT(f->server.openSocketCount(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(f->core->players().players().size(), 1, 5000);
        // A call that gets no answer stays running, so the sign-out has something to cancel. The
        // wait below makes sure it has reached the server first.
        f->server.setAnswer("player", "getSuggestedPlayers", ScriptedAnswer::noAnswer());
        bool answered = false;
        f->core->players().getSuggestedPlayers([&](const auto&, const ErrorPtr&) { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(!f->server.requestsTo("player", "getSuggestedPlayers").isEmpty(), 5000);
        QCOMPARE(f->client->runningRequestCount(), 1);

        // The checks that follow run without a turn of the event loop, so the core must have
        // dropped its state by the time disconnect() returns. Only the server's view of the socket
        // needs waiting for.
        f->core->disconnect();
        QCOMPARE(f->client->runningRequestCount(), 0);
        QVERIFY(!f->core->sessionID());
        QVERIFY(!f->core->player());
        QVERIFY(!f->core->contextInfo());
        QVERIFY(f->core->players().players().isEmpty());
        QVERIFY(!f->core->isContextTimerRunning());
        QVERIFY(!f->core->lastActivity());
        QVERIFY(!f->core->eventManager()->hasSocket());
        QVERIFY(f->shell.events.contains("cancelNotices"));
        QTRY_COMPARE_WITH_TIMEOUT(f->server.openSocketCount(), 0, 5000);
        QTest::qWait(50);
        // A cancelled call is dropped silently: its handler does not run, not even with an error.
        // An interrupted sign-in differs, as its completion is called.
        QVERIFY(!answered);
    }

    // A road interrupted while it waits completes once, with the cancellation error; a second
    // sign-in that interrupts it completes on its own.
    void interruptedRoadCompletesOnce_data() {
        // Two steps times four interruptions make eight rows, named like "checks/disconnect".
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("interruption");
        for (const char* step : {"checks", "login"})
            for (const char* interruption : {"disconnect", "clearSession", "reconnect", "secondSignIn"})
                QTest::addRow("%s/%s", step, interruption) << step << interruption;
    }
    void interruptedRoadCompletesOnce() {
        QFETCH(QString, step);
        QFETCH(QString, interruption);
        if (step == QLatin1String("checks")) {
            // The flag is shared because the handler must remember it between calls. std::exchange
            // returns the old value and stores false: the first request gets true and no answer,
            // later ones get false and an empty document, so a second sign-in can pass the checks.
            auto first = std::make_shared<bool>(true);
            f->server.setGetHandler(PresenceRoutes::startupChecksPath(), [first](const RecordedRequest&) {
                return std::exchange(*first, false) ? ScriptedAnswer::noAnswer()
                                                    : ScriptedAnswer::json(QJsonObject());
            });
        } else {
            f->server.enqueueAnswer("presence", "login", ScriptedAnswer::noAnswer());
        }
        // The account that reconnect() signs in with. It is bob, as in the explicit second
        // sign-in, so one check of the pseudo serves both and tells the new player from alice.
        f->accounts.login = QStringLiteral("bob");
        f->accounts.password = QStringLiteral("secret");
        auto outcome = std::make_shared<SignInOutcome>();
        f->core->connect("alice", "secret", false, keep(outcome));
        // The interruption must hit a road that is really waiting, so the test first sees the
        // unanswered request arrive at the server.
        if (step == QLatin1String("checks"))
            QTRY_COMPARE_WITH_TIMEOUT(f->server.requests().size(), 1, 5000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(f->server.requestsTo("presence", "login").size(), 1, 5000);

        auto second = std::make_shared<SignInOutcome>();
        if (interruption == QLatin1String("disconnect"))
            f->core->disconnect();
        else if (interruption == QLatin1String("clearSession"))
            f->core->clearSession();
        else if (interruption == QLatin1String("reconnect"))
            f->core->reconnect(keep(second));
        else
            f->core->connect("bob", "secret", false, keep(second));

        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(!outcome->success);
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->code(), qint64(QNetworkReply::OperationCanceledError));
        if (interruption == QLatin1String("reconnect") || interruption == QLatin1String("secondSignIn")) {
            QTRY_COMPARE_WITH_TIMEOUT(second->calls, 1, 5000);
            QVERIFY(second->success);
            QCOMPARE(f->core->player()->pseudo().value_or(QString()), QStringLiteral("bob"));
        }
        QTest::qWait(100);
        QCOMPARE(outcome->calls, 1);
        // After disconnect and clearSession no second sign-in exists and the count stays 0, hence
        // the bound instead of an exact value.
        QVERIFY(second->calls <= 1);
    }

    // The previous player's answer, slower than the next sign-in, changes nothing: neither the
    // session id nor the player.
    void slowAnswerOfThePreviousPlayerChangesNothing() {
        AnswerFault slow;
        slow.kind = AnswerFault::Kind::delay;
        slow.delayMs = 400;
        f->server.injectFault("presence", "login", slow);
        auto first = std::make_shared<SignInOutcome>();
        f->core->connect("alice", "secret", false, keep(first));
        // The second sign-in starts only once the delayed login is at the server; earlier, the
        // delay could fall on bob's login instead.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.requestsTo("presence", "login").size(), 1, 5000);
        const auto second = f->signIn("bob", "secret");
        QVERIFY(second->success);
        const std::optional<QString> session = f->core->sessionID();
        QVERIFY(session);
        // 700 ms outlasts the 400 ms delay, so the late answer has had its chance to overwrite the
        // session copied above.
        QTest::qWait(700);
        QTRY_COMPARE_WITH_TIMEOUT(first->calls, 1, 5000);
        QVERIFY(!first->success);
        QCOMPARE(f->core->sessionID(), session);
        QCOMPARE(f->core->player()->pseudo().value_or(QString()), QStringLiteral("bob"));
    }

    // Answers to loads of an ended session never reach the new one.
    void loadsOfAnEndedSessionAreDropped() {
        for (const char* endPoint : {"getTeamSummary"})
            f->server.enqueueAnswer(
                "team", endPoint,
                ScriptedAnswer::data(QJsonObject{{"team", QJsonObject{{"name", "Old"}}}}).delayed(300));
        f->server.enqueueAnswer(
            "club", "getFederationAndClubForPlayer",
            ScriptedAnswer::data(QJsonObject{{"club", QJsonObject{{"name", "Old club"}}}}).delayed(300));
        // The sign-in completes before its loads are answered. The two held back for 300 ms are
        // therefore still open when the session is cleared, and the 600 ms wait covers the time
        // they would have arrived.
        QVERIFY(f->signIn()->success);
        f->core->clearSession();
        QTest::qWait(600);
        QVERIFY(!f->core->teamData());
        QVERIFY(!f->core->club());
    }

    // The account fake only records what is stored, so after the first sign-in there is still no
    // saved login. Reconnecting then fails without an error, which is how a caller tells "nothing
    // to sign in with" from a real failure. The old session is cleared inside the call either way.
    void reconnect() {
        QVERIFY(f->signIn()->success);
        auto outcome = std::make_shared<SignInOutcome>();
        f->core->reconnect(keep(outcome));
        QVERIFY(!f->core->sessionID());
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(!outcome->success);
        QVERIFY(!outcome->error);

        f->accounts.login = QStringLiteral("alice");
        f->accounts.password = QStringLiteral("secret");
        outcome = std::make_shared<SignInOutcome>();
        f->core->reconnect(keep(outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(outcome->success);
        // One login from the first sign-in and one from the second reconnect; the reconnect
        // without an account sent none.
        QCOMPARE(f->server.requestsTo("presence", "login").size(), 2);
    }

    void resetVariablesDefaults_data() {
        // Offsets are in seconds, and -1 stands for an empty result. A zone leaves out its lower
        // bound and includes its upper one: -43200, exactly 12 hours behind, has no zone, -43199
        // is the first second of zone 0, -25200 still belongs to it and -25199 starts zone 1.
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("zone"); // -1: not set
        QTest::newRow("GMT-12") << qint64(-43200) << qint64(-1);
        QTest::newRow("-43199") << qint64(-43199) << qint64(0);
        QTest::newRow("-25200") << qint64(-25200) << qint64(0);
        QTest::newRow("-25199") << qint64(-25199) << qint64(1);
        QTest::newRow("-7199") << qint64(-7199) << qint64(2);
        QTest::newRow("14400") << qint64(14400) << qint64(3);
        QTest::newRow("GMT+13") << qint64(46800) << qint64(-1);
    }
    void resetVariablesDefaults() {
        QFETCH(qint64, offset);
        QFETCH(qint64, zone);
        QCOMPARE(QVCore::defaultTimezoneForOffset(offset).value_or(-1), zone);
        // Needs no sign-in: the defaults must be in place for a core that has only been started.
        f->core->resetVariables();
        QCOMPARE(f->core->timezoneSettings()->selectedRankingType(), qint64(1));
        QVERIFY(f->core->timezoneSettings()->isDefault());
        QVERIFY(f->core->tournamentBadges().needsUpdate());
        QCOMPARE(f->core->trainingModes().size(), 4);
        QCOMPARE(f->core->trainingThemes().size(), 12);
    }

    void resetTutos() {
        UserDefaults& d = UserDefaults::standard();
        // The values set here differ from the expected ones, so the reset has to change them: 9
        // becomes 0 and false becomes true. The two string keys must be removed altogether, not
        // just emptied. The key is spelled "lauchCount" on both sides and must stay so.
        d.setInteger("lauchCount", 9);
        d.setBool("autoConnect", false);
        d.setString("scroll_series", "x");
        d.setString("VoteSettings", "x");
        f->core->resetTutos();
        QCOMPARE(d.integerForKey("lauchCount"), qint64(0));
        QVERIFY(d.boolForKey("autoConnect"));
        QVERIFY(d.boolForKey("remindLocation"));
        QVERIFY(!d.boolForKey("voteRemindedForThisLaunch"));
        QVERIFY(!d.hasValue("scroll_series"));
        QVERIFY(!d.hasValue("VoteSettings"));
        QVERIFY(f->shell.events.contains("resetTooltips"));
    }
};

// Supplies a main() that runs this one class. The include after it is needed because a Q_OBJECT
// class declared in a source file has its moc code compiled in the same unit.
QTEST_MAIN(TestQVCoreSignIn)
#include "tst_qvcore_signin.moc"
