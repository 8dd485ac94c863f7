#include "LocalServerFixture.h"
#include "ManualClock.h"

#include "calls/GameService.h"
#include "calls/PlayerService.h"
#include "calls/TournamentService.h"
#include "events/EventService.h"
#include "model/Deal.h"
#include "records/PlayerInfo.h"
#include "records/PlayerStats.h"
#include "records/QVMessage.h"
#include "records/TableTournament.h"
#include "records/Tournament.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

class TestLocalState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the switch of store holds for all tests
    // below.
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    // An account made over the wire signs in on the next run of the server from the same file.
    void dataFileSurvivesARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/data.json");
        {
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            auto client = first.client();
            int calls = 0;
            client->server->createAccountWithEmail("dan@x.org", "Dana", "pw-dan-7",
                                                   [&](bool ok, const ErrorPtr&) { calls += ok ? 1 : 100; });
            QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
            QVERIFY(first.signIn(*client, "Dana", "pw-dan-7"));
            PlayerService players(*client->server);
            players.setPlayerInfoSettingsWithValue(R"({"k":1})", "SETTINGS",
                                                   [&](const auto&, const ErrorPtr&) { ++calls; });
            QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 5000);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QVERIFY(!file.readAll().contains("pw-dan-7"));

        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto client = second.client();
        QVERIFY(second.signIn(*client, "dan@x.org", "pw-dan-7"));
        QCOMPARE(client->login->playerInfo()->value("pseudo").toString(), QStringLiteral("Dana"));
        QCOMPARE(client->login->playerInfo()->value("settings").toString(), QStringLiteral(R"({"k":1})"));
        QVERIFY(!second.signIn(*client, "Dana", "other"));
    }

    // A notice read stays read on the next run of the server: it is never shown again.
    void readNoticeStaysReadAfterRestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        // Signs Nora in and returns the read flag of each notice by its ID. The map is empty if
        // the sign-in fails or no list arrives, so a caller must check that a key is there before
        // trusting a false. The waiting is a hand-written loop because QVERIFY and the QTRY macros
        // leave with a plain return, which a lambda with a result cannot use.
        const auto readFlags = [](LocalServerFixture& server) {
            auto client = server.client();
            QMap<QString, bool> flags;
            if (!server.signIn(*client, "Nora", "pw-nora-3"))
                return flags;
            bool done = false;
            EventService(*client->server)
                .getMessagesWithMask(
                    2, -1, 0, 20,
                    [&](const std::optional<QList<QVMessagePtr>>& list, qint64, qint64, const ErrorPtr&) {
                        // An error answer has no list and is treated as an empty one, and done is
                        // still set so that the wait ends at once.
                        for (const QVMessagePtr& m : list.value_or(QList<QVMessagePtr>()))
                            flags.insert(m->IDStr().value_or(QString()), m->read());
                        done = true;
                    });
            // 500 turns of 10 ms give the answer about 5 seconds, like the timeouts elsewhere.
            for (int i = 0; i < 500 && !done; ++i)
                QTest::qWait(10);
            return flags;
        };
        {
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            QVERIFY(first.account("Nora", "pw-nora-3"));
            auto client = first.client();
            QVERIFY(first.signIn(*client, "Nora", "pw-nora-3"));
            int answers = 0;
            // Only one notice is marked read. "popup-news" is left alone as the counterpart that
            // must still be unread after the restart.
            EventService(*client->server)
                .setMessageReadWithIDS({"popup-weekend"},
                                       [&](bool ok, const ErrorPtr&) { answers += ok ? 1 : 100; });
            QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 5000);
        }
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        const QMap<QString, bool> flags = readFlags(second);
        QCOMPARE(flags.value("popup-weekend"), true);
        // QMap::value() gives false for an absent key, so without this check the next comparison
        // would also pass on an empty map.
        QVERIFY(flags.contains("popup-news"));
        QCOMPARE(flags.value("popup-news"), false);
    }

    // One notice of the list shows a page: its address is this server's, and the page is there.
    void noticeWithAPageOfThisServer() {
        LocalServerFixture f;
        QVERIFY(f.start());
        QVERIFY(f.account("Nora", "pw-nora-3"));
        auto client = f.client();
        QVERIFY(f.signIn(*client, "Nora", "pw-nora-3"));
        std::optional<QList<QVMessagePtr>> list;
        EventService(*client->server)
            .getMessagesWithMask(2, -1, 0, 20,
                                 [&](const std::optional<QList<QVMessagePtr>>& got, qint64, qint64,
                                     const ErrorPtr&) { list = got.value_or(QList<QVMessagePtr>()); });
        QTRY_VERIFY_WITH_TIMEOUT(list.has_value(), 5000);
        QList<QUrl> pages;
        for (const QVMessagePtr& m : *list)
            if (const std::optional<QUrl> page = m->getShortURL()) {
                pages << *page;
                QCOMPARE(m->displayMask(), 0);
            }
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(pages.first().port(), int(f.server().port()));
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(pages.first()));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QVERIFY(reply->readAll().contains("Rankings every hour"));
        reply->deleteLater();
    }

    // Free training goes on where the player left it: after Quit in the same run, after a new
    // sign-in, and on the next run of the server, at the same deal with the same cards, under a
    // game id no stored game has.
    // The sign-in record counts the player's deals from his own games, also on the next run.
    void signInCountsPlayedDeals_data() {
        QTest::addColumn<int>("deals");
        QTest::addColumn<bool>("restart");
        QTest::newRow("new player") << 0 << false;
        QTest::newRow("after one deal") << 1 << false;
        QTest::newRow("after two deals and a restart") << 2 << true;
    }
    void signInCountsPlayedDeals() {
        QFETCH(int, deals);
        QFETCH(bool, restart);
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        const auto played = [](const LocalClient& client) {
            return client.login->playerInfo()->value("stat").toObject().value("nbDealPlayed").toInteger(-1);
        };
        auto first = std::make_unique<LocalServerFixture>();
        QVERIFY(first->state().open(path));
        QVERIFY(first->start());
        QVERIFY(first->account("Uma", "pw-uma-4"));
        auto client = first->client();
        QVERIFY(first->signIn(*client, "Uma", "pw-uma-4"));
        QCOMPARE(played(*client), 0);
        for (int k = 0; k < deals; ++k) {
            const auto [answer, error] = LocalServerFixture::call(
                *client, APIService::tournament, "playTournamentTraining", QJsonObject{{"resultType", 1}});
            QVERIFY(!error && answer);
            const QString gameID = answer->value("tableTournament").toObject().value("gameIDstr").toString();
            QVERIFY(first->playDeal(*client, gameID));
        }
        std::unique_ptr<LocalServerFixture> second;
        LocalServerFixture* now = first.get();
        if (restart) {
            client.reset();
            first.reset();
            second = std::make_unique<LocalServerFixture>();
            QVERIFY(second->state().open(path));
            QVERIFY(second->start());
            now = second.get();
        }
        auto again = now->client();
        QVERIFY(now->signIn(*again, "Uma", "pw-uma-4"));
        QCOMPARE(played(*again), qint64(deals));
        const PlayerStatsPtr stats = PlayerInfo::fromDictionary(*again->login->playerInfo())->stats();
        QCOMPARE(stats && stats->hasPlayedAtLeastOneDeal(), deals > 0);
    }

    // Free training goes on where the player left it: after Quit in the same run, after a new
    // sign-in, and on the next run of the server, at the same deal with the same cards, under a
    // game id no stored game has.
    void trainingGoesOnAfterQuitAndRestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        // Asks for a training table and returns the answer, or nothing after an error or about 5
        // seconds without one. Each use passes the same arguments, so a different result comes
        // from the server's state and not from the request.
        const auto startTraining = [](LocalClient& client) {
            std::optional<TableTournament> answer;
            int calls = 0;
            TournamentService(*client.server)
                .playTrainingTournamentWithConventionProfile(
                    0, QString(), 0, QString(), 2,
                    [&](const std::optional<TableTournament>& t, const ErrorPtr&) {
                        ++calls;
                        answer = t;
                    });
            for (int i = 0; i < 500 && calls == 0; ++i)
                QTest::qWait(10);
            return answer;
        };
        // Joins tournament ID, deal index and cards into one string, so that a single comparison
        // covers all three. It gives an empty string when the answer, its tournament or its deal
        // is absent.
        const auto where = [](const std::optional<TableTournament>& t) {
            return t && t->tournament() && t->currentDeal()
                       ? QStringLiteral("%1 %2 %3")
                             .arg(t->tournament()->ID().value_or(QString()))
                             .arg(t->currentDeal()->index())
                             .arg(t->currentDeal()->distribution().value_or(QString()))
                       : QString();
        };
        QString left;
        QStringList gameIDs;
        {
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            QVERIFY(first.account("Tom", "pw-tom-5"));
            auto client = first.client();
            QVERIFY(first.signIn(*client, "Tom", "pw-tom-5"));
            // The first deal withdrawn, the second left by Quit.
            const auto one = startTraining(*client);
            QVERIFY(one && one->gameID());
            int calls = 0;
            // Leaving the first game is what moves training on: the next start must give deal 2,
            // while starts without a leaveGame() in between must repeat the same deal.
            GameService(*client->server).leaveGame(*one->gameID(), [&](bool ok, const ErrorPtr&) {
                calls += ok ? 1 : 100;
            });
            QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
            const auto two = startTraining(*client);
            QVERIFY(two && two->currentDeal());
            QCOMPARE(two->currentDeal()->index(), qint64(2));
            left = where(two);
            QCOMPARE(where(startTraining(*client)), left);
            // Signed in again, the player finds the same deal.
            auto again = first.client();
            QVERIFY(first.signIn(*again, "Tom", "pw-tom-5"));
            QCOMPARE(where(startTraining(*again)), left);
            // Collects the IDs of the stored games while the first server still exists. Only the
            // withdrawn deal has been ended by then, so its ID is the one expected at index 0.
            for (const auto& game : first.state().games().finished())
                gameIDs << game->gameID;
        }
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto client = second.client();
        QVERIFY(second.signIn(*client, "Tom", "pw-tom-5"));
        const auto resumed = startTraining(*client);
        QCOMPARE(where(resumed), left);
        // The resumed deal is the same, but its game ID must differ from those of the finished
        // games, or its result would clash with a stored record.
        QVERIFY(resumed->gameID() && !gameIDs.contains(*resumed->gameID()));
        // The withdrawn game must still be found after the restart, with its forfeit mark.
        QCOMPARE(second.state().games().find(gameIDs.value(0))->record.value("forfeit").toBool(), true);
    }

    // A file that is not valid JSON makes open() return false with an error text, and its bytes
    // must stay as they were instead of being replaced by a fresh state.
    void unreadableDataFileIsKeptAndReported() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        file.close();
        LocalServerState state;
        QString error;
        QVERIFY(!state.open(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("{ not json"));
    }

    // Runs on a bare store with no file. The second call spells the name in capitals and must find
    // the same account, so names match regardless of case and a reset replaces the password
    // without adding an account. The digest is accepted in upper case too.
    void accountOptionCreatesOrResets() {
        LocalAccountStore store;
        const auto made = store.createOrReset("Eve", "one");
        QVERIFY(made && made->checkPassword("one"));
        const auto reset = store.createOrReset("EVE", "two");
        QCOMPARE(reset, made);
        QVERIFY(!made->checkPassword("one"));
        QVERIFY(made->checkPassword("two"));
        // The credential calls send the digest.
        QVERIFY(made->checkPasswordDigest(LocalAccount::digestOf("two").toUpper()));
        QCOMPARE(store.all().size(), 1);
    }

    // The account file's account is made on the first run only: a password changed in the client
    // is the one the next run of the server on the same data file knows.
    void changedPasswordSurvivesARestart_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << "first1" << true;
        QTest::newRow("wrong old password") << "nope1" << false;
    }
    // Run 0 creates the account and asks for the change; run 1 opens the same file and only checks
    // which password signs in.
    void changedPasswordSurvivesARestart() {
        QFETCH(QString, oldPassword);
        QFETCH(bool, changed);
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        for (int run = 0; run < 2; ++run) {
            LocalServerFixture server;
            QVERIFY(server.state().open(path));
            bool made = false;
            // The call succeeds in both runs, but made is true only in run 0. In run 1 the stored
            // account is found and "first1" must not overwrite a changed password.
            QVERIFY(server.state().accounts().createOnce("Player", "first1", &made));
            QCOMPARE(made, run == 0);
            QVERIFY(server.state().save());
            QVERIFY(server.start());
            auto client = server.client();
            if (run == 1) {
                // Exactly one of the two passwords may work. After an accepted change "second2"
                // signs in and "first1" does not; after a refused one it is the other way round.
                QCOMPARE(server.signIn(*client, "Player", "second2"), changed);
                QCOMPARE(server.signIn(*client, "Player", "first1"), !changed);
                break;
            }
            QVERIFY(server.signIn(*client, "Player", "first1"));
            int calls = 0;
            bool ok = false;
            qint64 code = 0;
            PlayerService(*client->server)
                .changePlayerPassword2WithOldPassword(oldPassword, "second2",
                                                      [&](bool result, const ErrorPtr& e) {
                                                          ++calls;
                                                          ok = result;
                                                          code = e ? e->code() : 0;
                                                      });
            QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
            QCOMPARE(ok, changed);
            // A refusal has to carry error 10126, so a failure for some other reason does not pass
            // as a wrong old password.
            QCOMPARE(code, changed ? 0 : 10126);
        }
    }

    // Within one millisecond, and across acknowledgements.
    void eventLogRisesStrictlyAndKeepsWhatIsNotAcknowledged() {
        ManualClock clock;
        LocalServerState state;
        const QString s = state.openSession(5);
        const QString other = state.openSession(6);
        QList<qint64> stamps;
        for (int i = 0; i < 3; ++i)
            stamps << state.appendEvent(s, LocalServerState::event({{"CATEGORY", "GAME", "1"}}));
        // The clock stands still during the three appends, so each stamp after the first is the
        // previous one plus 1: at 1000 they are 1000, 1001 and 1002.
        QCOMPARE(stamps, QList<qint64>({clock.now().toMSecsSinceEpoch(), stamps[0] + 1, stamps[0] + 2}));
        // The bound is exclusive: asking after the first stamp leaves the two later events.
        QCOMPARE(state.eventsAfter(s, stamps[0]).size(), 2);
        // The event was built without a receiver; the player of the session, 5, is filled in.
        QCOMPARE(state.eventsAfter(s, 0).first().toObject().value("receiverID").toInteger(), 5);
        QVERIFY(state.eventsAfter(other, 0).isEmpty());

        // Acknowledging includes the given stamp, so the first two events go and only the third
        // remains.
        state.acknowledge(s, stamps[1]);
        QCOMPARE(state.eventsAfter(s, 0).size(), 1);
        state.acknowledge(s, stamps[0]); // an older poll changes nothing
        QCOMPARE(state.eventsAfter(s, 0).size(), 1);
        // A clock that goes back still gives a later stamp.
        clock.advance(-10);
        // The new stamp follows the last one given, not the clock: after 1002 comes 1003 although
        // the clock is now behind.
        QCOMPARE(state.appendEvent(s, {}), stamps[2] + 1);

        state.endSession(s);
        // A session that has ended takes no events, and -1 cannot be mistaken for a stamp.
        QCOMPARE(state.appendEvent(s, {}), qint64(-1));
        // Player 6 still has one open session, and the result is 1 and not a stamp.
        QCOMPARE(state.appendEventForPlayer(6, {}), 1);
    }
};

// The moc output is included after this because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
QTEST_MAIN(TestLocalState)
#include "tst_localstate.moc"
