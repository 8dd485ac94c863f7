/*
 * Drives the tournament service's lesson calls through a signed-in client against a local server,
 * then looks into the server's own state to see what was kept. Progress reports go out through
 * send() and are read back with LocalLearningRoutes::status, while practice deals are started,
 * played and then asked for their comment. The tests share a fixture and a client which init()
 * builds and cleanup() drops, so nothing carries over from one data row to the next. The last two
 * tests build further fixtures of their own, one to reread a data file and one to run the client's
 * LinHelper store.
 */
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "engine/LocalLessonBook.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalLearningRoutes.h"
#include "state/LocalGameStore.h"

#include "lessons/LinHelper.h"

#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Besides being the request body, the same object serves kept_data() as the address of a deal; its
// status is then ignored and only book, chapter and deal are read.
QJsonObject report(qint64 status, const QString& book, qint64 chapter, qint64 deal) {
    return QJsonObject{{"status", status}, {"kb", book}, {"chapter", chapter}, {"deal", deal}};
}

} // namespace

// The lesson progress the local server keeps, reported through the real client.
class TestLocalLearning : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Comes from m_f and is used together with it, so cleanup() lets it go before the fixture.
    std::unique_ptr<LocalClient> m_client;

    // Takes any JSON value, so kept() can pass array elements on as they are. One half of the
    // returned pair tells success and the other failure, and the callers check both.
    std::pair<Answer, ErrorPtr> send(const QJsonValue& body) {
        return m_f->call(*m_client, APIService::tournament, "setLearningProgression", body);
    }
    // Looks the account up anew on each call, so a test sees what the server holds now. The result
    // of find() is dereferenced unchecked: init() must have created Ann first.
    const LocalAccount& ann() { return *m_f->state().accounts().find("Ann"); }

