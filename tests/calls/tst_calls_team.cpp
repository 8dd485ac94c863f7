/*
 * Runs TeamService calls against a local scripted server and checks both directions: the request
 * that goes out and the values that reach the callback. A data row holds a call or an answer; the
 * test function of the same name scripts the server through m_bench, starts the call and waits,
 * and the callback writes its arguments as one line of text to compare. The bench is the state the
 * tests share, so init() resets it before each function and each data row. An answer has to be
 * scripted before the call that needs it. The last tests use the server's default routes, with two
 * more services, and a client without a session.
 */
#include "CommunityCallsFixture.h"

#include "TestGameServer.h"
#include "canned/CommunityRoutes.h"

#include "calls/MessageService.h"
#include "calls/ResultService.h"
#include "calls/TeamService.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::completedOnce;
using qv::test::describe;
using qv::test::describeList;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;

using TeamCall = std::function<void(TeamService&)>;
// QTest stores table cells by meta-type, so the function type is declared here before
// addColumn<TeamCall>() and QFETCH use it. The macro specialises a Qt template and therefore
// stands at global scope, not in the unnamed namespace below.
Q_DECLARE_METATYPE(TeamCall)

namespace {

// A trip through a double would turn this id into 9007199254740992, one less. Rows that use it
// therefore depend on the id staying a 64-bit integer all the way into the JSON.
const qint64 kBigTeamPlayerID = 9007199254740993LL; // 2^53 + 1: not exact as a double

// Reduces the records to their player ids, so that a row can check count and order in one string:
// ids 2 and 1 give "[2,1]", an empty list "[]" and no list "none". The player pointer is tested
// before the optional id, and the id before it is dereferenced; a record lacking either shows as
// "?".
QString tourResults(const std::optional<QList<TourResultPtr>>& list) {
    return describeList(list, [](const TourResultPtr& r) {
        return r->player() && r->player()->playerID() ? QString::number(*r->player()->playerID())
                                                      : QStringLiteral("?");
    });
}

} // namespace

// QTest runs the private slots by name and pairs a function with the one that has the same name
// plus _data. The helper changeComposition() stays outside the slots section so that it is not run
// as a test.
class TestCallsTeam : public QObject {
    Q_OBJECT

    CallBench m_bench;

    // Scripts the answer, starts the call and returns without waiting; the caller waits on the
    // returned record. The record is shared with the callback because it has to outlive this
    // function. The TeamService is a temporary that is gone when the statement ends, so the
    // pending call cannot depend on it.
    SeenPtr changeComposition(const ScriptedAnswer& answer) {
        m_bench.server().setAnswer("team", "changeComposition", answer);
        auto seen = std::make_shared<Seen>();
        TeamService().changeComposition(
            {TeamPlayerComposition(1, false)},
            [seen](bool result, const std::optional<QStringList>& pseudos, const ErrorPtr& e) {
                // Joins all three callback values into one text, for example "false [a,b]; no
                // error". An empty list gives "[]" and an absent one "none", so the two stay
                // apart. The brackets around the conditional are needed because + binds tighter
                // than ?:.
                seen->record(describe(result) + " " +
                             (pseudos ? "[" + pseudos->join(',') + "]" : QString("none")) + "; " +
                             describe(e));
            });
        return seen;
    }

private Q_SLOTS:
    // Runs once, before the first init(), so the bench has been started when it is first reset.
    void initTestCase() { CallBench::start(); }
    // Runs before each test function and again before each data row. When the reset fails, QTest
    // skips the function body, so no test works on a half-prepared bench.
    void init() { QVERIFY(m_bench.reset()); }
    void cleanupTestCase() { m_bench.stop(); }

    // ---- What each call sends ----

