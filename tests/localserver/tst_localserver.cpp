#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "StdoutCapture.h"
#include "TestGameServer.h"
#include "services/LocalEventRoutes.h"
#include "state/LocalDatabase.h"

#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "server/ApiRequest.h"
#include "server/QVErrors.h"

#include <QWebSocket>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The game's ID is the second field, which eventLogIsBounded reads back by its index 1. It is also
// what tells one test event from another in m_games.
QJsonObject gameEvent(const QString& gameID) {
    return LocalServerState::event({{"CATEGORY", "GAME", "1"}, {"GAME_ID", gameID}});
}

QUrl socketUrl(const TestGameServer& server, const QString& sessionID) {
    return QUrl(
        QStringLiteral("ws://%1/quavindel-server-ws/wsevent?sessionID=%2").arg(server.host(), sessionID));
}

} // namespace

// The real server client and event channel against the assembled local server.
class TestLocalServer : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Only the key for the registration: init() adds it to the notification center and cleanup()
    // removes it by this address.
    QObject m_observer;
    QList<QVEventPtr> m_games; // every GAME event dispatched, by any client

    int countOf(const QString& gameID) const {
        return int(std::count_if(m_games.begin(), m_games.end(),
                                 [&](const QVEventPtr& e) { return e->gameID() == gameID; }));
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_games.clear();
        NotificationCenter::defaultCenter().addObserver(
            kNotifGameEvent, &m_observer, [this](const Notification& n) {
                m_games.append(n.userInfo.value(QStringLiteral("event")).value<QVEventPtr>());
            });
    }
    void cleanup() {
        // The center outlives the test and its callback writes to m_games, so the registration
        // goes before the server does and the next init() starts with a single one.
        NotificationCenter::defaultCenter().removeObserver(&m_observer);
        m_f.reset();
    }

    void signInChecksTheAccount_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("code"); // 0: signed in
        QTest::newRow("pseudo") << "Ann"
                                << "pw-1" << qint64(0);
        QTest::newRow("e-mail, other case") << "ANN@localhost"
                                            << "pw-1" << qint64(0);
        QTest::newRow("wrong password") << "Ann"
                                        << "pw-2" << qint64(10126);
        QTest::newRow("password of another case") << "Ann"
                                                  << "PW-1" << qint64(10126);
        // An unknown name has its own code, 10113, apart from the 10126 of a wrong password.
        QTest::newRow("unknown account") << "Nobody"
                                         << "pw-1" << qint64(10113);
    }
    void signInChecksTheAccount() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(qint64, code);
        const auto account = m_f->account("Ann", "pw-1");
        auto client = m_f->client();
        const bool signedIn = m_f->signIn(*client, login, password);
        QCOMPARE(signedIn, code == 0);
        if (signedIn) {
            // Client and server must agree: the player ID in the sign-in answer and the one the
            // server holds for the new session are both the account's.
            QCOMPARE(client->login->playerInfo()->value("playerID").toInteger(), account->playerID);
            QCOMPARE(m_f->state().playerForSession(client->sessionID()), account->playerID);
            return;
        }
        QVERIFY(client->error);
        QCOMPARE(client->error->code(), code);
        QCOMPARE(client->error->localizedDescription(), QVErrors::stringForError(code));
        QVERIFY(!client->server->hasSession());
    }

    void createAccountRefusesTakenNames_data() {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("pseudo");
        QTest::addColumn<qint64>("code");
        QTest::newRow("new") << "cat@x.org"
                             << "Cathy" << qint64(0);
        QTest::newRow("taken pseudo, other case") << "cat@x.org"
                                                  << "ANNA" << qint64(10119);
        QTest::newRow("taken e-mail") << "anna@localhost"
                                      << "Cathy" << qint64(10118);
    }
    void createAccountRefusesTakenNames() {
        QFETCH(QString, mail);
        QFETCH(QString, pseudo);
        QFETCH(qint64, code);
        m_f->account("Anna", "pw-1");
        auto client = m_f->client();
        int calls = 0;
        bool created = false;
        ErrorPtr error;
        client->server->createAccountWithEmail(mail, pseudo, "pw-new", [&](bool ok, const ErrorPtr& e) {
            ++calls;
            created = ok;
            error = e;
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(created, code == 0);
        if (code != 0) {
            QCOMPARE(error->code(), code);
            QCOMPARE(error->localizedDescription(), QVErrors::stringForError(code));
            QCOMPARE(m_f->state().accounts().all().size(), 1);
            return;
        }
        QVERIFY(m_f->signIn(*client, pseudo, "pw-new"));
    }

    // Nor does a guest's password go anywhere: he has no address. A known player's is refused as
    // well, no mail being sent from here, instead of told sent.
    void sendPasswordKnowsOnlyItsAccounts() {
        m_f->account("Ann", "pw-1");
        m_f->account("Guest7", "made-for-him")->ownPassword = false;
        auto client = m_f->client();
        QList<qint64> results;
        for (const char* login : {"ann@localhost", "someone@x.org", "Guest7"})
            client->server->sendPasswordWithLogin(login, [&](bool ok, const ErrorPtr& error) {
                results << (ok ? 0 : error ? error->code() : -1);
            });
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 3, 5000);
        QCOMPARE(results, QList<qint64>({10105, 10113, 10115}));
    }

    // The password change: both texts arrive under the shared cipher, the old one is checked, the
    // new one must be 4 to 32 ASCII letters or digits, and only its salted hash is kept.
    void changePasswordChecksBothTexts_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<bool>("enciphered");
        QTest::addColumn<qint64>("code"); // 0: changed
        QTest::newRow("changed") << "pw1"
                                 << "newpass7" << true << qint64(0);
        QTest::newRow("wrong old") << "pw2"
                                   << "newpass7" << true << qint64(10126);
        // Six characters, so the length fits the range of 4 to 32 and the accented letters alone
        // cause the refusal. The next row has three plain characters, one under the minimum.
        QTest::newRow("non-ASCII new") << "pw1"
                                       << "\u00e9t\u00e9\u00e9t\u00e9" << true << qint64(10123);
        QTest::newRow("short new") << "pw1"
                                   << "ab1" << true << qint64(10123);
        // Right passwords without the cipher: the old text doesn't decipher to pw1 and is refused
        // with the code of a wrong password.
        QTest::newRow("texts in clear") << "pw1"
                                        << "newpass7" << false << qint64(10126);
    }
    void changePasswordChecksBothTexts() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(bool, enciphered);
        QFETCH(qint64, code);
        m_f->account("Ann", "pw1");
        auto client = m_f->client();
        QVERIFY(m_f->signIn(*client, "Ann", "pw1"));
        const auto cipher = [&](const QString& text) {
            return enciphered ? Crypto::cryptData(text, Config::sharedCipherKey()).value_or(QString()) : text;
        };
        const auto [answer, error] = m_f->call(
            *client, APIService::player, "changePlayerPassword2",
            QJsonObject{{"oldPassword", cipher(oldPassword)}, {"newPassword", cipher(newPassword)}});
        QCOMPARE(error ? error->code() : 0, code);
        QCOMPARE(answer.has_value(), code == 0);
        // Quoted: a short password can occur by chance inside a hex hash or salt.
        const QByteArray kept = QJsonDocument(m_f->state().accounts().toJson()).toJson();
        const auto quoted = [](const QString& text) { return QByteArray('"' + text.toUtf8() + '"'); };
        // The stored accounts are searched for both passwords in every row, refused or not, so no
        // outcome may leave a text in the clear.
        QVERIFY(!kept.contains(quoted(newPassword)) && !kept.contains(quoted("pw1")));
        auto again = m_f->client();
        // Exactly one of the two passwords may work afterwards: the new one if the code was 0,
        // otherwise still pw1. A new client is used so the sign-in doesn't lean on the earlier
        // session.
        QCOMPARE(m_f->signIn(*again, "Ann", newPassword), code == 0);
        QCOMPARE(m_f->signIn(*again, "Ann", "pw1"), code != 0);
    }

    // A guest signs in with the password the server made but has none of its own until it sets one.
    void guestHasNoPasswordOfItsOwn() {
        auto client = m_f->client();
        std::optional<QJsonObject> guest;
        int calls = 0;
        client->server->createAnonymousAccount(
            [&](const std::optional<QJsonObject>& account, const ErrorPtr&) {
                ++calls;
                guest = account;
            });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QVERIFY(guest);
        const QString pseudo = guest->value("pseudo").toString();
        // The bit of value 4 in credentialsMask is set while the player has chosen no password;
        // the other bits don't matter here. A mask of 6 would count as set, 3 as not.
        const auto noPassword = [](const LocalClient& c) {
            return (c.login->playerInfo()->value("credentialsMask").toInteger() & 4) != 0;
        };
        QVERIFY(m_f->signIn(*client, pseudo, guest->value("password").toString()));
        QVERIFY(noPassword(*client));
        const auto [answer, error] =
            m_f->call(*client, APIService::player, "setCredentials", QJsonObject{{"password", "chosen42"}});
        QVERIFY(!error);
        QCOMPARE(answer->value("playerInfo").toObject().value("credentialsMask").toInteger() & 4, 0);
        auto again = m_f->client();
        QVERIFY(m_f->signIn(*again, pseudo, "chosen42"));
        QVERIFY(!noPassword(*again));
    }

    // A player, a trial one too, may rename himself once: his record says so until he has, and
    // the server then refuses another rename, after a restart as well.
    void pseudoChangesOnce_data() {
        QTest::addColumn<bool>("guest");
        QTest::newRow("account") << false;
        QTest::newRow("trial player") << true;
    }
    void pseudoChangesOnce() {
        QFETCH(bool, guest);
        auto client = m_f->client();
        QString pseudo = QStringLiteral("Ann");
        QString password = QStringLiteral("pw-1");
        if (guest) {
            std::optional<QJsonObject> made;
            int calls = 0;
            client->server->createAnonymousAccount(
                [&](const std::optional<QJsonObject>& account, const ErrorPtr&) {
                    ++calls;
                    made = account;
                });
            QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
            QVERIFY(made);
            pseudo = made->value("pseudo").toString();
            password = made->value("password").toString();
        } else {
            m_f->account(pseudo, password);
        }
        const auto mayChange = [](const QJsonObject& record) {
            return record.value("pseudoChange").toBool();
        };
        QVERIFY(m_f->signIn(*client, pseudo, password));
        QVERIFY(mayChange(*client->login->playerInfo()));

        const auto [answer, error] =
            m_f->call(*client, APIService::player, "changePlayerPseudo", QJsonObject{{"pseudo", "Renamed"}});
        QVERIFY(!error);
        const QJsonObject record = answer->value("playerInfo").toObject();
        QCOMPARE(record.value("pseudo").toString(), QStringLiteral("Renamed"));
        QVERIFY(!mayChange(record));

        const auto [refused, refusal] =
            m_f->call(*client, APIService::player, "changePlayerPseudo", QJsonObject{{"pseudo", "Again"}});
        QVERIFY(refusal);
        QCOMPARE(refusal->code(), qint64(10177));
        const auto account = m_f->state().accounts().find(QStringLiteral("Renamed"));
        QVERIFY(account);
        QCOMPARE(account->pseudo, QStringLiteral("Renamed"));
        QVERIFY(LocalAccount::fromJson(account->toJson()) == *account);
        auto again = m_f->client();
        QVERIFY(m_f->signIn(*again, "Renamed", password));
        QVERIFY(!mayChange(*again->login->playerInfo()));
    }

    void staleSessionIsRefused() {
        m_f->account("Ann", "pw-1");
        auto client = m_f->client();
        QVERIFY(m_f->signIn(*client, "Ann", "pw-1"));
        const QString session = client->sessionID();
        // The socket is opened while the session is still good, so the test sees both an open
        // connection dropped and a new one refused.
        m_f->startEvents(*client, EventManager::Mode::webSocket);
        QTRY_VERIFY_WITH_TIMEOUT(client->events->isOpen(), 5000);

        m_f->local.expireSession(session);
        // Its socket closes and the new one is refused.
        QTRY_VERIFY_WITH_TIMEOUT(!client->events->isOpen(), 5000);
        QWebSocket raw;
        QSignalSpy closed(&raw, &QWebSocket::disconnected);
        raw.open(socketUrl(m_f->server(), session));
        // The refused socket reports disconnected, so the spy's wait ends on the refusal; the
        // server must then count no open socket for the session.
        QVERIFY(closed.wait(qv::test::stretchedWait(5000)));
        QCOMPARE(m_f->local.events().openSocketCount(session), 0);

        int calls = 0;
        ErrorPtr error;
        client->server->send(ApiRequest::make(APIService::player, QStringLiteral("getPlayerInfo")),
                             [&](const Answer&, const ErrorPtr& e) {
                                 ++calls;
                                 error = e;
                             });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QVERIFY(error);
        QCOMPARE(error->code(), qint64(10133));
        client->events->stop();
    }

    // A session's use due to be written is no change of its own: a read goes on when the data file
    // refuses it, a change is still refused, and the use is written once there is room.
    void unwrittenSessionUseRefusesNoRead_data() {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<qint64>("code"); // 0: answered
        QTest::newRow("read") << int(APIService::player) << "getPlayerInfo" << QJsonObject() << qint64(0);
        QTest::newRow("change") << int(APIService::player) << "setPlayerProfile"
                                << QJsonObject{{"profile", QJsonObject{{"town", "Lyon"}}}} << qint64(10100);
    }
    void unwrittenSessionUseRefusesNoRead() {
        QFETCH(int, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(qint64, code);
        ManualClock clock(ManualClock::Watchdogs::stepped);
        QTemporaryDir dir;
        const QString path = dir.filePath("state.json");
        QVERIFY(m_f->state().open(path));
        m_f->account("Ann", "pw-1");
        auto client = m_f->client();
        QVERIFY(m_f->signIn(*client, "Ann", "pw-1"));
        const auto lastUsed = [&] {
            local::LocalDatabase reader;
            if (!reader.open(path))
                return qint64(-1);
            local::LocalDatabase::Query q(reader, "SELECT last_used FROM sessions");
            return q.next() ? q.integer(0) : qint64(-1);
        };
        const qint64 written = lastUsed();
        QVERIFY(written > 0);
        clock.advance(120);
        {
            local::LocalDatabase holder;
            QVERIFY(holder.open(path));
            QVERIFY(holder.exec("BEGIN EXCLUSIVE"));
            const ErrorPtr error = m_f->call(*client, APIService(service), endPoint, body).second;
            QVERIFY(holder.exec("ROLLBACK"));
            QCOMPARE(error ? error->code() : 0, code);
        }
        QCOMPARE(lastUsed(), written);
        QVERIFY(!m_f->call(*client, APIService::player, "getPlayerInfo").second);
        QVERIFY(lastUsed() > written);
    }

    // Every call keeps a session alive; one left idle past the lifetime is refused as a stale one is,
    // and a later sign-in clears what idle sessions held.
    void idleSessionExpires() {
        ManualClock clock(ManualClock::Watchdogs::stepped);
        m_f->account("Ann", "pw-1");
        auto client = m_f->client();
        QVERIFY(m_f->signIn(*client, "Ann", "pw-1"));
        const QString session = client->sessionID();
        const qint64 annID = *m_f->state().playerForSession(session);
        // A second session of Ann's that no call ever uses, with one event logged, so that its
        // expiry can be told from the client's.
        const QString forgotten = m_f->state().openSession(annID);
        m_f->state().appendEvent(forgotten, gameEvent("G1"));
        const double lifetime = double(LocalServerState::kSessionIdleMs) / 1000;
        // Each step is 0.6 of a lifetime, and each call starts the client's idle time again. After
        // three steps 1.8 lifetimes have passed: the client's session was never idle beyond 0.6,
        // while the forgotten one passed its limit in the second step, at 1.2.
        for (int k = 0; k < 3; ++k) {
            clock.advance(lifetime * 0.6);
            QVERIFY(!m_f->call(*client, APIService::player, "getPlayerInfo").second);
        }
        QVERIFY(!m_f->state().isSessionValid(forgotten));
        QCOMPARE(m_f->state().sessionsOf(annID), QStringList{session});

        // One second past the limit since the last call, which is enough to refuse the same client
        // that was served above.
        clock.advance(lifetime + 1);
        const auto [answer, error] = m_f->call(*client, APIService::player, "getPlayerInfo");
        QVERIFY(!answer);
        QVERIFY(error);
        QCOMPARE(error->code(), qint64(10133));
        QVERIFY(!m_f->state().isSessionValid(session));

        auto again = m_f->client();
        QVERIFY(m_f->signIn(*again, "Ann", "pw-1"));
        // The sign-in removed both idle sessions, the client's earlier one and the forgotten one,
        // along with G1; only the new session is left.
        QCOMPARE(m_f->state().sessionCount(), 1);
        QVERIFY(m_f->state().eventsAfter(forgotten, 0).isEmpty());
    }

    // A session whose client never takes its events keeps only the newest of them.
    void eventLogIsBounded() {
        // The state opens a session for a bare player ID, so no account or client is needed and
        // nothing takes the events.
        const QString session = m_f->state().openSession(7);
        const int over = 10;
        for (int k = 0; k < LocalServerState::kMaxLoggedEvents + over; ++k)
            QVERIFY(m_f->state().appendEvent(session, gameEvent(QString::number(k))) > 0);
        const QJsonArray kept = m_f->state().eventsAfter(session, 0);
        const auto gameOf = [](const QJsonValue& e) {
            return e.toObject().value("fields").toArray().at(1).toObject().value("value").toString();
        };
        QCOMPARE(kept.size(), LocalServerState::kMaxLoggedEvents);
        // The IDs run from 0, so with 10 events over the limit the games 0 to 9 are dropped: the
        // first one kept is 10 and the last is the limit plus 9.
        QCOMPARE(gameOf(kept.first()), QString::number(over));
        QCOMPARE(gameOf(kept.last()), QString::number(LocalServerState::kMaxLoggedEvents + over - 1));
    }

    void socketNeedsTheEventPathAndAKnownSession_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("knownSession");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("event path, known session") << "quavindel-server-ws/wsevent" << true << true;
        // Each refused row differs from the accepted one in a single point, so the path and the
        // session are shown to be checked separately.
        QTest::newRow("event path, unknown session") << "quavindel-server-ws/wsevent" << false << false;
        QTest::newRow("other path") << "quavindel-server-ws/other" << true << false;
    }
    void socketNeedsTheEventPathAndAKnownSession() {
        QFETCH(QString, path);
        QFETCH(bool, knownSession);
        QFETCH(bool, accepted);
        const QString session = knownSession ? m_f->state().openSession(7) : QStringLiteral("ABC");
        QWebSocket raw;
        QSignalSpy connected(&raw, &QWebSocket::connected);
        QSignalSpy closed(&raw, &QWebSocket::disconnected);
        raw.open(QUrl(QStringLiteral("ws://%1/%2?sessionID=%3").arg(m_f->server().host(), path, session)));
        // Either signal ends the wait, so a refusal doesn't have to run into the timeout; the
        // count below then tells which one it was.
        QTRY_VERIFY_WITH_TIMEOUT(!connected.isEmpty() || !closed.isEmpty(), 5000);
        QCOMPARE(connected.size(), accepted ? 1 : 0);
    }

    void clientStaysOnTheSocket() {
        m_f->account("Ann", "pw-1");
        auto client = m_f->client();
        QVERIFY(m_f->signIn(*client, "Ann", "pw-1"));
        m_f->startEvents(*client, EventManager::Mode::webSocket);
        QTRY_VERIFY_WITH_TIMEOUT(client->events->isOpen(), 5000);
        // Three times the socket check's delay.
        QTest::qWait(1200);
        // A fall-back to polling would show here, because the wait outlasts the check that could
        // cause it.
        QCOMPARE(client->events->mode(), EventManager::Mode::webSocket);
        QCOMPARE(client->events->socketCheckState(), 0);
        QVERIFY(client->events->isOpen());
        // One condition reads the server's count and the other the client's own record, so both
        // ends must show that the connection is being kept up.
        QTRY_VERIFY_WITH_TIMEOUT(m_f->local.events().keepAliveCount() > 0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(client->events->lastPingDate().has_value(), 5000);
        client->events->stop();
    }

    // With the socket open and routed for everything, a sign-in still goes over HTTP, and at the
    // highest log level neither the password nor any session id is printed.
    void signInNeverTakesTheSocketNorLeaksSecrets() {
        m_f->account("Ann", "pw-secret-9");
        auto client = m_f->client();
        QVERIFY(m_f->signIn(*client, "Ann", "pw-secret-9"));
        const QString firstSession = client->sessionID();
        m_f->startEvents(*client, EventManager::Mode::webSocket);
        QTRY_VERIFY_WITH_TIMEOUT(client->events->isOpen(), 5000);
        QVPrivileges::sharedPrivileges().setRpc(true);
        client->server->setRpcServices({QStringLiteral("all")});
        QVLog::setLogLevelWithLevel(7);
        const qsizetype before = m_f->server().requestsTo("presence", "login").size();
        // Output is captured for the second sign-in alone, and finish() comes before the checks so
        // that their own output stays out of the log.
        StdoutCapture capture;
        QVERIFY(m_f->signIn(*client, "Ann", "pw-secret-9"));
        const QString log = capture.finish();
        QCOMPARE(m_f->server().requestsTo("presence", "login").size(), before + 1);
        QVERIFY(!log.contains("pw-secret-9"));
        QVERIFY(!log.contains(firstSession));
        QVERIFY(!log.contains(client->sessionID()));
        client->events->stop();
        // The log level is shared by the process, so it goes back to 0 for the tests that follow.
        QVLog::setLogLevelWithLevel(0);
    }

    // One client on the socket, which then loses it and falls back to polling, the other polling
    // throughout: each gets its own events, every one once.
    void twoClientsGetTheirOwnEventsAcrossRoutes() {
        const auto ann = m_f->account("Ann", "pw-1");
        const auto bob = m_f->account("Bob", "pw-2");
        auto a = m_f->client();
        auto b = m_f->client();
        QVERIFY(m_f->signIn(*a, "Ann", "pw-1"));
        QVERIFY(m_f->signIn(*b, "Bob", "pw-2"));
        m_f->startEvents(*a, EventManager::Mode::webSocket);
        m_f->startEvents(*b, EventManager::Mode::polling);
        QTRY_VERIFY_WITH_TIMEOUT(a->events->isOpen(), 5000);
        // Ann's socket check must be over first; otherwise the later change to polling could come
        // from the check and not from the lost socket.
        QTRY_VERIFY_WITH_TIMEOUT(!a->events->isSocketCheckPending(), 5000);

        LocalServerState& state = m_f->state();
        QStringList annGames;
        QStringList bobGames;
        // Appends one event per player, named by player and round, such as A-3 and B-3. The
        // expected 1 matches the single session each has open.
        const auto both = [&](int i) {
            annGames << QStringLiteral("A-%1").arg(i);
            bobGames << QStringLiteral("B-%1").arg(i);
            QCOMPARE(state.appendEventForPlayer(ann->playerID, gameEvent(annGames.last())), 1);
            QCOMPARE(state.appendEventForPlayer(bob->playerID, gameEvent(bobGames.last())), 1);
        };
        for (int i = 0; i < 4; ++i)
            both(i);
        QTRY_COMPARE_WITH_TIMEOUT(m_games.size(), 8, 5000);

        // Ann's socket goes and every new one is refused: her channel falls back to polling while
        // events keep coming.
        m_f->server().injectSocketFault(SocketFault::refuse, QWebSocketProtocol::CloseCodeNormal, 10);
        // Closed only once the refusal is in place, so that Ann's first attempt to reconnect
        // already meets it.
        m_f->server().closeSockets();
        // The short waits run the event loop between rounds, so events are logged at different
        // moments of the change of route and not all at once.
        for (int i = 4; i < 8; ++i) {
            both(i);
            QTest::qWait(30);
        }
        QTRY_COMPARE_WITH_TIMEOUT(a->events->mode(), EventManager::Mode::polling, 5000);
        // A fall-back polls at the slow default until the table asks for more.
        a->events->setPollingFrequency(EventManager::PollingFrequency::fast);
        both(8);
        // Nine rounds of two events make 18: four on the socket, four during the change and one
        // once Ann polls.
        QTRY_COMPARE_WITH_TIMEOUT(m_games.size(), 18, 5000);
        QTest::qWait(300); // a few more polls: nothing comes twice

        QCOMPARE(m_games.size(), 18);
        // With 18 events in all and each ID counted once, none is lost and none doubled; the first
        // letter tells whose event it is and so who must have received it.
        for (const QVEventPtr& e : std::as_const(m_games)) {
            const QString id = e->gameID().value_or(QString());
            QCOMPARE(countOf(id), 1);
            QCOMPARE(e->receiverID(), id.startsWith('A') ? ann->playerID : bob->playerID);
        }
        // Gives the server's last delivered time stamp once the session's log is empty, or -1
        // while events are still waiting, so that leftovers fail the comparison.
        const auto lastOf = [&](const QString& session) {
            return state.eventsAfter(session, 0).isEmpty() ? state.deliveredTS(session) : -1;
        };
        QCOMPARE(qint64(a->events->latestTimeStamp()), lastOf(a->sessionID()));
        QCOMPARE(qint64(b->events->latestTimeStamp()), lastOf(b->sessionID()));
        a->events->stop();
        b->events->stop();
    }

    void eventLoggedDuringAPollIsNotLost() {
        const auto ann = m_f->account("Ann", "pw-1");
        auto a = m_f->client();
        QVERIFY(m_f->signIn(*a, "Ann", "pw-1"));
        m_f->server().injectFault("event", "getEvents", {AnswerFault::Kind::delay, 1, 300, {}});
        m_f->startEvents(*a, EventManager::Mode::polling);
        // Waiting for the request to reach the server fixes the order: poll first, event second.
        // Appended earlier, the event could simply be part of the first answer.
        QVERIFY(m_f->server().waitForRequests(m_f->server().requests().size() + 1,
                                              qv::test::stretchedWait(5000)));
        // The delayed poll is out.
        QCOMPARE(m_f->state().appendEventForPlayer(ann->playerID, gameEvent("late")), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_games.size(), 1, 5000);
        // Later polls get time to deliver the event again, which the count of 1 rules out.
        QTest::qWait(300);
        QCOMPARE(countOf("late"), 1);
        a->events->stop();
    }
};

QTEST_MAIN(TestLocalServer)
#include "tst_localserver.moc"
