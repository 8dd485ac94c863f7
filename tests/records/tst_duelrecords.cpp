/*
 * Checks the duel records from JSON to use and back: single histories, pages of them, duels with
 * their deals, and tournament results. The helpers build input by altering one good history from a
 * fixture file or by making small rows and deals, and the tests then follow it through the
 * readers, the score and progress counts, the edits of a page, the expiry check and the writers.
 * The common rule is that a bad value costs its own field and a bad list element costs itself,
 * while the rest stays. The log level and the server time offset are shared by the whole process,
 * so the tests that change them depend on their being set back.
 */
#include "ManualClock.h"
#include "SessionRecordsFixture.h"
#include "StdoutCapture.h"

#include "platform/QVLog.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/DuelSummary.h"
#include "records/QVQuaPlayer.h"
#include "records/TournamentDuelResult.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

// Broken text stops the run at once, so a typing error in a fixture cannot pass for an empty
// record. Valid JSON that is not an object gives an empty object.
QJsonObject duelJson(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", qPrintable(error.errorString()));
    return doc.object();
}

// The file is read anew on each call, so a caller may change its copy freely. QV_TEST_DATA_DIR has
// to be a string literal, because it is joined to the file name at compile time.
QJsonObject goodHistory() {
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/duel_history.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture duel_history.json");
    return duelJson(file.readAll());
}

// The fixture with one value replaced; "player2.x" reaches into the opponent.
QJsonObject withValue(const QString& path, const QJsonValue& value) {
    QJsonObject o = goodHistory();
    const QStringList keys = path.split(QLatin1Char('.'));
    if (keys.size() == 2) {
        // toObject() returns a copy, so the changed inner object must be inserted again or the new
        // value would be lost. One level of nesting is handled; a path with more dots would be
        // used whole as a key.
        QJsonObject inner = o.value(keys.at(0)).toObject();
        inner.insert(keys.at(1), value);
        o.insert(keys.at(0), inner);
    } else {
        o.insert(path, value);
    }
    return o;
}

// A deal played (or not) at each table, with a result for player1.
QJsonObject deal(const QString& id, double result, bool played1, bool played2) {
    QJsonObject o{{"result", result}, {"playedPlayer1", played1}, {"playedPlayer2", played2}};
    // An empty id leaves the key out, which gives a deal without an id and not one whose id is
    // empty text.
    if (!id.isEmpty())
        o.insert("dealIDstr", id);
    return o;
}

// The manual clock's start, in seconds.
constexpr qint64 kNow = 1'700'000'000;

// Builds a history with little more than an opponent and a status. The expiry is given in seconds
// relative to kNow and may be negative: -60 becomes (1700000000 - 60) * 1000 = 1699999940000 ms.
// Without it the row has no expiry date.
QJsonObject opponentRow(qint64 opponent, qint64 status, std::optional<qint64> expiresInSecs = std::nullopt) {
    QJsonObject o{{"player2", QJsonObject{{"playerID", opponent}}}, {"status", status}};
    if (expiresInSecs)
        o.insert("expirationDate", (kNow + *expiresInSecs) * 1000);
    return o;
}

// The ids come in page order, duplicates included, so one comparison checks both which rows are
// left and where they stand.
QList<qint64> opponents(const DuelSummaryPtr& page) {
    QList<qint64> ids;
    for (const DuelHistoryPtr& h : page->duelHistories())
        ids << h->player2()->playerID();
    return ids;
}

} // namespace

class TestDuelRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after each test function and data row, even a failed one, so a raised log
    // level does not reach the next test.
    void cleanup() { QVLog::setLogLevelWithLevel(0); }

    // One mistyped value costs its own field only: the history stays in the duel answer, in the
    // profile's player record and in the duel list.
    void mistypedValueKeepsTheRecord_data() {
        // The first two columns say what to change in the good history, and the others give what
        // must then be read. A row differs from the first one just in the field its bad value
        // belongs to.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("opponent");
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("nbDraw");
        QTest::addColumn<bool>("expires");

        QTest::newRow("as sent") << "nbDraw" << QJsonValue(1) << qint64(42) << true << qint64(1) << qint64(1)
                                 << true;
        // An id as text costs the id alone: it reads as 0, while the opponent's avatar is kept.
        QTest::newRow("playerID as text")
            << "player2.playerID" << QJsonValue("42") << qint64(0) << true << qint64(1) << qint64(1) << true;
        QTest::newRow("avatar as number")
            << "player2.avatar" << QJsonValue(1) << qint64(42) << false << qint64(1) << qint64(1) << true;
        // A negative id is a proper value and must pass unchanged, not be taken for a missing one.
        QTest::newRow("robot opponent")
            << "player2.playerID" << QJsonValue(-2) << qint64(-2) << true << qint64(1) << qint64(1) << true;
        // When the opponent is no object at all, an empty player takes its place, with the id -1
        // and no avatar.
        QTest::newRow("opponent not an object")
            << "player2" << QJsonValue("opp") << qint64(-1) << false << qint64(1) << qint64(1) << true;
        // The accepted statuses run from 0 to 4. A number outside them, a text or a fraction reads
        // as 0, and 2.5 is not cut to 2.
        QTest::newRow("unknown status")
            << "status" << QJsonValue(7) << qint64(42) << true << qint64(0) << qint64(1) << true;
        QTest::newRow("negative status")
            << "status" << QJsonValue(-1) << qint64(42) << true << qint64(0) << qint64(1) << true;
        QTest::newRow("status as text")
            << "status" << QJsonValue("4") << qint64(42) << true << qint64(0) << qint64(1) << true;
        QTest::newRow("fractional status")
            << "status" << QJsonValue(2.5) << qint64(42) << true << qint64(0) << qint64(1) << true;
        QTest::newRow("last status") << "status" << QJsonValue(4) << qint64(42) << true << qint64(4)
                                     << qint64(1) << true;
        QTest::newRow("count as text")
            << "nbDraw" << QJsonValue("1") << qint64(42) << true << qint64(1) << qint64(0) << true;
        // An unreadable date leaves the history without an expiry date, instead of with one at the
        // epoch.
        QTest::newRow("date as text") << "expirationDate" << QJsonValue("soon") << qint64(42) << true
                                      << qint64(1) << qint64(1) << false;
    }
    void mistypedValueKeepsTheRecord() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        const QJsonObject row = withValue(path, value);

        // The same altered row goes through three readers: alone, inside a player record and as an
        // element of a list. They must agree on every field checked below.
        const DuelHistoryPtr answered = DuelHistory::fromDictionnary(row);
        const QVQuaPlayerPtr profile =
            QVQuaPlayer::playerWithDictionary(QJsonObject{{"playerID", 42}, {"duelHistory", row}});
        // The second, sound row shows that a bad value does not disturb its neighbour.
        const DuelSummaryPtr list = DuelSummary::fromDictionary(
            QJsonObject{{"results", QJsonArray{row, withValue("player2.playerID", 43)}}});
        QVERIFY(answered && profile->duelHistory());
        QCOMPARE(list->duelHistories().size(), 2);

        for (const DuelHistoryPtr& h : {answered, profile->duelHistory(), list->duelHistories().first()}) {
            QTEST(h->player2()->playerID(), "opponent");
            QTEST(h->player2()->avatar(), "avatar");
            QTEST(h->statusType(), "status");
            QTEST(h->nbDraw(), "nbDraw");
            QTEST(h->expirationDate().has_value(), "expires");
            // These values come straight from the fixture file and no row touches them, so they
            // must survive any single bad value. Changing the file means changing them here.
            QCOMPARE(h->duelID(), QStringLiteral("PD-7"));
            QCOMPARE(h->tournamentID(), QStringLiteral("T-7"));
            QCOMPARE(h->player1()->playerID(), 17);
            QCOMPARE(h->nbWinPlayer2(), 4);
            QCOMPARE(h->resetRequest(), 2);
        }
        QCOMPARE(list->duelHistories().last()->player2()->playerID(), 43);
    }

    void historyFieldsAndDefaults() {
        const DuelHistoryPtr h = DuelHistory::fromDictionnary(goodHistory());
        QCOMPARE(h->player1()->pseudo().value_or(""), QStringLiteral("me"));
        QVERIFY(h->player1()->connected());
        QCOMPARE(h->player2()->countryCode().value_or(""), QStringLiteral("NL"));
        QCOMPARE(h->player2()->type(), 0); // dictionary form: no "type" is a human
        // The 500 at the end shows that the milliseconds are kept and not rounded to whole
        // seconds.
        QCOMPARE(h->expirationDate()->toMSecsSinceEpoch(), Q_INT64_C(1700000000500));
        QCOMPARE(h->lastChallengeDate()->toMSecsSinceEpoch(), Q_INT64_C(1690000000000));
        QCOMPARE(h->nbWinPlayer1(), 3);

        const DuelHistoryPtr empty = DuelHistory::fromDictionnary({});
        // Both players exist even for empty input, so player1() and player2() can be used without
        // a null check.
        QCOMPARE(empty->player1()->playerID(), -1);
        QCOMPARE(empty->player2()->playerID(), -1);
        QVERIFY(!empty->player2()->pseudo());
        QCOMPARE(empty->statusType(), 0);
        QVERIFY(!empty->expirationDate() && !empty->lastChallengeDate());
        QCOMPARE(empty->resetRequest(), 0);
    }

    // Elements of the list that are no objects go alone, the other rows stay in order.
    void listKeepsReadableRows() {
        const DuelSummaryPtr page = DuelSummary::fromDictionary(
            QJsonObject{{"offset", 0},
                        {"totalSize", 5},
                        {"results", QJsonArray{1, withValue("status", 7), QJsonValue(),
                                               withValue("player2.playerID", 43), "row"}}});
        // Of five elements the number, the null and the text are dropped. The row with the unknown
        // status 7 is an object and stays.
        QCOMPARE(page->duelHistories().size(), 2);
        QCOMPARE(page->duelHistories().at(0)->player2()->playerID(), 42);
        QCOMPARE(page->duelHistories().at(1)->player2()->playerID(), 43);
        // totalSize is the number that was read. It is not lowered to match the two rows that were
        // kept.
        QCOMPARE(page->totalSize(), 5);
        QVERIFY(DuelSummary::fromDictionary(QJsonObject{{"results", "x"}})->duelHistories().isEmpty());
    }

    void duelPlayersFromDictionaries() {
        const DuelPtr duel = Duel::fromDictionary(duelJson(R"({"tourIDstr": "D-1", "player1": 3,
            "player2": {"playerID": "9", "pseudo": "opp", "avatar": 1, "connected": true}})"));
        // The number 3 is no player object, so an empty player stands in with -1. The second
        // player is an object with a bad id, which reads as 0 and leaves pseudo and connected
        // intact.
        QCOMPARE(duel->player1()->playerID(), -1);
        QCOMPARE(duel->player2()->playerID(), 0);
        QCOMPARE(duel->player2()->pseudo().value_or(""), QStringLiteral("opp"));
        QVERIFY(!duel->player2()->avatar());
        QVERIFY(duel->player2()->connected());
        QCOMPARE(duel->tournamentID(), QStringLiteral("D-1"));

        const DuelPtr robot = Duel::fromDictionary(duelJson(R"({"player2": {"playerID": -2}})"));
        QCOMPARE(robot->player2()->playerID(), -2);
    }

    // What the readers have to say goes through the log, so the log level silences it.
    void readingPrintsOnlyThroughTheLog() {
        // Passes one unknown status to three readers, and to the list reader also an element that
        // is no object, so that there is something to report.
        const auto readAll = [] {
            const QJsonObject bad = withValue("status", 9);
            DuelHistory::fromDictionnary(bad);
            DuelSummary::fromDictionary(QJsonObject{{"results", QJsonArray{bad, 1}}});
            QVQuaPlayer::playerWithDictionary(QJsonObject{{"duelHistory", bad}});
        };
        QVLog::setLogLevelWithLevel(0);
        QCOMPARE(test::captureStdout(readAll), QByteArray());

        QVLog::setLogLevelWithLevel(1);
        // Clearing first leaves just the lines of the next call in the log's memory. Older lines
        // would break the comparison at the end.
        QVLog::clearRecentOutput();
        const QByteArray printed = test::captureStdout(readAll);
        QVERIFY(printed.contains("status"));
        // Equality means that whatever reached standard output also went through the log. A direct
        // print in a reader would appear on one side only.
        QCOMPARE(printed, QVLog::recentOutput());
    }

    // The declarer's letter gives the seat of the contract; anything but the four capitals is no
    // seat, and a mistyped count reads as its default without losing the deal.
    void dealDeclarersAndContracts_data() {
        // Across the rows the letters map to N = 0, E = 1, S = 2 and W = 3, with -1 for no seat.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("declarer1");
        QTest::addColumn<QString>("contract1");
        QTest::addColumn<qint64>("contractSeat1");
        QTest::addColumn<qint64>("declarer2");
        QTest::addColumn<bool>("hasContract2");
        QTest::addColumn<qint64>("tricks1");
        QTest::newRow("four spades by South")
            << QByteArray(R"({"declarerPlayer1": "S", "contractPlayer1": "4S"})") << qint64(2) << "4S"
            << qint64(2) << qint64(-1) << false << qint64(0);
        // The contract itself is still read when the letter is not recognised. It just has no
        // seat, so its declarant is -1.
        QTest::newRow("lower-case letter")
            << QByteArray(R"({"declarerPlayer1": "s", "contractPlayer1": "4S"})") << qint64(-1) << "4S"
            << qint64(-1) << qint64(-1) << false << qint64(0);
        // toServerString() need not repeat the text it was read from: 3NX comes back as 3NX1.
        QTest::newRow("both tables")
            << QByteArray(R"({"declarerPlayer1": "W", "contractPlayer1": "3NX", "declarerPlayer2": "E",
                             "contractPlayer2": "2H", "nbTricksPlayer1": 8})")
            << qint64(3) << "3NX1" << qint64(3) << qint64(1) << true << qint64(8);
        QTest::newRow("tricks as text") << QByteArray(R"({"nbTricksPlayer1": "9", "declarerPlayer2": "N"})")
                                        << qint64(-1) << "" << qint64(-1) << qint64(0) << false << qint64(0);
    }
    void dealDeclarersAndContracts() {
        QFETCH(QByteArray, text);
        const DuelDealPtr d = DuelDeal::fromDictionnary(duelJson(text));
        QVERIFY(d);
        QTEST(d->declarer1(), "declarer1");
        QTEST(d->declarer2(), "declarer2");
        QFETCH(QString, contract1);
        QCOMPARE(d->contract1() ? d->contract1()->toServerString() : QString(), contract1);
        // An empty optional must not be dereferenced, so the seat is compared only when there is a
        // contract. In the row without one, the expected seat is not looked at.
        if (d->contract1())
            QTEST(d->contract1()->declarant(), "contractSeat1");
        QTEST(d->contract2().has_value(), "hasContract2");
        QTEST(d->nbTricksPlayer1(), "tricks1");
        // None of the rows has these keys, so the ids and the lead stay unset, while the result,
        // score and flags read as zero or false.
        QVERIFY(!d->dealID() && !d->gameIDPlayer1() && !d->leadPlayer1());
        QCOMPARE(d->result(), 0.0);
        QVERIFY(!d->playedPlayer1() && !d->playedPlayer2());
        QCOMPARE(d->scorePlayer1(), 0);
    }

    // A deal's result counts for player1 when positive and for player2 when negative. The score
    // adds whole points, and the progress counts look at who has played which deal.
    void duelScoresAndProgress_data() {
        QTest::addColumn<QJsonArray>("deals");
        QTest::addColumn<QJsonValue>("nbDeal");
        QTest::addColumn<qint64>("score1");
        QTest::addColumn<qint64>("score2");
        QTest::addColumn<qint64>("played1");
        QTest::addColumn<bool>("fully");
        QTest::addColumn<bool>("fullyByAll");
        QTest::addColumn<QString>("firstUnplayed");
        const QJsonArray mixed{deal("a", 3.7, true, true), deal("b", -2.2, true, true),
                               deal("c", 0.4, true, true), deal("d", -0.9, true, true)};
        // The fraction is cut off per deal, before adding: 3.7 and 0.4 give 3 + 0 = 3, and -2.2
        // and -0.9 give 2 + 0 = 2. Cutting the sums instead would give 4 and 3.
        QTest::newRow("whole IMPs deal by deal")
            << mixed << QJsonValue(4) << qint64(3) << qint64(2) << qint64(4) << true << true << "";
        // With no deals expected and none played, the duel counts as fully played.
        QTest::newRow("no deals") << QJsonArray() << QJsonValue(0) << qint64(0) << qint64(0) << qint64(0)
                                  << true << true << "";
        // Progress is measured against nbDeal, not against the length of the list. The fourth deal
        // is not in the list, so there is no id to offer as the next one.
        QTest::newRow("three of four")
            << QJsonArray{deal("a", 1, true, true), deal("b", 0, true, true), deal("c", 0, true, true)}
            << QJsonValue(4) << qint64(1) << qint64(0) << qint64(3) << false << false << "";
        // The first unplayed deal is judged for player1: deal a is skipped although the other side
        // has not played it, and b is returned although the other side has.
        QTest::newRow("second unplayed")
            << QJsonArray{deal("a", 0, true, false), deal("b", 0, false, true), deal("c", 0, false, false)}
            << QJsonValue(3) << qint64(0) << qint64(0) << qint64(1) << false << false << "b";
        // The search stops at the first unplayed deal. As that one has no id, the answer is empty
        // and does not move on to b.
        QTest::newRow("unplayed without id")
            << QJsonArray{deal("", 0, false, false), deal("b", 0, false, false)} << QJsonValue(2) << qint64(0)
            << qint64(0) << qint64(0) << false << false << "";
        // The number and the text in the list are dropped. A count of 1.5 is not taken as 1, since
        // one played deal would then complete the duel. -5.5 gives player2 5 points.
        QTest::newRow("fractional count, stray elements")
            << QJsonArray{1, deal("a", -5.5, true, true), "x"} << QJsonValue(1.5) << qint64(0) << qint64(5)
            << qint64(1) << false << false << "";
    }
    void duelScoresAndProgress() {
        QFETCH(QJsonArray, deals);
        QFETCH(QJsonValue, nbDeal);
        const DuelPtr duel = Duel::fromDictionary(QJsonObject{{"listDeal", deals}, {"nbDeal", nbDeal}});
        QTEST(duel->scoreForPlayer1(), "score1");
        QTEST(duel->scoreForPlayer2(), "score2");
        QTEST(duel->numDealPlayedByPlayer1(), "played1");
        QTEST(duel->fullyPlayed(), "fully");
        QTEST(duel->fullyPlayedByAllPlayers(), "fullyByAll");
        // No id and an empty id look alike after value_or(), so the column's empty text stands for
        // both.
        QTEST(duel->IDOfFirstUnplayedDeal().value_or(QString()), "firstUnplayed");
        QVERIFY(duel->playerDuelID().isEmpty() && duel->tournamentID().isEmpty());
        QCOMPARE(duel->player1()->playerID(), -1);
    }

    void tournamentResultDates_data() {
        QTest::addColumn<QJsonValue>("dateFinish");
        QTest::addColumn<qint64>("endMSecs"); // -1: no date
        QTest::newRow("number") << QJsonValue(1500) << qint64(1500);
        QTest::newRow("text") << QJsonValue("1500") << qint64(-1);
        QTest::newRow("null") << QJsonValue() << qint64(-1);
    }
    void tournamentResultDates() {
        QFETCH(QJsonValue, dateFinish);
        // The id is sent as a number here, so it must stay unset without costing the date or the
        // results.
        const TournamentDuelResultPtr r = TournamentDuelResult::fromDictionary(
            QJsonObject{{"dateFinish", dateFinish}, {"tourIDstr", 7}, {"resultPlayer1", 2.5}});
        QFETCH(qint64, endMSecs);
        QCOMPARE(r->endDate() ? r->endDate()->toMSecsSinceEpoch() : qint64(-1), endMSecs);
        // Milliseconds since the epoch are the same in every time zone, so the comparison above
        // cannot show that the date is held in UTC.
        if (r->endDate())
            QCOMPARE(r->endDate()->timeSpec(), Qt::UTC);
        QVERIFY(!r->tournamentID());
        QCOMPARE(r->resultPlayer1(), 2.5);
        QCOMPARE(r->resultPlayer2(), 0.0);
    }

    void historyMadeAndMine() {
        QCOMPARE(DuelHistory::fromDictionnary(withValue("status", QJsonValue()))->statusType(), 0);

        const DuelHistoryPtr made = DuelHistory::withPlayers(GamePlayer::initWithPseudo("me", 17),
                                                             GamePlayer::initWithPseudo("opp", 42));
        QCOMPARE(made->player2()->playerID(), 42);
        QCOMPARE(made->statusType(), 0);
        QVERIFY(!made->expirationDate() && !made->lastChallengeDate());
        QVERIFY(made->duelID().isEmpty() && made->tournamentID().isEmpty());
        QCOMPARE(made->resetRequest(), 0);
        // Two players alone make no history, whereas a single draw is enough for one.
        QVERIFY(!made->hasHistory());
        QVERIFY(DuelHistory::fromDictionnary(goodHistory())->hasHistory());
        QVERIFY(DuelHistory::fromDictionnary(QJsonObject{{"nbDraw", 1}})->hasHistory());

        QVERIFY(!made->containsMeAsPlayer(std::nullopt)); // nobody signed in
        // Either seat counts as mine: 42 is the second player, 17 the first, and 5 is neither.
        for (const qint64 me : {42, 17, 5})
            QCOMPARE(made->containsMeAsPlayer(me), me != 5);
    }

    // Written and read again, every record carries the same values; the coded form has exactly
    // the keys it was read from.
    void codedFormRoundTrips() {
        // This player has all eight keys. The writer puts in its fixed keys even when they were
        // not read, so a smaller player would come back larger and the comparisons would fail.
        const QJsonObject player{{"playerID", 42}, {"pseudo", "opp"},    {"playerStatus", 1},
                                 {"type", 0},      {"avatar", true},     {"connected", false},
                                 {"lang", "nl"},   {"countryCode", "NL"}};
        const QJsonObject fullDeal = duelJson(R"({"dealIDstr": "D1", "result": -2.5, "declarerPlayer1": "S",
            "declarerPlayer2": "E", "gameIDPlayer1str": "G1", "gameIDPlayer2str": "G2", "nbTricksPlayer1": 10,
            "nbTricksPlayer2": 8, "scorePlayer1": 420, "scorePlayer2": -100, "playedPlayer1": true,
            "playedPlayer2": false, "leadPlayer1": "HA", "leadPlayer2": "S2", "contractPlayer1": "4S",
            "contractPlayer2": "3NX"})");
        // The contract of the second table must come back as 3NX, although toServerString() gives
        // 3NX1 for that text in the rows above.
        QCOMPARE(DuelDeal::fromDictionnary(fullDeal)->toJson(), fullDeal);

        const QJsonObject duel{{"playerDuelIDstr", "PD"},
                               {"tourIDstr", "T"},
                               {"player1", player},
                               {"player2", player},
                               {"listDeal", QJsonArray{fullDeal, duelJson("{}")}},
                               {"nbDeal", 2}};
        // The second deal is empty, so the whole duel is not compared with its source. The full
        // parts are compared one by one, and a second read and write must then change nothing.
        const QJsonObject duelWritten = Duel::fromDictionary(duel)->toJson();
        QCOMPARE(duelWritten.value("player1"), QJsonValue(player));
        QCOMPARE(duelWritten.value("listDeal").toArray().first(), QJsonValue(fullDeal));
        QCOMPARE(Duel::fromDictionary(duelWritten)->toJson(), duelWritten);
        const DuelPtr readBack = Duel::fromDictionary(duelWritten);
        QCOMPARE(readBack->deals().first()->contract1()->toServerString(), QStringLiteral("4S"));
        QCOMPARE(readBack->deals().first()->declarer2(), 1);

        QJsonObject history = goodHistory();
        // The players of the fixture are replaced by the complete one, so that the history can be
        // compared as a whole.
        history.insert("player1", player);
        history.insert("player2", player);
        QCOMPARE(DuelHistory::fromDictionnary(history)->toJson(), history);
        const QJsonObject emptyHistory = DuelHistory::fromDictionnary({})->toJson();
        QVERIFY(!emptyHistory.contains("expirationDate"));
        QCOMPARE(DuelHistory::fromDictionnary(emptyHistory)->toJson(), emptyHistory);
        // The -1 survives because it is written out. A player object without the key would be read
        // as 0.
        QCOMPARE(DuelHistory::fromDictionnary(emptyHistory)->player1()->playerID(), -1);

        const QJsonObject result{
            {"tourIDstr", "T"}, {"dateFinish", 1500}, {"resultPlayer1", 0.75}, {"resultPlayer2", 0.25}};
        QCOMPARE(TournamentDuelResult::fromDictionary(result)->toJson(), result);
        // The unset id and date are left out, while the two results are written even when they are
        // 0.
        QCOMPARE(TournamentDuelResult::fromDictionary({})->toJson(),
                 (QJsonObject{{"resultPlayer1", 0}, {"resultPlayer2", 0}}));

        const QJsonObject page{{"offset", 50}, {"totalSize", 51}, {"results", QJsonArray{history}}};
        const DuelSummaryPtr summary = DuelSummary::fromDictionary(page);
        // Neither mark is part of the JSON: the written page equals its source with both set, and
        // the page read back is not dirty.
        summary->setDirty(true);
        summary->setIsFriends(true);
        QCOMPARE(summary->toJson(), page);
        QVERIFY(!DuelSummary::fromDictionary(summary->toJson())->dirty());
    }

    // Rows are found by their opponent; replacing keeps the place, and only the first of two rows
    // of one opponent is touched.
    void pageRowsByOpponent() {
        // The two rows of opponent 20 differ in status, 1 and 2, which is how the checks below
        // tell which of them was touched.
        const DuelSummaryPtr page = DuelSummary::fromDictionary(
            QJsonObject{{"offset", 0},
                        {"totalSize", 4},
                        {"results", QJsonArray{opponentRow(10, 1), opponentRow(20, 1), opponentRow(30, 1),
                                               opponentRow(20, 2)}}});
        const DuelHistoryPtr newer = DuelHistory::fromDictionnary(opponentRow(20, 3));
        QVERIFY(page->updateDuelHistory(newer));
        QCOMPARE(opponents(page), (QList<qint64>{10, 20, 30, 20}));
        // The page now holds the very object that was passed in, not a copy, so a later change to
        // that history shows in the page too.
        QCOMPARE(page->duelHistories().at(1), newer);
        QCOMPARE(page->duelHistories().at(3)->statusType(), 2);
        // An unknown opponent gives false and the row is not appended, so the caller has to deal
        // with a new opponent itself.
        QVERIFY(!page->updateDuelHistory(DuelHistory::fromDictionnary(opponentRow(40, 1))));
        QCOMPARE(opponents(page), (QList<qint64>{10, 20, 30, 20}));
        QVERIFY(!page->dirty());

        // Of the two rows of opponent 20 the first goes, which is the one just replaced. The row
        // with status 2 moves up to the end of the page.
        page->removeDuelHistory(20);
        QCOMPARE(opponents(page), (QList<qint64>{10, 30, 20}));
        QCOMPARE(page->duelHistories().last()->statusType(), 2);
        page->removeDuelHistory(40);
        QCOMPARE(page->duelHistories().size(), 3);
        // Removing a row leaves totalSize at the 4 that was read, although three rows remain.
        QCOMPARE(page->totalSize(), 4);

        const DuelSummaryPtr empty = DuelSummary::fromDictionary({});
        QVERIFY(!empty->updateDuelHistory(newer));
        QVERIFY(empty->duelHistories().isEmpty());
    }

    void needsReload_data() {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<bool>("dirtyBefore");
        QTest::addColumn<bool>("reload");
        QTest::newRow("waiting, expired") << QJsonArray{opponentRow(1, 4, -60)} << false << true;
        // Status 0 is not affected by its date: the row has expired like the one before, yet it
        // asks for no reload.
        QTest::newRow("no duel, expired") << QJsonArray{opponentRow(1, 0, -60)} << false << false;
        QTest::newRow("no duel, already dirty") << QJsonArray{opponentRow(1, 0, -60)} << true << true;
        QTest::newRow("to play, not yet") << QJsonArray{opponentRow(1, 1, 600)} << false << false;
        // The server's clock is an hour ahead: what is still ahead locally has passed there.
        QTest::newRow("expired by the server's clock")
            << QJsonArray{opponentRow(1, 2, 1800)} << false << true;
        QTest::newRow("no expiration date") << QJsonArray{opponentRow(1, 2)} << false << false;
        // One expired row is enough, wherever it stands. The first has two hours left and the
        // second ended a second ago.
        QTest::newRow("later row expired")
            << QJsonArray{opponentRow(1, 1, 7200), opponentRow(2, 3, -1)} << false << true;
        QTest::newRow("no rows") << QJsonArray() << false << false;
    }
    void needsReload() {
        // opponentRow() counts from kNow, so the clock has to start there for the expiry offsets
        // of the rows to hold.
        test::ManualClock clock(QDateTime::fromSecsSinceEpoch(kNow, Qt::UTC));
        QFETCH(QJsonArray, rows);
        QFETCH(bool, dirtyBefore);
        QFETCH(bool, reload);
        // The row's name decides the offset, so this word must stay in the name of the row that
        // needs it and out of the others.
        const bool serverAhead = QByteArray(QTest::currentDataTag()).contains("server");
        Clock::setServerTimeOffsetProvider([serverAhead] { return serverAhead ? 3600.0 : 0.0; });
        const DuelSummaryPtr page = DuelSummary::fromDictionary(QJsonObject{{"results", rows}});
        page->setDirty(dirtyBefore);
        QCOMPARE(page->needsReload(), reload);
        // needsReload() is more than a question: a true answer also marks the page dirty. That
        // mark is why the answer stays true after the clock goes back.
        QCOMPARE(page->dirty(), reload);
        clock.advance(-86400); // nothing has expired any more, yet a dirty page stays dirty
        QCOMPARE(page->needsReload(), reload);
        // The provider is shared by the whole process, so the offset is taken away again once the
        // row is done.
        Clock::setServerTimeOffsetProvider({});
    }
};

QTEST_GUILESS_MAIN(TestDuelRecords)
#include "tst_duelrecords.moc"