    void requestBodies_data() {
        // The body column counts only when noBody is false; rows for calls without a body carry an
        // empty object there and set the flag. That keeps "sends nothing" apart from "sends {}".
        // The calls get {} as their handler because these rows look only at the request.
        QTest::addColumn<TeamCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("noBody");

        QTest::newRow("summary: no body") << TeamCall([](TeamService& s) { s.getTeamSummary({}); })
                                          << "getTeamSummary" << QJsonObject{} << true;
        QTest::newRow("team") << TeamCall([](TeamService& s) { s.getTeam("TM1", {}); }) << "getTeam"
                              << QJsonObject{{"teamID", "TM1"}} << false;
        QTest::newRow("create") << TeamCall([](TeamService& s) {
            s.createTeamWithName("Aces", "We play", {});
        }) << "createTeam" << QJsonObject{{"name", "Aces"}, {"description", "We play"}}
                                << false;
        QTest::newRow("update") << TeamCall([](TeamService& s) { s.updateTeam("New text", {}); })
                                << "updateTeam" << QJsonObject{{"description", "New text"}} << false;
        QTest::newRow("delete: no body")
            << TeamCall([](TeamService& s) { s.deleteTeam({}); }) << "deleteTeam" << QJsonObject{} << true;
        QTest::newRow("leave: no body")
            << TeamCall([](TeamService& s) { s.leaveTeam({}); }) << "leaveTeam" << QJsonObject{} << true;
        // With an id above 2^53 a wrong number type shows up; a small id such as 12 would pass
        // through a double unchanged.
        QTest::newRow("new captain: 64-bit id as a number")
            << TeamCall([](TeamService& s) { s.changeCaptainWithPlayerID(kBigTeamPlayerID, {}); })
            << "changeCaptain" << QJsonObject{{"playerID", kBigTeamPlayerID}} << false;
        QTest::newRow("remove a member")
            << TeamCall([](TeamService& s) { s.removePlayerWithPlayerID(12, {}); }) << "removePlayer"
            << QJsonObject{{"playerID", 12}} << false;
        // Two players show that the list keeps its order and that each entry carries its own
        // substitute flag. The second one repeats the large id, since ids inside the array must
        // stay exact too.
        QTest::newRow("composition")
            << TeamCall([](TeamService& s) {
                   s.changeComposition(
                       {TeamPlayerComposition(1, false), TeamPlayerComposition(kBigTeamPlayerID, true)}, {});
               })
            << "changeComposition"
            << QJsonObject{{"players",
                            QJsonArray{QJsonObject{{"playerID", 1}, {"substitute", false}},
                                       QJsonObject{{"playerID", kBigTeamPlayerID}, {"substitute", true}}}}}
            << false;
        // The key has to be present even with nobody in the list; an empty array must not be
        // dropped from the body.
        QTest::newRow("empty composition: players still []")
            << TeamCall([](TeamService& s) { s.changeComposition({}, {}); }) << "changeComposition"
            << QJsonObject{{"players", QJsonArray{}}} << false;
        // The expected keys are spelled conventionProfil and cardsConventionProfil, unlike the
        // method name, and must stay so to match the request. The empty cards value is sent as ""
        // and not left out.
        QTest::newRow("team tour deal: playTournament of team, profile keys without e")
            << TeamCall(
                   [](TeamService& s) { s.playTeamTournamentWithConventionProfile(14, "0101", 3, "", {}); })
            << "playTournament"
            << QJsonObject{{"conventionProfil", 14},
                           {"conventionValue", "0101"},
                           {"cardsConventionProfil", 3},
                           {"cardsConventionValue", ""}}
            << false;
        QTest::newRow("tour results: getTourResults")
            << TeamCall([](TeamService& s) { s.getTourResultWithTeamID("TM1", 4, {}); }) << "getTourResults"
            << QJsonObject{{"teamID", "TM1"}, {"tourID", 4}} << false;
        QTest::newRow("period results: getPeriodResults")
            << TeamCall([](TeamService& s) { s.getPeriodResultWithTeamID("TM1", "202403", {}); })
            << "getPeriodResults" << QJsonObject{{"teamID", "TM1"}, {"periodID", "202403"}} << false;
        // Absent optionals leave their keys out of the body altogether: neither tourID nor group
        // appears, not even as null.
        QTest::newRow("ranking without tour and group")
            << TeamCall([](TeamService& s) {
                   s.getTeamRanking("D01", "20240315", std::nullopt, std::nullopt, 0, 100, {});
               })
            << "getRanking"
            << QJsonObject{{"division", "D01"}, {"periodID", "20240315"}, {"offset", 0}, {"nbMaxResult", 100}}
            << false;
        // Tour 0 is a value, not an absence. The optional holds 0, so tourID must be sent; a test
        // of the number instead of the optional would lose it.
        QTest::newRow("ranking with tour and group") << TeamCall([](TeamService& s) {
            s.getTeamRanking("D02", "202403", 0, QStringLiteral("B"), 100, 100, {});
        }) << "getRanking" << QJsonObject{{"division", "D02"}, {"periodID", "202403"}, {"tourID", 0},
                                          {"group", "B"},      {"offset", 100},        {"nbMaxResult", 100}}
                                                     << false;
        // Here an absent optional is treated differently from the ranking: the countryCode key
        // stays and holds an empty string.
        QTest::newRow("team search without a country: countryCode \"\"")
            << TeamCall([](TeamService& s) { s.listTeamsWithSearch("", 0, 100, true, std::nullopt, {}); })
            << "listTeams"
            << QJsonObject{{"search", ""},
                           {"offset", 0},
                           {"nbMax", 100},
                           {"searchMode", true},
                           {"countryCode", ""}}
            << false;
        QTest::newRow("team search in a country") << TeamCall([](TeamService& s) {
            s.listTeamsWithSearch("ace", 100, 50, true, QStringLiteral("FR"), {});
        }) << "listTeams"
                                                  << QJsonObject{{"search", "ace"},
                                                                 {"offset", 100},
                                                                 {"nbMax", 50},
                                                                 {"searchMode", true},
                                                                 {"countryCode", "FR"}}
                                                  << false;
        // The player search follows the team search in this: no country still sends countryCode as
        // "".
        QTest::newRow("player search among friends")
            << TeamCall([](TeamService& s) { s.searchPlayerWithSearch("bo", true, std::nullopt, {}); })
            << "searchPlayer" << QJsonObject{{"search", "bo"}, {"friend", true}, {"countryCode", ""}}
            << false;
        QTest::newRow("player search in a country")
            << TeamCall([](TeamService& s) { s.searchPlayerWithSearch("", false, QStringLiteral("IT"), {}); })
            << "searchPlayer" << QJsonObject{{"search", ""}, {"friend", false}, {"countryCode", "IT"}}
            << false;
        QTest::newRow("requests of the team: no body")
            << TeamCall([](TeamService& s) { s.listRequestsForTeam({}); }) << "listRequestsForTeam"
            << QJsonObject{} << true;
        QTest::newRow("requests of the player: no body")
            << TeamCall([](TeamService& s) { s.listRequestsForPlayer({}); }) << "listRequestsForPlayer"
            << QJsonObject{} << true;
        QTest::newRow("ask a team: teamID as text")
            << TeamCall([](TeamService& s) { s.sendRequestToTeamWithTeamID("TM1", {}); })
            << "sendRequestToTeam" << QJsonObject{{"teamID", "TM1"}} << false;
        QTest::newRow("invite a player: playerID as a number")
            << TeamCall([](TeamService& s) { s.sendRequestToPlayerWithPlayerID(77, {}); })
            << "sendRequestToPlayer" << QJsonObject{{"playerID", 77}} << false;
        // The refusal must travel as an explicit false; dropping the key would lose the player's
        // decision.
        QTest::newRow("refuse a request")
            << TeamCall([](TeamService& s) { s.answerRequestWithRequestID("RQ1", false, {}); })
            << "answerRequest" << QJsonObject{{"requestID", "RQ1"}, {"accept", false}} << false;
        QTest::newRow("cancel a request")
            << TeamCall([](TeamService& s) { s.cancelRequestWithRequestID("RQ1", {}); }) << "cancelRequest"
            << QJsonObject{{"requestID", "RQ1"}} << false;
    }

