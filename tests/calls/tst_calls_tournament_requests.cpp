/*
 * Runs tournament service calls against a local recording server and checks the request that
 * arrives there. A table pairs a lambda making one call with the end point and JSON body expected
 * from it, and the test function then runs once per row. The server lives as long as the test
 * class, while its request log and the client are renewed around each row, so a row sees its own
 * request alone. Two further tests cover the cases where nothing may be sent: no session id, and a
 * client destroyed before the call.
 */
#include "TournamentCallsFixture.h"

#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Malformed text parses to a null document and so to an empty object. Used as a whole expected
// body, that would turn the row into a check for no body, so a typo here shows up as a failure on
// r.body.isEmpty().
QJsonObject requestObj(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// The four convention values every start but partner training sends.
const QJsonObject kConventions{{"conventionProfil", 14},
                               {"conventionValue", "0120"},
                               {"cardsConventionProfil", 3},
                               {"cardsConventionValue", ""}};

// Takes the row's own keys by value and adds the four shared ones. insert() replaces a key that is
// already there, so a row that needs other convention values has to write its body out in full, as
// the lesson row does.
QJsonObject withConventions(QJsonObject own) {
    for (auto it = kConventions.begin(); it != kConventions.end(); ++it)
        own.insert(it.key(), it.value());
    return own;
}

} // namespace

// Every call of the tournament service against the recording server: end point, and the body as
// an exact key set with its JSON types.
class TestTournamentRequests : public QObject {
    Q_OBJECT

    TestGameServer m_server;

private Q_SLOTS:
    // Runs once, before the first test; if listening fails, Qt Test skips the rest of the class.
    // The fallback answers with an empty data object, so no row has to script an answer of its
    // own.
    void initTestCase() {
        prepareTestEnvironment();
        QVERIFY(m_server.listen());
        m_server.setFallbackHandler(
            [](const RecordedRequest&) { return ScriptedAnswer::data(QJsonObject()); });
    }
    // Qt Test calls this before each data row too, not just before each test function. Without the
    // clearing, the count of exactly one request would fail from the second row on.
    void init() {
        m_server.clearRequests();
        installTestClient(m_server);
    }
    void cleanup() { CoreServer::resetShared(); }

