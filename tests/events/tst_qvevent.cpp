/*
 * Checks how QVEvent reads an event's JSON: the header numbers, the list of fields, and the step,
 * table and game derived from those fields. Events are built with fromDictionary(), often from
 * JSON text that goes through parse(). A missing or mistyped entry reads as -1 or as no value
 * instead of being converted. The derived getters also write a log line when they find nothing, so
 * those tests run them inside logOf() and compare both the result and the output.
 */
#include "StdoutCapture.h"

#include "events/QVEvent.h"
#include "platform/QVLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using qv::test::StdoutCapture;

namespace {
// Text that is not valid JSON yields an empty object and no error, so a typo in a test's JSON
// looks like an event without content.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Runs fn with the log at level 1 and answers what it wrote.
template <typename F> QString logOf(F&& fn) {
    // The level is process-wide and goes back to 0 once the capture is finished. Since logOf()
    // returns only the log, fn hands its results out through variables captured by reference.
    QVLog::setLogLevelWithLevel(1);
    StdoutCapture capture;
    fn();
    const QString text = capture.finish();
    QVLog::setLogLevelWithLevel(0);
    return text;
}
} // namespace

class TestQVEvent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void header_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("receiver");
        QTest::addColumn<qint64>("sender");
        QTest::addColumn<qint64>("timestamp");
        QTest::newRow("all") << QByteArray(R"({"receiverID":3,"senderID":4,"timestamp":1700000000123})")
                             << 3LL << 4LL << 1700000000123LL;
        QTest::newRow("missing") << QByteArray("{}") << -1LL << -1LL << -1LL;
        // Numbers written as strings are not parsed, and null counts as missing.
        QTest::newRow("strings") << QByteArray(R"({"receiverID":"3","senderID":null,"timestamp":"12"})")
                                 << -1LL << -1LL << -1LL;
        // A fraction is refused, not cut down to 12.
        QTest::newRow("fraction") << QByteArray(R"({"timestamp":12.5})") << -1LL << -1LL << -1LL;
        // This is 2^53 + 1, which a double cannot hold: on the way through one it would become
        // 9007199254740992.
        QTest::newRow("64-bit exact")
            << QByteArray(R"({"timestamp":9007199254740993})") << -1LL << -1LL << 9007199254740993LL;
    }
    void header() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, receiver);
        QFETCH(qint64, sender);
        QFETCH(qint64, timestamp);
        const QVEventPtr e = QVEvent::fromDictionary(QJsonDocument::fromJson(json).object());
        QCOMPARE(e->receiverID(), receiver);
        QCOMPARE(e->senderID(), sender);
        QCOMPARE(e->timestamp(), timestamp);
    }

    void fields() {
        const QVEventPtr e = QVEvent::fromDictionary(parse(
            R"({"fields":[{"name":"CATEGORY","value":"GAME","data":"12"},{"name":"TYPE","value":5},{}]})"));
        // The empty object counts as a field too, one with no name, value or data.
        QCOMPARE(e->fields().size(), 3);
        QCOMPARE(e->fields().at(0)->name(), QStringLiteral("CATEGORY"));
        QCOMPARE(e->fields().at(0)->data(), QStringLiteral("12"));
        QCOMPARE(e->fields().at(1)->name(), QStringLiteral("TYPE"));
        QVERIFY(!e->fields().at(1)->value()); // a number is not converted
        QVERIFY(!e->fields().at(2)->name() && !e->fields().at(2)->value() && !e->fields().at(2)->data());

        // One element that is no object empties the whole list.
        QVERIFY(
            QVEvent::fromDictionary(parse(R"({"fields":[{"name":"CATEGORY"},"x"]})"))->fields().isEmpty());
        // An object in place of the array gives an empty list as well.
        QVERIFY(QVEvent::fromDictionary(parse(R"({"fields":{"name":"CATEGORY"}})"))->fields().isEmpty());
    }

    void step_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<qint64>("step");
        QTest::newRow("digits") << "12" << 12LL;
        // One leading sign is accepted; blanks and trailing characters are not.
        QTest::newRow("plus") << "+7" << 7LL;
        QTest::newRow("minus") << "-3" << -3LL;
        QTest::newRow("leading blank") << " 12" << -1LL;
        QTest::newRow("trailing letter") << "12a" << -1LL;
        QTest::newRow("sign only") << "+" << -1LL;
        QTest::newRow("empty") << "" << -1LL;
        QTest::newRow("double sign") << "+-1" << -1LL;
        QTest::newRow("max") << "9223372036854775807" << std::numeric_limits<qint64>::max();
        // One more than the largest qint64 is refused and does not wrap round to a negative step.
        QTest::newRow("overflow") << "9223372036854775808" << -1LL;
        // These are digits in Unicode, but only 0 to 9 count.
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << -1LL;
    }
    void step() {
        QFETCH(QString, data);
        QFETCH(qint64, step);
        // The step comes from the data of the CATEGORY field, not from its value.
        const QVEventPtr e = QVEvent::fromDictionary(QJsonObject{
            {"fields", QJsonArray{QJsonObject{{"name", "CATEGORY"}, {"value", "GAME"}, {"data", data}}}}});
        qint64 got = 0;
        const QString log = logOf([&] { got = e->step(); });
        QCOMPARE(got, step);
        // The value -1 stands for "not found" but could also be given as data, in which case
        // nothing is logged. A step of -3 is an ordinary result and leaves the log without this
        // line.
        QCOMPARE(log.contains(QStringLiteral("QVEvent step not found...")), step == -1 && data != "-1");
    }

    void derivedWithoutFields() {
        const QVEventPtr e = QVEvent::fromDictionary({});
        // The start values differ from the expected ones, so a getter that was not run would be
        // noticed.
        qint64 step = 0;
        qint64 table = 0;
        std::optional<QString> game = QStringLiteral("x");
        const QString log = logOf([&] {
            step = e->step();
            table = e->tableID();
            game = e->gameID();
        });
        QCOMPARE(step, -1);
        QCOMPARE(table, -1);
        QVERIFY(!game);
        QVERIFY(log.contains(QStringLiteral("QVEvent step not found...")));
        QVERIFY(log.contains(QStringLiteral("QVEvent tableID not found...")));
        QVERIFY(log.contains(QStringLiteral("QVEvent gameID not found...")));
    }

    void tableAndGame() {
        const QVEventPtr e = QVEvent::fromDictionary(parse(R"({"fields":[
            {"name":"CATEGORY","value":"GAME","data":"3"},
            {"name":"TABLE_ID","value":"abc"},
            {"name":"TABLE_ID"},
            {"name":"TABLE_ID","value":"55"},
            {"name":"GAME_ID"},
            {"name":"GAME_ID","value":"G-2"}]})"));
        qint64 table = 0;
        std::optional<QString> game = QStringLiteral("x");
        const QString log = logOf([&] {
            table = e->tableID();
            game = e->gameID();
        });
        // The search for a table goes past "abc", which is no number, and past the entry without a
        // value, and stops at 55.
        QCOMPARE(table, 55);
        QVERIFY(!game); // the first GAME_ID wins, even without a value
        // Nothing is logged for the game either: the message depends on a GAME_ID field being
        // absent, not on its value.
        QVERIFY(log.isEmpty());

        const QVEventPtr g = QVEvent::fromDictionary(
            parse(R"({"fields":[{"name":"game_id","value":"a"},{"name":"GAME_ID","value":"G-9"}]})"));
        // Names are compared with case, so game_id is passed over.
        QCOMPARE(g->gameID(), QStringLiteral("G-9"));
    }

    void description() {
        const QVEventPtr e = QVEvent::fromDictionary(
            parse(R"({"receiverID":3,"timestamp":1000,"fields":[{"name":"CATEGORY","value":"GAME"}]})"));
        // The missing sender prints as -1 and the missing data as nil. The event adds the
        // indentation and the line break around each field, as a field's own description has
        // neither.
        QCOMPARE(e->description(), QStringLiteral("Event: rec:3 send:-1 timestamp:1000 \n"
                                                  "    Field: name:CATEGORY value:GAME,data:nil\n"));
        QCOMPARE(QVEventField::fromDictionary({})->description(),
                 QStringLiteral("Field: name:nil value:nil,data:nil"));
    }
};

QTEST_GUILESS_MAIN(TestQVEvent)
#include "tst_qvevent.moc"
