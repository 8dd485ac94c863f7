/*
 * Pins down the values PartnerTrainingLook computes for a training: clock hands, criteria rows and
 * their texts, seat, vulnerability and score texts, the right to lead, and an invitation's text
 * and end. Tests that come in pairs take their rows from the _data method, whose columns QFETCH
 * reads back by name, so a renamed column must change in both. rowChoice and criteriaTexts instead
 * drive one DealSettings through several steps, where the order matters. Expected names are passed
 * through L(), so they hold whatever language is active.
 */
#include "duels/PartnerTrainingLook.h"
#include "platform/Localization.h"

#include <QJsonObject>
#include <QtTest>

using namespace qv;

class TestPartnerTraining : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockGeometry_data();
    void clockGeometry();
    void clockTurns_data();
    void clockTurns();
    void criteriaRows_data();
    void criteriaRows();
    void rowChoice();
    void criteriaTexts();
    void dealLines_data();
    void dealLines();
    void leader_data();
    void leader();
    void invitationMessage_data();
    void invitationMessage();
    void invitationEnd();
};

// The smaller side decides: 200 by 100 and 100 by 200 both give the radius 100 / 2 = 50. The hand
// lengths go with it, 21.125 / 50 = 0.4225 for the hour hand and 24.375 / 50 = 0.4875 for the
// minute hand. A zero width gives zero lengths although the height is 80.
void TestPartnerTraining::clockGeometry_data() {
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("hourLength");
    QTest::addColumn<double>("minLength");
    QTest::newRow("wide") << 200.0 << 100.0 << 50.0 << 21.125 << 24.375;
    QTest::newRow("tall") << 100.0 << 200.0 << 50.0 << 21.125 << 24.375;
    QTest::newRow("empty") << 0.0 << 80.0 << 0.0 << 0.0 << 0.0;
}

void TestPartnerTraining::clockGeometry() {
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, r);
    QFETCH(double, hourLength);
    QFETCH(double, minLength);
    const auto g = PartnerTrainingLook::clockGeometry(w, h);
    QCOMPARE(double(g.radius), r);
    // The widths 10 and 8 do not scale: they are expected even in the empty row, where the lengths
    // are 0.
    QCOMPARE(g.hourHand, QSizeF(10, hourLength));
    QCOMPARE(g.minHand, QSizeF(8, minLength));
}

void TestPartnerTraining::clockTurns_data() {
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("hour");
    QTest::addColumn<double>("minute");
    // Turns are fractions of a full circle. The hour hand carries the minutes left and the minute
    // hand the seconds, so 270 s is 4 min 30 s, or 4/60 and 30/60. The divisors are doubles
    // because 4 / 60 in integers would be 0.
    QTest::newRow("4 min 30 s") << 270ll << 0.0 << 4 / 60.0 << 30 / 60.0;
    // Hours are not shown.
    QTest::newRow("1 h 5 min") << 3900ll << 0.0 << 5 / 60.0 << 0.0;
    // The server 12 s ahead: 12 s less left.
    QTest::newRow("server ahead") << 270ll << 12.0 << 4 / 60.0 << 18 / 60.0;
    // Past the end the hands turn the other way.
    QTest::newRow("past the end") << -65ll << 0.0 << -1 / 60.0 << -5 / 60.0;
}

void TestPartnerTraining::clockTurns() {
    QFETCH(qint64, secondsLeft);
    QFETCH(double, offset);
    QFETCH(double, hour);
    QFETCH(double, minute);
    // A fixed moment keeps the test independent of the real clock. Both ends carry the same 400
    // ms, so the time left stays a whole number of seconds. A positive offset shortens it: 270 -
    // 12 = 258 s, which is 4 min 18 s.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC).addMSecs(400);
    const auto turns = PartnerTrainingLook::clockTurns(now, offset, now.addSecs(secondsLeft));
    QCOMPARE(turns.hour, hour);
    QCOMPARE(turns.minute, minute);
}

