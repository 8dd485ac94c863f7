/*
 * Checks the countdown label against a clock that the test moves by hand, so remaining times are
 * exact and nothing waits for whole seconds to pass. Tests set an end relative to that clock, then
 * read the text after start() or updateText(), or advance the clock and let the label tick, by
 * hand or through its own short timer. A Listener counts expiries, to show that one is told once,
 * and not at all after the label has left its window. The last slot draws the display types as a
 * picture.
 */
#include "ManualClock.h"
#include "Screenshot.h"
#include "platform/Clock.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/UIDefs.h"

#include <QFormLayout>
#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

constexpr qint64 kDay = 86400;
// 273906 seconds, with a different number in each unit, so that a mixed-up field shows in the
// text.
constexpr qint64 k3d4h5m6s = 3 * kDay + 4 * 3600 + 5 * 60 + 6;

class Listener : public QObject, public CountDownDelegate {
public:
    void countDownExpired() override { ++expired; }
    int expired = 0;
};

} // namespace

class TestCountDown : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The expected texts are English, so the default locale is fixed and the machine's own setting
    // does not decide them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Qt Test calls this after each test function, also when a check has failed and returned
    // early, so an offset set by one test cannot reach the next.
    void cleanup() { Clock::setServerTimeOffsetProvider(nullptr); }

    void displayTypes_data();
    void displayTypes();
    void framing_data();
    void framing();
    void fixedTextThenExpiry();
    void serverOffsetMovesTheEnd();
    void timerTellsDelegateOnce();
    void removedLabelNeverTells();
    void gallery();
};

void TestCountDown::displayTypes_data() {
    // Values streamed into a row must have exactly the column's type, hence the ll suffixes and
    // the qint64 casts below.
    QTest::addColumn<qint64>("type");
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<QString>("expected"); // "<date>": the end date as day/month/year

    QTest::newRow("0: days") << 0ll << k3d4h5m6s << "3 days";
    QTest::newRow("0: one day") << 0ll << kDay + 5 << "1 day";
    QTest::newRow("1: days and clock") << 1ll << k3d4h5m6s << "03 days 04:05:06";
    QTest::newRow("1: one day") << 1ll << kDay + 7200 << "01 day 02:00:00";
    QTest::newRow("1: two days") << 1ll << 2 * kDay << "02 days 00:00:00";
    QTest::newRow("2: the end date") << 2ll << k3d4h5m6s << "<date>";
    QTest::newRow("3: short units") << 3ll << k3d4h5m6s << "3d 4h 5m 6s";
    // The seconds field of the remaining time, 6, and not the total of 273906 seconds.
    QTest::newRow("4: seconds field") << 4ll << k3d4h5m6s << "6";
    QTest::newRow("unknown type") << 9ll << k3d4h5m6s << "";

    // Under a day the types 0, 1 and 2 agree: 45 * 60 + 7 = 2707 seconds read 00:45:07, even for
    // the type that otherwise shows a date.
    for (qint64 type : {0, 1, 2})
        QTest::addRow("%lld: 45 min 7 s", type) << type << qint64(45 * 60 + 7) << "00:45:07";
    QTest::newRow("3: 45 min 7 s") << 3ll << qint64(45 * 60 + 7) << "45m 7s";

    // A month and ten days: whole days for the clock types, months only in the short units.
    QTest::newRow("0: 40 days") << 0ll << 40 * kDay << "40 days";
    QTest::newRow("1: 40 days") << 1ll << 40 * kDay << "40 days 00:00:00";
    // From 14 November one month leads to 14 December and uses 30 days, so 40 days leave 10.
    // Another start month could leave a different rest.
    QTest::newRow("3: 40 days") << 3ll << 40 * kDay << "1m 10d";

    // Started after the end: zeros until the tick says it has expired.
    QTest::newRow("0: past the end") << 0ll << -30ll << "00:00:00";
    QTest::newRow("1: past the end") << 1ll << -3 * kDay << "00:00:00";
    QTest::newRow("3: past the end") << 3ll << -30ll << "0s";
    QTest::newRow("4: past the end") << 4ll << -30ll << "0";
}