    void requestBodies_data() {
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body"); // empty: no body at all

        // The Invoke parameter converts each lambda to the column's type before it is streamed; a
        // bare lambda would not match the column.
        auto row = [](const char* name, Invoke invoke, const char* endPoint, const QJsonObject& body) {
            QTest::newRow(name) << invoke << QString::fromLatin1(endPoint) << body;
        };
        using S = TournamentService;
        using O = OutcomePtr;

        // Starts and leave.
        row(
            "series",
            [](S& s, const O& o) {
                s.playTournamentSerie2WithConventionProfile(14, "0120", 3, "", Outcome::counter(o));
            },
            "playTournamentSerie2", kConventions);
        // The 1 passed after the four conventions must arrive as resultType. Key order in the body
        // is not checked, since QJsonObject compares by key.
        row(
            "training: own end point, resultType last",
            [](S& s, const O& o) {
                s.playTrainingTournamentWithConventionProfile(14, "0120", 3, "", 1, Outcome::counter(o));
            },
            "playTournamentTraining", withConventions({{"resultType", 1}}));
        // The day tournament and the duel send their id as tournamentIDstr, whereas the federation
        // and private starts below use tournamentID.
        row(
            "day tournament",
            [](S& s, const O& o) {
                s.playTournamentTimezoneWithTournamentID("T-77", 14, "0120", 3, "", Outcome::counter(o));
            },
            "playTournamentTimezone", withConventions({{"tournamentIDstr", "T-77"}}));
        row(
            "duel",
            [](S& s, const O& o) { s.playTournamentDuel("D-5", 14, "0120", 3, "", Outcome::counter(o)); },
            "playTournamentDuel", withConventions({{"tournamentIDstr", "D-5"}}));
        // The id is 2^53 + 1, the first whole number a double cannot hold. Passing through a
        // double anywhere would make it 9007199254740992 and fail the comparison.
        row("partner training: challenge id only",
            [](S& s, const O& o) {
                s.playTournamentTrainingPartner(Q_INT64_C(9007199254740993), Outcome::counter(o));
            },
            "playTournamentTrainingPartner", {{"challengeID", Q_INT64_C(9007199254740993)}});
        row(
            "commented",
            [](S& s, const O& o) {
                s.playTournamentCommentedWithAuthorID("A-1", 14, "0120", 3, "", Outcome::counter(o));
            },
            "playTournamentCommented", withConventions({{"authorID", "A-1"}}));
        // The method name and the end point differ here and in the easy row, so neither can be
        // derived from the other.
        row(
            "elites: own end point",
            [](S& s, const O& o) {
                s.playElitesTournamentWithConventionProfile(14, "0120", 3, "", Outcome::counter(o));
            },
            "playSerieTopChallengeTournament", kConventions);
        row(
            "easy: own end point",
            [](S& s, const O& o) {
                s.playEasyTournamentWithConventionProfile(14, "0120", 3, "", Outcome::counter(o));
            },
            "playSerieEasyChallengeTournament", kConventions);
        // Both leading arguments are strings, so the compiler would not notice them swapped; the
        // distinct values "FFB" and "F-3" do.
        row(
            "federation",
            [](S& s, const O& o) {
                s.playTournamentFederationWithFederation("FFB", "F-3", 14, "0120", 3, "",
                                                         Outcome::counter(o));
            },
            "playTournamentFederation", withConventions({{"federation", "FFB"}, {"tournamentID", "F-3"}}));
        row(
            "private: empty password still sent",
            [](S& s, const O& o) {
                s.playPrivateTournamentWithTournamentID("P-1", "", 14, "0120", 3, "", Outcome::counter(o));
            },
            "playPrivateTournament", withConventions({{"tournamentID", "P-1"}, {"password", ""}}));
        // Written out because withConventions() would overwrite these values, for instance the 4
        // with 14. The empty strings must still be present as keys.
        row("lesson practice deal: fixed conventions",
            [](S& s, const O& o) {
                s.playLearningTournamentWithChapterID("KB1-2-d3", 4, "", 1, "", Outcome::counter(o));
            },
            "playLearningTournament",
            {{"chapterID", "KB1-2-d3"},
             {"conventionProfil", 4},
             {"conventionValue", ""},
             {"cardsConventionProfil", 1},
             {"cardsConventionValue", ""}});
        // The tournament id is text while the category travels as a number.
        row("leave", [](S& s, const O& o) { s.leaveTournament("T-77", 6, Outcome::counter(o)); },
            "leaveTournament", {{"tournamentIDstr", "T-77"}, {"categoryID", 6}});

        // Duels and challenges: three keys for the same duel id.
        row("duel history",
            [](S& s, const O& o) { s.getDuelHistoryWithPlayerDuelID("PD-1", Outcome::counter(o)); },
            "getDuelHistory", {{"playerDuelID", "PD-1"}});
        row("reset duel history",
            [](S& s, const O& o) { s.resetDuelHistoryWithDuelID("PD-1", Outcome::counter(o)); },
            "resetDuelHistory", {{"duelID", "PD-1"}});
        // showStatus has no matching argument in the call, so the service has to add it by itself.
        // The id goes under a further key, tourIDstr.
        row("duel tournament: showStatus always true",
            [](S& s, const O& o) { s.getDuelWithTournamentID("D-5", Outcome::counter(o)); }, "getDuel",
            {{"tourIDstr", "D-5"}, {"showStatus", true}});
        // A false answer must be sent as a key with the value false; leaving it out would fail the
        // exact comparison.
        row("answer reset",
            [](S& s, const O& o) { s.answerDuelResetWithDuelID("PD-1", false, Outcome::counter(o)); },
            "answerDuelReset", {{"playerDuelIDstr", "PD-1"}, {"answer", false}});
        row("answer request",
            [](S& s, const O& o) { s.answerDuelRequestWithDuelID("PD-1", true, Outcome::counter(o)); },
            "answerDuelRequest", {{"playerDuelIDstr", "PD-1"}, {"answer", true}});
        row("request duel", [](S& s, const O& o) { s.requestDuelWithPlayerID(42, Outcome::counter(o)); },
            "requestDuel", {{"playerID", 42}});
        // The settings stay one JSON string inside the body. If the service parsed them into a
        // nested object, the value would change type and the row would fail.
        row("create challenge: settings as JSON text",
            [](S& s, const O& o) {
                s.createChallengeWithCategoryID(4, 42, R"({"dealer":"N","points":[20,25]})",
                                                Outcome::counter(o));
            },
            "createChallenge",
            {{"categoryID", 4}, {"partnerID", 42}, {"settings", R"({"dealer":"N","points":[20,25]})"}});
        row("challenge response",
            [](S& s, const O& o) { s.setChallengeResponseWithChallengeID(77, true, Outcome::counter(o)); },
            "setChallengeResponse", {{"challengeID", 77}, {"response", true}});
        // Zero and false are ordinary values here and are expected in the body like any other.
        row("duel list refresh",
            [](S& s, const O& o) { s.getDuelsWithFriends(false, 0, 50, Outcome::counter(o)); }, "getDuels",
            {{"friends", false}, {"offset", 0}, {"nbMax", 50}});
        row("remove from duel list",
            [](S& s, const O& o) { s.removePlayerFromDuelListWithPlayerID(42, Outcome::counter(o)); },
            "removePlayerFromDuelList", {{"playerID", 42}});
        row("match making",
            [](S& s, const O& o) { s.setMatchMakingEnabledWithEnabled(true, Outcome::counter(o)); },
            "setMatchMakingEnabled", {{"enabled", true}});

        // Commented deals and lessons.
        row("authors: no body", [](S& s, const O& o) { s.listAuthorComments(Outcome::counter(o)); },
            "listAuthorComments", {});
        row("commented deal",
            [](S& s, const O& o) { s.getDealCommentedWithDealID("55-1", Outcome::counter(o)); },
            "getDealCommented", {{"dealID", "55-1"}});
        row("lesson deal",
            [](S& s, const O& o) { s.getLearningDealCommentedWithDealID("L-1", Outcome::counter(o)); },
            "getLearningDealCommented", {{"dealID", "L-1"}});
        // As a number, "007" would become 7 and lose its zeros, so kb has to remain a string
        // beside the three integers.
        row("learning progression: kb as text",
            [](S& s, const O& o) { s.setLearningProgressionWithStatus(2, "007", 3, 4, Outcome::counter(o)); },
            "setLearningProgression", {{"status", 2}, {"kb", "007"}, {"chapter", 3}, {"deal", 4}});

        // Day tournaments, badges, federations.
        row("time zones: no body", [](S& s, const O& o) { s.getTimezoneTournaments(Outcome::counter(o)); },
            "getTimezoneTournaments", {});
        row("badges: no body", [](S& s, const O& o) { s.getTournamentBadges(Outcome::counter(o)); },
            "getTournamentBadges", {});
        row("federation summary",
            [](S& s, const O& o) { s.getFederationSummary("FFB", Outcome::counter(o)); },
            "getFederationSummary", {{"federation", "FFB"}});
        // The licence comes first in the argument list, and its empty string is expected in the
        // body instead of a missing key.
        row("erase membership number",
            [](S& s, const O& o) { s.setFederationSettingsWithLicence("", "FFB", Outcome::counter(o)); },
            "setFederationSettings", {{"licence", ""}, {"federation", "FFB"}});
        // One method serves both registering and cancelling, told apart by the flag. The id that
        // starting a federation tournament sends as tournamentID is named tourID here.
        row("cancel registration",
            [](S& s, const O& o) {
                s.registerTournamentFederationWithFederation("FFB", "F-3", false, Outcome::counter(o));
            },
            "registerTournamentFederation", {{"federation", "FFB"}, {"tourID", "F-3"}, {"register", false}});
        row("instant tournament",
            [](S& s, const O& o) { s.getInstantTournamentWithFederation("FFB", Outcome::counter(o)); },
            "getInstantTournament", {{"federation", "FFB"}});

        // Private tournaments.
        row("private summary",
            [](S& s, const O& o) {
                s.getPrivateTournamentSummaryWithNbMaxTournaments(5, Outcome::counter(o));
            },
            "getPrivateTournamentSummary", {{"nbMaxTournaments", 5}});
        // The start date keeps its milliseconds: cut to seconds it would read 1700000000000
        // instead of 1700000000123. The two favourite counters are never set here and are still
        // expected as 0, while a password key of any kind would break the match.
        row("create settings without password",
            [](S& s, const O& o) {
                PrivateTournamentProperties p;
                p.setName(QStringLiteral("Club night"));
                p.setNbDeals(12);
                p.setStartDate(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000123), Qt::UTC));
                p.setRankingType(2);
                p.setDuration(90);
                p.setRecurrence(QStringLiteral("weekly"));
                p.setAccessRule(QStringLiteral("public"));
                s.createPrivateTournamentPropertiesWithProperties(p, Outcome::counter(o));
            },
            "createPrivateTournamentProperties",
            {{"properties", requestObj(R"({"name": "Club night", "nbDeals": 12, "startDate": 1700000000123,
                                   "rankingType": 2, "duration": 90, "recurrence": "weekly",
                                   "accessRule": "public", "nbPlayersFavorite": 0, "nbFriendsFavorite": 0})")}});
        row("remove settings",
            [](S& s, const O& o) {
                s.removePrivateTournamentPropertiesWithPropertiesID("PR-1", Outcome::counter(o));
            },
            "removePrivateTournamentProperties", {{"propertiesID", "PR-1"}});
        row("change password",
            [](S& s, const O& o) {
                s.changePasswordPrivateTournamentWithPropertiesID("PR-1", "n3w", Outcome::counter(o));
            },
            "changePasswordPrivateTournament", {{"propertiesID", "PR-1"}, {"password", "n3w"}});
        // Criteria left empty are sent as "" or 0. Three of the values are the same empty string,
        // so a mix-up among those keys would go unseen here; the next row gives them different
        // values.
        row(
            "search: all eight keys, nbDeals as text",
            [](S& s, const O& o) {
                s.listPrivateTournamentsWithSearch("club", "", 0, "", "", 20, 100, false,
                                                   Outcome::counter(o));
            },
            "listPrivateTournaments",
            requestObj(
                R"({"search": "club", "nbDeals": "", "rankingType": 0, "accessRule": "", "countryCode": "",
                    "offset": 20, "nbMax": 100, "favorite": false})"));
        // nbDeals is the string "12" although rankingType beside it is the number 2. With "12",
        // "password" and "FR" in the three text criteria, a swap between them is caught.
        row(
            "search with criteria",
            [](S& s, const O& o) {
                s.listPrivateTournamentsWithSearch("", "12", 2, "password", "FR", 0, 50, true,
                                                   Outcome::counter(o));
            },
            "listPrivateTournaments",
            requestObj(
                R"({"search": "", "nbDeals": "12", "rankingType": 2, "accessRule": "password", "countryCode": "FR",
                    "offset": 0, "nbMax": 50, "favorite": true})"));
        // The call is named after tournaments but must reach the end point for their properties.
        row("own settings: properties end point, no body",
            [](S& s, const O& o) { s.getPlayerPrivateTournaments(Outcome::counter(o)); },
            "getPlayerPrivateTournamentProperties", {});
        row("favourite",
            [](S& s, const O& o) {
                s.setPrivateTournamentFavoriteWithPropertiesID("PR-1", true, Outcome::counter(o));
            },
            "setPrivateTournamentFavorite", {{"propertiesID", "PR-1"}, {"favorite", true}});
        // The empty password is part of the request, as it is when starting a private tournament.
        row("open from archives: empty password",
            [](S& s, const O& o) { s.getPrivateTournamentWithTournamentID("P-1", "", Outcome::counter(o)); },
            "getPrivateTournament", {{"tournamentID", "P-1"}, {"password", ""}});
    }

