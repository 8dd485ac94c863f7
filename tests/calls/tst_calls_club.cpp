/*
 * Drives ClubService against a scripted test server in two table-driven tests. The first makes a
 * call with an empty completion and compares the request that left with the expected end point and
 * JSON body. The second scripts an answer, makes the call and compares a short text built from
 * what the completion received. Small adapters turn completions of different signatures into that
 * one text form, held in a shared Seen, so a single test body serves them all. The tests share one
 * CallBench, started once, reset before each row and stopped at the end.
 */
#include "CommunityCallsFixture.h"

#include "calls/ClubService.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::completedOnce;
using qv::test::describe;
using qv::test::describeList;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;

using ClubCall = std::function<void(ClubService&)>;
using ClubAnswerCall = std::function<void(ClubService&, const SeenPtr&)>;
// QTest columns and QFETCH need the stored type to be a known metatype. The two aliases name
// different std::function types, so each needs its own declaration, at global scope and ahead of
// the addColumn calls that use it.
Q_DECLARE_METATYPE(ClubCall)
Q_DECLARE_METATYPE(ClubAnswerCall)

namespace {

// Text that fails to parse, or whose top level is not an object, becomes an empty object without
// any report, so a typing slip in a row's JSON shows up as the answer "{}" would.
QJsonObject obj(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Lists the club IDs in received order, with "?" for a club that has none. A missing list comes
// out as "none" and an empty one as "[]", which lets the rows tell the two apart.
QString ids(const std::optional<QList<ClubPtr>>& clubs) {
    return describeList(clubs, [](const ClubPtr& c) { return c->ID().value_or(QStringLiteral("?")); });
}

// The completion captures the shared pointer by value, so the record it writes to stays alive
// however late the answer arrives. The adapters below do the same.
const ClubAnswerCall kFederations = [](ClubService& s, const SeenPtr& seen) {
    s.getFederationsWithSearch(
        "", [seen](const std::optional<QList<FederationPtr>>& list, const ErrorPtr& e) {
            seen->record(describeList(list, [](const FederationPtr& f) { return f->ID().value_or("?"); }), e);
        });
};
// Writes the list, then the offset, then the total: clubs a and b at offset 100 of 230 give "[a,b]
// 100 230".
const ClubAnswerCall kClubs = [](ClubService& s, const SeenPtr& seen) {
    s.getClubsWithFederationID(
        "1", "", 0, 50,
        [seen](const std::optional<QList<ClubPtr>>& clubs, qint64 offset, qint64 total, const ErrorPtr& e) {
            seen->record(QStringLiteral("%1 %2 %3").arg(ids(clubs)).arg(offset).arg(total), e);
        });
};
// The flag comes first and the error after it, so a false result that arrived without an error
// stays distinct from a refusal.
const ClubAnswerCall kSetClub = [](ClubService& s, const SeenPtr& seen) {
    s.setClubForPlayerWithClubID(QStringLiteral("C1"),
                                 [seen](bool ok, const ErrorPtr& e) { seen->record(describe(ok), e); });
};
// Adds " awaiting" to the ID when the returned club is not validated, so ID "N1" with validated
// false reads "N1 awaiting". A null club gives "none".
const ClubAnswerCall kInsert = [](ClubService& s, const SeenPtr& seen) {
    s.insertClub({"1", "n", "a", "c", "z", "r", "FR", {}, {}, {}}, [seen](const ClubPtr& club,
                                                                          const ErrorPtr& e) {
        seen->record(
            club ? QString(club->ID().value_or("?") + (club->validated() ? "" : " awaiting")) : "none", e);
    });
};
// The two records are tested for null separately, because a player may have a federation and no
// club, which reads "F none".
const ClubAnswerCall kMine = [](ClubService& s, const SeenPtr& seen) {
    s.getFederationAndClubForPlayer([seen](const FederationPtr& f, const ClubPtr& c, const ErrorPtr& e) {
        seen->record((f ? f->ID().value_or("?") : "none") + " " + (c ? c->ID().value_or("?") : "none"), e);
    });
};

} // namespace

class TestCallsClub : public QObject {
    Q_OBJECT