    // The service name is fixed because all rows go to "team"; only the end point varies. The
    // row's call is run by the bench, which compares what the server received with the expected
    // body or with the absence of one.
    void requestBodies() {
        QFETCH(TeamCall, call);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(bool, noBody);
        m_bench.checkRequest<TeamService>(QStringLiteral("team"), call, endPoint, body, noBody);
    }

    // ---- Reading the answers ----

    void changeCompositionAnswers_data() {
        // The expected text has the form that changeComposition() builds: result, list of names,
        // then error.
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        const auto data = [](const QJsonValue& v) { return ScriptedAnswer::data(v); };
        // The list is passed on only with a refusal. This answer holds "a", yet the callback gets
        // none because the result is true.
        QTest::newRow("accepted") << data(QJsonObject{{"result", true}, {"listPseudo", QJsonArray{"a"}}})
                                  << "true none; no error";
        // The answer's data may be a plain boolean instead of an object with a result key; both
        // forms count as accepted.
        QTest::newRow("accepted as a bare true") << data(true) << "true none; no error";
        QTest::newRow("refused with the players in the way")
            << data(QJsonObject{{"result", false}, {"listPseudo", QJsonArray{"a", "b"}}})
            << "false [a,b]; no error";
        QTest::newRow("refused without a list")
            << data(QJsonObject{{"result", false}}) << "false none; no error";
        // One element of another type voids the whole list: ["a", 2] gives none, not [a]. The
        // refusal itself still stands and no error is raised.
        QTest::newRow("refused with a list that is not all texts")
            << data(QJsonObject{{"result", false}, {"listPseudo", QJsonArray{"a", 2}}})
            << "false none; no error";
        // An empty list is still a list, so the callback gets "[]" and can tell it from a missing
        // one.
        QTest::newRow("refused with an empty list")
            << data(QJsonObject{{"result", false}, {"listPseudo", QJsonArray{}}}) << "false []; no error";
        // A missing result reads as false, but it is not a refusal: the names are not passed on,
        // although the list is well formed.
        QTest::newRow("no result") << data(QJsonObject{{"listPseudo", QJsonArray{"a"}}})
                                   << "false none; no error";
        // The number 0 is not taken for the boolean false. The outcome is the same as for a
        // missing result, so the list is ignored here too.
        QTest::newRow("result as a number")
            << data(QJsonObject{{"result", 0}, {"listPseudo", QJsonArray{"a"}}}) << "false none; no error";
        // A server exception is the one case in this table that fills the error. Its name is
        // mapped to a numeric code, here 10215, while the message "m" does not show in the text.
        QTest::newRow("exception") << ScriptedAnswer::exception("TEAM_INVALID_COMPOSITION", "m")
                                   << "false none; error ErrorDomainQuavindel 10215";
    }

