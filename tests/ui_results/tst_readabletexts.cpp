/*
 * Tests the checker that looks for badly written texts, then runs the number and plural formatters
 * through it. The first table pairs sample texts with the faults expected, including correct texts
 * that look like faulty ones. The second compares formatted texts with their exact form and
 * requires that the checker finds nothing in them. Both need the English language and US locale
 * set at the start.
 */
#include "VisibleTexts.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "results/SeriesTournamentRules.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// The checks the screen tests make of every text they show, and the formatters' texts they meet:
// each of these reads well, and each fault is seen.
class TestReadableTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The store is switched before the language is set, and the locale before the formatters
        // are reset, since a later step may use what an earlier one put in place.
        UserDefaults::useTemporaryStore();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        resetNumberFormatters();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void faults_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("faults");
        // The whole list is compared, so a text must give exactly these faults and no others.
        const QStringList none;
        const QStringList dangling{QStringLiteral("dangling separator")};
        const QStringList bare{QStringLiteral("number without thousands separator")};
        const QStringList plural{QStringLiteral("wrong plural")};
        QTest::newRow("joined") << "Deal 2 / 6 - South played" << none;
        QTest::newRow("dash at the end") << "Deal 4 / 4 -" << dangling;
        QTest::newRow("dash at the start") << "- host12" << dangling;
        QTest::newRow("a profile's name") << "SAYC - 2/1" << none;
        QTest::newRow("grouped") << "2,775 points" << none;
        QTest::newRow("not grouped") << "2775 points" << bare;
        QTest::newRow("in brackets") << "All players (1234)" << bare;
        // Four digits without a separator are right in a year, in contrast to the count 1234
        // above.
        QTest::newRow("a year") << "January 3, 2026" << none;
        QTest::newRow("a time") << "Starts in 6h 0m 20s" << none;
        // Digits joined to letters are part of a name, not a count.
        QTest::newRow("a pseudo") << "player8000371" << none;
        QTest::newRow("a signed score") << "+1100" << none;
        QTest::newRow("three digits") << "412" << none;
        QTest::newRow("none, plural") << "0 tournaments" << none;
        // Zero takes the plural, and a capital letter must not hide the fault.
        QTest::newRow("none, singular") << "0 Tournament" << plural;
        QTest::newRow("one, singular") << "1 deal" << none;
        QTest::newRow("one, plural") << "1 deals" << plural;
        // The number has to be read whole: the 1 in 10 must not call for a singular.
        QTest::newRow("ten, singular") << "10 deals" << none;
    }
    void faults() {
        QFETCH(QString, text);
        QFETCH(QStringList, faults);
        QCOMPARE(textFaults(text), faults);
    }

    // The formatters' own texts, as the screens show them.
    void formatters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // These texts are built while the table is filled, which Qt Test does after
        // initTestCase(), so locale and language are already set.
        QTest::newRow("count") << formatInt(qint64(2775)) << "2,775";
        QTest::newRow("grouped count") << formatGroupedInteger(1234567) << "1,234,567";
        QTest::newRow("percentage") << formatPercent2(0.5) << "50.00%";
        // 33.165 is cut to 33.16; rounding up would give 33.17.
        QTest::newRow("percentage cut") << formatPercent2(0.33165) << "33.16%";
        QTest::newRow("no deal") << LN(0, QStringLiteral("DealMin"), QStringLiteral("Deals")) << "0 deals";
        QTest::newRow("one deal") << LN(1, QStringLiteral("DealMin"), QStringLiteral("Deals")) << "1 deal";
        QTest::newRow("series, none played")
            << QStringLiteral("0 ") + SeriesTournamentRules::playedUnit(0) << "0 Tournaments";
        QTest::newRow("series, one played")
            << QStringLiteral("1 ") + SeriesTournamentRules::playedUnit(1) << "1 Tournament";
    }
    void formatters() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
        // Ties the two halves together: a formatter's text must also pass the check applied to the
        // screens.
        QCOMPARE(textFaults(text), QStringList());
    }
};

QTEST_MAIN(TestReadableTexts)
#include "tst_readabletexts.moc"
