/*
 * Checks how JsonReader turns members of a JSON object into typed values. The tests parse small
 * JSON texts, hand the object to a strict or lenient reader and check whether a value is given
 * apart from what it is, because absent and zero are different answers. int64 and dates take their
 * rows from the matching _data function, which Qt Test runs first. The static date conversions are
 * called directly, without a reader.
 */
#include "platform/JsonReader.h"

#include <QJsonDocument>
#include <QTest>

using namespace qv;

namespace {

// Malformed text gives a null document and so an empty object: a slip in a test's JSON shows as
// missing keys, not as a parse error.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestJsonReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void int64_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("lenient");
        QTest::addColumn<bool>("given");
        QTest::addColumn<qint64>("expected");
        // This is 2^53 + 1, which a double cannot hold: read through one it would come out as
        // 9007199254740992.
        QTest::newRow("largest id exact")
            << QByteArray("9007199254740993") << false << true << qint64(9007199254740993LL);
        QTest::newRow("int64 max") << QByteArray("9223372036854775807") << false << true
                                   << std::numeric_limits<qint64>::max();
        QTest::newRow("fraction truncated") << QByteArray("1.9") << false << true << qint64(1);
        QTest::newRow("negative fraction toward zero") << QByteArray("-1.9") << false << true << qint64(-1);
        // Converting an out-of-range double to an integer is undefined in C++, so the limit has to
        // be applied before the conversion.
        QTest::newRow("huge clamps") << QByteArray("1e300") << false << true
                                     << std::numeric_limits<qint64>::max();
        QTest::newRow("null") << QByteArray("null") << true << false << qint64(0);
        QTest::newRow("strict text") << QByteArray("\"12\"") << false << false << qint64(0);
        QTest::newRow("strict bool") << QByteArray("true") << false << false << qint64(0);
        QTest::newRow("lenient text exact")
            << QByteArray("\"9007199254740993\"") << true << true << qint64(9007199254740993LL);
        QTest::newRow("lenient text spaces") << QByteArray("\" 42 \"") << true << true << qint64(42);
        QTest::newRow("lenient decimal text") << QByteArray("\"7.8\"") << true << true << qint64(7);
        // Text that is no number still counts as given, with 0, while an object or array is absent
        // even in lenient mode.
        QTest::newRow("lenient non-number text") << QByteArray("\"abc\"") << true << true << qint64(0);
        QTest::newRow("lenient bool") << QByteArray("true") << true << true << qint64(1);
        QTest::newRow("lenient object") << QByteArray("{}") << true << false << qint64(0);
        QTest::newRow("array") << QByteArray("[1]") << true << false << qint64(0);
    }
    void int64() {
        QFETCH(QByteArray, value);
        QFETCH(bool, lenient);
        QFETCH(bool, given);
        QFETCH(qint64, expected);
        // The value is pasted in as raw JSON, so a text row carries its own quotes: with them 12
        // becomes a string, without them a number.
        const QJsonObject o = QJsonDocument::fromJson("{\"k\":" + value + "}").object();
        const JsonReader r(o, lenient ? JsonReader::Mode::Lenient : JsonReader::Mode::Strict);
        const auto v = r.int64("k");
        // A failed comparison returns from the test, so the dereference below never meets an empty
        // optional.
        QCOMPARE(v.has_value(), given);
        if (given)
            QCOMPARE(*v, expected);
    }

    void otherTypes() {
        const QJsonObject o = parse(R"({"big": 4294967297, "neg": -3, "d": 0.25, "b": true, "t": "x",
                                        "n": null, "o": {"a": 1}, "a": [1, {"x": 1}, "s", {"y": 2}],
                                        "bt": "yes", "bn": 0, "dt": "2.5"})");
        const JsonReader strict(o);
        QVERIFY(!strict.has("n"));
        QVERIFY(!strict.has("missing"));
        QVERIFY(strict.has("t"));
        // 4294967297 is 2^32 + 1, so 1 is left: int32 wraps where int64 clamps.
        QCOMPARE(strict.int32("big").value(), 1); // low 32 bits
        QVERIFY(!strict.uint64("neg"));
        QCOMPARE(strict.real("d").value(), 0.25);
        QCOMPARE(strict.boolean("b").value(), true);
        QVERIFY(!strict.boolean("bt"));
        QVERIFY(!strict.real("dt"));
        QCOMPARE(strict.text("t").value(), QStringLiteral("x"));
        QVERIFY(!strict.text("d"));
        QVERIFY(!strict.text("n"));
        QCOMPARE(strict.object("o")->value("a").toInt(), 1);
        QVERIFY(!strict.object("a"));
        QCOMPARE(strict.array("a")->size(), 4);
        QCOMPARE(strict.objectArray("a")->size(), 2); // the number and the text are dropped
        QVERIFY(!strict.objectArray("o"));

        const JsonReader lenient(o, JsonReader::Mode::Lenient);
        QCOMPARE(lenient.boolean("bt").value(), true);
        QCOMPARE(lenient.boolean("bn").value(), false);
        QCOMPARE(lenient.real("dt").value(), 2.5);
        QVERIFY(!lenient.text("d")); // texts stay strict
    }

    void keyValuePairs() {
        const JsonReader r(parse(R"({"attributes": [{"key": "A", "value": 1}, {"key": "B", "value": null},
            {"value": 2}, {"key": 3, "value": 4}, "junk", {"key": "C", "value": "x"}]})"));
        const auto pairs = r.keyValuePairs("attributes");
        // Only A and C are left of six entries: B has a null value, the third no key, the fourth a
        // number for a key, and the fifth is no object.
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs.at(0).first, QStringLiteral("A"));
        QCOMPARE(pairs.at(1).second, QJsonValue("x"));
        QVERIFY(JsonReader(QJsonObject()).keyValuePairs("attributes").isEmpty());
    }

    void dates_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("secs");
        QTest::newRow("999 ms dropped") << QByteArray("1700000000999") << qint64(1700000000);
        // -1500 ms is -1.5 s and gives -1; rounding down would give -2.
        QTest::newRow("negative toward zero") << QByteArray("-1500") << qint64(-1);
        QTest::newRow("fractional ms") << QByteArray("1700000000999.9") << qint64(1700000000);
    }
    void dates() {
        QFETCH(QByteArray, value);
        QFETCH(qint64, secs);
        const JsonReader r(QJsonDocument::fromJson("{\"k\":" + value + "}").object());
        const QDateTime d = r.msDate("k").value();
        QCOMPARE(d.toMSecsSinceEpoch(), secs * 1000);
        // QDateTime equality compares instants, so the time zone needs a check of its own.
        QCOMPARE(d.timeSpec(), Qt::UTC);
    }

    void datesKeepingFraction() {
        QCOMPARE(JsonReader::dateFromMSecsText("1700000000500")->toMSecsSinceEpoch(), 1700000000500LL);
        // Text that is no number reads as 0 ms, the epoch, and not as an absent date.
        QCOMPARE(JsonReader::dateFromMSecsText("junk")->toMSecsSinceEpoch(), 0);
        QVERIFY(!JsonReader::dateFromMSecs(1e300));
        // NaN compares false with both limits, so a check that only rejects values below or above
        // them would let it through.
        QVERIFY(!JsonReader::dateFromMSecs(std::numeric_limits<double>::quiet_NaN()));
    }

    // The extremes of 64 bits are beyond the range of dates: no date, and no crash.
    void extremeDatesReadAsAbsent() {
        const JsonReader r(parse(R"({"max": 9223372036854775807, "min": -9223372036854775808,
                                     "last": 8640000000000000, "first": -8640000000000000})"));
        QVERIFY(!r.msDate("max").has_value());
        QVERIFY(!r.msDate("min").has_value());
        // 8640000000000000 ms is 100,000,000 days of 86,400,000 ms; both ends of the range are
        // still dates.
        QCOMPARE(r.msDate("last")->toMSecsSinceEpoch(), 8640000000000000);
        QCOMPARE(r.msDate("first")->toMSecsSinceEpoch(), -8640000000000000);
    }
};

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