    // The count must still be 0 right after the call, because no event loop has run since then:
    // the callback may not be invoked from inside the call. Only afterwards does the test wait for
    // the single completion.
    void changeCompositionAnswers() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        const SeenPtr seen = changeComposition(answer);
        QCOMPARE(seen->calls, 0);
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // Lists: all objects give one record each in order; an empty list stays empty; anything else none.
    void resultLists_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        const auto data = [](const QJsonValue& v) { return ScriptedAnswer::data(v); };
        // Builds the smallest record that tourResults() can name: a player object holding just its
        // id.
        const auto row = [](qint64 id) { return QJsonObject{{"player", QJsonObject{{"playerID", id}}}}; };
        // The ids run downwards so that a list sorted on the way would be noticed.
        QTest::newRow("two results") << data(QJsonObject{{"results", QJsonArray{row(2), row(1)}}})
                                     << "[2,1]; no error";
        QTest::newRow("empty list") << data(QJsonObject{{"results", QJsonArray{}}}) << "[]; no error";
        // The valid first record is not kept: the list is read whole or not at all.
        QTest::newRow("one element not an object")
            << data(QJsonObject{{"results", QJsonArray{row(2), "x"}}}) << "none; no error";
        QTest::newRow("an object instead of a list")
            << data(QJsonObject{{"results", row(2)}}) << "none; no error";
        // A list under another key is not picked up, and the absence is reported as no list
        // without an error.
        QTest::newRow("missing") << data(QJsonObject{{"requests", QJsonArray{}}}) << "none; no error";
        QTest::newRow("bare true") << data(true) << "none; no error";
        QTest::newRow("exception") << ScriptedAnswer::exception("TEAM_UNKNOWN_TEAM", "m")
                                   << "none; error ErrorDomainQuavindel 10208";
    }

    // Uses getTourResults as the example for reading a list of records. The row's answer replaces
    // whatever this end point would give otherwise, and the callback text joins the ids and the
    // error.
    void resultLists() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        m_bench.server().setAnswer("team", "getTourResults", answer);
        auto seen = std::make_shared<Seen>();
        TeamService().getTourResultWithTeamID(
            "TM1", 1, [seen](const std::optional<QList<TourResultPtr>>& list, const ErrorPtr& e) {
                seen->record(tourResults(list) + "; " + describe(e));
            });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // A flag is true only for the boolean true, either bare or under "result". Other well-formed
    // answers in this table give false without an error, so a caller cannot tell a refusal from a
    // malformed answer.
    void flags_data() {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        const auto data = [](const QJsonValue& v) { return ScriptedAnswer::data(v); };
        QTest::newRow("result true") << data(QJsonObject{{"result", true}}) << "true; no error";
        QTest::newRow("result false") << data(QJsonObject{{"result", false}}) << "false; no error";
        QTest::newRow("bare true") << data(true) << "true; no error";
        // The flag has to be under "result"; a true value under "status" counts for nothing.
        QTest::newRow("status is not read") << data(QJsonObject{{"status", true}}) << "false; no error";
        QTest::newRow("result as text") << data(QJsonObject{{"result", "true"}}) << "false; no error";
        QTest::newRow("exception") << ScriptedAnswer::exception("TEAM_FULL_TEAM", "m")
                                   << "false; error ErrorDomainQuavindel 10210";
    }

    // Sends the same answer through a call with parameters and one without, since both must read
    // the flag alike. Each call has its own record, so a callback that ran twice in one could not
    // hide a missing one in the other.
    void flags() {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        m_bench.server().setAnswer("team", "answerRequest", answer);
        m_bench.server().setAnswer("team", "leaveTeam", answer);
        auto first = std::make_shared<Seen>();
        auto second = std::make_shared<Seen>();
        TeamService().answerRequestWithRequestID("RQ1", true, [first](bool r, const ErrorPtr& e) {
            first->record(describe(r) + "; " + describe(e));
        });
        TeamService().leaveTeam(
            [second](bool r, const ErrorPtr& e) { second->record(describe(r) + "; " + describe(e)); });
        QVERIFY(completedOnce(first));
        QVERIFY(completedOnce(second));
        QCOMPARE(first->text, expected);
        QCOMPARE(second->text, expected);
    }

    // Records from a key or from the whole answer, for every record-answering call.
    void records() {
        // One answer serves all the calls below: it holds the keys of every one of them, and each
        // call must pick out its own part and ignore the rest. The offset 40 and the total 75
        // stand at the top level because the ranking and the search results read them from the
        // whole answer.
        m_bench.server().setFallbackHandler([](const test::RecordedRequest&) {
            return ScriptedAnswer::data(
                QJsonObject{{"team", QJsonObject{{"ID", "TM1"}, {"name", "Aces"}}},
                            {"nbRequests", 2},
                            {"chatroomID", "CR-team"},
                            {"offset", 40},
                            {"totalSize", 75},
                            {"request", QJsonObject{{"ID", "RQ9"}, {"playerID", 77}, {"teamID", "TM1"}}},
                            {"players", QJsonArray{QJsonObject{{"playerID", 5}, {"pseudo", "bob"}}}},
                            {"requests", QJsonArray{QJsonObject{{"ID", "RQ1"}, {"teamID", "TM2"}}}},
                            {"results", QJsonArray{QJsonObject{{"rank", 3}, {"points", 12}}}},
                            {"tableTournament", QJsonObject{{"gameIDstr", "G1"}, {"conventionProfil", 14}}}});
        });
        QStringList got;
        int pending = 0;
        // Lowers the counter that the loop below raises. The text is stored first, so the list is
        // complete once the counter is back at 0.
        const auto note = [&got, &pending](const QString& text) {
            got.append(text);
            --pending;
        };
        // A single service object starts all the calls, so several are under way on it at the same
        // time.
        TeamService s;
        const auto calls = std::initializer_list<std::function<void()>>{
            [&] {
                s.getTeamSummary([&](const TeamChampionshipDataPtr& d, const ErrorPtr&) {
                    note(QStringLiteral("summary %1 %2 %3")
                             .arg(d->team()->ID())
                             .arg(d->nbRequests())
                             .arg(d->chatroomID()));
                });
            },
            [&] { s.getTeam("TM1", [&](const TeamPtr& t, const ErrorPtr&) { note("team " + t->name()); }); },
            [&] {
                s.getTeamRanking(
                    "D01", "202403", std::nullopt, std::nullopt, 0, 100,
                    [&](const TeamRankingResultPtr& r, const ErrorPtr&) {
                        note(QStringLiteral("ranking %1/%2").arg(r->offset()).arg(r->totalSize()));
                    });
            },
            [&] {
                s.listTeamsWithSearch(
                    "", 0, 100, true, std::nullopt, [&](const TeamSearchResultPtr& r, const ErrorPtr&) {
                        note(QStringLiteral("search %1/%2").arg(r->offset()).arg(r->totalSize()));
                    });
            },
            [&] {
                // This call and the player invitation below read the same "request" object into
                // different types. The team request is checked by its player id 77, the player
                // request by its team id TM1.
                s.sendRequestToTeamWithTeamID("TM1", [&](const TeamRequestPtr& r, const ErrorPtr&) {
                    note(QStringLiteral("team request %1 %2").arg(*r->ID()).arg(*r->playerID()));
                });
            },
            [&] {
                s.sendRequestToPlayerWithPlayerID(77, [&](const PlayerRequestPtr& r, const ErrorPtr&) {
                    note(QStringLiteral("player request %1 %2").arg(*r->ID(), *r->teamID()));
                });
            },
            [&] {
                s.searchPlayerWithSearch("", true, std::nullopt,
                                         [&](const std::optional<QList<TeamPlayerPtr>>& l, const ErrorPtr&) {
                                             note("players " + l->first()->pseudo());
                                         });
            },
            [&] {
                s.listRequestsForTeam([&](const std::optional<QList<TeamRequestPtr>>& l, const ErrorPtr&) {
                    note("requests of the team " + *l->first()->ID());
                });
            },
            [&] {
                s.listRequestsForPlayer(
                    [&](const std::optional<QList<PlayerRequestPtr>>& l, const ErrorPtr&) {
                        note("requests of the player " + *l->first()->teamID());
                    });
            },
            [&] {
                s.getPeriodResultWithTeamID(
                    "TM1", "202403", [&](const std::optional<QList<PeriodResultPtr>>& l, const ErrorPtr&) {
                        note(
                            QStringLiteral("period %1 %2").arg(l->first()->rank()).arg(l->first()->points()));
                    });
            },
            [&] {
                // The game id comes from the key gameIDstr in the answer. A missing id would show
                // as "?" and fail the comparison instead of dereferencing an empty optional.
                s.playTeamTournamentWithConventionProfile(
                    14, "", 3, "", [&](const std::optional<TableTournament>& t, const ErrorPtr&) {
                        note(QStringLiteral("table %1 %2")
                                 .arg(t->gameID().value_or("?"))
                                 .arg(t->conventionProfil()));
                    });
            },
        };
        // Counts up before the call starts, so the balance would hold even if a callback ran at
        // once. The counter can reach 0 for good only when all the calls started here have
        // answered.
        for (const auto& call : calls) {
            ++pending;
            call();
        }
        QTRY_COMPARE_WITH_TIMEOUT(pending, 0, 5000);
        // Answers may arrive in any order, so the lines are sorted before the comparison. The
        // expected list has to be kept in the same order: "player request" comes before "players",
        // as a space sorts before a letter.
        got.sort();
        QCOMPARE(got,
                 QStringList({"period 3 12", "player request RQ9 TM1", "players bob", "ranking 40/75",
                              "requests of the player TM2", "requests of the team RQ1", "search 40/75",
                              "summary TM1 2 CR-team", "table G1 14", "team Aces", "team request RQ9 77"}));
    }

    // A key holding something else than an object gives no record and no error.
    void malformedRecords() {
        // Three wrong shapes are tried, one per key: a text, an array and a number. The calls run
        // one after the other, and each starts with a fresh record, so that its count begins at 0.
        m_bench.server().setFallbackHandler([](const test::RecordedRequest&) {
            return ScriptedAnswer::data(
                QJsonObject{{"team", "TM1"}, {"request", QJsonArray{}}, {"tableTournament", 1}});
        });
        auto seen = std::make_shared<Seen>();
        TeamService s;
        s.getTeam("TM1", [seen](const TeamPtr& t, const ErrorPtr& e) {
            seen->record(QString(t ? "team" : "none") + "; " + describe(e));
        });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("none; no error"));
        seen = std::make_shared<Seen>();
        s.sendRequestToTeamWithTeamID("TM1", [seen](const TeamRequestPtr& r, const ErrorPtr& e) {
            seen->record(QString(r ? "request" : "none") + "; " + describe(e));
        });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("none; no error"));
        seen = std::make_shared<Seen>();
        s.playTeamTournamentWithConventionProfile(
            14, "", 3, "", [seen](const std::optional<TableTournament>& t, const ErrorPtr& e) {
                seen->record(QString(t ? "table" : "none") + "; " + describe(e));
            });
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, QStringLiteral("none; no error"));
    }

    // The local server's default answers read as well-formed, empty results in every family.
    void localServerDefaults() {
        // Has to come after init() has reset the bench and before the first call, since the calls
        // below script no answers of their own.
        test::installCommunityRoutes(m_bench.server());
        QStringList got;
        // A summary must exist but hold no team. A missing summary would give "?" just like an
        // unexpected team, so both fail the comparison.
        TeamService().getTeamSummary([&](const TeamChampionshipDataPtr& d, const ErrorPtr& e) {
            got << QStringLiteral("summary %1 %2").arg(d && !d->team() ? "no team" : "?", describe(e));
        });
        // A missing list counts as -1, which keeps it apart from an empty list with its 0.
        TeamService().listRequestsForPlayer(
            [&](const std::optional<QList<PlayerRequestPtr>>& l, const ErrorPtr&) {
                got << QStringLiteral("requests %1").arg(l ? l->size() : -1);
            });
        // The room list comes with two separate numbers, offset and total; all three must be
        // present and 0 or empty.
        MessageService().getChatroomsForPlayerWithOffset(
            0, 50, std::nullopt,
            [&](const std::optional<MessageService::RoomList>& l, qint64 offset, qint64 total,
                const ErrorPtr&) {
                got << QStringLiteral("rooms %1 %2/%3").arg(l ? l->size() : -1).arg(offset).arg(total);
            });
        ResultService().getMainRankingWithType(
            "PTS_QV", "", 0, 100, [&](const MainRankingDataPtr& r, const ErrorPtr&) {
                got << QStringLiteral("ranking %1/%2").arg(r->offset()).arg(r->totalSize());
            });
        ResultService().resetLastResultForPlayerWithCategoryID(
            1, 1, [&](bool ok, const ErrorPtr&) { got << "reset " + describe(ok); });
        // Five calls were started and each adds one line, so this number must grow with any call
        // added above. Sorting again makes the arrival order irrelevant.
        QTRY_COMPARE_WITH_TIMEOUT(got.size(), 5, 5000);
        got.sort();
        QCOMPARE(got, QStringList({"ranking 0/0", "requests 0", "reset true", "rooms 0 0/0",
                                   "summary no team no error"}));
    }

    // Signed out, the calls without parameters are refused like the others.
    void withoutSessionNothingHappens() {
        // Removes the session that the calls otherwise run with; the bench itself stays up, so a
        // request that did go out would be recorded.
        m_bench.client().setSessionID(std::nullopt);
        auto seen = std::make_shared<Seen>();
        // Both calls share one record, because neither callback may run, not even to report an
        // error.
        TeamService().getTeamSummary(
            [seen](const TeamChampionshipDataPtr&, const ErrorPtr&) { seen->record({}); });
        TeamService().changeComposition({}, [seen](bool, const auto&, const ErrorPtr&) { seen->record({}); });
        // There is no event to wait for when nothing should happen. The fixed 200 ms keep the
        // event loop running so that a stray request or callback has time to show up before the
        // checks.
        QTest::qWait(200);
        QCOMPARE(seen->calls, 0);
        QVERIFY(m_bench.server().requests().isEmpty());
    }
};

// Starts the tests with a core application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCallsTeam)
#include "tst_calls_team.moc"
