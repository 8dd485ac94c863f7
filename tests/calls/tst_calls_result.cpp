/*
 * Drives ResultService against a scripted server and checks both directions: the end point and
 * JSON body a call sends, and what its completion receives for a given answer. Data functions
 * supply the rows, and the matching test functions script the server, make the call and wait for
 * the completion. Completions turn records and errors into short text in a shared Seen, so one
 * string comparison covers a whole outcome. The answer has to be scripted before the call, and the
 * text read after completedOnce has succeeded.
 */
#include "CommunityCallsFixture.h"

#include "calls/ResultService.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::completedOnce;
using qv::test::describe;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;

using ResultCall = std::function<void(ResultService&)>;
// Qt Test keeps column values as QVariant, so the function type has to be a known metatype before
// it can serve as a column and be read back by QFETCH.
Q_DECLARE_METATYPE(ResultCall)

namespace {

// Tests the record only for presence, so it works with any type that converts to bool in a
// condition, and an empty record still yields "record". Rows about which key is read need no field
// values for that reason.
template <typename T> QString resultPresence(const T& record) {
    return record ? QStringLiteral("record") : QStringLiteral("none");
}

} // namespace

// One bench serves the whole class: it is started once, reset before each test function and each
// data row, and stopped at the end. Scripted answers and expectations therefore belong inside the
// test that uses them.
class TestCallsResult : public QObject {
    Q_OBJECT

    CallBench m_bench;

