/*
 * Checks the plain calculations behind popups: whether a typed text is acceptable, where buttons
 * go, how wide and tall the popup becomes, and what a claim button says. Most checks are
 * table-driven: a slot ending in _data fills rows, and Qt Test then runs the slot of the same name
 * once per row, where QFETCH reads the cells by column name and type. The code under test gets
 * plain values and returns plain values, so the tests share no state and can run in whatever
 * order. The expected numbers are worked out by hand, so a change in a layout rule means
 * recalculating the rows.
 */
#include "platform/Localization.h"
#include "shell/ClaimText.h"
#include "shell/PopupButtonGrid.h"
#include "shell/PopupInputRule.h"

#include <QTest>

using namespace qv;

// The test table keeps its cells as type-erased values, so the column in grid_data() and the
// QFETCH in grid() need this type known to the meta-type system.
Q_DECLARE_METATYPE(QList<QRectF>)

class TestPopupRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A limit of -1 sets no bound of its own. With a minimum of -1 an empty or blank text is still
    // refused, unless the input is optional.
    void input_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minChar");
        QTest::addColumn<qint64>("maxChar");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<bool>("textView");
        QTest::addColumn<bool>("valid");
        const QString emoji = QStringLiteral("\U0001F600");
        // One visible letter built from three UTF-16 units: the base letter and two combining
        // marks. Counting units instead of visible characters would give 192 for 64 repeats and
        // break the limit of 64.
        const QString combining = QStringLiteral("e\u0301\u0323");
        QTest::newRow("min 2 empty") << QString() << qint64(2) << qint64(-1) << false << false << false;
        QTest::newRow("min 2 one") << "a" << qint64(2) << qint64(-1) << false << false << false;
        // Five units long, but surrounding white space is not counted, which leaves one character
        // and fails the minimum of 2.
        QTest::newRow("min 2 spaced one") << "  a \n" << qint64(2) << qint64(-1) << false << false << false;
        QTest::newRow("min 2 two") << "ab" << qint64(2) << qint64(-1) << false << false << true;
        // Each emoji is a surrogate pair, so 64 of them are 128 UTF-16 units and still pass a
        // limit of 64. The next row shows that the 65th character is the one refused.
        QTest::newRow("max 64 emoji")
            << emoji.repeated(64) << qint64(-1) << qint64(64) << false << false << true;
        QTest::newRow("max 64 emoji 65")
            << emoji.repeated(65) << qint64(-1) << qint64(64) << false << false << false;
        QTest::newRow("max 64 combining")
            << combining.repeated(64) << qint64(-1) << qint64(64) << false << false << true;
        QTest::newRow("max 64 combining 65")
            << combining.repeated(65) << qint64(-1) << qint64(64) << false << false << false;
        QTest::newRow("min -1 empty") << QString() << qint64(-1) << qint64(-1) << false << false << false;
        QTest::newRow("min -1 blank") << " \t\n " << qint64(-1) << qint64(-1) << false << false << false;
        QTest::newRow("min -1 emoji") << emoji << qint64(-1) << qint64(-1) << false << false << true;
        // Being optional wins over the minimum: an empty text passes although 3 characters are
        // asked for.
        QTest::newRow("optional empty") << QString() << qint64(3) << qint64(-1) << true << false << true;
        // The text is trimmed before it is compared with the placeholder, so the extra space and
        // line break do not make it count as an answer.
        QTest::newRow("view equals placeholder") << " Your note \n"
                                                 << qint64(-1) << qint64(-1) << false << true << false;
        QTest::newRow("view other text") << "My note" << qint64(-1) << qint64(-1) << false << true << true;
        // The same words are valid here because a field passes no placeholder to compare with.
        QTest::newRow("field equal to placeholder")
            << "Your note" << qint64(-1) << qint64(-1) << false << false << true;
    }
    void input() {
        QFETCH(QString, text);
        QFETCH(qint64, minChar);
        QFETCH(qint64, maxChar);
        QFETCH(bool, optional);
        QFETCH(bool, textView);
        QFETCH(bool, valid);
        // The placeholder is handed over for a text view and left out for a field; that is the
        // whole difference between the two in this test.
        const std::optional<QString> placeholder =
            textView ? std::optional<QString>(QStringLiteral("Your note")) : std::nullopt;
        QCOMPARE(PopupInputRule::isValid(text, minChar, maxChar, optional, placeholder), valid);
    }

    // Frames are listed as x, y, width, height. The expected content height is 6 more than the
    // bottom of the last row: 70 + 6 = 76 for one row, 150 + 6 = 156 for two.
    void grid_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<QList<QRectF>>("frames");
        QTest::addColumn<double>("contentHeight");
        // Width 480, height 70, gaps 10, first top 0.
        QTest::newRow("4 by 2") << 4 << 2
                                << QList<QRectF>{{0, 0, 235, 70},
                                                 {245, 0, 235, 70},
                                                 {0, 80, 235, 70},
                                                 {245, 80, 235, 70}}
                                << 156.0;
        // The last button of an unfinished line stretches to the right edge, here over the full
        // 480.
        QTest::newRow("3 by 2") << 3 << 2
                                << QList<QRectF>{{0, 0, 235, 70}, {245, 0, 235, 70}, {0, 80, 480, 70}}
                                << 156.0;
        QTest::newRow("1") << 1 << 2 << QList<QRectF>{{0, 0, 480, 70}} << 76.0;
        // Three buttons share 480 - 20, which gives 460/3 each and a step of 490/3. The fifth
        // button starts at 490/3 and takes the rest of its line: 480 - 490/3 = 950/3.
        QTest::newRow("5 by 3") << 5 << 3
                                << QList<QRectF>{{0, 0, 460.0 / 3, 70},
                                                 {490.0 / 3, 0, 460.0 / 3, 70},
                                                 {980.0 / 3, 0, 460.0 / 3, 70},
                                                 {0, 80, 460.0 / 3, 70},
                                                 {490.0 / 3, 80, 950.0 / 3, 70}}
                                << 156.0;
        QTest::newRow("per line 0 counts as 1")
            << 2 << 0 << QList<QRectF>{{0, 0, 480, 70}, {0, 80, 480, 70}} << 156.0;
    }
    void grid() {
        QFETCH(int, count);
        QFETCH(int, perLine);
        QFETCH(QList<QRectF>, frames);
        QFETCH(double, contentHeight);
        const PopupButtonGrid::Spacing spacing{70, 0, 10, 10};
        const QList<QRectF> got = PopupButtonGrid::frames(count, perLine, 0, 480, 0, spacing);
        // The sizes are compared first because a failed QCOMPARE leaves the function, so the loop
        // cannot index past the shorter list.
        QCOMPARE(got.size(), frames.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            // Thirds have no exact binary form, so x and width get a small tolerance. Tops and
            // heights are whole numbers here and must match exactly.
            QVERIFY2(qAbs(got[i].x() - frames[i].x()) < 1e-9 &&
                         qAbs(got[i].width() - frames[i].width()) < 1e-9 && got[i].y() == frames[i].y() &&
                         got[i].height() == frames[i].height(),
                     qPrintable(QStringLiteral("button %1").arg(i)));
        }
        QCOMPARE(PopupButtonGrid::contentHeight(count, perLine, spacing), contentHeight);
    }

    void popoverList() {
        // Three static buttons one per line in the popover look: 46 high, 3 apart, 5 in from each side.
        const PopupButtonGrid::Spacing spacing{46, 5, 10, 3};
        // The left edge 5 and the width 190 are passed already inset, and the side inset in the
        // spacing is not applied a second time. Tops step by 46 + 3 = 49, which shows that the
        // last spacing value is the vertical gap; grid() cannot tell, as both of its gaps are 10.
        const QList<QRectF> got = PopupButtonGrid::frames(3, 1, 5, 200 - 10, 3, spacing);
        QCOMPARE(got, (QList<QRectF>{{5, 3, 190, 46}, {5, 52, 190, 46}, {5, 101, 190, 46}}));
    }

    // A popup grows to a measured button width plus 10 plus the leading on both sides, and never
    // shrinks below the width passed in. Buttons are measured when their line is complete.
    void fixWidth_data() {
        QTest::addColumn<QList<double>>("regular");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<QList<double>>("statics");
        QTest::addColumn<int>("staticPerLine");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("expected");
        QTest::newRow("popover 180 widens 100")
            << QList<double>{} << 2 << QList<double>{120, 180, 90} << 1 << 100.0 << 200.0;
        QTest::newRow("wider kept") << QList<double>{} << 2 << QList<double>{180} << 1 << 500.0 << 500.0;
        // The 900 stands alone on a line meant for two, so it is not measured; the complete line
        // gives 150 + 10 = 160.
        QTest::newRow("unfinished line unmeasured")
            << QList<double>{100, 150, 900} << 2 << QList<double>{} << 2 << 100.0 << 160.0;
        QTest::newRow("count carried into statics")
            // The lone regular button and the first static one close a line: 300 is measured.
            << QList<double>{50} << 2 << QList<double>{300, 40} << 2 << 100.0 << 310.0;
        QTest::newRow("nothing complete")
            << QList<double>{400} << 2 << QList<double>{} << 2 << 100.0 << 100.0;
    }
    void fixWidth() {
        QFETCH(QList<double>, regular);
        QFETCH(int, perLine);
        QFETCH(QList<double>, statics);
        QFETCH(int, staticPerLine);
        QFETCH(double, width);
        QFETCH(double, expected);
        // With one static button per line each side has 5 of leading, which makes the popover row
        // 180 + 10 + 5 + 5 = 200.
        const double leading = staticPerLine == 1 ? 5 : 0;
        QCOMPARE(PopupButtonGrid::fixWidth(regular, perLine, statics, staticPerLine, leading, leading, width),
                 expected);
    }

    // The calls use 300 for the space taken by other parts and 400 for the full content. Above 700
    // the content fits whole; otherwise it gets the window less 300 and a further 20, so 600 gives
    // 280. Equality at 700 already counts as not fitting and gives 380.
    void updateHeight_data() {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("expected");
        QTest::newRow("tall shows all") << 800.0 << 400.0;
        QTest::newRow("short scrolls") << 600.0 << 280.0;
        QTest::newRow("exactly equal scrolls") << 700.0 << 380.0;
    }
    void updateHeight() {
        QFETCH(double, window);
        QFETCH(double, expected);
        QCOMPARE(PopupButtonGrid::updateHeight(window, 300, 400), expected);
    }

    // Four of a suit needs 10 tricks. With 6 won, a declarer claiming all 3 ends at 9, one down;
    // defenders claiming 0 leave those 3 to the declarer and reach the same result.
    void claim_data() {
        QTest::addColumn<bool>("declarer");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<qint64>>("claimed");
        // 4♠ doubled, 6 won by the declaring side, 3 remaining: best to worst for the declarer.
        const QString c = QStringLiteral("4\u2660\uFE0FX");
        QTest::newRow("declarer") << true
                                  << QStringList{"3 tricksmin:  " + c + "-1", "2 tricksmin:  " + c + "-2",
                                                 "1 trick:  " + c + "-3", "0 tricksmin:  " + c + "-4"}
                                  << QList<qint64>{3, 2, 1, 0};
        QTest::newRow("defenders") << false
                                   << QStringList{"0 tricksmin:  " + c + "-1", "1 trick:  " + c + "-2",
                                                  "2 tricksmin:  " + c + "-3", "3 tricksmin:  " + c + "-4"}
                                   << QList<qint64>{0, 1, 2, 3};
    }
    void claim() {
        QFETCH(bool, declarer);
        QFETCH(QStringList, titles);
        QFETCH(QList<qint64>, claimed);
        const Contract contract(3, 3, 1, 0);
        QStringList got;
        QList<qint64> gotClaimed;
        // The tag is a position in the list, not a number of tricks: the declarer's count is 3 -
        // tag, while the defenders' count equals the tag.
        for (qint64 tag = 0; tag <= 3; ++tag) {
            const qint64 n = ClaimText::tricksForTag(tag, 3, declarer);
            got << ClaimText::stringForClaimTrick(n, contract, 3, 6, declarer);
            gotClaimed << n;
        }
        // Texts go through the localisation tables; compare against their English words.
        QCOMPARE(got.size(), titles.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            QString expected = titles[i];
            expected.replace(QStringLiteral("tricksmin"), L(QStringLiteral("tricksmin")));
            // The leading space and the colon limit this replacement to the singular form, which
            // has its own table entry.
            expected.replace(QStringLiteral(" trick:"), QLatin1Char(' ') + L(QStringLiteral("trick")) + ':');
            QCOMPARE(got[i], expected);
        }
        QCOMPARE(gotClaimed, claimed);
        // Claiming fewer than all three asks first.
        QVERIFY(ClaimText::needsConfirmation(2, 3));
        QVERIFY(!ClaimText::needsConfirmation(3, 3));
        // With nothing left to play, claiming 0 is claiming everything, so no question is asked.
        QVERIFY(!ClaimText::needsConfirmation(0, 0));
    }

    // The value is the level less one, so the contract needs value + 7 tricks: value 2 needs 9,
    // and 9 won gives "=". Doubling -1 and 0 both add no X, and 2 adds two.
    void claimContracts_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("color");
        QTest::addColumn<qint64>("doubling");
        QTest::addColumn<qint64>("won");
        QTest::addColumn<QString>("tail");
        QTest::newRow("3NT made exactly")
            << qint64(2) << qint64(4) << qint64(0) << qint64(9) << QString("3" + L("SA") + "=");
        QTest::newRow("1♣ redoubled +2")
            << qint64(0) << qint64(0) << qint64(2) << qint64(9) << QStringLiteral("1\u2663\uFE0FXX+2");
        QTest::newRow("2♥ undoubled")
            << qint64(1) << qint64(2) << qint64(-1) << qint64(7) << QStringLiteral("2\u2665\uFE0F-1");
        // A strain outside the known range adds no symbol, but the result is still worked out:
        // level 2 needs 8, and 8 are won.
        QTest::newRow("unknown strain")
            << qint64(1) << qint64(7) << qint64(0) << qint64(8) << QStringLiteral("2=");
    }
    void claimContracts() {
        QFETCH(qint64, value);
        QFETCH(qint64, color);
        QFETCH(qint64, doubling);
        QFETCH(qint64, won);
        QFETCH(QString, tail);
        // The declarer claims 0 of 1 remaining.
        const QString text =
            ClaimText::stringForClaimTrick(0, Contract(value, color, doubling, 0), 1, won, true);
        // Just the part after the colon is compared, since claim() already covers the wording of
        // the trick count.
        QVERIFY2(text.endsWith(QStringLiteral(":  ") + tail), qPrintable(text));
        // Without a contract, or with a null deal in the other overload, the text is empty.
        QCOMPARE(ClaimText::stringForClaimTrick(0, std::nullopt, 1, won, true), QString());
        QCOMPARE(ClaimText::stringForClaimTrick(0, DealPtr(), true), QString());
    }
};

QTEST_GUILESS_MAIN(TestPopupRules)
#include "tst_popuprules.moc"
