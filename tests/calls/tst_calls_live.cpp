/*
 * Tests LiveService against a scripted test server: the request each call sends, the result its
 * completion gets from good, empty and malformed answers, the result on a refusal, and the silence
 * without a session. For the last three, run() picks a call by its end point name and writes what
 * the completion received as one line of text, which the rows spell out in full. That same name
 * also selects the scripted answer, with serviceOf() supplying the service it belongs to. One
 * bench is shared by the tests and reset before each row.
 */
#include "CommunityCallsFixture.h"

#include "calls/LiveService.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::completedOnce;
using qv::test::describe;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;

using LiveCall = std::function<void(LiveService&)>;
// Needed for the LiveCall column of requestBodies. The other tables name their call by a plain
// QString, which QTest already knows.
Q_DECLARE_METATYPE(LiveCall)

namespace {

template <typename T, typename F> QString listText(const std::optional<QList<T>>& list, F text) {
    return qv::test::describeList(list, text);
}

// Writes id/contest name/status number/table IDs, so match M1 with tables T1 and T2 reads
// "M1/Open/1/T1+T2". A match built from an empty object reads "-/name/0/": no ID, a contest that
// is still there with the name "name", status 0 and no tables. Only a null match gives "none".
QString matchText(const QVTVMatchPtr& m) {
    if (!m)
        return QStringLiteral("none");
    QStringList tables;
    for (const auto& t : m->tables())
        tables << t->tableID().value_or("-");
    return m->id().value_or("-") + QLatin1Char('/') + m->contest()->name().value_or("-") + QLatin1Char('/') +
           QString::number(int(m->liveStatus())) + QLatin1Char('/') + tables.join('+');
}

// Writes id:type:deal index. The index comes from JSON text nested in the event's "value", so
// {"dealIndex":2} ends in 2, and an event without a value ends in -1.
QString eventText(const QVTVGameEventPtr& e) {
    return QStringLiteral("%1:%2:%3").arg(e->Id()).arg(e->type()).arg(e->dealIndex().value_or(-1));
}

} // namespace

class TestCallsLive : public QObject {
    Q_OBJECT

    CallBench m_bench;

    // Runs one call of the live service; the completion writes what it got as text.
    SeenPtr run(const QString& call) {
        // The service is a local object and is gone when this function returns, while the
        // completion comes later. The result must therefore reach the shared record without
        // relying on the service still existing.
        auto seen = std::make_shared<Seen>();
        LiveService service(m_bench.client());
        // The names are the end points' own. One that matches no branch starts no call and returns
        // a record that stays at zero calls, so a mistyped name fails in completedOnce rather than
        // passing.
        if (call == "getLiveEventsAndMatches") {
            service.qvtvGetLiveEvents([seen](const LiveEventsPtr& events, const ErrorPtr& e) {
                QString text = QStringLiteral("none");
                // On a refusal the completion gets a null record, which must be tested before the
                // lists are read.
                if (events) {
                    QStringList ongoing;
                    // Ongoing events are shown as ID and number of matches, while future and past
                    // ones are only counted: one event E1 with one match and two future events
                    // read "[E1(1)] 2 0".
                    for (const auto& ev : events->ongoingEvents())
                        ongoing << ev->id().value_or("-") + QLatin1Char('(') +
                                       QString::number(ev->matches().size()) + QLatin1Char(')');
                    text = QStringLiteral("[%1] %2 %3")
                               .arg(ongoing.join(','))
                               .arg(events->futureEvents().size())
                               .arg(events->pastEvents().size());
                }
                seen->record(text + "; " + describe(e));
            });
        } else if (call == "getMatches") {
            service.getMatchesWithEventID(
                "E1", [seen](const std::optional<QList<QVTVMatchPtr>>& matches, const ErrorPtr& e) {
                    seen->record(listText(matches, matchText) + "; " + describe(e));
                });
        } else if (call == "getGameEventsAndSubscribe") {
            // This completion carries four results and an error, written in the order events,
            // commentator flag, match, languages. The four texts are filled in by a single arg()
            // call, so a percent sign inside one of them is not taken for another placeholder.
            service.getGameEventsAndSubscribeWithTableID(
                "T1", [seen](const std::optional<QList<QVTVGameEventPtr>>& events, bool commentator,
                             const QVTVMatchPtr& match, const std::optional<QStringList>& langs,
                             const ErrorPtr& e) {
                    seen->record(QStringLiteral("%1 %2 %3 %4; ")
                                     .arg(listText(events, eventText), describe(commentator),
                                          matchText(match),
                                          langs ? langs->join(',') : QStringLiteral("none")) +
                                 describe(e));
                });
        } else if (call == "unsubscribe") {
            // This completion has no error parameter, so its text is just "true" or "false",
            // without the part after the semicolon.
            service.unsubscribeLiveTable("T1", [seen](bool success) { seen->record(describe(success)); });
        } else if (call == "getDealsResult") {
            service.qvtvGetDealsResultsWithTableID(
                "T1", [seen](const QVTVDealResultsPtr& r, const ErrorPtr& e) {
                    QStringList deals;
                    // Keeps a null record apart from one without deals: the first is written
                    // "none", the second "[]".
                    if (r)
                        for (const auto& d : r->dealsResult())
                            deals << QString::number(d->dealIndex());
                    seen->record(
                        (r ? QLatin1Char('[') + deals.join(',') + QLatin1Char(']') : QStringLiteral("none")) +
                        "; " + describe(e));
                });
        } else if (call == "getRanking") {
            service.qvtvGetRankingWithContestID(
                "C1", "T1", [seen](const std::optional<QList<QVTVRankingPtr>>& rows, const ErrorPtr& e) {
                    seen->record(listText(rows,
                                          [](const QVTVRankingPtr& r) {
                                              // Rank, team and total with spaces between them. The
                                              // total keeps its fraction, as in "1 A 30.5".
                                              return QStringLiteral("%1 %2 %3")
                                                  .arg(r->rank())
                                                  .arg(r->teamName().value_or("-"))
                                                  .arg(r->totalScore());
                                          }) +
                                 "; " + describe(e));
                });
        } else if (call == "listDeals") {
            service.qvtvListDealsWithTableID("T1", [seen](const QVTVTableDealsPtr& d, const ErrorPtr& e) {
                QString text = QStringLiteral("none");
                if (d) {
                    QStringList deals;
                    for (const auto& deal : d->deals())
                        deals << QString::number(deal->index());
                    // The team may be missing while the deals are present, so it is tested on its
                    // own and shown as "-".
                    text = (d->teamNS() ? d->teamNS()->name() : QStringLiteral("-")) + QLatin1Char(' ') +
                           QLatin1Char('[') + deals.join(',') + QLatin1Char(']');
                }
                seen->record(text + "; " + describe(e));
            });
        }
        return seen;
    }

