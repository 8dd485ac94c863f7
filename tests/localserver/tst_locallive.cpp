/*
 * Tests the live broadcasts of the local server by moving a manual clock and looking at what each
 * table has let out. Requests skip the network: call() hands them to the server's router and gets
 * the answer at once, and outcome() or dataOf() reads it. The broadcast's own timer is stopped in
 * init(), so steps go out when a test calls publishDue(), mostly through stepClock(), or when a
 * live call brings the book up to date. The clock must exist before the server and outlive it,
 * since the schedule starts from the clock's time.
 */
#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "TestGameServer.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"
#include "state/LocalChatStore.h"

#include "model/BridgeUtils.h"
#include "model/Deal.h"
#include "platform/Clock.h"
#include "records/LiveEvents.h"
#include "records/QVTVDeal.h"

#include <QRegularExpression>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// "exception TYPE", or "data" and the keys of the answer's data.
QString outcome(const std::optional<ScriptedAnswer>& answer) {
    // A missing route gets its own text, so that a misspelt endpoint in a data row is not mistaken
    // for a refusal by the service.
    if (!answer)
        return QStringLiteral("no route");
    const QJsonObject body = QJsonDocument::fromJson(answer->body).object();
    if (body.contains("exception"))
        return "exception " + body.value("exception").toObject().value("type").toString();
    // The keys are sorted before joining, so the expected texts in the data rows must list them
    // alphabetically, as in "data deals,teamEW,teamNS".
    QStringList keys = body.value("data").toObject().keys();
    keys.sort();
    return "data " + keys.join(',');
}

// An exception or a missing route gives an empty object, from which every later lookup yields a
// default such as 0 or an empty array. Tests therefore check sizes or values and not just the
// absence of errors.
QJsonObject dataOf(const std::optional<ScriptedAnswer>& answer) {
    return answer ? QJsonDocument::fromJson(answer->body).object().value("data").toObject() : QJsonObject();
}

// One letter per step type, so that a table's whole broadcast reads as a pattern.
QString typeLetters(const QList<LocalBroadcast::Step>& steps) {
    // A type not listed here becomes '?', which no pattern in the tests accepts, so a new kind of
    // step makes stepsOfATable() fail instead of going unnoticed.
    static const QHash<QString, QChar> kLetters{
        {"STATUS", 'S'}, {"TABLE", 'T'}, {"DEAL", 'D'}, {"BID", 'b'},   {"CONTRACT", 'K'},  {"CARD", 'c'},
        {"TRICK", 't'},  {"SCORE", 'R'}, {"IMP", 'I'},  {"CLAIM", 'L'}, {"REFEREEING", 'F'}};
    QString text;
    for (const LocalBroadcast::Step& s : steps)
        text += kLetters.value(s.type, '?');
    return text;
}

// Reads a player's event log back into texts such as "E1-M1-T1#12", table and step id. An event
// counts when its first field has the value "LIVE"; others are passed over, and the order of the
// log is kept.
QStringList liveEventIDs(const QJsonArray& log) {
    QStringList ids;
    for (const QJsonValue& e : log) {
        const QJsonObject field = e.toObject().value("fields").toArray().first().toObject();
        if (field.value("value").toString() != "LIVE")
            continue;
        // The step sits in the event as JSON text inside a string, so it has to be parsed a second
        // time.
        const QJsonObject game = QJsonDocument::fromJson(field.value("data").toString().toUtf8()).object();
        ids << game.value("tableID").toString() + '#' + QString::number(game.value("id").toInteger());
    }
    return ids;
}

} // namespace

// The live service of the local server: its routes, the broadcast book and how steps go out.
class TestLocalLive : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Declared after the clock, so it would also be destroyed before it if cleanup() did not run.
    std::unique_ptr<LocalServerFixture> m_f;
    // The session that calls are made with unless a test names another; init() opens a new one
    // each time.
    QString m_session;

    // Shares its name with the helper that sends a request. Without arguments it gives the routes
    // object, for switches and subscriptions; with an endpoint it makes a call.
    LocalLiveRoutes& live() { return m_f->local.live(); }
    LocalBroadcast& broadcast() { return live().broadcast(); }

    // An empty session means m_session, so a call without a session cannot be made this way;
    // routes() sends an unknown id instead. The result is empty when the router knows no such
    // route.
    std::optional<ScriptedAnswer> call(const QString& service, const QString& endPoint,
                                       const QJsonObject& body = {}, const QString& session = {}) {
        RecordedRequest r;
        r.method = "POST";
        r.service = service;
        r.endPoint = endPoint;
        r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        r.headers.insert("sessionid", (session.isEmpty() ? m_session : session).toUtf8());
        return m_f->server().router().dispatch(r);
    }
    std::optional<ScriptedAnswer> live(const QString& endPoint, const QJsonObject& body = {},
                                       const QString& session = {}) {
        return call("live", endPoint, body, session);
    }

    // Moves the clock in one jump and then publishes once, so a large count catches up on
    // everything due by then. With one step, a table that is under way lets out one more step.
    void stepClock(int steps) {
        m_clock->advance(broadcast().stepSeconds() * steps);
        broadcast().publishDue();
    }