void TestCountDown::displayTypes() {
    QFETCH(qint64, type);
    QFETCH(qint64, secondsLeft);
    QFETCH(QString, expected);
    // 14 November 2023 in every time zone: the month after has 30 days behind it.
    test::ManualClock clock(QDateTime(QDate(2023, 11, 14), QTime(12, 0), Qt::UTC));
    const QDateTime end = clock.now().addSecs(secondsLeft);
    // The date depends on the machine's time zone, so the expected text is worked out here instead
    // of standing in the row.
    if (expected == QLatin1String("<date>"))
        expected = end.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));

    CountDownLabelX label;
    label.setDisplayType(type);
    label.setEndDate(end);
    label.start();
    QCOMPARE(label.text(), expected);
    // Holds for the rows past the end as well: start() alone does not end the countdown.
    QVERIFY(label.isRunning());
}

void TestCountDown::framing_data() {
    QTest::addColumn<std::optional<QString>>("prefix");
    QTest::addColumn<std::optional<QString>>("suffix");
    QTest::addColumn<std::optional<QString>>("pattern");
    QTest::addColumn<QString>("expected");
    const std::optional<QString> none;
    QTest::newRow("prefix without space")
        << std::optional<QString>("Ends in") << none << none << "Ends in00:45:07";
    QTest::newRow("suffix") << none << std::optional<QString>(" left") << none << "00:45:07 left";
    QTest::newRow("both") << std::optional<QString>("[") << std::optional<QString>("]") << none
                          << "[00:45:07]";
    QTest::newRow("pattern") << none << none << std::optional<QString>("Ends in %@!") << "Ends in 00:45:07!";
    // With both set, the pattern is dropped whole: neither its words nor its exclamation mark
    // appear.
    QTest::newRow("prefix wins over pattern")
        << std::optional<QString>("> ") << none << std::optional<QString>("Ends in %@!") << "> 00:45:07";
}

void TestCountDown::framing() {
    QFETCH(std::optional<QString>, prefix);
    QFETCH(std::optional<QString>, suffix);
    QFETCH(std::optional<QString>, pattern);
    QFETCH(QString, expected);
    test::ManualClock clock;
    CountDownLabelX label;
    label.setEndDate(clock.now().addSecs(45 * 60 + 7));
    label.setPrefix(prefix);
    label.setSuffix(suffix);
    label.setTextPattern(pattern);
    label.updateText();
    QCOMPARE(label.text(), expected);
}

void TestCountDown::fixedTextThenExpiry() {
    test::ManualClock clock;
    Listener listener;
    CountDownLabelX label;
    label.setCountDownDelegate(&listener);
    label.setEndDate(clock.now().addSecs(2));
    label.setPrefix(QStringLiteral("["));
    label.setSuffix(QStringLiteral("]"));
    // The fixed text takes the place of the time but is still framed by prefix and suffix. On
    // expiry the whole is replaced by "Expired", without the brackets.
    label.setFixedText(QStringLiteral("Waiting"));
    label.start();
    QCOMPARE(label.text(), QStringLiteral("[Waiting]"));

    clock.advance(1);
    label.timerTick();
    QCOMPARE(label.text(), QStringLiteral("[Waiting]"));
    QCOMPARE(listener.expired, 0);

    clock.advance(1); // the end itself counts as passed
    label.timerTick();
    QCOMPARE(label.text(), QStringLiteral("Expired"));
    QCOMPARE(listener.expired, 1);
    QVERIFY(!label.isRunning());

    // A delegate that has gone is not called.
    auto* gone = new Listener;
    label.setCountDownDelegate(gone);
    delete gone;
    // The tick comes after the deletion, so it must not reach the old object; the label's delegate
    // then reads as null.
    label.timerTick();
    QVERIFY(!label.countDownDelegate());
}

void TestCountDown::serverOffsetMovesTheEnd() {
    test::ManualClock clock;
    Listener listener;
    CountDownLabelX label;
    label.setCountDownDelegate(&listener);
    label.setEndDate(clock.now().addSecs(300));

    // The offset is in seconds and puts the label's time ahead of the local clock: 300 - 120
    // leaves 180, shown as 00:03:00.
    Clock::setServerTimeOffsetProvider([] { return 120.0; });
    label.updateText();
    QCOMPARE(label.text(), QStringLiteral("00:03:00"));

    clock.advance(179);
    label.timerTick();
    QCOMPARE(listener.expired, 0);
    QCOMPARE(label.text(), QStringLiteral("00:00:01"));
    clock.advance(1); // two minutes before the local clock reaches the end
    label.timerTick();
    QCOMPARE(listener.expired, 1);
}