    // Runs a call whose completion writes what it got.
    template <typename F> SeenPtr run(F&& call) {
        // The service is a local that is destroyed on return, while completions may still be
        // pending. Seen is held by shared pointer, so a completion that captured it can write its
        // result later and the caller can still read it.
        auto seen = std::make_shared<Seen>();
        ResultService service(m_bench.client());
        call(service, seen);
        return seen;
    }

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }
    // Qt Test calls init before each data row as well as before each plain test. If the reset
    // fails, QVERIFY marks the failure and that row's body is not run.
    void init() { QVERIFY(m_bench.reset()); }
    void cleanupTestCase() { m_bench.stop(); }

    // ---- What each call sends ----

    void requestBodies_data() {
        // Column names and types must match the QFETCH lines in requestBodies, since the lookup is
        // by name at run time. Calls in these rows pass {} as completion because the request is
        // what matters here.
        QTest::addColumn<ResultCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body"); // empty with noBody
        QTest::addColumn<bool>("noBody");

        // Arguments and keys do not share an order: the 15 given second must arrive as categoryID,
        // 0 as offset and 100 as nbMaxResult. QJsonObject compares by key, so the order in which
        // the expected keys are written has no effect.
        QTest::newRow("tournament ranking: category last") << ResultCall([](ResultService& s) {
            s.getResultForTournament("T1", 15, 0, 100, false, false, {});
        }) << "getResultForTournament" << QJsonObject{{"tournamentIDstr", "T1"}, {"offset", 0},
                                                      {"nbMaxResult", 100},      {"followed", false},
                                                      {"orderFinished", false},  {"categoryID", 15}}
                                                           << false;
        // With std::nullopt the expected body has no commentedAuthorID key at all, rather than a
        // null value. The page size travels as "count" here, not as nbMaxResult.
        QTest::newRow("archives without an author") << ResultCall([](ResultService& s) {
            s.getTournamentArchivesWithCategoryID(8, 100, 100, std::nullopt, {});
        }) << "getTournamentArchives" << QJsonObject{{"categoryID", 8}, {"offset", 100}, {"count", 100}}
                                                    << false;
        QTest::newRow("archives of an author")
            << ResultCall([](ResultService& s) {
                   s.getTournamentArchivesWithCategoryID(9, 0, 20, QStringLiteral("A7"), {});
               })
            << "getTournamentArchives"
            << QJsonObject{{"categoryID", 9}, {"offset", 0}, {"count", 20}, {"commentedAuthorID", "A7"}}
            << false;
        QTest::newRow("deal results of a tournament")
            << ResultCall([](ResultService& s) { s.getResultDealForTournamentWithCategoryID(6, "T1", {}); })
            << "getResultDealForTournament" << QJsonObject{{"categoryID", 6}, {"tournamentIDstr", "T1"}}
            << false;
        // The two flags differ on purpose of the check: true must land in groupByContract and
        // false in followed, so exchanging them would fail the row. Likewise 1, 20 and 100 must
        // become categoryID, offset and nbMaxResult.
        QTest::newRow("deal ranking: dealIDstr")
            << ResultCall(
                   [](ResultService& s) { s.getResultForDealWithDealID("D1", 1, 20, 100, true, false, {}); })
            << "getResultForDeal"
            << QJsonObject{{"dealIDstr", "D1"},  {"categoryID", 1},         {"offset", 20},
                           {"nbMaxResult", 100}, {"groupByContract", true}, {"followed", false}}
            << false;
        // The same deal identifier "D1" goes under dealID here but under dealIDstr in the deal
        // ranking and replay rows, so the key cannot be shared between these calls.
        QTest::newRow("deal summary: dealID, not dealIDstr")
            << ResultCall([](ResultService& s) { s.getDealResultSummaryWithDealID("D1", 6, 5, {}); })
            << "getDealResultSummary"
            << QJsonObject{{"dealID", "D1"}, {"categoryID", 6}, {"nbMaxMostPlayedContracts", 5}} << false;
        QTest::newRow("replay summary: its own end point")
            << ResultCall([](ResultService& s) { s.getGameSummaryForReplayDealWithDealID("D1", 1, {}); })
            << "getResultSummaryForReplayDeal" << QJsonObject{{"dealIDstr", "D1"}, {"categoryID", 1}}
            << false;
        QTest::newRow("series summary as the session asks it")
            << ResultCall([](ResultService& s) { s.getSerieSummary2(false, 0, {}); }) << "getSerieSummary2"
            << QJsonObject{{"rankingExtract", false}, {"nbRankingItems", 0}} << false;
        QTest::newRow("series ranking")
            << ResultCall([](ResultService& s) { s.getRankingSerie2WithSerie("S02", 0, 100, false, {}); })
            << "getRankingSerie2"
            << QJsonObject{{"serie", "S02"}, {"offset", 0}, {"nbMaxResult", 100}, {"followed", false}}
            << false;
        QTest::newRow("previous series ranking: no followed")
            << ResultCall(
                   [](ResultService& s) { s.getPreviousRankingSerieWithPreviousSerie("S03", 100, 100, {}); })
            << "getPreviousRankingSerie"
            << QJsonObject{{"previousSerie", "S03"}, {"offset", 100}, {"nbMaxResult", 100}} << false;
        // The flag true marks a request without a body; the empty object merely fills the column.
        // This differs from sending an empty JSON object.
        QTest::newRow("training summary: no body, end point with a 2")
            << ResultCall([](ResultService& s) { s.getTrainingSummary({}); }) << "getTrainingSummary2"
            << QJsonObject{} << true;
        // Distinct values 1 and 2 show which argument becomes categoryID and which resultType;
        // equal ones would hide an exchange.
        QTest::newRow("reset of the last IMP result")
            << ResultCall([](ResultService& s) { s.resetLastResultForPlayerWithCategoryID(1, 2, {}); })
            << "resetLastResultForPlayer" << QJsonObject{{"categoryID", 1}, {"resultType", 2}} << false;
        QTest::newRow("elite summary")
            << ResultCall([](ResultService& s) { s.getSerieTopChallengeSummaryWithNbArchives(30, {}); })
            << "getSerieTopChallengeSummary" << QJsonObject{{"nbArchives", 30}} << false;
        QTest::newRow("easy summary: its own end point")
            << ResultCall([](ResultService& s) { s.getEasyTournamentsSummaryWithNbArchives(30, {}); })
            << "getSerieEasyChallengeSummary" << QJsonObject{{"nbArchives", 30}} << false;
        QTest::newRow("main ranking") << ResultCall([](ResultService& s) {
            // The offset of -1 must reach the server unchanged, neither clamped to 0 nor dropped,
            // and the options text is sent as one string.
            s.getMainRankingWithType("PTS_QV", "period=current", -1, 100, {});
        }) << "getMainRanking"
                                      << QJsonObject{{"type", "PTS_QV"},
                                                     {"options", "period=current"},
                                                     {"offset", -1},
                                                     {"nbMaxResult", 100}}
                                      << false;
    }

    void requestBodies() {
        QFETCH(ResultCall, call);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(bool, noBody);
        m_bench.checkRequest<ResultService>(QStringLiteral("result"), call, endPoint, body, noBody);
    }

    // ---- Reading the answers ----

    // A record under a key: an object gives it; anything else gives none and no error.
    void recordUnderAKey_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        // Takes a QJsonValue so that the rows can pass an object or a bare boolean through the
        // same helper.
        const auto data = [](const QJsonValue& v) { return ScriptedAnswer::data(v); };
        // The nested offset 40 and totalSize 90 are printed as "40/90", followed by the error
        // text, which gives "40/90; no error".
        QTest::newRow("object") << data(QJsonObject{
                                       {"resultTournament", QJsonObject{{"offset", 40}, {"totalSize", 90}}}})
                                << "40/90; no error";
        // The answer does hold an object, but under another call's key, so it must count as
        // missing.
        QTest::newRow("missing") << data(QJsonObject{{"resultDealTournament", QJsonObject{}}})
                                 << "none; no error";
        QTest::newRow("text") << data(QJsonObject{{"resultTournament", "x"}}) << "none; no error";
        QTest::newRow("list") << data(QJsonObject{{"resultTournament", QJsonArray{QJsonObject{}}}})
                              << "none; no error";
        QTest::newRow("bare true") << data(true) << "none; no error";
        // A server exception gives no record and an error in the application's own domain, with
        // the exception name mapped to a number: TOURNAMENT_CLOSED becomes 10138.
        QTest::newRow("exception") << ScriptedAnswer::exception("TOURNAMENT_CLOSED", "m")
                                   << "none; error ErrorDomainQuavindel 10138";
        // A failed HTTP status is reported in the network domain with the status itself as code,
        // which keeps it apart from exceptions sent by the server.
        QTest::newRow("HTTP 404") << ScriptedAnswer::raw(404, "") << "none; error ErrorDomainNetwork 404";
    }

    void recordUnderAKey() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        m_bench.server().setAnswer("result", "getResultForTournament", answer);
        const SeenPtr seen = run([](ResultService& s, const SeenPtr& seen) {
            s.getResultForTournament("T1", 15, 0, 100, false, true,
                                     [seen](const std::optional<TournamentRanking>& r, const ErrorPtr& e) {
                                         seen->record(
                                             (r ? QStringLiteral("%1/%2").arg(r->offset()).arg(r->totalSize())
                                                : QStringLiteral("none")) +
                                             "; " + describe(e));
                                     });
        });
        // The completion must not run inside the call itself: nothing may be recorded by the time
        // run returns. This also means the service is already gone when the answer is delivered.
        QCOMPARE(seen->calls, 0);
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // Each call reads its own key, or the whole answer; the keys of the others give nothing.
    void eachCallReadsItsOwnKey_data() {
        // The "which" text selects a branch in eachCallReadsItsOwnKey, so a new name here needs a
        // branch there; without one no call is made and no completion arrives.
        QTest::addColumn<QString>("which");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("expected");
        // Used both nested under a key and as the whole answer. The same fields must give "3/9" in
        // the first case and "none" in the second for calls that read a key.
        const QJsonObject page{{"offset", 3}, {"totalSize", 9}};
        QTest::newRow("deal results: resultDealTournament")
            << "dealResults" << QJsonObject{{"resultDealTournament", QJsonObject{}}} << "record";
        QTest::newRow("deal results: resultTournament is not theirs")
            << "dealResults" << QJsonObject{{"resultTournament", QJsonObject{}}} << "none";
        QTest::newRow("deal ranking: resultDealTournament")
            << "dealRanking" << QJsonObject{{"resultDealTournament", page}} << "3/9";
        QTest::newRow("deal ranking: whole answer is not read") << "dealRanking" << page << "none";
        // This call reads the answer as a whole, so there is no key to miss and even {} produces a
        // record.
        QTest::newRow("deal summary: an empty answer still gives a record")
            << "dealSummary" << QJsonObject{} << "record";
        QTest::newRow("replay summary: resultReplayDealSummary")
            << "replay" << QJsonObject{{"resultReplayDealSummary", QJsonObject{}}} << "record";
        QTest::newRow("replay summary: other key")
            << "replay" << QJsonObject{{"resultDealTournament", QJsonObject{}}} << "none";
        QTest::newRow("series summary: serieSummary")
            << "serieSummary" << QJsonObject{{"serieSummary", QJsonObject{}}} << "record";
        QTest::newRow("series summary: text")
            << "serieSummary" << QJsonObject{{"serieSummary", "S01"}} << "none";
        QTest::newRow("series ranking: rankingSerie")
            << "ranking" << QJsonObject{{"rankingSerie", page}} << "3/9";
        // Both series rankings read rankingSerie although their end points differ; the next row
        // shows that the same page without that key gives none.
        QTest::newRow("previous ranking: the same key")
            << "previousRanking" << QJsonObject{{"rankingSerie", page}} << "3/9";
        QTest::newRow("previous ranking: missing") << "previousRanking" << page << "none";
        QTest::newRow("training: the whole answer")
            << "training" << QJsonObject{{"nbPlayedDealIMP", 12}, {"nbPlayedDealMP", 4}} << "12/4";
        QTest::newRow("elite: the whole answer") << "elite" << QJsonObject{{"nbTotalArchives", 7}} << "7";
        QTest::newRow("easy: the whole answer") << "easy" << QJsonObject{{"nbTotalArchives", 2}} << "2";
        // A row prints as the player ID, then a space and the country code if there is one. Player
        // 5 with "FR" and player 6 without a code become "5 FR,6", after the offset and total
        // "100/250".
        QTest::newRow("main ranking: the whole answer")
            << "main"
            << QJsonObject{{"offset", 100},
                           {"totalSize", 250},
                           {"nbRankedPlayers", 250},
                           {"ranking", QJsonArray{QJsonObject{{"playerID", 5}, {"countryCode", "FR"}},
                                                  QJsonObject{{"playerID", 6}}}}}
            << "100/250 [5 FR,6]";
        // The valid player 5 is dropped together with the bare 6, so the list is read as a whole
        // or not at all. The record itself survives, and its absent offset and totalSize read as
        // -1, hence "-1/-1 []".
        QTest::newRow("main ranking: one row not an object leaves no rows")
            << "main" << QJsonObject{{"ranking", QJsonArray{QJsonObject{{"playerID", 5}}, 6}}} << "-1/-1 []";
    }

    void eachCallReadsItsOwnKey() {
        QFETCH(QString, which);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, expected);
        // The fallback ignores the request, so a row need not name its end point. The answer is
        // captured by copy, leaving the handler independent of this function's local.
        m_bench.server().setFallbackHandler(
            [answer](const test::RecordedRequest&) { return ScriptedAnswer::data(answer); });
        auto seen = std::make_shared<Seen>();
        // Generic over the record type, so calls returning different records can share it. A
        // failed QVERIFY leaves just this lambda, before anything is recorded.
        const auto present = [seen](const auto& r, const ErrorPtr& e) {
            QVERIFY(!e);
            seen->record(resultPresence(r));
        };
        const auto paged = [seen](const auto& r, const ErrorPtr& e) {
            QVERIFY(!e);
            seen->record(r ? QStringLiteral("%1/%2").arg(r->offset()).arg(r->totalSize())
                           : QStringLiteral("none"));
        };
        const auto archives = [seen](const std::optional<ChallengeSerieData>& r, const ErrorPtr&) {
            seen->record(r ? QString::number(r->nbTotalArchives()) : QStringLiteral("none"));
        };
        // Declared at function level, so unlike in run the service is still alive while the
        // completion is awaited below.
        ResultService s(m_bench.client());
        if (which == "dealResults")
            s.getResultDealForTournamentWithCategoryID(6, "T1", present);
        else if (which == "dealRanking")
            s.getResultForDealWithDealID("D1", 1, 0, 100, false, false, paged);
        else if (which == "dealSummary")
            s.getDealResultSummaryWithDealID("D1", 1, 1, present);
        else if (which == "replay")
            s.getGameSummaryForReplayDealWithDealID("D1", 1, present);
        else if (which == "serieSummary")
            s.getSerieSummary2(false, 0, present);
        else if (which == "ranking")
            s.getRankingSerie2WithSerie("S01", 0, 100, false, paged);
        else if (which == "previousRanking")
            s.getPreviousRankingSerieWithPreviousSerie("S01", 0, 100, paged);
        else if (which == "training")
            s.getTrainingSummary([seen](const std::optional<TrainingSummary>& r, const ErrorPtr&) {
                seen->record(r ? QStringLiteral("%1/%2").arg(r->nbPlayedDealIMP()).arg(r->nbPlayedDealMP())
                               : QStringLiteral("none"));
            });
        else if (which == "elite")
            s.getSerieTopChallengeSummaryWithNbArchives(10, archives);
        else if (which == "easy")
            s.getEasyTournamentsSummaryWithNbArchives(10, archives);
        else if (which == "main")
            s.getMainRankingWithType(
                "PTS_QV", "", 0, 100, [seen](const MainRankingDataPtr& r, const ErrorPtr&) {
                    // Leaves before the record is dereferenced, so an absent ranking reads "none"
                    // and stays distinct from a record with an empty list, which prints "[]".
                    if (!r)
                        return seen->record(QStringLiteral("none"));
                    QStringList rows;
                    for (const MainRankingPlayerPtr& p : r->ranking())
                        rows.append(QString::number(p->playerID()) +
                                    (p->countryCode() ? QString(" " + *p->countryCode()) : QString()));
                    seen->record(QStringLiteral("%1/%2 [%3]")
                                     .arg(r->offset())
                                     .arg(r->totalSize())
                                     .arg(rows.join(',')));
                });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // The archives keep the category of the request, whatever the answer says.
    void archivesTakeTheRequestCategory() {
        // The answer claims category 6 both at the top and in its row, while the request below
        // asks for 8. The conflict is what shows which of them wins.
        m_bench.server().setAnswer(
            "result", "getTournamentArchives",
            ScriptedAnswer::data(QJsonObject{
                {"offset", 0},
                {"totalSize", 1},
                {"categoryID", 6},
                {"archives", QJsonArray{QJsonObject{{"tournamentID", "T1"}, {"categoryID", 6}}}}}));
        // Filled by the completion through a reference, so it has to be in scope when the answer
        // arrives and is read only after completedOnce.
        std::optional<Archives> archives;
        auto seen = std::make_shared<Seen>();
        // The service is a temporary that ends with this statement, so the call has to complete
        // without it.
        ResultService(m_bench.client())
            .getTournamentArchivesWithCategoryID(
                8, 0, 100, std::nullopt, [&, seen](const std::optional<Archives>& a, const ErrorPtr& e) {
                    seen->record(describe(e));
                    archives = a;
                });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("no error"));
        // Guards the dereferences below: QVERIFY returns from the test if either the record or its
        // list is absent.
        QVERIFY(archives && archives->archives());
        QCOMPARE(archives->archives()->size(), 1);
        // The row must carry the requested 8, not the 6 it was sent with. The total checked next
        // does come from the answer. The qint64 casts are there because QCOMPARE wants both sides
        // of the same type.
        QCOMPARE(archives->archives()->first()->categoryID(), qint64(8));
        QCOMPARE(archives->totalSize(), qint64(1));
    }

    // The reset reads "status", not "result".
    void resetReadsStatus_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        const auto data = [](const QJsonValue& v) { return ScriptedAnswer::data(v); };
        QTest::newRow("status true") << data(QJsonObject{{"status", true}}) << "true; no error";
        QTest::newRow("status false") << data(QJsonObject{{"status", false}}) << "false; no error";
        // Text is not converted to a boolean: "true" in quotes reads as false, and without an
        // error. A false result therefore does not tell a refusal from a malformed answer.
        QTest::newRow("status as text") << data(QJsonObject{{"status", "true"}}) << "false; no error";
        QTest::newRow("result instead of status") << data(QJsonObject{{"result", true}}) << "false; no error";
        // A bare value is stored under "result", a key this call does not read, so true from the
        // server still comes out as false.
        QTest::newRow("bare true lands under result") << data(true) << "false; no error";
        // On an exception the flag is false as well, and the error is what sets it apart from the
        // rows above.
        QTest::newRow("exception") << ScriptedAnswer::exception("COMMON_PARAMETER_NOT_VALID", "m")
                                   << "false; error ErrorDomainQuavindel 10101";
    }

    void resetReadsStatus() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        m_bench.server().setAnswer("result", "resetLastResultForPlayer", answer);
        const SeenPtr seen = run([](ResultService& s, const SeenPtr& seen) {
            s.resetLastResultForPlayerWithCategoryID(
                1, 1, [seen](bool r, const ErrorPtr& e) { seen->record(describe(r) + "; " + describe(e)); });
        });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }
};

// Creates a QCoreApplication, which supplies the event loop for asynchronous answers without
// needing a display. The .moc include after it is required because a Q_OBJECT class is defined in
// a source file.
QTEST_GUILESS_MAIN(TestCallsResult)
#include "tst_calls_result.moc"