void TestPartnerTraining::criteriaRows_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("row");
    QTest::newRow("fresh") << "TrainingModeRandom"
                           << "" << 0;
    QTest::newRow("points") << "TrainingModePointsForNS"
                            << "" << 1;
    // A theme left in the settings does not count while the mode is another one: the row comes
    // from the mode, 2, and not from the theme, which would be 11.
    QTest::newRow("two") << "TrainingModeEncherireA2"
                         << "TrainingThemeLandy" << 2;
    QTest::newRow("landy") << "TrainingModeByTheme"
                           << "TrainingThemeLandy" << 11;
    QTest::newRow("last theme") << "TrainingModeByTheme"
                                << "TrainingThemeInterventions" << 14;
    // Settings that match no row give -1, also when the theme mode is set without a theme.
    QTest::newRow("unknown") << "TrainingModeAdvanced"
                             << "nothing" << -1;
    QTest::newRow("theme mode, no theme") << "TrainingModeByTheme"
                                          << "" << -1;
}

void TestPartnerTraining::criteriaRows() {
    QFETCH(QString, mode);
    QFETCH(QString, theme);
    QFETCH(int, row);
    DealSettings settings;
    settings.setSelectedMode(mode);
    settings.setSelectedTrainingTheme(theme);
    QCOMPARE(PartnerTrainingLook::criteriaRow(settings), row);
    // The way back from row to key: rows 0 to 2 carry a mode and the later ones a theme. The -1
    // rows have no key to compare.
    if (row >= 0)
        QCOMPARE(PartnerTrainingLook::criteriaKey(row), row < 3 ? mode : theme);
}

// Choosing a theme row sets both settings. Choosing a mode row must also empty the theme, or the
// old one would linger next to TrainingModeRandom.
void TestPartnerTraining::rowChoice() {
    DealSettings settings;
    PartnerTrainingLook::selectRow(settings, 14);
    QCOMPARE(settings.selectedMode(), QStringLiteral("TrainingModeByTheme"));
    QCOMPARE(settings.selectedTrainingTheme(), QStringLiteral("TrainingThemeInterventions"));
    PartnerTrainingLook::selectRow(settings, 0);
    QCOMPARE(settings.selectedMode(), QStringLiteral("TrainingModeRandom"));
    QCOMPARE(settings.selectedTrainingTheme(), QString());
    // A selection of no row changes nothing.
    PartnerTrainingLook::selectRow(settings, 11);
    PartnerTrainingLook::selectRow(settings, -1);
    // 15 is the first number past the last row, 14. Row 11 was chosen beforehand so that a change
    // by either call would show.
    PartnerTrainingLook::selectRow(settings, 15);
    QCOMPARE(PartnerTrainingLook::criteriaRow(settings), 11);
}

void TestPartnerTraining::criteriaTexts() {
    DealSettings settings;
    settings.setSelectedMode(QStringLiteral("TrainingModeByTheme"));
    settings.setSelectedTrainingTheme(QStringLiteral("TrainingThemeChelem"));
    QCOMPARE(PartnerTrainingLook::criteriaValue(settings), L(QStringLiteral("TrainingThemeChelem")));
    QCOMPARE(PartnerTrainingLook::criteriaLine(settings),
             L(QStringLiteral("TrainingModeByTheme")) + " - " + L(QStringLiteral("TrainingThemeChelem")));
    // The theme is not reset here, yet neither text may show it once the mode is another.
    settings.setSelectedMode(QStringLiteral("TrainingModePointsForNS"));
    QCOMPARE(PartnerTrainingLook::criteriaValue(settings), L(QStringLiteral("TrainingModePointsForNS")));
    QCOMPARE(PartnerTrainingLook::criteriaLine(settings), L(QStringLiteral("TrainingModePointsForNS")));
}

