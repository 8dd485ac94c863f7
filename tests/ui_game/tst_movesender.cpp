/*
 * Drives a MoveSender against a test server that answers from a script, and checks both ends: how
 * many requests reach each "game" end point, and what comes back to the table or to the callback
 * handed in. init() builds a new client, state and sender for each case, while one server lives
 * through the whole run. A test sets the answers first, sends its move, waits for the expected
 * counts, and then watches a little longer to show that nothing else follows.
 */
#include "CallTestFixture.h"
#include "TestGameServer.h"

#include "calls/GameService.h"
#include "game/TableState.h"
#include "model/Deal.h"
#include "platform/UserDefaults.h"
#include "ui/game/MoveSender.h"

#include <QtTest>

using namespace qv;
using qv::test::ScriptedAnswer;
using qv::test::TestGameServer;

namespace {

// A table that only records what the sender asks of it.
struct FakeSenderTable : MoveSender::Table {
    // One entry per call, in order, with the error's code after the word, so a test can compare
    // the whole history at once: "error 10143", then "close".
    QStringList calls;

    void close() override { calls << QStringLiteral("close"); }
    // Answering true ends the matter for the sender: the "tournament over" rows expect this entry
    // alone, with neither an error nor a close after it.
    bool checkTournamentExpired(const ErrorPtr& error) override {
        calls << QStringLiteral("expired %1").arg(error->code());
        return true;
    }
    void showError(const ErrorPtr& error) override { calls << QStringLiteral("error %1").arg(error->code()); }
};

const ScriptedAnswer kTaken = ScriptedAnswer::data(QJsonObject{{QStringLiteral("status"), true}});

} // namespace

class TestMoveSender : public QObject {
    Q_OBJECT

    TestGameServer m_server;
    // Members are destroyed in reverse order, so at the end the sender goes first, before the
    // table, state and client it was built on, and the server goes last.
    std::unique_ptr<CoreServer> m_client;
    TableState m_state;
    FakeSenderTable m_table;
    std::unique_ptr<MoveSender> m_sender;

