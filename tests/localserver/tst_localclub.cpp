/*
 * Tests the club service of a local server: finding federations and clubs, joining and leaving
 * them, and suggesting a new club. The two large tests are driven by tables: a row gives preparing
 * calls, which runAll() makes, then one call and its expected outcome, either a refusal that
 * leaves the account unchanged or an answer compared field by field. Preparing calls run in order,
 * since a club can be chosen only once a fitting federation is set. The remaining tests need more
 * than one client or server run and cover a suggestion's privacy, its storage in the data file and
 * its arrival at sign-in.
 */
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "services/LocalClubRoutes.h"

#include "calls/ClubService.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Lets the tables state bodies and answers as JSON text, whether object or array. Text that does
// not parse comes out as an empty array, so a typing error shows up as an odd body or a failed
// comparison, not as a parse error.
QJsonValue json(const char* text) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// A suggestion with every required text, and an e-mail address.
QJsonObject suggestion(const QString& federationID) {
    // The e-mail address is the one optional text here; refusals_data() blanks and removes each of
    // the others in turn.
    return QJsonObject{{"federationID", federationID},
                       {"name", "Bridge du Port"},
                       {"address", "3 quai Est"},
                       {"city", "Sète"},
                       {"zipCode", "34200"},
                       {"region", "Occitanie"},
                       {"country", "FR"},
                       {"email", "port@example.org"}};
}

} // namespace

// The club service of the local server through the real client, on a signed-in session.
class TestLocalClub : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Signed in as Ann by init(), before each row.
    std::unique_ptr<LocalClient> m_client;

    // The body is a QJsonValue and not an object because some calls are made with a null one.
    std::pair<Answer, ErrorPtr> call(const QString& endPoint, const QJsonValue& body) {
        return m_f->call(*m_client, APIService::club, endPoint, body);
    }
    // Calls that must succeed, as [endPoint, body] pairs.
    void runAll(const QJsonArray& steps) {
        for (const QJsonValue& step : steps) {
            const auto [answer, error] = call(step[0].toString(), step[1]);
            // On failure this returns from runAll() alone: the test is marked as failed, but the
            // caller's next lines still run.
            QVERIFY2(answer && !error, qPrintable(step[0].toString() + ": " + describe(error)));
        }
    }