    // Unsubscribing goes to the team service although LiveService offers it. An answer scripted
    // under "live" would be registered for a service that this call does not address.
    static QString serviceOf(const QString& call) {
        return call == "unsubscribe" ? QStringLiteral("team") : QStringLiteral("live");
    }

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }
    // Runs before each data row, so the answers, requests and session a row works with are those
    // of a reset bench.
    void init() { QVERIFY(m_bench.reset()); }
    void cleanupTestCase() { m_bench.stop(); }

    // ---- What each call sends ----

    void requestBodies_data() {
        // The service is a column here because one of the calls goes to another service than the
        // rest.
        QTest::addColumn<LiveCall>("call");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<bool>("noBody");
        // The last column is true only for this call, which has no parameters and must send no
        // body, not even an empty object.
        QTest::newRow("live events: no body")
            << LiveCall([](LiveService& s) { s.qvtvGetLiveEvents({}); }) << "live"
            << "getLiveEventsAndMatches" << QJsonObject() << true;
        // The ID contains a space, which must reach the server unchanged in the JSON text.
        QTest::newRow("matches") << LiveCall([](LiveService& s) { s.getMatchesWithEventID("E 1", {}); })
                                 << "live"
                                 << "getMatches" << QJsonObject{{"eventID", "E 1"}} << false;
        QTest::newRow("game events: empty id sent as is")
            << LiveCall([](LiveService& s) { s.getGameEventsAndSubscribeWithTableID("", {}); }) << "live"
            << "getGameEventsAndSubscribe" << QJsonObject{{"tableID", ""}} << false;
        QTest::newRow("unsubscribe on the team service")
            << LiveCall([](LiveService& s) { s.unsubscribeLiveTable("T1", {}); }) << "team"
            << "unsubscribe" << QJsonObject{{"tableID", "T1"}} << false;
        QTest::newRow("deal results")
            << LiveCall([](LiveService& s) { s.qvtvGetDealsResultsWithTableID("T1", {}); }) << "live"
            << "getDealsResult" << QJsonObject{{"tableID", "T1"}} << false;
        // Two IDs of the same kind go in one body, and their different values would reveal an
        // exchange of contest and table.
        QTest::newRow("ranking") << LiveCall([](LiveService& s) {
            s.qvtvGetRankingWithContestID("C1", "T1", {});
        }) << "live"
                                 << "getRanking" << QJsonObject{{"contestID", "C1"}, {"tableID", "T1"}}
                                 << false;
        QTest::newRow("deal list") << LiveCall([](LiveService& s) { s.qvtvListDealsWithTableID("T1", {}); })
                                   << "live"
                                   << "listDeals" << QJsonObject{{"tableID", "T1"}} << false;
    }
    void requestBodies() {
        QFETCH(LiveCall, call);
        QFETCH(QString, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(bool, noBody);
        m_bench.checkRequest<LiveService>(service, call, endPoint, body, noBody);
        // An empty body could still be announced by a Content-Length of 0, so the header's absence
        // is checked separately.
        if (noBody)
            QVERIFY(!m_bench.onlyRequest()->hasHeader("Content-Length"));
    }

    // ---- What each completion gets ----

    void answers_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");

        // Shared by several rows. Its "ONGOING" becomes status 1 in the text, while a match
        // without a status shows 0.
        const QJsonObject match{
            {"id", "M1"},
            {"contest", QJsonObject{{"name", "Open"}}},
            {"liveStatus", "ONGOING"},
            {"tables", QJsonArray{QJsonObject{{"tableID", "T1"}}, QJsonObject{{"tableID", "T2"}}}}};
        // The answer has no "pastEvents", which counts as an empty list and gives the final 0.
        QTest::newRow("live events")
            << "getLiveEventsAndMatches"
            << ScriptedAnswer::data(QJsonObject{
                   {"ongoingEvents", QJsonArray{QJsonObject{{"id", "E1"}, {"matches", QJsonArray{match}}}}},
                   {"futureEvents", QJsonArray{QJsonObject{}, QJsonObject{}}}})
            << "[E1(1)] 2 0; no error";
        // An empty answer still makes a record with three empty lists. In contrast, getMatches
        // without its key gives no list at all, as a row below shows.
        QTest::newRow("live events: empty answer")
            << "getLiveEventsAndMatches" << ScriptedAnswer::data(QJsonObject{}) << "[] 0 0; no error";
        // The empty second object is kept as a match made of defaults rather than dropped, so the
        // list still has two entries.
        QTest::newRow("matches") << "getMatches"
                                 << ScriptedAnswer::data(
                                        QJsonObject{{"matches", QJsonArray{match, QJsonObject{}}}})
                                 << "[M1/Open/1/T1+T2,-/name/0/]; no error";
        QTest::newRow("matches: no key")
            << "getMatches" << ScriptedAnswer::data(QJsonObject{}) << "none; no error";
        // The first event's value is a JSON document inside a string, hence the escaped quotes;
        // its index 2 ends up in "1:DEAL:2". The second has no value and ends in -1.
        QTest::newRow("game events")
            << "getGameEventsAndSubscribe"
            << ScriptedAnswer::data(QJsonObject{
                   {"gameEvents",
                    QJsonArray{QJsonObject{{"id", 1}, {"type", "DEAL"}, {"value", "{\"dealIndex\":2}"}},
                               QJsonObject{{"id", 2}, {"type", "BID"}}}},
                   {"commentator", true},
                   {"match", match},
                   {"supportedLangs", QJsonArray{"en", "fr"}}})
            << "[1:DEAL:2,2:BID:-1] true M1/Open/1/T1+T2 en,fr; no error";
        // With no "match" key the completion still gets a match, filled with defaults, while the
        // events and languages are absent. On a refusal, checked further down, the match is null
        // as well.
        QTest::newRow("game events: empty answer")
            << "getGameEventsAndSubscribe" << ScriptedAnswer::data(QJsonObject{})
            << "none false -/name/0/ none; no error";
        // Wrong types are not repaired and raise no error. A single number among the languages or
        // the events discards that whole list, the text "true" leaves the flag false, and a match
        // given as text counts as missing.
        QTest::newRow("game events: commentator as text, languages not texts, match no object")
            << "getGameEventsAndSubscribe"
            << ScriptedAnswer::data(QJsonObject{{"commentator", "true"},
                                                {"supportedLangs", QJsonArray{"en", 3}},
                                                {"match", "M1"},
                                                {"gameEvents", QJsonArray{QJsonObject{}, 1}}})
            << "none false -/name/0/ none; no error";
        // The content of the answer is not looked at: even an empty object means success.
        QTest::newRow("unsubscribe: any answer")
            << "unsubscribe" << ScriptedAnswer::data(QJsonObject{}) << "true";
        // The reason for the failure is lost to the caller, who gets false and nothing more.
        QTest::newRow("unsubscribe: failure is silent")
            << "unsubscribe" << ScriptedAnswer::exception("COMMON_PARAMETER_NOT_VALID", "m") << "false";
        QTest::newRow("deal results")
            << "getDealsResult"
            << ScriptedAnswer::data(QJsonObject{{"dealsResult", QJsonArray{QJsonObject{{"dealIndex", 3}}}}})
            << "[3]; no error";
        // Gives "[]" where the ranking without its key gives "none": deal results arrive as a
        // record holding a list, the ranking as the list itself.
        QTest::newRow("deal results: empty answer")
            << "getDealsResult" << ScriptedAnswer::data(QJsonObject{}) << "[]; no error";
        QTest::newRow("ranking")
            << "getRanking"
            << ScriptedAnswer::data(QJsonObject{
                   {"teamsRanking",
                    QJsonArray{QJsonObject{{"rank", 1}, {"teamName", "A"}, {"totalScore", 30.5}}}}})
            << "[1 A 30.5]; no error";
        QTest::newRow("ranking: no key")
            << "getRanking" << ScriptedAnswer::data(QJsonObject{}) << "none; no error";
        QTest::newRow("deal list") << "listDeals"
                                   << ScriptedAnswer::data(
                                          QJsonObject{{"teamNS", QJsonObject{{"name", "A"}}},
                                                      {"deals", QJsonArray{QJsonObject{{"dealIndex", 1}}}}})
                                   << "A [1]; no error";
        // The record exists even for an empty answer, with no team and no deals.
        QTest::newRow("deal list: empty answer")
            << "listDeals" << ScriptedAnswer::data(QJsonObject{}) << "- []; no error";
    }
    void answers() {
        QFETCH(QString, call);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        // Scripted before the call, under the service that call really uses.
        m_bench.server().setAnswer(serviceOf(call), call, answer);
        const SeenPtr seen = run(call);
        // The completion must not run before the call has returned, so the count is still 0 here.
        QCOMPARE(seen->calls, 0);
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // The server's refusals reach every completion with empty results.
    void refusals_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("expected");
        // Two exception names, and below them the codes they are expected to arrive with: 10101
        // for the invalid parameter and 10236 for the closed live service.
        const QString invalid = "COMMON_PARAMETER_NOT_VALID";
        const QString closed = "QUAVINDEL_LIVE_CLOSED";
        const QString p = "error ErrorDomainQuavindel 10101";
        const QString c = "error ErrorDomainQuavindel 10236";
        QTest::newRow("live events closed") << "getLiveEventsAndMatches" << closed << "none; " + c;
        QTest::newRow("matches of an unknown event") << "getMatches" << invalid << "none; " + p;
        // The match is "none" here, not the "-/name/0/" of an empty answer, so a caller can tell a
        // refusal from an answer without data.
        QTest::newRow("game events of an unknown table")
            << "getGameEventsAndSubscribe" << invalid << "none false none none; " + p;
        QTest::newRow("game events closed")
            << "getGameEventsAndSubscribe" << closed << "none false none none; " + c;
        QTest::newRow("deal results") << "getDealsResult" << invalid << "none; " + p;
        QTest::newRow("ranking without one") << "getRanking" << invalid << "none; " + p;
        QTest::newRow("deal list closed") << "listDeals" << closed << "none; " + c;
    }
    void refusals() {
        QFETCH(QString, call);
        QFETCH(QString, refusal);
        QFETCH(QString, expected);
        m_bench.server().setAnswer(serviceOf(call), call, ScriptedAnswer::exception(refusal, "m"));
        const SeenPtr seen = run(call);
        // A refusal must complete the call just once, like an answer does, rather than leave the
        // caller waiting.
        QVERIFY(completedOnce(seen));
        QCOMPARE(seen->text, expected);
    }

    // Without a session the guard drops every call: nothing is sent and no completion runs.
    void sessionGuard() {
        m_bench.client().setSessionID(std::nullopt);
        QList<SeenPtr> seen;
        // Names each of the branches in run(), so no call escapes the check. A call added there
        // has to be added to this list too.
        for (const char* call : {"getLiveEventsAndMatches", "getMatches", "getGameEventsAndSubscribe",
                                 "unsubscribe", "getDealsResult", "getRanking", "listDeals"})
            seen << run(QString::fromLatin1(call));
        // Since no completion is expected, there is nothing to wait on. The 100 ms let the event
        // loop deliver a request or completion that should not exist before both are checked.
        QTest::qWait(100);
        for (const SeenPtr& s : seen)
            QCOMPARE(s->calls, 0);
        // The zero counts alone could also mean an answer still under way; an empty request list
        // shows that nothing was sent.
        QVERIFY(m_bench.server().requests().isEmpty());
    }
};

// Runs with a core application, enough for the event loop these calls depend on, and needs no
// display.
QTEST_GUILESS_MAIN(TestCallsLive)
#include "tst_calls_live.moc"