    // Makes the row's call on a fresh service, waits for its completion, then inspects what the
    // server recorded. The QTRY and QCOMPARE macros return on failure, so a call that never
    // completes ends the row before the request checks.
    void requestBodies() {
        QFETCH(Invoke, invoke);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);

        const auto outcome = std::make_shared<Outcome>();
        TournamentService service;
        invoke(service, outcome);
        // The count must still be 0 when the call returns, so code written after a call can rely
        // on running before its completion.
        QCOMPARE(outcome->calls, 0); // never inside the call
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 5000);
        QVERIFY(outcome->onMainThread);

        // Exactly one request: a repeated or additional one fails here even if its content is
        // right.
        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest r = m_server.requests().first();
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.service, QStringLiteral("tournament"));
        QCOMPARE(r.endPoint, endPoint);
        // An empty expected object means zero bytes on the wire; a body of "{}" would fail.
        if (body.isEmpty()) {
            QVERIFY(r.body.isEmpty());
        } else {
            // The parsed comparison treats 5 and 5.0 as equal, which is why the raw bytes are
            // searched as well. That search covers strings too, so a row's text values must not
            // contain ".0".
            QCOMPARE(r.json(), body);
            QVERIFY(!r.body.contains(".0")); // integers travel as integers
        }

        // Keeps the event loop running a little longer, so that a second completion would raise
        // the count to 2 and be noticed.
        QTest::qWait(20);
        QCOMPARE(outcome->calls, 1);
    }

    // Without a session id nothing is sent and nothing completes.
    void sessionGuard() {
        CoreServer::resetShared();
        installTestClient(m_server, false);
        const auto outcome = std::make_shared<Outcome>();
        TournamentService service;
        service.getDuelWithTournamentID("D-5", Outcome::counter(outcome));
        service.playTournamentTrainingPartner(1, Outcome::counter(outcome));
        service.listAuthorComments(Outcome::counter(outcome));
        // Absence can only be shown by waiting: the loop runs for 150 ms, time enough for a
        // loopback answer to come in if something had been sent.
        QTest::qWait(150);
        QCOMPARE(outcome->calls, 0);
        QVERIFY(m_server.requests().isEmpty());
    }

    // A service over a client that has gone sends nothing.
    void clientGone() {
        auto client = std::make_unique<CoreServer>();
        TournamentService service(*client);
        client.reset();
        const auto outcome = std::make_shared<Outcome>();
        service.getTournamentBadges(Outcome::counter(outcome));
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 0);
        QVERIFY(m_server.requests().isEmpty());
    }
};

// Because the Q_OBJECT class is defined in this source file, the .moc include below has to stay,
// or its meta-object code would be missing at link time.
QTEST_MAIN(TestTournamentRequests)
#include "tst_calls_tournament_requests.moc"