void TestCountDown::timerTellsDelegateOnce() {
    test::ManualClock clock;
    Listener listener;
    // Declared after the listener, so the window and its label are destroyed first and the label
    // cannot outlive its delegate.
    QWidget window;
    auto* label = new CountDownLabelX(&window);
    label->setTickIntervalMs(5);
    label->setCountDownDelegate(&listener);
    label->setEndDate(clock.now().addSecs(10));
    label->start();
    clock.advance(11);
    // Runs the event loop until the count is 1. The 30 ms that follow leave room for several more
    // 5 ms ticks, so a repeated call would show up in the second check.
    QTRY_COMPARE(listener.expired, 1);
    QTest::qWait(30);
    QCOMPARE(listener.expired, 1);
    QCOMPARE(label->text(), QStringLiteral("Expired"));
}

void TestCountDown::removedLabelNeverTells() {
    test::ManualClock clock;
    Listener listener;
    QWidget window;
    auto* label = new CountDownLabelX(&window);
    label->setTickIntervalMs(5);
    label->setCountDownDelegate(&listener);
    label->setEndDate(clock.now().addSecs(10));
    label->start();
    // Taking the label out of its window stops it, as the check below shows, and leaves the test
    // to own it. The clock then passes the end, and the wait gives a leftover timer time to fire.
    label->setParent(nullptr);
    std::unique_ptr<CountDownLabelX> owned(label);
    QVERIFY(!label->isRunning());
    clock.advance(11);
    QTest::qWait(30);
    QCOMPARE(listener.expired, 0);
}

void TestCountDown::gallery() {
    test::ManualClock clock(QDateTime(QDate(2023, 11, 14), QTime(12, 0), Qt::UTC));
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Qt::white);
    sheet.setPalette(palette);
    auto* form = new QFormLayout(&sheet);
    form->setContentsMargins(24, 20, 24, 20);
    form->setHorizontalSpacing(24);
    form->setVerticalSpacing(10);
    // Adds a started label as a form row and returns it for further use. An empty prefix leaves
    // setPrefix() uncalled. The sheet owns both the label and its name.
    const auto add = [&](const QString& caption, qint64 type, qint64 seconds, const QString& prefix = {}) {
        auto* label = new CountDownLabelX(&sheet);
        label->setFont(UIDefs::boldFontOfSize(15));
        label->setDisplayType(type);
        label->setEndDate(clock.now().addSecs(seconds));
        if (!prefix.isEmpty())
            label->setPrefix(prefix);
        label->start();
        auto* name = new QLabel(caption, &sheet);
        name->setFont(UIDefs::fontOfSize(13));
        form->addRow(name, label);
        return label;
    };
    add(QStringLiteral("Type 0"), 0, k3d4h5m6s);
    add(QStringLiteral("Type 0, under a day"), 0, 45 * 60 + 7);
    add(QStringLiteral("Type 1"), 1, k3d4h5m6s);
    add(QStringLiteral("Type 2"), 2, k3d4h5m6s);
    add(QStringLiteral("Type 3"), 3, 40 * kDay + 3600);
    add(QStringLiteral("Type 4"), 4, k3d4h5m6s);
    add(QStringLiteral("With a prefix"), 1, 7200 + 61, QStringLiteral("Ends in "));
    // One second is set and two pass, so the tick below finds the end behind it. The labels share
    // the clock, but just this one is ticked by hand.
    CountDownLabelX* expired = add(QStringLiteral("Expired"), 0, 1);
    clock.advance(2);
    expired->timerTick();
    sheet.resize(sheet.sizeHint().expandedTo(QSize(380, 0)));
    test::saveScreenshot(&sheet, QStringLiteral("kit_countdown"));
    QCOMPARE(expired->text(), QStringLiteral("Expired"));
}

QTEST_MAIN(TestCountDown)
#include "tst_countdown.moc"