void TestPartnerTraining::dealLines_data() {
    QTest::addColumn<QString>("dealer");
    QTest::addColumn<qint64>("seat");
    QTest::addColumn<QString>("vulnerability");
    QTest::addColumn<qint64>("score");
    QTest::addColumn<QString>("seatText");
    QTest::addColumn<QString>("vulText");
    QTest::addColumn<QString>("scoreText");
    // Letters and numbers name the same seats: N 0, E 1, S 2, W 3. In the vulnerability column the
    // letters mean something else: E is East/West there, not East.
    QTest::newRow("north, none") << "N" << 0ll << "L" << 420ll << L("North") << L("None") << "420";
    QTest::newRow("west, all") << "W" << 3ll << "A" << -100ll << L("West") << L("All") << "-100";
    QTest::newRow("east, east-west") << "E" << 1ll << "E" << 50ll << L("East") << L("East/West") << "50";
    QTest::newRow("south, north-south") << "S" << 2ll << "N" << 1ll << L("South") << L("North/South") << "1";
    // Unknown letters and numbers give a dash. So do the scores 0 and -32000, while -100 and 1 are
    // printed as numbers.
    QTest::newRow("passed out") << "X" << 4ll << "B" << 0ll << "-"
                                << "-"
                                << "-";
    QTest::newRow("not played") << "" << -1ll << "" << -32000ll << "-"
                                << "-"
                                << "-";
}

void TestPartnerTraining::dealLines() {
    QFETCH(QString, dealer);
    QFETCH(qint64, seat);
    QFETCH(QString, vulnerability);
    QFETCH(qint64, score);
    QFETCH(QString, seatText);
    QFETCH(QString, vulText);
    QFETCH(QString, scoreText);
    QCOMPARE(PartnerTrainingLook::seatName(dealer), seatText);
    // The argument's type picks the overload, QString above and qint64 here, and both must give
    // the same text.
    QCOMPARE(PartnerTrainingLook::seatName(seat), seatText);
    QCOMPARE(PartnerTrainingLook::vulnerabilityName(vulnerability), vulText);
    QCOMPARE(PartnerTrainingLook::scoreText(score), scoreText);
}

// In category 4 the admin flag decides; in category 1 leading is allowed without it.
void TestPartnerTraining::leader_data() {
    QTest::addColumn<qint64>("category");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("may");
    QTest::newRow("leader") << 4ll << true << true;
    QTest::newRow("partner") << 4ll << false << false;
    QTest::newRow("other category") << 1ll << false << true;
}

void TestPartnerTraining::leader() {
    QFETCH(qint64, category);
    QFETCH(bool, admin);
    QFETCH(bool, may);
    QCOMPARE(PartnerTrainingLook::mayLead(category, admin), may);
}

void TestPartnerTraining::invitationMessage_data() {
    QTest::addColumn<QJsonObject>("datas");
    QTest::addColumn<QString>("text");
    QTest::newRow("theme") << QJsonObject{{"message", "bob invites you"},
                                          {"mode", "TrainingModeByTheme"},
                                          {"theme", "TrainingThemeChelem"}}
                           << "bob invites you\nMode: " + L("TrainingThemeChelem");
    QTest::newRow("random, theme not shown")
        << QJsonObject{{"message", "hi"}, {"mode", "TrainingModeRandom"}, {"theme", "TrainingThemeChelem"}}
        << "hi\nMode: " + L("TrainingModeRandom");
    QTest::newRow("no mode") << QJsonObject{{"message", "<b>hi</b>"}} << "<b>hi</b>";
    // An unknown mode keeps the "Mode: " line but leaves the name empty, whereas a missing mode,
    // as in the row above, drops the line.
    QTest::newRow("unknown mode") << QJsonObject{{"message", "hi"}, {"mode", "Nope"}} << "hi\nMode: ";
    QTest::newRow("no message") << QJsonObject{{"mode", "TrainingModeRandom"}}
                                << "\nMode: " + L("TrainingModeRandom");
}

void TestPartnerTraining::invitationMessage() {
    QFETCH(QJsonObject, datas);
    QFETCH(QString, text);
    QCOMPARE(PartnerTrainingLook::invitationMessage(datas), text);
}

void TestPartnerTraining::invitationEnd() {
    // The expiration is in milliseconds and is cut to whole seconds, not rounded: 1700000000999
    // gives 1700000000.
    QCOMPARE(PartnerTrainingLook::invitationEnd({{"challengeExpiration", 1700000000999ll}}),
             QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    // A missing expiration must give an invalid date, which callers can tell from a real one, and
    // not the start of 1970.
    QVERIFY(!PartnerTrainingLook::invitationEnd({}).isValid());
}

QTEST_GUILESS_MAIN(TestPartnerTraining)
#include "tst_partnertraining.moc"