private Q_SLOTS:
    void init() {
        // The book is laid out from the server's start: the clock comes first.
        m_clock = std::make_unique<ManualClock>();
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        // The timer could let out steps between two lines of a test and upset the counts taken
        // before and after.
        broadcast().publishTimer().stop();
        // The player is just a number here; no account is created for it. Tests that depend on who
        // the player is make accounts themselves.
        m_session = m_f->state().openSession(7);
    }
    // The reverse of init(): the server goes while its clock is still there.
    void cleanup() {
        m_f.reset();
        m_clock.reset();
    }

    // ---- Routes ----

    void routes_data() {
        // Ids are built up from event, match and table, as in "E1-M1-T1". E9 and C9 name nothing,
        // while C2 is a real contest that has no ranking; both cases are refused alike. The
        // numeric event id checks that the type is looked at and not turned into text.
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("expected");
        const QString invalid = "exception COMMON_PARAMETER_NOT_VALID";
        const QJsonObject table{{"tableID", "E1-M1-T1"}};
        const QJsonObject unknown{{"tableID", "E9-M1-T1"}};
        QTest::newRow("events") << "live"
                                << "getLiveEventsAndMatches" << QJsonObject()
                                << "data futureEvents,ongoingEvents,pastEvents";
        QTest::newRow("matches") << "live"
                                 << "getMatches" << QJsonObject{{"eventID", "E1"}} << "data matches";
        QTest::newRow("matches of an unknown event")
            << "live"
            << "getMatches" << QJsonObject{{"eventID", "E9"}} << invalid;
        QTest::newRow("matches without the event id") << "live"
                                                      << "getMatches" << QJsonObject() << invalid;
        QTest::newRow("event id of another kind") << "live"
                                                  << "getMatches" << QJsonObject{{"eventID", 1}} << invalid;
        QTest::newRow("game events") << "live"
                                     << "getGameEventsAndSubscribe" << table
                                     << "data commentator,gameEvents,match,supportedLangs";
        QTest::newRow("game events of an unknown table") << "live"
                                                         << "getGameEventsAndSubscribe" << unknown << invalid;
        QTest::newRow("deal results") << "live"
                                      << "getDealsResult" << table << "data dealsResult";
        QTest::newRow("deal results of an unknown table") << "live"
                                                          << "getDealsResult" << unknown << invalid;
        QTest::newRow("ranking") << "live"
                                 << "getRanking" << QJsonObject{{"contestID", "C1"}, {"tableID", "E1-M1-T1"}}
                                 << "data teamsRanking";
        QTest::newRow("ranking of a contest without one")
            << "live"
            << "getRanking" << QJsonObject{{"contestID", "C2"}, {"tableID", "E1-M2-T1"}} << invalid;
        QTest::newRow("ranking of an unknown contest")
            << "live"
            << "getRanking" << QJsonObject{{"contestID", "C9"}, {"tableID", "E1-M1-T1"}} << invalid;
        QTest::newRow("ranking at an unknown table")
            << "live"
            << "getRanking" << QJsonObject{{"contestID", "C1"}, {"tableID", "E9-M1-T1"}} << invalid;
        QTest::newRow("deal list") << "live"
                                   << "listDeals" << table << "data deals,teamEW,teamNS";
        QTest::newRow("deal list of an unknown table") << "live"
                                                       << "listDeals" << unknown << invalid;
        QTest::newRow("unsubscribe") << "team"
                                     << "unsubscribe" << table << "data result";
        QTest::newRow("unsubscribe from an unknown table") << "team"
                                                           << "unsubscribe" << unknown << invalid;
    }
    void routes() {
        QFETCH(QString, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, body);
        QFETCH(QString, expected);
        // The same request is sent twice, with a good session and then with a bad one. Even rows
        // with wrong parameters must then give the session's refusal, so the session is checked
        // before the body.
        QCOMPARE(outcome(call(service, endPoint, body)), expected);
        // Without a live session nothing is answered but the session's refusal.
        QCOMPARE(outcome(call(service, endPoint, body, "NO-SUCH-SESSION")),
                 QStringLiteral("exception SESSION_INVALID_SESSION_ID"));
    }

    // The switches refuse every live call; the end of a subscription still goes through.
    void switches_data() {
        // The last row settles which switch wins: with both on, the fault is reported and not the
        // closure.
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("faulty");
        QTest::addColumn<QString>("expected");
        QTest::newRow("closed") << true << false << "exception QUAVINDEL_LIVE_CLOSED";
        QTest::newRow("fault") << false << true << "exception QUAVINDEL_LIVE_EXCEPTION";
        QTest::newRow("fault while closed") << true << true << "exception QUAVINDEL_LIVE_EXCEPTION";
    }
    void switches() {
        QFETCH(bool, closed);
        QFETCH(bool, faulty);
        QFETCH(QString, expected);
        live().setClosed(closed);
        live().setFaulty(faulty);
        const QJsonObject table{{"tableID", "E1-M1-T1"}};
        // One body carries the ids for all six calls, and each takes what it needs. Every id is
        // valid, so a refusal can only come from the switch.
        for (const char* endPoint : {"getLiveEventsAndMatches", "getMatches", "getGameEventsAndSubscribe",
                                     "getDealsResult", "getRanking", "listDeals"})
            QCOMPARE(
                outcome(live(endPoint, {{"eventID", "E1"}, {"contestID", "C1"}, {"tableID", "E1-M1-T1"}})),
                expected);
        // A client must be able to leave a table even while the service is shut.
        QCOMPARE(outcome(call("team", "unsubscribe", table)), QStringLiteral("data result"));
        // Turning the switches back must restore the service at once, without a new server.
        live().setClosed(false);
        live().setFaulty(false);
        QCOMPARE(outcome(live("getMatches", {{"eventID", "E1"}})), QStringLiteral("data matches"));
    }

    // ---- The book ----

    void bookSwitches_data() {
        // The sizes are those of the ongoing, coming and past lists, in that order. The sparse row
        // uses the full book and finds three ongoing events, where bookAtStart() finds one.
        QTest::addColumn<int>("book");
        QTest::addColumn<bool>("sparse");
        QTest::addColumn<QList<int>>("sizes");
        using Book = LocalBroadcast::Book;
        QTest::newRow("empty") << int(Book::empty) << false << QList<int>{0, 0, 0};
        QTest::newRow("coming only") << int(Book::comingOnly) << false << QList<int>{0, 2, 0};
        QTest::newRow("past only") << int(Book::pastOnly) << false << QList<int>{0, 0, 1};
        QTest::newRow("sparse") << int(Book::full) << true << QList<int>{3, 2, 1};
    }
    void bookSwitches() {
        QFETCH(int, book);
        QFETCH(bool, sparse);
        QFETCH(QList<int>, sizes);
        broadcast().setBook(LocalBroadcast::Book(book));
        broadcast().setSparseEvents(sparse);
        // The server's answer goes through the client's reader, so an event the reader cannot take
        // would show as a wrong count.
        const LiveEventsPtr events = LiveEvents::fromDictionary(dataOf(live("getLiveEventsAndMatches")));
        QCOMPARE((QList<int>{int(events->ongoingEvents().size()), int(events->futureEvents().size()),
                             int(events->pastEvents().size())}),
                 sizes);
        if (sparse) {
            // The two added events are poor in different ways: the second has no match at all, and
            // the third has one match without tables. A client has to cope with both.
            QVERIFY(events->ongoingEvents().at(1)->matches().isEmpty());
            QCOMPARE(events->ongoingEvents().at(2)->matches().size(), 1);
            QVERIFY(events->ongoingEvents().at(2)->matches().first()->tables().isEmpty());
        }
        // The switches change the list only: an archived event's matches are still there.
        QCOMPARE(outcome(live("getMatches", {{"eventID", "E4"}})), QStringLiteral("data matches"));
        QCOMPARE(outcome(live("getMatches", {{"eventID", "nope"}})),
                 QStringLiteral("exception COMMON_PARAMETER_NOT_VALID"));
    }

    // The answer read by the client's own readers.
    void bookAtStart() {
        // Checks the untouched book, before the clock has moved. The later tests rely on what is
        // fixed here: E1-M1 is under way with two rooms and E1-M2 is still waiting.
        const LiveEventsPtr events = LiveEvents::fromDictionary(dataOf(live("getLiveEventsAndMatches")));
        QCOMPARE(events->ongoingEvents().size(), 1);
        QCOMPARE(events->futureEvents().size(), 2);
        QCOMPARE(events->pastEvents().size(), 1);
        QVERIFY(events->futureEvents().at(0)->slotStartDate() && events->futureEvents().at(0)->slotEndDate());
        // The second coming event has no start slot, so a reader must treat the slot dates as
        // optional.
        QVERIFY(!events->futureEvents().at(1)->slotStartDate());
        QCOMPARE(events->futureEvents().at(0)->matches().first()->teamAway()->countryCode(), "00");

        const QVTVLiveEventPtr& open = events->ongoingEvents().first();
        QCOMPARE(open->contests().size(), 2);
        QCOMPARE(open->contests().at(0)->type(), QVTVLiveEventType::teams);
        QVERIFY(open->contests().at(0)->rankingAvailable());
        QCOMPARE(open->contests().at(1)->type(), QVTVLiveEventType::pairs);
        QVERIFY(!open->contests().at(1)->rankingAvailable());

        const QVTVMatchPtr& teams = open->matches().at(0);
        QCOMPARE(teams->liveStatus(), QVTVStatus::ongoing);
        QCOMPARE(teams->tables().size(), 2);
        const QVTVTablePtr& openRoom = teams->tables().at(0);
        const QVTVTablePtr& closedRoom = teams->tables().at(1);
        QCOMPARE(openRoom->roomType(), QVTVRoomType::open);
        QCOMPARE(closedRoom->roomType(), QVTVRoomType::closed);
        QVERIFY(openRoom->videoId() && !closedRoom->videoId());
        QCOMPARE(openRoom->chatrooms().size(), 2);
        QCOMPARE(openRoom->chat(QStringLiteral("fr"))->lng(), std::optional<QString>("fr"));
        // The team sitting North-South in the open room sits East-West in the closed one. This is
        // why the IMP totals of the two rooms are mirrored in roomsAndImps().
        QCOMPARE(openRoom->teamNS()->name(), closedRoom->teamEW()->name());

        const QVTVMatchPtr& pairs = open->matches().at(1);
        QCOMPARE(pairs->liveStatus(), QVTVStatus::waiting);
        // A waiting table has let out nothing, not even its first STATUS step.
        QVERIFY(broadcast().published("E1-M2-T1").isEmpty());
        QCOMPARE(events->pastEvents().first()->matches().first()->liveStatus(), QVTVStatus::finished);

        const QJsonObject subscribed = dataOf(live("getGameEventsAndSubscribe", {{"tableID", "E1-M1-T1"}}));
        QCOMPARE(subscribed.value("supportedLangs").toArray(), QJsonArray({"en", "fr", "de"}));
        QCOMPARE(subscribed.value("commentator"), QJsonValue(false));
        // The commentator flag is worked out at each subscription, so the same session sees the
        // change on asking again.
        broadcast().setCommentator(true);
        QCOMPARE(dataOf(live("getGameEventsAndSubscribe", {{"tableID", "E1-M1-T1"}})).value("commentator"),
                 QJsonValue(true));
    }

    // What a table lets out: status and table, then each deal's deal, auction, contract, play in
    // tricks (or up to a claim) and score; IMPs once both rooms scored a deal.
    void stepsOfATable_data() {
        // The extras column names the one special step expected in the whole broadcast, so "F"
        // means one referee call over four deals and no claim. An empty text means neither occurs.
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("deals");
        QTest::addColumn<QString>("extras"); // a referee (F) and claims (L)
        QTest::newRow("finished match, open room") << "E4-M1-T1" << 2 << "";
        QTest::newRow("finished match, closed room") << "E4-M1-T2" << 2 << "";
        QTest::newRow("live match, open room, to the end") << "E1-M1-T1" << 4 << "F";
        QTest::newRow("live match, closed room, to the end") << "E1-M1-T2" << 4 << "L";
        QTest::newRow("pairs table, to the end") << "E1-M2-T1" << 2 << "";
    }
    void stepsOfATable() {
        QFETCH(QString, table);
        QFETCH(int, deals);
        QFETCH(QString, extras);
        stepClock(100000); // far beyond the last step
        const QList<LocalBroadcast::Step> steps = broadcast().published(table);
        // IMPs land wherever the other room's score comes: they are counted apart.
        QString letters = typeLetters(steps);
        // IMPs are counted and then taken out, because their place depends on the other room's
        // pace and no fixed pattern could hold them.
        const qsizetype imps = letters.count('I');
        letters.remove('I');
        // One deal reads as D, one or more b, K, the play and R. The play is either 13 tricks of
        // four cards, or nine tricks followed by L, each with an F allowed in front; the empty
        // third choice lets a deal be scored with no card played. For two deals the whole becomes
        // "^ST(...){2}S$", with a closing STATUS step.
        const QString deal = QStringLiteral("Db+K(F?(c{4}t){13}|F?(c{4}t){9}L|)R");
        const QRegularExpression shape(QStringLiteral("^ST(%1){%2}S$").arg(deal).arg(deals));
        QVERIFY2(shape.match(letters).hasMatch(), qPrintable(letters));
        // IMPs compare two rooms on the same deal. The pairs match has none, and the team matches
        // have one for each deal.
        QCOMPARE(imps, table.startsWith("E1-M2") ? 0 : deals);
        // The total is compared first and the kind after it: for "L" the sum must be 1 and the
        // letter present, which leaves no room for an F.
        QCOMPARE(letters.count('F') + letters.count('L'), extras.size());
        QVERIFY(extras.isEmpty() || letters.contains(extras));
        qint64 dealIndex = 0;
        qint64 tricksSeen = 0;
        QString winners;
        QJsonObject claim;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const LocalBroadcast::Step& s = steps.at(i);
            // Ids run from 1 without gaps within a table, so the id is also the place in the list
            // plus one.
            QCOMPARE(s.id, i + 1);
            if (i > 0)
                QVERIFY(s.timestamp >= steps.at(i - 1).timestamp);
            if (s.type == "STATUS" || s.type == "TABLE")
                continue;
            QVERIFY2(s.value.value("dealIndex").isDouble(), qPrintable(s.type));
            if (s.type == "DEAL") {
                // The counter is raised inside the comparison: deals must come numbered 1, 2, 3
                // and so on, with none left out or repeated.
                QCOMPARE(s.value.value("dealIndex").toInteger(), ++dealIndex);
                const QVTVDealPtr d = QVTVDeal::fromDictionary(s.value);
                QVERIFY(d->distribution() && d->distribution()->size() == 52);
                // The trick record begins again with each deal; left over letters would spoil both
                // the length check and the claim sum.
                tricksSeen = 0;
                winners.clear();
            } else if (s.type == "TRICK") {
                // Each TRICK step carries the winners of all tricks so far, one letter each, and
                // so must be one letter longer than the last. At a claim the text holds the nine
                // tricks already played.
                winners = s.value.value("tricksWinner").toString();
                QCOMPARE(winners.size(), ++tricksSeen);
            } else if (s.type == "CLAIM") {
                // Kept until the deal's SCORE step, which is where the claim can be checked.
                claim = s.value;
            } else if (s.type == "SCORE" && !claim.isEmpty()) {
                // The claim is what the declaring side then took: with its tricks so far, the score's.
                const qint64 declarer = BridgeUtils::playerForLetter(claim.value("player").toString());
                // Starts from the tricks claimed and adds those won by the declarer or the
                // partner. If five of the nine winners are on that side and three tricks are
                // claimed, the score must say eight.
                qint64 taken = claim.value("nbTricksClaimed").toInteger();
                for (const QChar w : winners)
                    taken += Deal::isInSameTeam(BridgeUtils::playerForLetter(QString(w)), declarer) ? 1 : 0;
                QCOMPARE(taken, s.value.value("nbTricks").toInteger());
                // A claim comes after nine full tricks, and nine times four cards makes 36.
                QCOMPARE(claim.value("step").toInteger(), 36);
                // Emptied so that the next deal, which may be played out, is not measured against
                // this claim.
                claim = {};
            }
        }
        // Counts the DEAL steps seen, which shows that the loop met every expected deal and did
        // not pass by skipping them.
        QCOMPARE(dealIndex, qint64(deals));
        const QJsonArray rows = dataOf(live("listDeals", {{"tableID", table}})).value("deals").toArray();
        QCOMPARE(rows.size(), deals);
    }

    // Both rooms play the same deals; the running IMPs are the same seen from either room.
    void roomsAndImps() {
        // Both rooms have to be finished, or one would have dealt fewer deals and the totals would
        // not be final.
        stepClock(100000);
        const auto deals = [this](const QString& table) {
            QStringList out;
            for (const LocalBroadcast::Step& s : broadcast().published(table))
                if (s.type == "DEAL")
                    out << s.value.value("distribution").toString();
            return out;
        };
        QCOMPARE(deals("E1-M1-T1"), deals("E1-M1-T2"));
        // The IMP steps carry running totals, so the last one holds the result of the match and
        // nothing needs adding up.
        const auto lastImp = [this](const QString& table) {
            QJsonObject last;
            for (const LocalBroadcast::Step& s : broadcast().published(table))
                if (s.type == "IMP")
                    last = s.value;
            return last;
        };
        const QJsonObject open = lastImp("E1-M1-T1");
        const QJsonObject closed = lastImp("E1-M1-T2");
        QCOMPARE(open.value("impTeamNS"), closed.value("impTeamEW"));
        QCOMPARE(open.value("impTeamEW"), closed.value("impTeamNS"));

        // The results answer the same totals, deal by deal.
        const QJsonArray results =
            dataOf(live("getDealsResult", {{"tableID", "E1-M1-T1"}})).value("dealsResult").toArray();
        QCOMPARE(results.size(), 4);
        double home = 0;
        for (const QJsonValue& d : results)
            home += d["matchesDealResult"][0]["resultHome"].toDouble();
        // The home team is the one sitting North-South in the open room, so the sum of its results
        // by deal must meet that side's last IMP total.
        QCOMPARE(home, open.value("impTeamNS").toDouble());
        const QJsonArray ranking = dataOf(live("getRanking", {{"contestID", "C1"}, {"tableID", "E1-M1-T1"}}))
                                       .value("teamsRanking")
                                       .toArray();
        // Each match of the contest shares out 20 victory points; the next round's teams join in.
        double shared = 0;
        // Four teams make two matches, and two times 20 points is 40. How a match splits its 20
        // does not matter to the sum.
        for (const QJsonValue& row : ranking)
            shared += row["totalScore"].toDouble();
        QCOMPARE(ranking.size(), 4);
        QCOMPARE(shared, 40.0);
    }

    // The commentary names a contract as people read it, with its suit symbol and the declarer's
    // seat, never in the service's own code ("4S", "2N by N").
    void commentaryReadsContracts() {
        // All steps are let out first, so that every contract of the match is there to be
        // described.
        stepClock(100000);
        const QString table = QStringLiteral("E1-M1-T1");
        // Following the table fills its commentary rooms.
        QVERIFY(live("getGameEventsAndSubscribe", {{"tableID", table}}).has_value());
        // Anchored at both ends, so nothing may surround the sentence. "Deal 2: the contract is
        // 3NTX by West" fits, with one X for doubled and two for redoubled; "3N by W" fails on
        // both the suit and the seat.
        static const QRegularExpression contract(
            QStringLiteral("^Deal \\d+: the contract is [1-7](\u2663|\u2666|\u2665|\u2660|NT)X{0,2} by "
                           "(North|East|South|West)$"));
        // Counts the lines really checked. If no line contained the word "contract", the loop
        // would otherwise pass without testing anything.
        int contracts = 0;
        for (const QString& lang : broadcast().commentaryLanguages(table)) {
            LocalChatRoom* room = m_f->state().chat().room(LocalBroadcast::commentaryRoomID(table, lang));
            QVERIFY(room);
            for (const LocalChatMessage& m : std::as_const(room->messages)) {
                const QString body = m.body.value_or(QString());
                // A room holds other lines too, which follow other wording and are not held to
                // this pattern.
                if (!body.contains(QStringLiteral("contract")))
                    continue;
                ++contracts;
                QVERIFY2(contract.match(body).hasMatch(), qPrintable(body));
            }
        }
        QVERIFY(contracts > 0);
    }

    // A deal under way at a table: its deal list ends on it without a contract, and the results of
    // that deal, once the other room has scored it, list the table without one.
    void dealUnderWay() {
        // Tells whether a table has already let out the score of the given deal; the third deal is
        // used below to find a moment when the two rooms are apart.
        const auto scored = [this](const QString& table, qint64 deal) {
            const QList<LocalBroadcast::Step> steps = broadcast().published(table);
            return std::any_of(steps.cbegin(), steps.cend(), [deal](const LocalBroadcast::Step& s) {
                return s.type == "SCORE" && s.value.value("dealIndex").toInteger() == deal;
            });
        };
        const QStringList rooms{"E1-M1-T1", "E1-M1-T2"};
        QString ahead;
        // Moves on a step at a time, since a larger jump could pass over the moment when one room
        // has scored deal 3 and the other has not. The limit of 1000 ends the search if that never
        // happens.
        for (int i = 0; i < 1000 && ahead.isEmpty(); ++i) {
            stepClock(1);
            // With two rooms, 1 - r is the other one: 0 gives 1, and 1 gives 0.
            for (int r = 0; r < 2; ++r)
                if (scored(rooms[r], 3) && !scored(rooms[1 - r], 3))
                    ahead = rooms[r];
        }
        QVERIFY(!ahead.isEmpty());
        const QString behind = rooms[ahead == rooms[0] ? 1 : 0];

        const QJsonArray rows = dataOf(live("listDeals", {{"tableID", behind}})).value("deals").toArray();
        // The room behind has begun deal 3 but not finished it, so the deal has a row of its own
        // after the two finished ones.
        QCOMPARE(rows.size(), 3);
        // The whole object is compared, so any further key, even an empty contract, would fail.
        QCOMPARE(rows[2].toObject(), (QJsonObject{{"dealIndex", 3}}));
        QVERIFY(rows[1].toObject().contains("contract"));

        const QJsonArray results =
            dataOf(live("getDealsResult", {{"tableID", ahead}})).value("dealsResult").toArray();
        QCOMPARE(results.size(), 3);
        const QJsonArray tables = results[2]["matchesDealResult"][0]["tablesDealResult"].toArray();
        QCOMPARE(tables.size(), 2);
        // Both tables are listed for deal 3, but just the one ahead may have a contract text. The
        // comparison checks presence and absence in one line.
        for (const QJsonValue& t : tables)
            QCOMPARE(t["contract"].isString(), t["tableID"].toString() == ahead);
    }

    // A step every stepSeconds of the clock at each live table; the pairs table starts two minutes in.
    void clockLetsStepsOut() {
        const qsizetype before = broadcast().published("E1-M1-T1").size();
        // The clock has not moved since the server started, so nothing can be due. This also shows
        // that publishDue() returns how many steps it let out.
        QCOMPARE(broadcast().publishDue(), 0);
        stepClock(1);
        QCOMPARE(broadcast().published("E1-M1-T1").size(), before + 1);
        QCOMPARE(broadcast().published("E1-M1-T1").last().id, before + 1);
        // A call lets out what is due before it answers.
        m_clock->advance(broadcast().stepSeconds());
        // Only the clock was moved here, without publishDue(); the request itself must bring the
        // book up to date.
        live("getMatches", {{"eventID", "E1"}});
        QCOMPARE(broadcast().published("E1-M1-T1").size(), before + 2);

        const auto pairsStatus = [this] {
            return dataOf(live("getMatches", {{"eventID", "E1"}}))["matches"][1]["liveStatus"].toString();
        };
        // Two steps have already passed, so this stands at 110 seconds plus two steps, and the
        // next advance adds ten. The waiting check holds only while two steps take less than ten
        // seconds: with steps of three seconds the times are 116 and then 126, on either side of
        // the two minutes.
        m_clock->set(m_clock->now().addSecs(110));
        QCOMPARE(pairsStatus(), QStringLiteral("WAITING"));
        QVERIFY(broadcast().published("E1-M2-T1").isEmpty());
        m_clock->advance(10);
        QCOMPARE(pairsStatus(), QStringLiteral("ONGOING"));
        // A table's ids start at 1 when it starts, whatever other tables have let out by then.
        QCOMPARE(broadcast().published("E1-M2-T1").first().id, 1);
        QCOMPARE(broadcast().published("E1-M2-T1").first().type, QStringLiteral("STATUS"));
    }

    // ---- Subscriptions ----

    // At any later time of the server's clock an event is ongoing with a table moving, another is to
    // come and one is over; only the last rounds are kept.
    void neverRunsDry_data() {
        // From a short wait to one far longer than any single match, so the schedule must have
        // been extended many times in the last row.
        QTest::addColumn<double>("hours");
        QTest::newRow("an hour") << 1.0;
        QTest::newRow("a day and a half") << 36.0;
        QTest::newRow("forty days") << 960.0;
    }
    void neverRunsDry() {
        QFETCH(double, hours);
        // The time is covered in three jumps with a publish after each, so that rounds are added
        // and dropped more than once. For 36 hours each jump is 43200 seconds, or half a day.
        for (int jump = 0; jump < 3; ++jump) {
            m_clock->advance(hours * 3600 / 3);
            broadcast().publishDue();
        }
        const QJsonObject events = dataOf(live("getLiveEventsAndMatches"));
        // Dates in the answers are milliseconds since the epoch, so the time is taken in the same
        // unit.
        const qint64 now = Clock::now().toMSecsSinceEpoch();
        const QJsonObject ongoing = events["ongoingEvents"][0].toObject();
        QVERIFY(ongoing["endDate"].toInteger() > now);
        QVERIFY(!events["futureEvents"].toArray().isEmpty());
        for (const QJsonValue& e : events["futureEvents"].toArray())
            QVERIFY(e["startDate"].toInteger() > now);
        QVERIFY(!events["pastEvents"].toArray().isEmpty());
        const QJsonArray matches = ongoing["matches"].toArray();
        // Old rounds have to be dropped or the list would grow with the clock. One more than the
        // kept number is allowed.
        QVERIFY(matches.size() <= LocalBroadcast::kKeptRounds + 1);
        // Takes the first table that is under way. Which one that is depends on the time reached,
        // so its id cannot be written down beforehand.
        QString moving;
        for (const QJsonValue& m : matches)
            for (const QJsonValue& t : m["tables"].toArray())
                if (moving.isEmpty() && t["liveStatus"].toString() == QLatin1String("ONGOING"))
                    moving = t["tableID"].toString();
        QVERIFY(!moving.isEmpty());
        // A table merely marked as ongoing is not enough: one more step of the clock must bring
        // out exactly one more step there.
        const qsizetype before = broadcast().published(moving).size();
        stepClock(1);
        QCOMPARE(broadcast().published(moving).size(), before + 1);
    }

    // The ongoing list holds what is not over, the moving match first; the event's finished rounds
    // are still its matches.
    void ongoingListsWhatMoves_data() { neverRunsDry_data(); }
    void ongoingListsWhatMoves() {
        QFETCH(double, hours);
        // One single jump, unlike neverRunsDry(): the book must catch up even when nobody asked in
        // between.
        m_clock->advance(hours * 3600);
        broadcast().publishDue();
        const QJsonArray matches =
            dataOf(live("getLiveEventsAndMatches"))["ongoingEvents"][0]["matches"].toArray();
        QVERIFY(!matches.isEmpty());
        // The client can open the first match of the list and find it moving, whatever the hour.
        QCOMPARE(matches[0]["liveStatus"].toString(), QStringLiteral("ONGOING"));
        for (const QJsonValue& m : matches)
            QVERIFY2(m["liveStatus"].toString() != QLatin1String("FINISHED"), qPrintable(m["id"].toString()));
        // getMatches answers for the whole event, so a finished round left out of the ongoing list
        // must still be found here.
        bool finished = false;
        for (const QJsonValue& m : dataOf(live("getMatches", {{"eventID", "E1"}}))["matches"].toArray())
            finished = finished || m["liveStatus"].toString() == QLatin1String("FINISHED");
        QVERIFY(finished);
    }

    // A deal's results list the tables that played its board: the same contest's, dealt alike.
    void dealResultsOfOneBoard() {
        stepClock(100000);
        // A set is enough, since the question is which matches appear at all and not how often.
        const auto matchIDs = [this](const QString& table) {
            QSet<QString> ids;
            for (const QJsonValue& deal :
                 dataOf(live("getDealsResult", {{"tableID", table}}))["dealsResult"].toArray())
                for (const QJsonValue& match : deal["matchesDealResult"].toArray())
                    ids.insert(match["matchID"].toString());
            return ids;
        };
        // Both matches belong to the event E1 but to different contests, so neither may turn up in
        // the other's results.
        QCOMPARE(matchIDs("E1-M1-T1"), QSet<QString>{"E1-M1"});
        QCOMPARE(matchIDs("E1-M2-T1"), QSet<QString>{"E1-M2"});
    }

    // The room's broadcast lines follow the steps out now: one kept from an earlier run of the
    // server, for a step not out yet, goes; none is written to the data file.
    void commentaryLinesFollowTheSteps() {
        // Subscribing is what writes the commentary lines for the steps already out, so the room
        // has to be filled this way before it can be looked at.
        live("getGameEventsAndSubscribe", {{"tableID", "E1-M1-T1"}});
        LocalChatRoom* room = m_f->state().chat().room(LocalBroadcast::commentaryRoomID("E1-M1-T1", "en"));
        QVERIFY(room);
        const qsizetype lines = room->messages.size();
        QVERIFY(lines > 0);
        LocalChatMessage stale;
        // A line's id is that of its step. With 12 steps out this one would be 62, a step that has
        // not gone out, which is how the server can tell that the line is stale.
        stale.id = QString::number(broadcast().published("E1-M1-T1").size() + 50);
        stale.type = QStringLiteral("LIVE");
        stale.body = QStringLiteral("Deal 4: the contract is 3N by N");
        stale.date = 1;
        room->messages.prepend(stale);
        live("getGameEventsAndSubscribe", {{"tableID", "E1-M1-T1"}});
        // The second subscription must drop the stale line without doubling the others, so the
        // count returns to what it was.
        QCOMPARE(room->messages.size(), lines);
        QVERIFY(std::none_of(room->messages.cbegin(), room->messages.cend(),
                             [&](const LocalChatMessage& m) { return m.id == stale.id; }));
        // The lines are still in the room's memory at this point; they are left out just when the
        // room is turned into the JSON that is stored.
        QVERIFY(room->toJson().value("messages").toArray().isEmpty());
    }

    // The developer account comments; nobody else does.
    void developerComments() {
        m_f->account("Dev", "pw-dev");
        m_f->account("Ann", "pw-ann");
        // The setting is in lower case while the account is called "Dev", so the two must be
        // matched without regard to case.
        m_f->local.setDeveloper(QStringLiteral("dev"));
        const QString dev = m_f->state().openSession(m_f->state().accounts().find("Dev")->playerID);
        const QString ann = m_f->state().openSession(m_f->state().accounts().find("Ann")->playerID);
        const auto commentator = [&](const QString& session) {
            return dataOf(live("getGameEventsAndSubscribe", {{"tableID", "E1-M1-T1"}}, session))
                .value("commentator");
        };
        QCOMPARE(commentator(dev), QJsonValue(true));
        QCOMPARE(commentator(ann), QJsonValue(false));
        // Ann is tried first, so her refusal cannot be put down to the room being there already.
        // The same body then works for the developer, which leaves the account as the sole
        // difference.
        QCOMPARE(
            outcome(call("message", "createChatroomForLive", {{"tableID", "E1-M1-T1"}, {"lang", "de"}}, ann)),
            QStringLiteral("exception COMMON_PARAMETER_NOT_VALID"));
        QCOMPARE(
            outcome(call("message", "createChatroomForLive", {{"tableID", "E1-M1-T1"}, {"lang", "de"}}, dev)),
            QStringLiteral("data chatroomID,lang"));
        const QString room = LocalBroadcast::commentaryRoomID("E1-M1-T1", "en");
        // The right to comment is also asked for directly, by room and player, because writing in
        // a room is a separate matter from subscribing to its table.
        QVERIFY(live().mayComment(room, m_f->state().accounts().find("Dev")->playerID));
        QVERIFY(!live().mayComment(room, m_f->state().accounts().find("Ann")->playerID));
    }

    // Follows two subscribers of different matches through new steps, a correction, the manual
    // changes of a table, and the end of their subscriptions. The parts build on each other: the
    // ids expected later depend on the steps let out before, so their order cannot be changed
    // freely.
    void subscribersGetTheirMatch() {
        const QString other = m_f->state().openSession(8);
        live("getGameEventsAndSubscribe", {{"tableID", "E1-M1-T2"}});
        live("getGameEventsAndSubscribe", {{"tableID", "E1-M2-T1"}}, other);
        // Taken before the clock moves, so that the ids of the next steps can be worked out as t1
        // + 1 and t2 + 1.
        const qint64 t1 = broadcast().published("E1-M1-T1").size();
        const qint64 t2 = broadcast().published("E1-M1-T2").size();
        stepClock(1);
        // A subscriber of one table gets the steps of both tables of its match.
        QCOMPARE(liveEventIDs(m_f->state().eventsAfter(m_session, 0)),
                 (QStringList{QStringLiteral("E1-M1-T1#%1").arg(t1 + 1),
                              QStringLiteral("E1-M1-T2#%1").arg(t2 + 1)}));
        // The other session follows the pairs table, which has not started, so the steps of the
        // team match must not reach it.
        QVERIFY(liveEventIDs(m_f->state().eventsAfter(other, 0)).isEmpty());

        // A correction keeps its id and gets a newer timestamp.
        const LocalBroadcast::Step old = broadcast().published("E1-M1-T1").at(2);
        QVERIFY(broadcast().correctStep("E1-M1-T1", 3, QJsonObject{{"dealIndex", 1}, {"bid", "1CN"}}));
        // An id the table has not let out cannot be corrected, and the call says so instead of
        // adding a step.
        QVERIFY(!broadcast().correctStep("E1-M1-T1", 999, {}));
        const LocalBroadcast::Step corrected = broadcast().published("E1-M1-T1").at(2);
        QCOMPARE(corrected.id, 3);
        QVERIFY(corrected.timestamp > old.timestamp);
        // The corrected step is sent out again under its old id, as the newest event in the log,
        // so a client can replace what it has.
        QCOMPARE(liveEventIDs(m_f->state().eventsAfter(m_session, 0)).last(), QStringLiteral("E1-M1-T1#3"));

        // Hooks: a status and a table step, to subscribers as well.
        QVERIFY(broadcast().setVideoID("E1-M1-T2", "v-closed"));
        QCOMPARE(broadcast().published("E1-M1-T2").last().value.value("videoID").toString(), "v-closed");
        // Status names are matched exactly; lower case is refused.
        QVERIFY(!broadcast().setStatus("E1-M1-T2", "ongoing"));
        QVERIFY(broadcast().setStatus("E1-M2-T1", "FINISHED"));
        QCOMPARE(dataOf(live("getMatches", {{"eventID", "E1"}}))["matches"][1]["liveStatus"].toString(),
                 QStringLiteral("FINISHED"));
        // The pairs table had let out nothing, so the forced status becomes its step 1, and this
        // is the first event the other session receives.
        QCOMPARE(liveEventIDs(m_f->state().eventsAfter(other, 0)), QStringList{"E1-M2-T1#1"});

        // Unsubscribing and ending the session stop them.
        const qsizetype got = m_f->state().eventsAfter(m_session, 0).size();
        call("team", "unsubscribe", {{"tableID", "E1-M1-T2"}});
        m_f->local.expireSession(other);
        stepClock(1);
        // The team match moves on by a step, yet the log must not grow. The check on subscriptions
        // below shows that nothing is left behind for either session.
        QCOMPARE(m_f->state().eventsAfter(m_session, 0).size(), got);
        QVERIFY(live().subscriptions(m_session).isEmpty());
        QVERIFY(live().subscriptions(other).isEmpty());
    }
};

// Runs the tests with a core application and no GUI, which is enough here as nothing is drawn.
QTEST_GUILESS_MAIN(TestLocalLive)
#include "tst_locallive.moc"
