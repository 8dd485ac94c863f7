#include "StdoutCapture.h"

#include "platform/QVLog.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/DuelSummary.h"
#include "records/QVQuaPlayer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

QJsonObject json(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", qPrintable(error.errorString()));
    return doc.object();
}

QJsonObject goodHistory() {
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/duel_history.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture duel_history.json");
    return json(file.readAll());
}

// The fixture with one value replaced; "player2.x" reaches into the opponent.
QJsonObject withValue(const QString& path, const QJsonValue& value) {
    QJsonObject o = goodHistory();
    const QStringList keys = path.split(QLatin1Char('.'));
    if (keys.size() == 2) {
        QJsonObject inner = o.value(keys.at(0)).toObject();
        inner.insert(keys.at(1), value);
        o.insert(keys.at(0), inner);
    } else {
        o.insert(path, value);
    }
    return o;
}

} // namespace

class TestDuelRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QVLog::setLogLevelWithLevel(0); }

    // One mistyped value costs its own field only: the history stays in the duel answer, in the
    // profile's player record and in the duel list.
    void mistypedValueKeepsTheRecord_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("opponent");
        QTest::addColumn<bool>("avatar");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("nbDraw");
        QTest::addColumn<bool>("expires");

        QTest::newRow("as sent") << "nbDraw" << QJsonValue(1) << qint64(42) << true << qint64(1) << qint64(1)
                                 << true;
        QTest::newRow("playerID as text")
            << "player2.playerID" << QJsonValue("42") << qint64(0) << true << qint64(1) << qint64(1) << true;
        QTest::newRow("avatar as number")
            << "player2.avatar" << QJsonValue(1) << qint64(42) << false << qint64(1) << qint64(1) << true;
        QTest::newRow("robot opponent")
            << "player2.playerID" << QJsonValue(-2) << qint64(-2) << true << qint64(1) << qint64(1) << true;
        QTest::newRow("opponent not an object")
            << "player2" << QJsonValue("opp") << qint64(-1) << false << qint64(1) << qint64(1) << true;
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
        QTest::newRow("date as text") << "expirationDate" << QJsonValue("soon") << qint64(42) << true
                                      << qint64(1) << qint64(1) << false;
    }
    void mistypedValueKeepsTheRecord() {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        const QJsonObject row = withValue(path, value);

        const DuelHistoryPtr answered = DuelHistory::fromDictionnary(row);
        const QVQuaPlayerPtr profile =
            QVQuaPlayer::playerWithDictionary(QJsonObject{{"playerID", 42}, {"duelHistory", row}});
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
        QCOMPARE(h->expirationDate()->toMSecsSinceEpoch(), Q_INT64_C(1700000000500));
        QCOMPARE(h->lastChallengeDate()->toMSecsSinceEpoch(), Q_INT64_C(1690000000000));
        QCOMPARE(h->nbWinPlayer1(), 3);

        const DuelHistoryPtr empty = DuelHistory::fromDictionnary({});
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
        QCOMPARE(page->duelHistories().size(), 2);
        QCOMPARE(page->duelHistories().at(0)->player2()->playerID(), 42);
        QCOMPARE(page->duelHistories().at(1)->player2()->playerID(), 43);
        QCOMPARE(page->totalSize(), 5);
        QVERIFY(DuelSummary::fromDictionary(QJsonObject{{"results", "x"}})->duelHistories().isEmpty());
    }

    void duelPlayersFromDictionaries() {
        const DuelPtr duel = Duel::fromDictionary(json(R"({"tourIDstr": "D-1", "player1": 3,
            "player2": {"playerID": "9", "pseudo": "opp", "avatar": 1, "connected": true}})"));
        QCOMPARE(duel->player1()->playerID(), -1);
        QCOMPARE(duel->player2()->playerID(), 0);
        QCOMPARE(duel->player2()->pseudo().value_or(""), QStringLiteral("opp"));
        QVERIFY(!duel->player2()->avatar());
        QVERIFY(duel->player2()->connected());
        QCOMPARE(duel->dictionary().value("tourIDstr").toString(), QStringLiteral("D-1"));

        const DuelPtr robot = Duel::fromDictionary(json(R"({"player2": {"playerID": -2}})"));
        QCOMPARE(robot->player2()->playerID(), -2);
    }

    // What the readers have to say goes through the log, so the log level silences it.
    void readingPrintsOnlyThroughTheLog() {
        const auto readAll = [] {
            const QJsonObject bad = withValue("status", 9);
            DuelHistory::fromDictionnary(bad);
            DuelSummary::fromDictionary(QJsonObject{{"results", QJsonArray{bad, 1}}});
            QVQuaPlayer::playerWithDictionary(QJsonObject{{"duelHistory", bad}});
        };
        QVLog::setLogLevelWithLevel(0);
        QCOMPARE(test::captureStdout(readAll), QByteArray());

        QVLog::setLogLevelWithLevel(1);
        QVLog::clearRecentOutput();
        const QByteArray printed = test::captureStdout(readAll);
        QVERIFY(printed.contains("status"));
        QCOMPARE(printed, QVLog::recentOutput());
    }
};

QTEST_GUILESS_MAIN(TestDuelRecords)
#include "tst_duelrecords.moc"
