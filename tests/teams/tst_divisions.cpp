/*
 * Checks how division codes are read, how a division history becomes a strip of badges and arrows,
 * and where that strip sits in its scroll area. The cases are tables of input and expected values.
 * Strips are first turned into short texts, so that one comparison covers kind, position and
 * order, and a failure shows what differs.
 */
#include "platform/Localization.h"
#include "teams/DivisionCodes.h"
#include "teams/DivisionStrip.h"

#include <QTest>

using namespace qv;
using Item = DivisionStrip::Item;

namespace {

// "B<code>@x" for a badge, "<glyph>@x^raise" for an arrow.
QStringList describe(const DivisionStrip& strip) {
    QStringList out;
    for (const Item& item : strip.items)
        out << (item.kind == Item::Kind::badge
                    ? QStringLiteral("B%1@%2").arg(item.division).arg(item.x)
                    : QStringLiteral("%1@%2^%3").arg(item.glyph).arg(item.x).arg(item.raise));
    return out;
}

} // namespace

class TestDivisions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before the data functions, which already look up translated texts for their expected
    // titles.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void codes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        const QString division = L(QStringLiteral("Division"));
        QTest::newRow("D01") << "D01" << 1 << "1" << division + " 1";
        QTest::newRow("D05") << "D05" << 5 << "5" << division + " 5";
        // "DNO" is a known code without a digit: it shows "-" as its number, and its image digit
        // is 0.
        QTest::newRow("DNO") << "DNO" << 0 << "-" << division + " -";
        // Codes are case-sensitive. This one falls back to the bare title, as do the well-formed
        // but unknown "D07" and the empty text.
        QTest::newRow("dno") << "dno" << 0 << "" << division;
        QTest::newRow("D07") << "D07" << 0 << "" << division;
        QTest::newRow("empty") << "" << 0 << "" << division;
    }
    void codes() {
        QFETCH(QString, code);
        QFETCH(int, digit);
        QFETCH(QString, number);
        QFETCH(QString, title);
        QCOMPARE(DivisionCodes::imageDigit(code), digit);
        QCOMPARE(DivisionCodes::numberForDivision(code), number);
        QCOMPARE(DivisionCodes::titleForDivision(code), title);
    }

    // A history is a list of "<code>-<count>" entries parted by ";". The expected numbers follow
    // one sum: start at 5, add 20 for each badge or arrow and 25 after the badges of an entry. For
    // "D03-1;D02-1" the badge is at 5, the arrow at 5 + 20 + 25 = 50, the next badge at 70, and
    // the width is 70 + 20 + 25 = 115.
    void strip_data() {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("width");
        const QString up = DivisionStrip::kUp, down = DivisionStrip::kDown, next = DivisionStrip::kNext;
        QTest::newRow("one entry") << "D02-3" << QStringList{"BD02@5", "BD02@25", "BD02@45"} << 90;
        QTest::newRow("up") << "D03-1;D02-1" << QStringList{"BD03@5", up + "@50^4", "BD02@70"} << 115;
        QTest::newRow("down") << "D01-1;D02-1" << QStringList{"BD01@5", down + "@50^4", "BD02@70"} << 115;
        // Two equal divisions in a row give the up arrow, not a sign of their own.
        QTest::newRow("equal") << "D02-1;D02-1" << QStringList{"BD02@5", up + "@50^4", "BD02@70"} << 115;
        // An entry that cannot be read still gets its arrow, at raise 0, but no badge: the width
        // ends at 50 + 20 = 70.
        QTest::newRow("unreadable next") << "D02-1;XYZ" << QStringList{"BD02@5", next + "@50^0"} << 70;
        QTest::newRow("spaced") << "D 0 4 - 2" << QStringList{"BD04@5", "BD04@25"} << 70;
        QTest::newRow("unknown code")
            << "D07-1;D02-1" << QStringList{"BD07@5", up + "@50^4", "BD02@70"} << 115;
        // Without a usable count the entry adds nothing, and only the starting 5 is left as width.
        QTest::newRow("unreadable count") << "D02-x" << QStringList{} << 5;
        QTest::newRow("zero count") << "D02-0" << QStringList{} << 5;
        QTest::newRow("empty") << "" << QStringList{} << 5;
    }
    void strip() {
        QFETCH(QString, history);
        QFETCH(QStringList, items);
        QFETCH(int, width);
        const DivisionStrip strip = DivisionStrip::build(history);
        QCOMPARE(describe(strip), items);
        QCOMPARE(strip.width, width);
    }

    void badgesAreCapped() {
        const DivisionStrip strip = DivisionStrip::build(QStringLiteral("D01-40;D02-4000"));
        // The history asks for 4040 badges. The cap holds for the strip as a whole, and the one
        // arrow between the two entries comes on top of it.
        QCOMPARE(strip.items.size(), DivisionStrip::kMaxBadges + 1);
    }

    void placement_data() {
        QTest::addColumn<int>("stripWidth");
        QTest::addColumn<int>("scrollWidth");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("offset");
        // The content is 415 - 15 = 400 wide, and the strip starts at (400 - 115) / 2 = 142,
        // rounded down.
        QTest::newRow("narrow: centred") << 115 << 415 << 400 << 142;
        QTest::newRow("wide: from the start") << 900 << 415 << 900 << 0;
        // 405 would fit into 415 but not into the 400 left by the inset, so the content takes the
        // strip's width and starts at 0.
        QTest::newRow("within the inset") << 405 << 415 << 405 << 0;
    }
    void placement() {
        QFETCH(int, stripWidth);
        QFETCH(int, scrollWidth);
        QFETCH(int, content);
        QFETCH(int, offset);
        QCOMPARE(DivisionStrip::place(stripWidth, scrollWidth), (DivisionStrip::Placement{content, offset}));
    }
};

// Runs without a GUI application, so the code under test must get by without widgets or pixmaps.
QTEST_GUILESS_MAIN(TestDivisions)
#include "tst_divisions.moc"
