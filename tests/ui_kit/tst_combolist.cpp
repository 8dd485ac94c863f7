/*
 * Checks how ComboListInWindow::place fits a list against its field inside a window of 1000 by
 * 800, using plain rectangles and no widgets. Qt Test runs place() once per row of place_data(),
 * which supplies the list size, the field and the expected rectangle. Besides the exact match, the
 * result has to lie inside the window and clear of the field.
 */
#include "ui/kit/ComboListInWindow.h"

#include <QtTest>

using namespace qv;

// Where a combo box's list opens inside its window.
class TestComboList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void place_data() {
        QTest::addColumn<QSize>("list");
        QTest::addColumn<QRect>("field");
        QTest::addColumn<QRect>("shown");
        const QRect top(40, 100, 400, 40);
        QTest::newRow("short list under its field") << QSize(400, 300) << top << QRect(40, 140, 400, 300);
        QTest::newRow("long list: what the window holds under the field")
            << QSize(400, 5000) << top << QRect(40, 140, 400, 660);
        QTest::newRow("field at the foot: over it")
            << QSize(400, 5000) << QRect(40, 660, 400, 40) << QRect(40, 0, 400, 660);
        QTest::newRow("short list at the foot: over it")
            << QSize(400, 120) << QRect(40, 740, 400, 40) << QRect(40, 620, 400, 120);
        // Under the field 800 - 540 = 260 pixels are left and over it 500, yet the list stays
        // under, cut to 260.
        QTest::newRow("enough room under, though more over")
            << QSize(400, 5000) << QRect(40, 500, 400, 40) << QRect(40, 540, 400, 260);
        QTest::newRow("narrow list as wide as its field")
            << QSize(100, 200) << top << QRect(40, 140, 400, 200);
        // From x = 700 a width of 500 would end at 1200, so the list moves left to 1000 - 500 =
        // 500.
        QTest::newRow("field by the right edge")
            << QSize(500, 200) << QRect(700, 100, 300, 40) << QRect(500, 140, 500, 200);
        QTest::newRow("list wider than the window") << QSize(1500, 200) << top << QRect(0, 140, 1000, 200);
    }
    void place() {
        QFETCH(QSize, list);
        QFETCH(QRect, field);
        QFETCH(QRect, shown);
        const QRect window(0, 0, 1000, 800);
        const QRect placed = ComboListInWindow::place(list, field, window);
        QCOMPARE(placed, shown);
        QVERIFY(window.contains(placed));
        QVERIFY(!placed.intersects(field));
    }
};

QTEST_MAIN(TestComboList)
#include "tst_combolist.moc"