    // Counts what has arrived since init() cleared the list. The cast to int is needed because
    // QCOMPARE wants both sides to have the same type.
    int requestsTo(const QString& endPoint) const {
        return int(m_server.requestsTo(QStringLiteral("game"), endPoint).size());
    }

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        // When this check fails in initTestCase(), Qt Test runs none of the test functions, so
        // they can rely on a listening server.
        QVERIFY(m_server.listen());
    }

    // Qt Test runs this before every data row, not just once per function, so the request counts
    // start from zero in each row.
    void init() {
        m_server.clearRequests();
        m_client = qv::test::makeTestClient(m_server, QStringLiteral("S1"));
        // Also resets the closed flag, which some cases set to true.
        m_state = TableState();
        m_state.gameID = QStringLiteral("G7");
        m_state.deal = std::make_shared<Deal>();
        m_table.calls.clear();
        m_sender = std::make_unique<MoveSender>(m_table, m_state, GameService(*m_client));
    }

    // A call or a card that fails is sent once more; what the failure does to the table depends on it.
    void failedMove_data() {
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QList<ScriptedAnswer>>("answers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("calls");

        // The script names an exception, the table sees a number: GAME_PLAY_NOT_VALID arrives as
        // 10143, GAME_NOT_CURRENT_PLAYER as 10142 and TOURNAMENT_FINISHED as 10137.
        const ScriptedAnswer busy =
            ScriptedAnswer::exception(QStringLiteral("GAME_PLAY_NOT_VALID"), QStringLiteral("refused"));
        const ScriptedAnswer notYours =
            ScriptedAnswer::exception(QStringLiteral("GAME_NOT_CURRENT_PLAYER"), QStringLiteral("not yours"));
        const ScriptedAnswer over =
            ScriptedAnswer::exception(QStringLiteral("TOURNAMENT_FINISHED"), QStringLiteral("over"));
        // Both end points must behave alike, so each gets the same five rows, ten in all.
        for (const QString& endPoint : {QStringLiteral("playBid"), QStringLiteral("playCard")}) {
            // The byte array has to outlive the addRow() calls, since n points into it.
            const QByteArray name = endPoint.toLatin1();
            const char* n = name.constData();
            QTest::addRow("%s: taken", n) << endPoint << QList<ScriptedAnswer>{kTaken} << 1 << QStringList();
            QTest::addRow("%s: taken at the second try", n)
                << endPoint << QList<ScriptedAnswer>{busy, kTaken} << 2 << QStringList();
            // The first try and its one repeat make two requests. The table hears of the second
            // refusal alone, and sees the error before it is closed.
            QTest::addRow("%s: refused twice", n)
                << endPoint << QList<ScriptedAnswer>{busy, busy} << 2
                << QStringList{QStringLiteral("error 10143"), QStringLiteral("close")};
            // This refusal is not worth a repeat: one request, then the same error and close as
            // after two failures.
            QTest::addRow("%s: not the user's turn", n)
                << endPoint << QList<ScriptedAnswer>{notYours} << 1
                << QStringList{QStringLiteral("error 10142"), QStringLiteral("close")};
            QTest::addRow("%s: tournament over", n) << endPoint << QList<ScriptedAnswer>{over} << 1
                                                    << QStringList{QStringLiteral("expired 10137")};
        }
    }
    void failedMove() {
        QFETCH(QString, endPoint);
        QFETCH(QList<ScriptedAnswer>, answers);
        QFETCH(int, requests);
        QFETCH(QStringList, calls);
        for (const ScriptedAnswer& answer : answers)
            m_server.enqueueAnswer(QStringLiteral("game"), endPoint, answer);
        // Anything past the script would be taken.
        m_server.setAnswer(QStringLiteral("game"), endPoint, kTaken);
        if (endPoint == QLatin1String("playBid"))
            m_sender->playBid(QStringLiteral("1C"), 2);
        else
            m_sender->playCard(QStringLiteral("SA"), 2);
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(endPoint), requests, 10000);
        // For a move that is taken the expected list is empty and this passes at once; it is the
        // watch below that would catch a late call.
        QTRY_COMPARE_WITH_TIMEOUT(m_table.calls, calls, 10000);
        // Nothing more goes out and nothing more reaches the table.
        QVERIFY(!QTest::qWaitFor([&] { return requestsTo(endPoint) != requests || m_table.calls != calls; },
                                 300));
    }

    // A move sent while the server is away waits for it and goes once it is back, the table left
    // open and told nothing and whoever asked hearing only the answer that came; it is sent no more
    // than once it is taken, and not at all once the table closed meanwhile.
    void moveThroughOutage_data() {
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<bool>("closeMeanwhile");
        // Four end points, each with the table left open and with it closed: eight rows.
        for (const bool closing : {false, true}) {
            const char* when = closing ? ", table closed meanwhile" : "";
            QTest::addRow("call%s", when) << QStringLiteral("playBid") << closing;
            QTest::addRow("card%s", when) << QStringLiteral("playCard") << closing;
            QTest::addRow("claim%s", when) << QStringLiteral("claim") << closing;
            QTest::addRow("answer to a claim%s", when) << QStringLiteral("setClaimSpreadResponse") << closing;
        }
    }
    void moveThroughOutage() {
        QFETCH(QString, endPoint);
        QFETCH(bool, closeMeanwhile);
        // Read before close(), because the client keeps calling this port and the server has to
        // return on it.
        const quint16 port = m_server.port();
        // One answer serves all four end points, so it carries both "status" and "result".
        m_server.setAnswer(QStringLiteral("game"), endPoint,
                           ScriptedAnswer::data(QJsonObject{{QStringLiteral("status"), true},
                                                            {QStringLiteral("result"), true}}));
        m_server.close();
        // The server is back for the next cases whatever this one finds.
        auto back = qScopeGuard([&] {
            // A server that already listens on the old port is left alone.
            if (m_server.port() != port)
                QVERIFY(m_server.listen(port));
        });
        // Short pauses let several tries fit into the 500 ms watched below: at 20 ms each, no more
        // than about 25.
        m_sender->setUnreachedDelay(std::chrono::milliseconds(20));
        QStringList answers;
        // "1 0" means success without an error; a null error is written as code 0.
        const auto record = [&answers](bool ok, const ErrorPtr& error) {
            answers << QStringLiteral("%1 %2").arg(ok).arg(error ? error->code() : 0);
        };
        // Counts the runs of the claim's third argument, which is called while the claim waits for
        // the server.
        int waits = 0;
        if (endPoint == QLatin1String("playBid"))
            m_sender->playBid(QStringLiteral("1C"), 2);
        else if (endPoint == QLatin1String("playCard"))
            m_sender->playCard(QStringLiteral("SA"), 2);
        else if (endPoint == QLatin1String("claim"))
            m_sender->claim(3, record, [&waits] { ++waits; });
        else
            m_sender->answerClaim(true, record);
        // Refused more than the two attempts would allow.
        QVERIFY(!QTest::qWaitFor([&] { return !m_table.calls.isEmpty() || !answers.isEmpty(); }, 500));
        // More than one run shows that the claim went on trying and reported it each time.
        if (endPoint == QLatin1String("claim"))
            QVERIFY(waits > 1);
        if (closeMeanwhile) {
            // Setting the flag is enough: the sender works on this same state and is expected to
            // drop the waiting move.
            m_state.closed = true;
            // What was out when the table closed has failed before the server is back.
            QTRY_COMPARE_WITH_TIMEOUT(m_client->runningRequestCount(), 0, 10000);
        }
        // From here the test brings the server back itself, so the guard is no longer needed.
        back.dismiss();
        QVERIFY(m_server.listen(port));
        const int sent = closeMeanwhile ? 0 : 1;
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(endPoint), sent, 10000);
        // Calls and cards take no callback, so their list stays empty. A claim on an open table
        // ends with exactly "1 0", with no trace of the failed tries.
        const bool asked =
            !closeMeanwhile && endPoint != QLatin1String("playBid") && endPoint != QLatin1String("playCard");
        QTRY_COMPARE_WITH_TIMEOUT(answers, asked ? QStringList{QStringLiteral("1 0")} : QStringList(), 10000);
        QVERIFY(!QTest::qWaitFor(
            [&] { return requestsTo(endPoint) != sent || !m_table.calls.isEmpty() || answers.size() > 1; },
            300));
    }

    // A claim and the answer to one carry the table's game and its deal's step, and the answer comes
    // back to whoever asked; once the table closed it is dropped.
    void claimAnswers_data() {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("open table") << false;
        QTest::newRow("closed before the answer") << true;
    }
    void claimAnswers() {
        QFETCH(bool, closeFirst);
        // The step has to turn up again in the claim's request, checked below as 12.
        m_state.deal->setStep(12);
        // A claim's answer says whether the other side accepted it.
        m_server.setAnswer(QStringLiteral("game"), QStringLiteral("claim"),
                           ScriptedAnswer::data(QJsonObject{{QStringLiteral("result"), true}}).delayed(50));
        m_server.setAnswer(QStringLiteral("game"), QStringLiteral("setClaimSpreadResponse"),
                           ScriptedAnswer(kTaken).delayed(50));
        QStringList answers;
        // Makes a callback that labels its entry. The label is captured by value because the
        // reference passed in is gone when the answer arrives; the list is captured by reference
        // and outlives the waits below.
        const auto record = [&answers](const QString& what) {
            return [&answers, what](bool ok, const ErrorPtr& error) {
                answers << QStringLiteral("%1 %2 %3").arg(what).arg(ok).arg(error ? error->code() : 0);
            };
        };
        m_sender->claim(5, record(QStringLiteral("claim")));
        m_sender->answerClaim(false, record(QStringLiteral("answer")));
        // No event loop has run since the two sends, so neither answer can have been handled yet.
        // Both requests are still expected at the server; it is their answers that get dropped.
        if (closeFirst)
            m_state.closed = true;
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(QStringLiteral("claim")), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(QStringLiteral("setClaimSpreadResponse")), 1, 10000);
        const QJsonObject claim =
            m_server.requestsTo(QStringLiteral("game"), QStringLiteral("claim")).first().json();
        QCOMPARE(claim.value(QStringLiteral("gameIDstr")).toString(), QStringLiteral("G7"));
        QCOMPARE(claim.value(QStringLiteral("step")).toInteger(), 12);
        QCOMPARE(claim.value(QStringLiteral("numTricks")).toInteger(), 5);
        const QJsonObject answer =
            m_server.requestsTo(QStringLiteral("game"), QStringLiteral("setClaimSpreadResponse"))
                .first()
                .json();
        QCOMPARE(answer.value(QStringLiteral("gameIDstr")).toString(), QStringLiteral("G7"));
        QCOMPARE(answer.value(QStringLiteral("response")).toBool(), false);
        if (closeFirst) {
            // Half a second is well past the 50 ms delay of the answers, so a callback that was
            // still going to run would show here.
            QVERIFY(!QTest::qWaitFor([&answers] { return !answers.isEmpty(); }, 500));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 10000);
            // The two answers may come in either order; sorting puts "answer" before "claim".
            answers.sort();
            QCOMPARE(answers, (QStringList{QStringLiteral("answer 1 0"), QStringLiteral("claim 1 0")}));
        }
        // Claims report to their callback, so the table hears nothing in either row.
        QVERIFY(m_table.calls.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestMoveSender)
#include "tst_movesender.moc"
