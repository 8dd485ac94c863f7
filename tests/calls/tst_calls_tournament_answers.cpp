/*
 * Feeds scripted server answers to TournamentService and checks what its callbacks receive. Most
 * cases are rows of one table: an Invoke function starts a call and reduces its callback to an
 * Outcome of presence flag, detail text and error, run() waits for it, and adapters() compares it
 * with the row. The other tests look at whole records, a result page, the default routes and a
 * call without a handler. The server object lives as long as the test class, while the shared
 * client and session are set up and torn down around each function and each data row.
 */
#include "TestGameServer.h"
#include "TournamentCallsFixture.h"
#include "canned/PlayRoutes.h"

#include "model/Crypto.h"
#include "model/SessionInfo.h"
#include "platform/Config.h"
#include "server/QVErrors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

using S = TournamentService;
using O = OutcomePtr;

// Turns a JSON literal into the object used as answer data. Text that does not parse, or is not an
// object, gives an empty object without a warning, so a typo in a row would look like a missing
// key.
QJsonObject answerObj(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Shows an absent text as "-", so that it differs from a text that is present but empty.
QString text(const std::optional<QString>& s) {
    return s.value_or(QStringLiteral("-"));
}

// One call of each answer adapter, reduced to (has, detail, error).
const Invoke play = [](S& s, const O& o) {
    // The flag follows the optional and the detail the game id: "G-1" for a full table, "-" for a
    // table without an id, and an empty text when there is no table. The callback holds the
    // outcome by value, which keeps it alive until the answer comes.
    s.playTournamentSerie2WithConventionProfile(
        1, "", 1, "", [o](const std::optional<TableTournament>& t, const ErrorPtr& e) {
            o->note(t.has_value(), t ? text(t->gameID()) : QString(), e);
        });
};
const Invoke leave = [](S& s, const O& o) {
    // There is no record to inspect, so the flag itself becomes the presence value and the detail
    // stays empty.
    s.leaveTournament("T", 6, [o](bool ok, const ErrorPtr& e) { o->note(ok, {}, e); });
};
const Invoke requestDuel = [](S& s, const O& o) {
    s.requestDuelWithPlayerID(42, [o](const DuelHistoryPtr& h, const ErrorPtr& e) {
        o->note(bool(h), h ? h->duelID() : QString(), e);
    });
};
const Invoke getDuel = [](S& s, const O& o) {
    // The record comes as a pointer, so presence means that it is not null; the id is read only
    // then.
    s.getDuelWithTournamentID("D", [o](const DuelPtr& d, const ErrorPtr& e) {
        o->note(bool(d), d ? d->tournamentID() : QString(), e);
    });
};
const Invoke createChallenge = [](S& s, const O& o) {
    s.createChallengeWithCategoryID(
        4, 42, "{}", [o](const std::optional<CreateChallengeResult>& r, const ErrorPtr& e) {
            o->note(r.has_value(), r ? QString::number(r->challengeID()) : QString(), e);
        });
};
const Invoke challengeResponse = [](S& s, const O& o) {
    s.setChallengeResponseWithChallengeID(7, true, [o](bool ok, const ErrorPtr& e) { o->note(ok, {}, e); });
};
const Invoke matchMaking = [](S& s, const O& o) {
    // The date is written with its milliseconds, so that a value cut to whole seconds would be
    // noticed.
    s.setMatchMakingEnabledWithEnabled(true, [o](const std::optional<QDateTime>& d, const ErrorPtr& e) {
        o->note(d.has_value(), d ? d->toString(Qt::ISODateWithMs) : QString(), e);
    });
};
const Invoke authors = [](S& s, const O& o) {
    // Joins the ids in the order received. An empty list and a missing one both give an empty
    // detail; only the flag tells them apart.
    s.listAuthorComments([o](const std::optional<QList<AuthorCommentsPtr>>& list, const ErrorPtr& e) {
        QStringList ids;
        for (const auto& a : list.value_or(QList<AuthorCommentsPtr>()))
            ids << a->authorID();
        o->note(list.has_value(), ids.join(','), e);
    });
};
const Invoke badges = [](S& s, const O& o) {
    s.getTournamentBadges([o](const std::optional<TournamentBadges>& b, const ErrorPtr& e) {
        o->note(b.has_value(), b ? QString::number(b->series()) : QString(), e);
    });
};
const Invoke federationSummary = [](S& s, const O& o) {
    // A summary without a licence and one with an empty licence give the same detail here, so a
    // row has to use a real licence to prove that the key was read.
    s.getFederationSummary("FFB", [o](const PEDataPtr& p, const ErrorPtr& e) {
        o->note(bool(p), p ? p->licence().value_or(QString()) : QString(), e);
    });
};
const Invoke instant = [](S& s, const O& o) {
    s.getInstantTournamentWithFederation("FFB", [o](const FederalTournamentPtr& t, const ErrorPtr& e) {
        o->note(bool(t), t ? text(t->tourID()) : QString(), e);
    });
};
const Invoke ownSettings = [](S& s, const O& o) {
    s.getPlayerPrivateTournaments(
        [o](const std::optional<QList<PrivateTournamentPropertiesPtr>>& list, const ErrorPtr& e) {
            QStringList names;
            for (const auto& p : list.value_or(QList<PrivateTournamentPropertiesPtr>()))
                names << text(p->name());
            o->note(list.has_value(), names.join(','), e);
        });
};
const Invoke privateSummary = [](S& s, const O& o) {
    s.getPrivateTournamentSummaryWithNbMaxTournaments(
        5, [o](const PrivateTournamentsDataPtr& d, const ErrorPtr& e) {
            o->note(bool(d), d ? QString::number(d->nbTotalTournaments()) : QString(), e);
        });
};
const Invoke createPrivate = [](S& s, const O& o) {
    // The properties are left empty because the scripted answer does not depend on what is sent.
    s.createPrivateTournamentPropertiesWithProperties(
        {}, [o](const PrivateTournamentPtr& t, const ErrorPtr& e) {
            o->note(bool(t), t ? t->tournamentID() : QString(), e);
        });
};
const Invoke getPrivate = [](S& s, const O& o) {
    // Two levels can be missing here. The flag tells whether the data record exists, and the
    // detail "-" tells that it holds no tournament, so a row can expect true together with "-".
    s.getPrivateTournamentWithTournamentID(
        "P", "", [o](const PrivateTournamentDataPtr& d, const ErrorPtr& e) {
            o->note(bool(d), d && d->tournament() ? d->tournament()->tournamentID() : QStringLiteral("-"), e);
        });
};

} // namespace