private Q_SLOTS:
    // The order matters: the server must run before a client can sign in, and the account must
    // exist before its password is accepted. QtTest runs this before each data row, not just once
    // per test function.
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_f->account("Ann", "pw-1");
        m_client = m_f->client();
        QVERIFY(m_f->signIn(*m_client, "Ann", "pw-1"));
    }
    void cleanup() {
        m_client.reset();
        m_f.reset();
    }

    // Each row spoils one thing in a report that would otherwise be accepted, so a refusal can be
    // traced to that one field. Together they mark the limits: status 0 to 2, books KB1 to KB4,
    // chapters from 1 and deals from 0.
    void refusals_data() {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("status below 0") << report(-1, "KB1", 1, 0);
        QTest::newRow("status above 2") << report(3, "KB1", 1, 0);
        QTest::newRow("book before the first") << report(1, "KB0", 1, 0);
        QTest::newRow("book after the last") << report(1, "KB5", 1, 0);
        QTest::newRow("book in lower case") << report(1, "kb1", 1, 0);
        QTest::newRow("no book") << report(1, "", 1, 0);
        QTest::newRow("chapter 0") << report(1, "KB1", 0, 0);
        QTest::newRow("deal below 0") << report(1, "KB1", 1, -1);
        // Taking the key out differs from sending 0, which is a valid deal number: a reader that
        // falls back on 0 for an absent key would wrongly accept this body.
        QJsonObject missing = report(1, "KB1", 1, 0);
        missing.remove("deal");
        QTest::newRow("no deal") << missing;
        // insert() replaces the value already under the key, so the body still has all four keys
        // and only the type of one is wrong.
        QJsonObject text = report(1, "KB1", 1, 0);
        text.insert("status", "1");
        QTest::newRow("status as text") << text;
        // 1.5 is a proper JSON number and above the lowest chapter, so neither a type check nor a
        // range check would stop it.
        QJsonObject fraction = report(1, "KB1", 1, 0);
        fraction.insert("chapter", 1.5);
        QTest::newRow("chapter not whole") << fraction;
    }

    // Refused as "COMMON_PARAMETER_NOT_VALID", and nothing is kept.
    void refusals() {
        QFETCH(QJsonObject, body);
        const auto [answer, error] = send(body);
        QVERIFY(!answer);
        QVERIFY(error);
        QCOMPARE(error->code(), qint64(10101));
        // Ann is new in each row and has only signed in, so an empty map here means the refused
        // report left no trace, not even an empty entry for the book.
        QVERIFY(ann().services.isEmpty());
    }

    // A practice deal is one of the lesson book's, dealt as the book says, in category 22.
    void practiceDeals_data() {
        // "KB1-1-9" is well formed but names no entry of the book. "KB1-01-1" would become
        // "KB1-1-1" if its parts were read as numbers, so the row holds the lookup to the exact
        // text.
        QTest::addColumn<QString>("chapterID");
        QTest::addColumn<bool>("dealt");
        QTest::newRow("the book's") << "KB1-1-1" << true;
        QTest::newRow("the last chapter's") << "KB1-11-1" << true;
        QTest::newRow("unknown value") << "KB1-1-9" << false;
        QTest::newRow("no chapter") << "" << false;
        QTest::newRow("leading zero") << "KB1-01-1" << false;
    }
    void practiceDeals() {
        QFETCH(QString, chapterID);
        QFETCH(bool, dealt);
        const auto [answer, error] = m_f->call(*m_client, APIService::tournament, "playLearningTournament",
                                               QJsonObject{{"chapterID", chapterID}});
        QCOMPARE(answer.has_value(), dealt);
        // A refused call has no answer to read, so the row must end here, before answer is
        // dereferenced below.
        if (!dealt) {
            QVERIFY(error);
            QCOMPARE(error->code(), qint64(10101));
            return;
        }
        const QJsonObject table = answer->value("tableTournament").toObject();
        QCOMPARE(table.value("tournament").toObject().value("categoryID").toInteger(), 22);
        // The game is fetched from the server by the id the client was given, which lets the test
        // compare the cards really dealt and not just what the answer says about them.
        const local::LocalGame* game = m_f->local.gameRoutes().game(table.value("gameIDstr").toString());
        QVERIFY(game);
        const auto entry = local::LocalLessonBook::find(chapterID);
        QVERIFY(entry);
        const auto board = local::LocalLessonBook::board(*entry);
        QVERIFY(board);
        QCOMPARE(game->board().distribution(), board->distribution());
        QCOMPARE(game->board().dealer(), entry->dealer);
    }

    // A practice deal is one deal, played again as often as the pupil likes; its comment then tells
    // the last game.
    void practiceDealPlayedAgain() {
        // Carries the deal's id from the first game to the second, and then to the request for the
        // comment.
        QString dealID;
        for (const QString& opening : {QStringLiteral("1N"), QStringLiteral("7N")}) {
            const auto [answer, error] =
                m_f->call(*m_client, APIService::tournament, "playLearningTournament",
                          QJsonObject{{"chapterID", "KB1-1-1"}});
            QVERIFY(answer);
            const QJsonObject table = answer->value("tableTournament").toObject();
            const QJsonObject tournament = table.value("tournament").toObject();
            QCOMPARE(tournament.value("countDeal").toInteger(), 1);
            QCOMPARE(tournament.value("currentDealIndex").toInteger(), 1);
            const QString deal = table.value("currentDeal").toObject().value("dealIDstr").toString();
            // On the first pass dealID is still empty and any id will do; on the second the server
            // must name the same deal again.
            QVERIFY(dealID.isEmpty() || deal == dealID);
            dealID = deal;
            // Each game is played to its end before the next is asked for. The two openings differ
            // so that the comment can show which game it speaks of.
            QVERIFY(m_f->playDeal(*m_client, table.value("gameIDstr").toString(), opening));
        }
        const auto [answer, error] = m_f->call(*m_client, APIService::tournament, "getLearningDealCommented",
                                               QJsonObject{{"dealID", dealID}});
        QVERIFY(answer);
        // 1N was played first and 7N second, so a comment beginning with 1N would mean the older
        // game was found.
        QVERIFY(answer->value("contractPlayer").toString().startsWith(QStringLiteral("7N")));
    }

    // Every entry of the book is a whole deal with both comments and a contract its declarer could play.
    void book() {
        // Without this an empty book would pass, since the loop below would check nothing.
        QVERIFY(!local::LocalLessonBook::entries().isEmpty());
        for (const local::LocalLessonBook::Entry& entry : local::LocalLessonBook::entries()) {
            // The chapterID is printed on failure, because a plain check inside the loop would not
            // tell which entry is broken.
            QVERIFY2(local::LocalLessonBook::board(entry), qPrintable(entry.chapterID));
            QVERIFY(!entry.commentsBids.isEmpty() && !entry.commentsCards.isEmpty());
            QVERIFY(QStringLiteral("NESW").contains(entry.declarer));
            QVERIFY(entry.tricks >= 0 && entry.tricks <= 13);
        }
    }

    // The expert's comment of a practice deal: only the asker's played one.
    void commentedDeal_data() {
        // A code of 0 stands for a call that is answered. A deal the asker has not played has its
        // own code, 10149, but one that somebody else played gives 10101, as does an id that is
        // not a practice deal's. The last row's id lacks the "-D1" that ends a deal id.
        QTest::addColumn<QString>("dealID");
        QTest::addColumn<qint64>("owner"); // 0 nobody, 1 the asker, 2 another player
        QTest::addColumn<qint64>("code");
        QTest::newRow("played") << "KB1-1-1-D1" << 1LL << 0LL;
        QTest::newRow("not played") << "KB1-1-1-D1" << 0LL << 10149LL;
        QTest::newRow("another player's") << "KB1-1-1-D1" << 2LL << 10101LL;
        QTest::newRow("not a practice deal") << "T7-D1" << 1LL << 10101LL;
        QTest::newRow("no deal id") << "KB1-1-1" << 0LL << 10101LL;
    }
    void commentedDeal() {
        QFETCH(QString, dealID);
        QFETCH(qint64, owner);
        QFETCH(qint64, code);
        // The finished game is put straight into the store, which spares playing it and makes
        // another player's game as easy to set up as Ann's. Owner 0 leaves the store without one.
        if (owner != 0) {
            auto game = std::make_shared<local::LocalGameRecord>();
            game->gameID = QStringLiteral("G1");
            // Adding 100 gives an id that cannot be Ann's; no account is created for it.
            game->playerID = owner == 1 ? ann().playerID : ann().playerID + 100;
            game->finished = true;
            // Claimed after nine tricks, four of them South's side's, with two of the four left.
            game->record = QJsonObject{
                {"dealIDstr", dealID},         {"categoryID", 22}, {"contract", "2N"}, {"declarer", "S"},
                {"tricksWinner", "SWNWESEWN"}, {"nbTricks", 6},    {"claimed", true}};
            m_f->state().games().add(game);
        }
        const auto [answer, error] = m_f->call(*m_client, APIService::tournament, "getLearningDealCommented",
                                               QJsonObject{{"dealID", dealID}});
        if (code != 0) {
            QVERIFY(!answer && error);
            QCOMPARE(error->code(), code);
            return;
        }
        QVERIFY(answer);
        const QJsonObject commented = answer->value("dealCommented").toObject();
        // The expert's 1N and 8 tricks differ from the record's 2N and 6, so the checks would
        // catch an answer that mixed up the two results.
        QCOMPARE(commented.value("deal").toObject().value("contract").toString(), QStringLiteral("1N"));
        // The expert's auction, dealer first, as the server lists calls.
        QCOMPARE(commented.value("deal").toObject().value("bidList").toString(),
                 QStringLiteral("1NS-PAW-PAN-PAE"));
        QCOMPARE(commented.value("nbTricks").toInteger(), 8);
        QVERIFY(!commented.value("commentsBids").toString().isEmpty());
        QVERIFY(!commented.value("commentsCards").toString().isEmpty());
        // The winners "SWNWESEWN" give South's side S, N, S and N, which makes four, and the two
        // claimed tricks bring it to six.
        QCOMPARE(answer->value("nbTricksPlayer").toInteger(), 6);
        QCOMPARE(answer->value("declarerPlayer").toString(), QStringLiteral("S"));
        QCOMPARE(answer->value("contractPlayer").toString(), QStringLiteral("2N"));
    }

    // The reports of a row are sent in order, and then one deal is looked up. The rows for another
    // deal and another chapter change a single number, 4 to 5 or chapter 3 to 4, to show that both
    // are part of the key.
    void kept_data() {
        QTest::addColumn<QJsonArray>("reports");
        QTest::addColumn<QJsonObject>("deal"); // the status expected of the last report's deal
        QTest::addColumn<int>("status");       // -1: none
        QTest::newRow("first deal, no status")
            << QJsonArray{report(0, "KB1", 1, 0)} << report(0, "KB1", 1, 0) << 0;
        QTest::newRow("last book, finished")
            << QJsonArray{report(2, "KB4", 10, 13)} << report(0, "KB4", 10, 13) << 2;
        QTest::newRow("a later status replaces")
            << QJsonArray{report(1, "KB2", 3, 4), report(2, "KB2", 3, 4)} << report(0, "KB2", 3, 4) << 2;
        QTest::newRow("each deal its own")
            << QJsonArray{report(2, "KB2", 3, 4), report(1, "KB2", 3, 5)} << report(0, "KB2", 3, 4) << 2;
        QTest::newRow("another chapter untouched")
            << QJsonArray{report(2, "KB2", 3, 4)} << report(0, "KB2", 4, 4) << -1;
    }

    // Each report must be accepted before the next is sent, so the order of arrival is certain and
    // "a later status replaces" really tests the later one.
    void kept() {
        QFETCH(QJsonArray, reports);
        QFETCH(QJsonObject, deal);
        QFETCH(int, status);
        for (const QJsonValue& r : reports) {
            const auto [answer, error] = send(r);
            QVERIFY2(answer && !error, qPrintable(describe(error)));
            QCOMPARE(*answer, (QJsonObject{{"result", true}}));
        }
        const std::optional<qint64> kept = LocalLearningRoutes::status(
            ann(), deal["kb"].toString(), deal["chapter"].toInteger(), deal["deal"].toInteger());
        // A status of 0 is a kept value and differs from none at all; value_or(-1) keeps the two
        // apart, as -1 is never an accepted status.
        QCOMPARE(kept.value_or(-1), qint64(status));
    }

    // The progress comes back on the next run from the data file.
    void keptWithTheAccount() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        {
            // The braces end the first server, client included, before the file is opened again.
            // The data file is opened before the account is made, so that the account belongs to
            // it.
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            first.account("Ann", "pw-1");
            auto client = first.client();
            QVERIFY(first.signIn(*client, "Ann", "pw-1"));
            QVERIFY(
                first.call(*client, APIService::tournament, "setLearningProgression", report(2, "KB3", 7, 1))
                    .first);
        }
        // A bare state with no server or client around it: what it knows of Ann can only have come
        // from the file.
        LocalServerState state;
        QVERIFY(state.open(path));
        QCOMPARE(LocalLearningRoutes::status(*state.accounts().find("Ann"), "KB3", 7, 1),
                 std::optional<qint64>(2));
    }

    // The lesson store of a signed-in session writes its file and reports every deal's status to
    // the server, which keeps it.
    void lessonStoreReportsToTheServer() {
        LocalSessionFixture session;
        QVERIFY(session.installSession());
        // A failed QVERIFY returns from the function at once; the guard stops the session on that
        // path too.
        const auto stop = qScopeGuard([&] { session.stopSession(); });
        QVERIFY(session.signIn(5000));
        QTemporaryDir folder;
        LinHelper::Parts parts;
        parts.documentsFolder = folder.path();
        parts.language = [] { return std::optional<QString>(QStringLiteral("EN")); };
        LinHelper store(parts);
        store.setupForPlayer(session.playerID);
        const LocalAccount& alice = *session.account;

        store.setStatusForLinDeal(1, "KB1", 3, 0, 2);
        // The report travels on its own after the setter returns, so the test polls. Waiting for 1
        // here, before 2 is set, proves that the first report arrived and was not merely
        // overtaken.
        QTRY_COMPARE_WITH_TIMEOUT(LocalLearningRoutes::status(alice, "KB1", 3, 0), std::optional<qint64>(1),
                                  5000);
        store.setStatusForLinDeal(2, "KB1", 3, 0, 2);
        store.setStatusForLinDeal(2, "KB1", 3, 1, 2);
        // Two reports are now under way. Each is awaited by itself, so the test does not depend on
        // which one lands first.
        QTRY_COMPARE_WITH_TIMEOUT(LocalLearningRoutes::status(alice, "KB1", 3, 1), std::optional<qint64>(2),
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(LocalLearningRoutes::status(alice, "KB1", 3, 0), std::optional<qint64>(2),
                                  5000);

        QVERIFY(store.statusFilePath());
        QFile file(*store.statusFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file nests by book, then "chapter N", then "deals" and "deal N". The chapter has a
        // status of its own, which is 2 here once both its deals are at 2.
        const QJsonObject chapter = QJsonDocument::fromJson(file.readAll())["KB1"]["chapter 3"].toObject();
        QCOMPARE(chapter["status"].toInteger(), 2);
        QCOMPARE(chapter["deals"]["deal 0"]["status"].toInteger(), 2);
        QCOMPARE(chapter["deals"]["deal 1"]["status"].toInteger(), 2);
    }
};

// Supplies main(), which runs the private slots of the class. The .moc include below is needed
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestLocalLearning)
#include "tst_locallearning.moc"