    CallBench m_bench;

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }
    // Runs before every data row, not just once per test function, so a row starts from a reset
    // bench. If the reset fails, the row fails here and its body is not run.
    void init() { QVERIFY(m_bench.reset()); }
    void cleanupTestCase() { m_bench.stop(); }

    // Each row holds a call, its end point, the exact JSON object expected, and whether the
    // request must have no body at all. That last flag separates a call sending "{}" from one
    // sending nothing. Completions are passed as {} because only the request is examined.
    void requestBodies_data() {
        QTest::addColumn<ClubCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("noBody");
        QTest::newRow("federations") << ClubCall([](ClubService& s) { s.getFederationsWithSearch("fr", {}); })
                                     << "getFederations" << QJsonObject{{"search", "fr"}} << false;
        // Leaving is expressed by an absent ID: std::nullopt drops the federationID key and the
        // body is still sent as an empty object.
        QTest::newRow("leave the federation")
            << ClubCall([](ClubService& s) { s.setFederationForPlayerWithFederationID(std::nullopt, {}); })
            << "setFederationForPlayer" << QJsonObject{} << false;
        QTest::newRow("join a federation") << ClubCall([](ClubService& s) {
            s.setFederationForPlayerWithFederationID(QStringLiteral("12"), {});
        }) << "setFederationForPlayer" << QJsonObject{{"federationID", "12"}}
                                           << false;
        // An empty search and a zero offset are values to send, not reasons to omit their keys.
        QTest::newRow("first page, no search: four keys")
            << ClubCall([](ClubService& s) { s.getClubsWithFederationID("12", "", 0, 50, {}); }) << "getClubs"
            << QJsonObject{{"federationID", "12"}, {"search", ""}, {"offset", 0}, {"nbMax", 50}} << false;
        // The last three fields are given as {} and must produce no keys, while address and region
        // are given as "" and must be sent as empty texts.
        QTest::newRow("suggested club without contact: seven keys, empty texts kept")
            << ClubCall([](ClubService& s) {
                   s.insertClub({"12", "Club", "", "Lyon", "69000", "", "FR", {}, {}, {}}, {});
               })
            << "insertClub"
            << QJsonObject{{"federationID", "12"}, {"name", "Club"}, {"address", ""},  {"city", "Lyon"},
                           {"zipCode", "69000"},   {"region", ""},   {"country", "FR"}}
            << false;
        // Here phoneNumber is "" rather than {}, so its key is expected with an empty text, next
        // to the email and the contact name.
        QTest::newRow("suggested club with contact") << ClubCall([](ClubService& s) {
            s.insertClub({"12", "C", "1 rue", "Lyon", "69000", "ARA", "FR", "a@b.fr", "", "Ann"}, {});
        }) << "insertClub" << QJsonObject{{"federationID", "12"}, {"name", "C"},        {"address", "1 rue"},
                                          {"city", "Lyon"},       {"zipCode", "69000"}, {"region", "ARA"},
                                          {"country", "FR"},      {"email", "a@b.fr"},  {"phoneNumber", ""},
                                          {"contactName", "Ann"}}
                                                     << false;
        QTest::newRow("leave the club")
            << ClubCall([](ClubService& s) { s.setClubForPlayerWithClubID(std::nullopt, {}); })
            << "setClubForPlayer" << QJsonObject{} << false;
        QTest::newRow("join a club") << ClubCall([](ClubService& s) {
            s.setClubForPlayerWithClubID(QStringLiteral("C7"), {});
        }) << "setClubForPlayer" << QJsonObject{{"clubID", "C7"}}
                                     << false;
        // The final true asks for no body, unlike the two "leave" rows, which expect an empty
        // object.
        QTest::newRow("the player's: no parameters")
            << ClubCall([](ClubService& s) { s.getFederationAndClubForPlayer({}); })
            << "getFederationAndClubForPlayer" << QJsonObject{} << true;
    }
    void requestBodies() {
        QFETCH(ClubCall, call);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(bool, noBody);
        m_bench.checkRequest<ClubService>(QStringLiteral("club"), call, endPoint, body, noBody);
    }