// Members outside the slots section are not run as tests, which is why run() stands above it.
class TestTournamentAnswers : public QObject {
    Q_OBJECT

    TestGameServer m_server;

    // Starts one call and waits up to 5 seconds for its callback. QTRY_COMPARE leaves the
    // enclosing function with a plain return when it fails, which would not compile in a function
    // that returns a value; the lambda takes that return instead. After a timeout the failure is
    // recorded and the outcome is still returned, with its count at 0.
    OutcomePtr run(const Invoke& invoke) {
        const auto outcome = std::make_shared<Outcome>();
        TournamentService service;
        invoke(service, outcome);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000); }();
        return outcome;
    }

private Q_SLOTS:
    // Runs once: the environment is prepared before the server starts to listen, and the same
    // server then serves all the rows.
    void initTestCase() {
        prepareTestEnvironment();
        QVERIFY(m_server.listen());
    }
    // Drops the requests of the previous row, because adapters() expects exactly one at its end
    // point. The new client is then pointed at the shared server.
    void init() {
        m_server.clearRequests();
        installTestClient(m_server);
    }
    // Runs after each function and row, also after a failed one, so that no client or session
    // state reaches the next init().
    void cleanup() {
        CoreServer::resetShared();
        SessionInfo::reset();
    }

    // The generic adapters: a good answer, a missing key, a value of another type, a server exception,
    // an HTTP failure and a bare boolean as data.
    void adapters_data() {
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("errorDomain"); // empty: no error

        // Wraps a JSON literal as the data of a successful answer; the errors are the separate
        // values below.
        const auto data = [](const char* json) { return ScriptedAnswer::data(answerObj(json)); };
        const ScriptedAnswer exception = ScriptedAnswer::exception("TOURNAMENT_CLOSED", "closed");
        // The body "boom" is not JSON, so the failure has to be recognised from the HTTP status.
        const ScriptedAnswer status500 = ScriptedAnswer::raw(500, "boom");
        const ScriptedAnswer bareTrue = ScriptedAnswer::data(true);
        const ScriptedAnswer bareFalse = ScriptedAnswer::data(false);
        // The expected error domain tells the two kinds of failure apart: Q when the server
        // answers with an exception, N when the HTTP request itself fails.
        const QString Q = kErrorDomainQuavindel;
        const QString N = kErrorDomainNetwork;

        // Record at key.
        QTest::newRow("play: good") << play << "playTournamentSerie2"
                                    << data(R"({"tableTournament": {"gameIDstr": "G-1"}})") << true << "G-1"
                                    << "";
        // The key "table" is not the expected "tableTournament". That gives no record and no
        // error, so a caller has to check the record even when the error is empty.
        QTest::newRow("play: missing")
            << play << "playTournamentSerie2" << data(R"({"table": {}})") << false << ""
            << "";
        // An array under the right key is treated just like a missing key.
        QTest::newRow("play: wrong type")
            << play << "playTournamentSerie2" << data(R"({"tableTournament": [1]})") << false << ""
            << "";
        QTest::newRow("play: exception") << play << "playTournamentSerie2" << exception << false << "" << Q;
        QTest::newRow("play: HTTP 500") << play << "playTournamentSerie2" << status500 << false << "" << N;
        // Bare booleans have no keys to read. For a record call this means no record, whereas the
        // flag calls further down accept the same answer.
        QTest::newRow("play: bare boolean") << play << "playTournamentSerie2" << bareTrue << false << ""
                                            << "";
        QTest::newRow("duel: good") << getDuel << "getDuel"
                                    << data(R"({"tournamentDuel": {"tourIDstr": "D-1"}})") << true << "D-1"
                                    << "";
        QTest::newRow("duel: wrong type")
            << getDuel << "getDuel" << data(R"({"tournamentDuel": "D-1"})") << false << ""
            << "";
        QTest::newRow("duel record: good")
            << requestDuel << "requestDuel" << data(R"({"duelHistory": {"playerDuelIDstr": "PD-1"}})") << true
            << "PD-1"
            << "";
        // A field of the wrong type does not void the record. The status is a text here, yet the
        // record is built and its id PD-2 is read.
        QTest::newRow("duel record: mistyped status kept")
            << requestDuel << "requestDuel"
            << data(R"({"duelHistory": {"status": "1", "playerDuelIDstr": "PD-2"}})") << true << "PD-2"
            << "";
        QTest::newRow("duel record: missing") << requestDuel << "requestDuel" << data("{}") << false << ""
                                              << "";
        QTest::newRow("duel record: exception")
            << requestDuel << "requestDuel" << exception << false << "" << Q;
        QTest::newRow("badges: good") << badges << "getTournamentBadges"
                                      << data(R"({"tournamentBadges": {"series": 3}})") << true << "3"
                                      << "";
        QTest::newRow("badges: missing") << badges << "getTournamentBadges" << data("{}") << false << ""
                                         << "";
        QTest::newRow("instant: good") << instant << "getInstantTournament"
                                       << data(R"({"tournament": {"tourID": "F-9"}})") << true << "F-9"
                                       << "";
        QTest::newRow("instant: wrong type")
            << instant << "getInstantTournament" << data(R"({"tournament": 9})") << false << ""
            << "";
        QTest::newRow("private creation: good")
            << createPrivate << "createPrivateTournamentProperties"
            << data(R"({"tournament": {"tournamentID": "P-2"}})") << true << "P-2"
            << "";
        QTest::newRow("private creation: exception")
            << createPrivate << "createPrivateTournamentProperties" << exception << false << "" << Q;

        // Record from the whole data: any data object builds it.
        QTest::newRow("challenge: good")
            << createChallenge << "createChallenge"
            << data(R"({"challengeID": 77, "currentTS": 1, "expirationTS": 2})") << true << "77"
            << "";
        // Even a call that builds its record from the whole data gives none when the server
        // reports an exception.
        QTest::newRow("challenge: exception")
            << createChallenge << "createChallenge" << exception << false << "" << Q;
        QTest::newRow("challenge: HTTP 500")
            << createChallenge << "createChallenge" << status500 << false << "" << N;
        QTest::newRow("federation summary: good")
            << federationSummary << "getFederationSummary" << data(R"({"tournaments": [], "licence": "L-3"})")
            << true << "L-3"
            << "";
        QTest::newRow("private summary: good") << privateSummary << "getPrivateTournamentSummary"
                                               << data(R"({"nbTotalTournaments": 31})") << true << "31"
                                               << "";
        // The tournament is a text and cannot be read, but the data around it is an object, so the
        // record exists: the flag is true and the detail "-".
        QTest::newRow("private read: without tournament")
            << getPrivate << "getPrivateTournament" << data(R"({"tournament": "P-1"})") << true << "-"
            << "";
        QTest::newRow("private read: good")
            << getPrivate << "getPrivateTournament" << data(R"({"tournament": {"tournamentID": "P-1"}})")
            << true << "P-1"
            << "";

        // List at key: every element must be an object.
        QTest::newRow("authors: good, order kept")
            << authors << "listAuthorComments"
            << data(R"({"authors": [{"authorID": "b"}, {"authorID": "a"}]})") << true << "b,a"
            << "";
        // An empty array is a valid result: the flag is true and the detail empty. The row
        // "authors: missing" has the same detail but a false flag.
        QTest::newRow("authors: empty")
            << authors << "listAuthorComments" << data(R"({"authors": []})") << true << ""
            << "";
        // The valid author "b" is lost as well: one bad element voids the list, and still no error
        // is raised.
        QTest::newRow("authors: one element not an object")
            << authors << "listAuthorComments" << data(R"({"authors": [{"authorID": "b"}, 3]})") << false
            << ""
            << "";
        QTest::newRow("authors: missing") << authors << "listAuthorComments" << data("{}") << false << ""
                                          << "";
        QTest::newRow("authors: exception")
            << authors << "listAuthorComments" << exception << false << "" << Q;
        QTest::newRow("own settings: good")
            << ownSettings << "getPlayerPrivateTournamentProperties"
            << data(R"({"properties": [{"name": "x"}, {"name": "y"}]})") << true << "x,y"
            << "";
        // A single object is not taken for a list of one element.
        QTest::newRow("own settings: wrong type") << ownSettings << "getPlayerPrivateTournamentProperties"
                                                  << data(R"({"properties": {"name": "x"}})") << false << ""
                                                  << "";

        // Flag at key: the bare boolean form gives the same flag.
        QTest::newRow("flag: true") << challengeResponse << "setChallengeResponse"
                                    << data(R"({"result": true})") << true << ""
                                    << "";
        QTest::newRow("flag: bare true")
            << challengeResponse << "setChallengeResponse" << bareTrue << true << ""
            << "";
        // This false is a valid answer, yet it gives the same outcome as a missing or mistyped
        // flag: false without an error.
        QTest::newRow("flag: bare false")
            << challengeResponse << "setChallengeResponse" << bareFalse << false << ""
            << "";
        // The text "true" is not converted; only a JSON boolean counts.
        QTest::newRow("flag: text") << challengeResponse << "setChallengeResponse"
                                    << data(R"({"result": "true"})") << false << ""
                                    << "";
        QTest::newRow("flag: missing")
            << challengeResponse << "setChallengeResponse" << data("{}") << false << ""
            << "";
        QTest::newRow("flag: exception")
            << challengeResponse << "setChallengeResponse" << exception << false << "" << Q;

        // Date at key.
        QTest::newRow("date: good") << matchMaking << "setMatchMakingEnabled"
                                    << data(R"({"dateExpiration": 1700000000123})") << true
                                    << "2023-11-14T22:13:20.123Z"
                                    << "";
        // The expiry must be a JSON number of milliseconds since 1970. The number 1700000000123 in
        // the row above gives 2023-11-14T22:13:20.123Z; the same digits as a text give no date.
        QTest::newRow("date: text") << matchMaking << "setMatchMakingEnabled"
                                    << data(R"({"dateExpiration": "1700000000123"})") << false << ""
                                    << "";
        QTest::newRow("date: exception")
            << matchMaking << "setMatchMakingEnabled" << exception << false << "" << Q;

        // Leave: any answer is success.
        QTest::newRow("leave: empty data") << leave << "leaveTournament" << data("{}") << true << ""
                                           << "";
        // Even the bare false counts as success, because this call does not read the data. Only an
        // error, as in the next two rows, turns the flag to false.
        QTest::newRow("leave: bare boolean") << leave << "leaveTournament" << bareFalse << true << ""
                                             << "";
        QTest::newRow("leave: exception") << leave << "leaveTournament" << exception << false << "" << Q;
        QTest::newRow("leave: HTTP 500") << leave << "leaveTournament" << status500 << false << "" << N;
    }

    void adapters() {
        QFETCH(Invoke, invoke);
        QFETCH(QString, endPoint);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, has);
        QFETCH(QString, detail);
        QFETCH(QString, errorDomain);

        // The answer is scripted before the call starts, under the end point that the row expects;
        // a call to another end point would not receive it.
        m_server.setAnswer("tournament", endPoint, answer);
        const OutcomePtr outcome = run(invoke);
        QVERIFY(outcome->onMainThread);
        QCOMPARE(outcome->has, has);
        QCOMPARE(outcome->detail, detail);
        // No error is turned into an empty domain, so the success rows and the failure rows can
        // share this one comparison.
        QCOMPARE(outcome->error ? outcome->error->domain() : QString(), errorDomain);
        // Exactly one request must have gone out, also for the rows with an exception or a status
        // 500: a failed call is not repeated.
        QCOMPARE(m_server.requestsTo("tournament", endPoint).size(), 1);
        // run() returns at the first callback. These 20 ms let the event loop go on, so that a
        // second callback would raise the count before it is checked again.
        QTest::qWait(20);
        QCOMPARE(outcome->calls, 1);
    }

    // ---- End to end ----

    void playSeriesGivesTheTable() {
        // The pattern gives 4 × 13 = 52 letters, one for each card of the pack, with each seat
        // letter 13 times. That is why a player must end up with 13 cards below.
        const QString distribution = QStringLiteral("WSEN").repeated(13);
        // The distribution is encrypted with the shared key, as the deal reader expects it. The
        // card count at the end only comes out right if the text was decrypted and dealt out.
        const QJsonObject deal{
            {"dealIDstr", "55-1"},
            {"dealer", "N"},
            {"vulnerability", "L"},
            {"currentPlayer", "N"},
            {"bidList", ""},
            {"playList", ""},
            {"distribution", Crypto::cryptData(distribution, Config::sharedCipherKey()).value_or(QString())}};
        // The tournament's category and the table's id sit in nested objects, while the game id
        // and the profile stand beside them, so the checks below cover both levels. The extra key
        // "ignored" must not disturb the reading.
        m_server.setAnswer(
            "tournament", "playTournamentSerie2",
            ScriptedAnswer::data(
                QJsonObject{{"tableTournament",
                             QJsonObject{{"table", QJsonObject{{"tableID", 81}}},
                                         {"tournament", QJsonObject{{"tourIDstr", "S-1"}, {"categoryID", 8}}},
                                         {"currentDeal", deal},
                                         {"gameIDstr", "G-7"},
                                         {"conventionProfil", 14}}},
                            {"ignored", "anything"}}));

        std::optional<TableTournament> table;
        const auto outcome = std::make_shared<Outcome>();
        TournamentService().playTournamentSerie2WithConventionProfile(
            14, "0120", 3, "", [&table, outcome](const std::optional<TableTournament>& t, const ErrorPtr& e) {
                table = t;
                outcome->note(t.has_value(), {}, e);
            });
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(!outcome->error);
        // Guards the dereferences that follow; without a table the test ends here as a failure.
        QVERIFY(table);
        QCOMPARE(table->gameID(), std::optional<QString>(QStringLiteral("G-7")));
        QCOMPARE(table->table()->ID(), 81);
        QCOMPARE(table->tournament()->categoryID(), 8);
        QCOMPARE(table->conventionProfil(), 14);
        QCOMPARE(table->currentDeal()->dealID(), std::optional<QString>(QStringLiteral("55-1")));
        QCOMPARE(table->currentDeal()->playerCards(0)->cards().size(), 13);
        // Also checks the sending side: the text "0120" must keep its leading zero. If no request
        // was recorded, value(0) gives a default one and the comparison fails instead of reading
        // outside the list.
        QCOMPARE(m_server.requestsTo("tournament", "playTournamentSerie2")
                     .value(0)
                     .json()
                     .value("conventionValue"),
                 QJsonValue("0120"));
    }

    // In both rows the answer's isFriends contradicts the request, so a reader that took the flag
    // from the answer would fail each time.
    void duelListTakesTheFriendsFlagFromTheRequest_data() {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("friends") << true << answerObj(R"({"offset": 0, "totalSize": 1, "isFriends": false})");
        QTest::newRow("everyone") << false
                                  << answerObj(R"({"offset": 0, "totalSize": 1, "isFriends": true})");
    }
    void duelListTakesTheFriendsFlagFromTheRequest() {
        QFETCH(bool, friends);
        QFETCH(QJsonObject, answer);
        m_server.setAnswer("tournament", "getDuels", ScriptedAnswer::data(answer));
        DuelSummaryPtr summary;
        const auto outcome = std::make_shared<Outcome>();
        TournamentService().getDuelsWithFriends(
            friends, 0, 50, [&summary, outcome](const DuelSummaryPtr& s, const ErrorPtr& e) {
                summary = s;
                outcome->note(bool(s), {}, e);
            });
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(summary);
        // The flag must equal the argument of the call, while the total below still comes from the
        // answer.
        QCOMPARE(summary->isFriends(), friends);
        QCOMPARE(summary->totalSize(), 1);
    }

    // Checks a page from the middle of a longer list: two records come with offset 100 and total
    // 230, so the total must be taken from the answer and not counted from the list. The ids are
    // not in sorted order, which shows that the server's order is kept.
    void privateSearchPage() {
        m_server.setAnswer(
            "tournament", "listPrivateTournaments",
            ScriptedAnswer::data(answerObj(R"({"results": [{"tournamentID": "P-9"}, {"tournamentID": "P-3"}],
                                         "offset": 100, "totalSize": 230})")));
        QStringList ids;
        // Starts at -1, a value the answer does not contain, so that numbers the callback failed
        // to set would be noticed.
        qint64 offset = -1, total = -1;
        const auto outcome = std::make_shared<Outcome>();
        TournamentService().listPrivateTournamentsWithSearch(
            "", "", 0, "", "", 100, 100, false,
            [&, outcome](const std::optional<QList<PrivateTournamentPtr>>& list, qint64 o, qint64 t,
                         const ErrorPtr& e) {
                for (const auto& p : list.value_or(QList<PrivateTournamentPtr>()))
                    ids << p->tournamentID();
                offset = o;
                total = t;
                outcome->note(list.has_value(), {}, e);
            });
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(!outcome->error);
        // The extra brackets are needed because the macro would otherwise split the braced list at
        // its comma.
        QCOMPARE(ids, (QStringList{"P-9", "P-3"}));
        QCOMPARE(offset, 100);
        QCOMPARE(total, 230);
    }

    // The local server's default answers read as well-formed results.
    void localRoutes() {
        // Uses a server of its own, so the default routes are not mixed with answers scripted by
        // earlier rows. The shared client from init() has to be dropped before a new one is
        // pointed at this server.
        TestGameServer local;
        installPlayRoutes(local);
        QVERIFY(local.listen());
        CoreServer::resetShared();
        installTestClient(local);

        // Only presence and the absence of an error are checked, not the detail, because the
        // default answers may be empty. Empty lists still count as present.
        for (const Invoke& invoke : {badges, authors, ownSettings, privateSummary, federationSummary}) {
            const OutcomePtr outcome = run(invoke);
            QVERIFY(outcome->has);
            QVERIFY(!outcome->error);
        }
        const OutcomePtr date = run(matchMaking);
        QVERIFY(date->has);

        int calls = 0;
        TournamentService().registerTournamentFederationWithFederation(
            "FFB", "F-1", true, [&calls](bool ok, qint64 count, const ErrorPtr& e) {
                // Counts first, because a failing QVERIFY returns from the lambda at once. The
                // wait below then still ends, and the failure is reported by the check itself.
                ++calls;
                QVERIFY(ok && count == 1 && !e);
            });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
    }

    // A caller may pass no handler (the lesson progress keeper ignores the outcome).
    void noHandlerIsFine() {
        // An answer is scripted although nobody reads it, so that the reply path runs to its end
        // with an empty handler.
        m_server.setAnswer("tournament", "setLearningProgression", ScriptedAnswer::data(true));
        TournamentService().setLearningProgressionWithStatus(1, "kb", 1, 1, {});
        // Without a callback the arrival of the request is the only sign to wait for.
        QVERIFY(m_server.waitForRequests(1, qv::test::stretchedWait(5000)));
        // Gives the answer time to come back. Calling an empty std::function would throw, so the
        // service has to test the handler first, and this is the moment when that matters.
        QTest::qWait(50);
    }
};

// Creates the application object whose event loop drives the waits above. The moc file follows
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTournamentAnswers)
#include "tst_calls_tournament_answers.moc"