private Q_SLOTS:
    // The account is created before the sign-in that needs it, on a new server for each row, so
    // suggestion numbers start again at S1.
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_f->account("Ann", "pw-1");
        m_client = m_f->client();
        QVERIFY(m_f->signIn(*m_client, "Ann", "pw-1"));
    }
    // The client is released before the server it talks to.
    void cleanup() {
        m_client.reset();
        m_f.reset();
    }

    void refusals_data() {
        QTest::addColumn<QJsonArray>("before");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonValue>("body");
        const QJsonArray none;
        // Gives the account something to lose: with a federation set, a refused call that altered
        // the membership would show when the kept data is compared.
        const QJsonArray inFFB = json(R"([["setFederationForPlayer", {"federationID": "1"}]])").toArray();
        // The key itself is required. An empty search text is valid and lists everything, as
        // answers_data() shows.
        QTest::newRow("federations without search") << none << "getFederations" << json("{}");
        QTest::newRow("unknown federation")
            << none << "setFederationForPlayer" << json(R"({"federationID": "99"})");
        // IDs are strings: "1" is accepted elsewhere, the number 1 is not.
        QTest::newRow("federation ID as a number")
            << none << "setFederationForPlayer" << json(R"({"federationID": 1})");
        QTest::newRow("clubs of an unknown federation")
            << none << "getClubs"
            << json(R"({"federationID": "99", "search": "", "offset": 0, "nbMax": 10})");
        QTest::newRow("clubs without nbMax")
            << none << "getClubs" << json(R"({"federationID": "1", "search": "", "offset": 0})");
        QTest::newRow("clubs before the first")
            << none << "getClubs"
            << json(R"({"federationID": "1", "search": "", "offset": -1, "nbMax": 10})");
        // A page of 0 is refused, whereas one that is too large is cut to 100 in answers_data().
        QTest::newRow("empty page") << none << "getClubs"
                                    << json(
                                           R"({"federationID": "1", "search": "", "offset": 0, "nbMax": 0})");
        QTest::newRow("offset not whole")
            << none << "getClubs"
            << json(R"({"federationID": "1", "search": "", "offset": 1.5, "nbMax": 10})");
        // Two rows for each required text, 14 in all, since an empty value and a missing key must
        // both be refused.
        for (const char* key : {"federationID", "name", "address", "city", "zipCode", "region", "country"}) {
            QJsonObject empty = suggestion(LocalClubRoutes::kFFB);
            empty.insert(QLatin1String(key), "");
            QJsonObject missing = suggestion(LocalClubRoutes::kFFB);
            missing.remove(QLatin1String(key));
            // addRow() formats the row's name, which keeps the rows of the loop apart in the
            // results.
            QTest::addRow("suggestion with empty %s", key) << inFFB << "insertClub" << QJsonValue(empty);
            QTest::addRow("suggestion without %s", key) << inFFB << "insertClub" << QJsonValue(missing);
        }
        // Spaces alone count as no text.
        QJsonObject blank = suggestion(LocalClubRoutes::kFFB);
        blank.insert("city", "   ");
        QTest::newRow("suggestion with a blank city") << inFFB << "insertClub" << QJsonValue(blank);
        QTest::newRow("suggestion in an unknown federation")
            << inFFB << "insertClub" << QJsonValue(suggestion("99"));
        // The club exists; what is missing is the federation that has to be set first.
        QTest::newRow("club without a federation")
            << none << "setClubForPlayer" << json(R"({"clubID": "1-1"})");
        QTest::newRow("club of another federation")
            << json(R"([["setFederationForPlayer", {"federationID": "2"}]])").toArray() << "setClubForPlayer"
            << json(R"({"clubID": "1-1"})");
        // Federation 1 has 230 clubs of its own, so 1-231 is the first number past the end.
        QTest::newRow("unknown club") << inFFB << "setClubForPlayer" << json(R"({"clubID": "1-231"})");
    }

    // A refusal is "COMMON_PARAMETER_NOT_VALID" and changes nothing the account keeps.
    void refusals() {
        QFETCH(QJsonArray, before);
        QFETCH(QString, endPoint);
        QFETCH(QJsonValue, body);
        // Must come before the copy below, or the changes made by the preparing calls would be
        // taken for effects of the refused one.
        runAll(before);
        const auto account = m_f->state().accounts().find("Ann");
        // A copy of the data, while the account is looked at again after the call: the comparison
        // works because find() gives access to the live account.
        const QJsonObject kept = account->services;
        const auto [answer, error] = call(endPoint, body);
        QVERIFY(!answer);
        QVERIFY(error);
        // One code for all the rows, whatever was wrong with the parameters.
        QCOMPARE(error->code(), qint64(10101));
        QCOMPARE(account->services, kept);
    }

    void answers_data() {
        QTest::addColumn<QJsonArray>("before");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<int>("count");       // of the listed federations or clubs; -1: no list
        QTest::addColumn<QStringList>("ids"); // the first ones listed
        QTest::addColumn<QJsonValue>("rest"); // the answer without its list

        const QJsonArray none;
        // Expected when nothing remains beside the list, and also when the answer holds nothing at
        // all. As a body, it means leaving the federation or the club.
        const QJsonValue empty = QJsonObject();
        // totalSize counts all the matches and not the page, so it is the same for pages of 20 and
        // of 100.
        const QJsonValue page0 = json(R"({"offset": 0, "totalSize": 230})");
        // Builds a getClubs body with all four parameters, which the service requires.
        const auto clubs = [](const char* federation, const char* search, int offset, int nbMax) {
            return QJsonValue(QJsonObject{
                {"federationID", federation}, {"search", search}, {"offset", offset}, {"nbMax", nbMax}});
        };
        // The 18 is the full count; only the first five IDs are compared.
        QTest::newRow("every federation") << none << "getFederations" << json(R"({"search": ""})") << 18
                                          << QStringList{"1", "2", "3", "4", "5"} << empty;
        QTest::newRow("short name in any case")
            << none << "getFederations" << json(R"({"search": "ebl"})") << 1 << QStringList{"3"} << empty;
        QTest::newRow("federation name in any case")
            << none << "getFederations" << json(R"({"search": "BRIDGE LEAGUE"})") << 2
            << QStringList{"3", "6"} << empty;
        QTest::newRow("no federation found")
            << none << "getFederations" << json(R"({"search": "xyz"})") << 0 << QStringList{} << empty;

        QTest::newRow("first page") << none << "getClubs" << clubs("1", "", 0, 20) << 20
                                    << QStringList{"1-1", "1-2"} << page0;
        // 500 are asked for and 100 come back: a large nbMax is cut down, not refused.
        QTest::newRow("page at most 100")
            << none << "getClubs" << clubs("1", "", 0, 500) << 100 << QStringList{"1-1"} << page0;
        // From offset 200 of 230 there are 30 left, fewer than the 50 asked for.
        QTest::newRow("last page") << none << "getClubs" << clubs("1", "", 200, 50) << 30
                                   << QStringList{"1-201", "1-202"}
                                   << json(R"({"offset": 200, "totalSize": 230})");
        // An offset past the end is still a valid request: it is echoed with an empty list and the
        // true total.
        QTest::newRow("past the end") << none << "getClubs" << clubs("1", "", 300, 10) << 0 << QStringList{}
                                      << json(R"({"offset": 300, "totalSize": 230})");
        // Here totalSize is 23 and not 230, as it counts the clubs that match the search.
        QTest::newRow("club name in any case")
            << none << "getClubs" << clubs("1", "grand CHELEM", 0, 100) << 23 << QStringList{"1-5", "1-15"}
            << json(R"({"offset": 0, "totalSize": 23})");
        QTest::newRow("city in any case")
            << none << "getClubs" << clubs("7", "london", 0, 10) << 2 << QStringList{"7-1", "7-2"}
            << json(R"({"offset": 0, "totalSize": 2})");
        QTest::newRow("a federation without clubs")
            << none << "getClubs" << clubs("4", "", 0, 10) << 0 << QStringList{}
            << json(R"({"offset": 0, "totalSize": 0})");

        // The order matters: setClubForPlayer is refused while no federation is set.
        const QJsonArray lyonClub = json(R"([["setFederationForPlayer", {"federationID": "1"}],
                                             ["setClubForPlayer", {"clubID": "1-12"}]])")
                                        .toArray();
        // Takes the steps by value, so lyonClub and suggest stay as they are for the other rows,
        // and calls can be nested to add several steps.
        const auto then = [](QJsonArray steps, const char* endPoint, const QJsonValue& body) {
            steps.append(QJsonArray{endPoint, body});
            return steps;
        };
        const QJsonValue ffb =
            json(R"({"ID": "1", "shortName": "FFB", "name": "Fédération Française de Bridge",
                                       "countryCode": "FR"})");
        // Answers are compared whole, so a field too many or too few fails the row just as a wrong
        // value does.
        const QJsonValue lyon = json(R"({"ID": "1-12", "name": "Cercle de Bridge Lyon", "city": "Lyon",
                                        "countryCode": "FR", "address": "12 Bridge Street", "zipCode": "69001",
                                        "validated": true})");
        const char* mine = "getFederationAndClubForPlayer";
        // A count of -1 expects an answer without any list, which is not the same as 0, an empty
        // list.
        QTest::newRow("no federation yet") << none << mine << QJsonValue() << -1 << QStringList{} << empty;
        // The country key is absent, not empty, for a federation that has none.
        QTest::newRow("a federation without country")
            << json(R"([["setFederationForPlayer", {"federationID": "4"}]])").toArray() << mine
            << QJsonValue() << -1 << QStringList{}
            << json(R"({"federation": {"ID": "4", "shortName": "WBF", "name": "World Bridge Federation"}})");
        QTest::newRow("federation and club") << lyonClub << mine << QJsonValue() << -1 << QStringList{}
                                             << QJsonValue(QJsonObject{{"federation", ffb}, {"club", lyon}});
        // Setting the federation the player already has must not be treated as a change, or it
        // would drop the club as in the next row.
        QTest::newRow("the same federation again keeps the club")
            << then(lyonClub, "setFederationForPlayer", json(R"({"federationID": "1"})")) << mine
            << QJsonValue() << -1 << QStringList{}
            << QJsonValue(QJsonObject{{"federation", ffb}, {"club", lyon}});
        QTest::newRow("another federation drops the club")
            << then(lyonClub, "setFederationForPlayer", json(R"({"federationID": "2"})")) << mine
            << QJsonValue() << -1 << QStringList{}
            << json(R"({"federation": {"ID": "2", "shortName": "ACB", "name": "Associació Catalana de Bridge",
                                       "countryCode": "ES"}})");
        // An empty body clears the federation, and the club goes with it, since a club is not held
        // without its federation.
        QTest::newRow("leaving the federation leaves the club")
            << then(lyonClub, "setFederationForPlayer", empty) << mine << QJsonValue() << -1 << QStringList{}
            << empty;
        QTest::newRow("leaving the club")
            << then(lyonClub, "setClubForPlayer", empty) << mine << QJsonValue() << -1 << QStringList{}
            << QJsonValue(QJsonObject{{"federation", ffb}});
        // As with the country above, the address key is left out when the club has none.
        QTest::newRow("a club without address")
            << json(
                   R"([["setFederationForPlayer", {"federationID": "2"}], ["setClubForPlayer", {"clubID": "2-1"}]])")
                   .toArray()
            << mine << QJsonValue() << -1 << QStringList{}
            << json(R"({"federation": {"ID": "2", "shortName": "ACB", "name": "Associació Catalana de Bridge",
                                       "countryCode": "ES"},
                        "club": {"ID": "2-1", "name": "ACB Bridge Club 1", "city": "Barcelona", "countryCode": "ES",
                                 "zipCode": "08001", "validated": true}})");

        // A suggestion waits for validation and becomes the player's club, also from another federation.
        const QJsonValue suggested = json(R"({"ID": "S1", "name": "Bridge du Port", "city": "Sète",
                                             "countryCode": "FR", "address": "3 quai Est", "zipCode": "34200",
                                             "validated": false})");
        // The inner array is wrapped in a QJsonValue so that it stays one step in the list; a bare
        // array in braces could be taken as a copy of itself, leaving two loose values instead of
        // a step.
        const QJsonArray suggest{QJsonValue(QJsonArray{"insertClub", suggestion(LocalClubRoutes::kFFB)})};
        // The player is in federation 2 and suggests a club in federation 1. The answer holds the
        // club alone, without the region and e-mail address that were sent.
        QTest::newRow("suggestion")
            << json(R"([["setFederationForPlayer", {"federationID": "2"}]])").toArray() << "insertClub"
            << QJsonValue(suggestion(LocalClubRoutes::kFFB)) << -1 << QStringList{}
            << QJsonValue(QJsonObject{{"club", suggested}});
        // No federation was set beforehand, so the suggestion alone makes the player a member of
        // both the federation and the club.
        QTest::newRow("suggestion is the player's club")
            << suggest << mine << QJsonValue() << -1 << QStringList{}
            << QJsonValue(QJsonObject{{"federation", ffb}, {"club", suggested}});
        // Leaving the suggested club does not delete it: S1 can still be chosen afterwards.
        QTest::newRow("suggestion chosen again")
            << then(then(suggest, "setClubForPlayer", empty), "setClubForPlayer", json(R"({"clubID": "S1"})"))
            << mine << QJsonValue() << -1 << QStringList{}
            << QJsonValue(QJsonObject{{"federation", ffb}, {"club", suggested}});
        // The player's suggestion follows the federation's 230 clubs and raises the total to 231.
        // From offset 225 that leaves 1-226 to 1-230 and S1, 6 in all.
        QTest::newRow("suggestion listed last")
            << suggest << "getClubs" << clubs("1", "", 225, 10) << 6
            << QStringList{"1-226", "1-227", "1-228", "1-229", "1-230", "S1"}
            << json(R"({"offset": 225, "totalSize": 231})");
    }

    void answers() {
        QFETCH(QJsonArray, before);
        QFETCH(QString, endPoint);
        QFETCH(QJsonValue, body);
        QFETCH(int, count);
        QFETCH(QStringList, ids);
        QFETCH(QJsonValue, rest);
        runAll(before);
        const auto [answer, error] = call(endPoint, body);
        QVERIFY2(answer && !error, qPrintable(describe(error)));
        // A copy, from which the lists are taken out below; what is left is compared with "rest".
        QJsonObject others = *answer;
        int listed = -1;
        QStringList firstIDs;
        for (const char* key : {"federations", "clubs"}) {
            if (!others.contains(QLatin1String(key)))
                continue;
            // take() removes the list while reading it, so that others ends up with the remaining
            // fields only.
            const QJsonArray list = others.take(QLatin1String(key)).toArray();
            listed = int(list.size());
            // Collects no more IDs than the row names. A row with no IDs compares none and relies
            // on the count.
            for (qsizetype i = 0; i < list.size() && i < ids.size(); ++i)
                firstIDs.append(list.at(i)[QLatin1String("ID")].toString());
        }
        QCOMPARE(listed, count);
        QCOMPARE(firstIDs, ids);
        QCOMPARE(QJsonValue(others), rest);
    }

    // A suggested club is its player's: another player neither lists nor chooses it.
    void suggestionsStayWithTheirPlayer() {
        runAll(QJsonArray{QJsonValue(QJsonArray{"insertClub", suggestion(LocalClubRoutes::kFFB)})});
        m_f->account("Bob", "pw-2");
        auto bob = m_f->client();
        QVERIFY(m_f->signIn(*bob, "Bob", "pw-2"));
        // "port" would find Ann's "Bridge du Port" if it were listed for Bob; a total of 0 also
        // shows that no regular club of the federation matches.
        const auto page =
            m_f->call(*bob, APIService::club, "getClubs",
                      json(R"({"federationID": "1", "search": "port", "offset": 0, "nbMax": 10})"));
        QVERIFY(page.first);
        QCOMPARE(page.first->value("totalSize").toInteger(), 0);
        // Without this, choosing S1 would be refused for lack of a federation, which would prove
        // nothing about the suggestion.
        QVERIFY(m_f->call(*bob, APIService::club, "setFederationForPlayer", json(R"({"federationID": "1"})"))
                    .first);
        const auto chosen =
            m_f->call(*bob, APIService::club, "setClubForPlayer", json(R"({"clubID": "S1"})"));
        QVERIFY(chosen.second);
        QCOMPARE(chosen.second->code(), qint64(10101));
        // Bob's own suggestion gets a number of its own.
        const auto second =
            m_f->call(*bob, APIService::club, "insertClub", suggestion(LocalClubRoutes::kFFB));
        QVERIFY(second.first);
        // S1 is taken by Ann's suggestion, so the numbering runs across the accounts of a server
        // and not per player.
        QCOMPARE(second.first->value("club")["ID"].toString(), QStringLiteral("S2"));
    }

    // The federation, the club and the suggestions come back on the next run from the data file.
    void keptWithTheAccount() {
        // Removes the directory and the data file when the test ends, also after a failed check.
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QJsonObject membership;
        {
            // The block ends the first run: its client and then its server are destroyed before
            // the second server opens the same file.
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            first.account("Ann", "pw-1");
            // Writes the new account to the file. The suggestion made afterwards gets no explicit
            // save here, so the server itself has to have stored it by the end of the block.
            QVERIFY(first.state().save());
            auto client = first.client();
            QVERIFY(first.signIn(*client, "Ann", "pw-1"));
            QVERIFY(
                first.call(*client, APIService::club, "insertClub", suggestion(LocalClubRoutes::kFFB)).first);
            // Taken from the account itself, to be compared with what the second run answers over
            // the service.
            membership = LocalClubRoutes::membership(*first.state().accounts().find("Ann"));
            QCOMPARE(membership.value("club")["ID"].toString(), QStringLiteral("S1"));
        }
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto client = second.client();
        // No account is created in this run: the sign-in works because the account was read from
        // the file.
        QVERIFY(second.signIn(*client, "Ann", "pw-1"));
        const auto mine = second.call(*client, APIService::club, "getFederationAndClubForPlayer");
        QVERIFY(mine.first);
        QCOMPARE(*mine.first, membership);
        const auto next =
            second.call(*client, APIService::club, "insertClub", suggestion(LocalClubRoutes::kFFB));
        QVERIFY(next.first);
        // Numbering goes on after a restart. Starting again at S1 would give two suggestions the
        // same ID.
        QCOMPARE(next.first->value("club")["ID"].toString(), QStringLiteral("S2"));
    }

    // The session signs in for an account with a federation and a club awaiting validation, and
    // holds both.
    void signInHoldsTheFederationAndTheClub() {
        LocalSessionFixture session;
        QVERIFY(session.installSession());
        // The checks below return early when they fail; the guard stops the session on those paths
        // too.
        const auto stop = qScopeGuard([&] { session.stopSession(); });
        {
            auto other = makeTestClient(session.local->server());
            // Counts finished calls: 1 after the sign-in and 2 after a successful suggestion. A
            // failed one adds 100, and 101 never meets the expected 2, so the wait runs out and
            // the test fails.
            int calls = 0;
            other->login("alice", "secret", std::nullopt,
                         [&](const LoginResultPtr&, const ErrorPtr&) { ++calls; });
            // The suggestion needs the signed-in session, so it has to wait for this answer.
            QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
            // The values follow the order of the fields in the struct; the last three are left
            // empty.
            ClubService::NewClub club{LocalClubRoutes::kFFB,
                                      "Bridge du Port",
                                      "3 quai Est",
                                      "Sète",
                                      "34200",
                                      "Occitanie",
                                      "FR",
                                      {},
                                      {},
                                      {}};
            ClubService(*other).insertClub(
                club, [&](const ClubPtr& made, const ErrorPtr&) { calls += made ? 1 : 100; });
            // This wait must stay inside the block, because the callback writes to calls, which
            // ends with it.
            QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 5000);
        }
        // Comes after the suggestion, so the club is already on the account when the session signs
        // in.
        QVERIFY(session.signIn(5000));
        // The club may arrive after signIn() has returned, hence the wait. It also keeps the lines
        // below from using a club that is not there yet.
        QTRY_VERIFY_WITH_TIMEOUT(session.core().club(), 5000);
        QVERIFY(session.core().federation());
        QCOMPARE(session.core().federation()->shortName().value_or(""), QStringLiteral("FFB"));
        QCOMPARE(session.core().federation()->countryCode().value_or(""), QStringLiteral("FR"));
        QCOMPARE(session.core().club()->ID().value_or(""), QStringLiteral("S1"));
        QCOMPARE(session.core().club()->name().value_or(""), QStringLiteral("Bridge du Port"));
        // The session must pass on that the club still awaits validation and not show it as an
        // accepted one.
        QVERIFY(!session.core().club()->validated());
    }
};

// Supplies main(); the .moc include belongs after the class, as its Q_OBJECT is in this .cpp file.
QTEST_MAIN(TestLocalClub)
#include "tst_localclub.moc"
