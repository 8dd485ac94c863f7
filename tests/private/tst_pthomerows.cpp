/*
 * Checks which rows the tournament home page shows in each of its tables, with their separators,
 * heights and text widths. On a narrow page the left table holds everything and the other two stay
 * empty; on a wide page the content is spread over three tables. Each layout is turned into two
 * short strings, one naming the kinds of rows and one with a digit for each separator, so that a
 * whole table can be compared at once.
 */
#include "private/PTHomeRows.h"

#include <QtTest>

using namespace qv;
using Kind = PTHomeRows::Kind;
using HomeTable = PTHomeRows::Table;
using State = PTHomeRows::State;

namespace {

// The names are looked up by the numeric value of the kind, so they must stay in the order of the
// enum, and a new kind needs a name at its place.
QString kinds(const QList<PTHomeRows::Row>& rows) {
    static const char* const names[] = {"text",   "top",    "bottom", "sep",  "myH",      "my",
                                        "myNone", "myMore", "lastH",  "last", "lastNone", "lastMore"};
    QStringList out;
    for (const auto& r : rows)
        out << QString::fromLatin1(names[int(r.kind)]);
    return out.join(',');
}

// One digit for each row, in the same order as the names from kinds(), so position n in both
// describes the same row.
QString lines(const QList<PTHomeRows::Row>& rows) {
    QString out;
    for (const auto& r : rows)
        out += r.drawSeparator ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

} // namespace

class TestPTHomeRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layouts_data() {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("mine");
        QTest::addColumn<bool>("moreMine");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("moreLast");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QString>("lines");
        // An empty list still keeps its header and gets one placeholder row, so the narrow page
        // has 11 rows without any tournament.
        QTest::newRow("narrow, empty lists") << false << int(HomeTable::left) << 0 << false << 0 << false
                                             << "text,top,sep,myH,myNone,sep,lastH,lastNone,sep,bottom,sep"
                                             << "10000000000";
        QTest::newRow("narrow, top unused") << false << int(HomeTable::top) << 0 << false << 0 << false << ""
                                            << "";
        QTest::newRow("narrow, right unused")
            << false << int(HomeTable::right) << 3 << false << 2 << false << ""
            << "";
        // An entry has a line below it when another entry or a "more" row follows. Both own
        // tournaments have one because of myMore; of the two last ones just the first does, as
        // nothing follows the second.
        QTest::newRow("narrow, lists with more")
            << false << int(HomeTable::left) << 2 << true << 2 << false
            << "text,top,sep,myH,my,my,myMore,sep,lastH,last,last,sep,bottom,sep"
            << "10001100010000";
        QTest::newRow("wide top") << true << int(HomeTable::top) << 0 << false << 0 << false
                                  << "text,top,bottom"
                                  << "110";
        QTest::newRow("wide left, empty")
            << true << int(HomeTable::left) << 0 << false << 0 << false << "myH,myNone"
            << "00";
        // With no entries the "more" flag is ignored, and the placeholder stands alone.
        QTest::newRow("wide left, empty with more")
            << true << int(HomeTable::left) << 0 << true << 0 << false << "myH,myNone"
            << "00";
        QTest::newRow("wide right, empty")
            << true << int(HomeTable::right) << 0 << false << 0 << false << "lastH,lastNone"
            << "00";
        // The "more" row adds a line under the tenth entry, giving ten lines. In the next case,
        // without that row, the tenth entry closes the list and nine remain.
        QTest::newRow("wide left, ten with more") << true << int(HomeTable::left) << 10 << true << 0 << false
                                                  << "myH,my,my,my,my,my,my,my,my,my,my,myMore"
                                                  << "011111111110";
        QTest::newRow("wide left, ten") << true << int(HomeTable::left) << 10 << false << 0 << false
                                        << "myH,my,my,my,my,my,my,my,my,my,my"
                                        << "01111111110";
        QTest::newRow("wide right, with more")
            << true << int(HomeTable::right) << 0 << false << 2 << true << "lastH,last,last,lastMore"
            << "0110";
    }
    void layouts() {
        QFETCH(bool, wide);
        QFETCH(int, table);
        QFETCH(int, mine);
        QFETCH(bool, moreMine);
        QFETCH(int, last);
        QFETCH(bool, moreLast);
        QFETCH(QString, kinds);
        QFETCH(QString, lines);
        const auto rows =
            PTHomeRows::rows(HomeTable(table), wide, State{1, 1, mine, last, moreMine, moreLast});
        // The local variables from QFETCH hide the helper functions of the same name, so the
        // helpers are called with a leading ::.
        QCOMPARE(::kinds(rows), kinds);
        QCOMPARE(::lines(rows), lines);
        // Tournament rows stand for their entries in order.
        int next = 0;
        for (const auto& r : rows)
            if (r.kind == Kind::myTournament)
                QCOMPARE(r.index, next++);
        // Own tournaments appear in the left table on both narrow and wide pages, so the other
        // tables must have counted none.
        QCOMPARE(next, mine > 0 && (table == int(HomeTable::left)) ? mine : 0);
    }

    // The text row takes the height passed in, here 60, and the other kinds have fixed ones: 10
    // for a separator, 38 for the header of the own tournaments, and 50 for the rest.
    void narrowHeights() {
        const auto rows = PTHomeRows::rows(HomeTable::left, false, State{1, 1, 0, 0, false, false});
        QList<double> heights;
        for (const auto& r : rows)
            heights << PTHomeRows::height(r.kind, 60);
        // The outer parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(heights, (QList<double>{60, 50, 10, 38, 50, 10, 50, 50, 10, 50, 10}));
    }

    void groupRowsAndWidth() {
        // Just the first row of the left and right tables is a group row, and just on a wide page,
        // where those tables start with their header.
        QVERIFY(PTHomeRows::isGroupRow(HomeTable::left, 0, true));
        QVERIFY(PTHomeRows::isGroupRow(HomeTable::right, 0, true));
        QVERIFY(!PTHomeRows::isGroupRow(HomeTable::top, 0, true));
        QVERIFY(!PTHomeRows::isGroupRow(HomeTable::left, 1, true));
        QVERIFY(!PTHomeRows::isGroupRow(HomeTable::left, 0, false));
        // The limit is inclusive: 1210 is wide, and half a unit less is not.
        QVERIFY(PTHomeRows::isWide(1210));
        QVERIFY(!PTHomeRows::isWide(1209.5));
        // Of a width of 600, a wide page leaves 35 free beside the text and a narrow one 20.
        QCOMPARE(PTHomeRows::textWidth(600, true), 565.0);
        QCOMPARE(PTHomeRows::textWidth(600, false), 580.0);
    }
};

// The layout rules are plain calculations, so the tests need no GUI application.
QTEST_GUILESS_MAIN(TestPTHomeRows)
#include "tst_pthomerows.moc"