    void answers_data() {
        QTest::addColumn<ClubAnswerCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");
        const auto data = [](const char* text) { return ScriptedAnswer::data(obj(text)); };
        // One refusal shared by the rows that check what the completion gets on failure: empty
        // results together with an error.
        const ScriptedAnswer failure =
            ScriptedAnswer::exception("COMMON_PARAMETER_NOT_VALID", "no", {{"code", 10101}});

        // An ID sent as the number 3 is not converted to text. The federation stays in the list
        // without an ID and shows as "?", so order and length are kept.
        QTest::newRow("federations in order")
            << kFederations << "getFederations"
            << data(R"({"federations": [{"ID": "2"}, {"ID": 3}, {"ID": "1"}]})") << "[2,?,1], no error";
        // An absent list is not an error: the completion gets no list and no error.
        QTest::newRow("federations missing")
            << kFederations << "getFederations" << data("{}") << "none, no error";
        QTest::newRow("federations refused") << kFederations << "getFederations" << failure << "none, error";
        // The answer has no offset, which reads as 0.
        QTest::newRow("empty club page")
            << kClubs << "getClubs" << data(R"({"clubs": [], "totalSize": 0})") << "[] 0 0, no error";
        QTest::newRow("club page")
            << kClubs << "getClubs"
            << data(R"({"clubs": [{"ID": "a"}, {"ID": "b"}], "offset": 100, "totalSize": 230})")
            << "[a,b] 100 230, no error";
        // One entry that is not an object discards the whole list, not just that entry. The offset
        // "1" is text and the total 2.5 is not whole, so both read as 0.
        QTest::newRow("counts not integers")
            << kClubs << "getClubs" << data(R"({"clubs": [{"ID": "a"}, 3], "offset": "1", "totalSize": 2.5})")
            << "none 0 0, no error";
        QTest::newRow("club page refused") << kClubs << "getClubs" << failure << "none 0 0, error";
        QTest::newRow("club set") << kSetClub << "setClubForPlayer" << data(R"({"result": true})")
                                  << "true, no error";
        // Success has to be stated by the server: without "result" the flag is false, though no
        // error is reported.
        QTest::newRow("club set without result")
            << kSetClub << "setClubForPlayer" << data("{}") << "false, no error";
        QTest::newRow("club set refused") << kSetClub << "setClubForPlayer" << failure << "false, error";
        QTest::newRow("suggested club")
            << kInsert << "insertClub" << data(R"({"club": {"ID": "N1", "validated": false}})")
            << "N1 awaiting, no error";
        QTest::newRow("suggested club missing") << kInsert << "insertClub" << data("{}") << "none, no error";
        QTest::newRow("federation without club")
            << kMine << "getFederationAndClubForPlayer" << data(R"({"federation": {"ID": "F"}})")
            << "F none, no error";
        QTest::newRow("both") << kMine << "getFederationAndClubForPlayer"
                              << data(R"({"federation": {"ID": "F"}, "club": {"ID": "C"}})")
                              << "F C, no error";
        QTest::newRow("neither, refused")
            << kMine << "getFederationAndClubForPlayer" << failure << "none none, error";
    }
    void answers() {
        QFETCH(ClubAnswerCall, call);
        QFETCH(QString, endPoint);
        QFETCH(ScriptedAnswer, answer);
        m_bench.server().setAnswer("club", endPoint, answer);
        auto seen = std::make_shared<Seen>();
        ClubService service(m_bench.client());
        call(service, seen);
        // The completion must not run inside the call itself. It may come only once the event loop
        // turns, which completedOnce allows for.
        QCOMPARE(seen->calls, 0);
        QVERIFY(completedOnce(seen));
        QString text = seen->text;
        // Cuts the error's details so the rows need not spell them out: "none 0 0, error
        // ErrorDomainQuavindel 10101" becomes "none 0 0, error". The cut is made at the last ", ",
        // so commas inside a list such as "[a,b]" do no harm.
        if (seen->error)
            text = text.left(text.lastIndexOf(QStringLiteral(", "))) + QStringLiteral(", error");
        // QTEST compares with the "expected" column of the current row directly, which is why that
        // column is not fetched above.
        QTEST(text, "expected");
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it
// for the test slots to be found.
QTEST_MAIN(TestCallsClub)
#include "tst_calls_club.moc"
