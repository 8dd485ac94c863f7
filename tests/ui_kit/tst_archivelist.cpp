#include "ui/kit/ArchiveListView.h"

#include <QLabel>
#include <QtTest>

using namespace qv;

class TestArchiveList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The notice of an empty list takes at most the room there is and shows no scroll bar; the
    // rows of a list keep their height and scroll.
    void rowsInTheRoomThereIs_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<int>("room");  // the list's height
        QTest::addColumn<int>("shown"); // 0: the viewport's height
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("notice, little room") << 1 << 120 << false << 90 << 0 << false;
        QTest::newRow("notice, room") << 1 << 120 << false << 300 << 120 << false;
        QTest::newRow("rows, little room") << 3 << 44 << true << 90 << 44 << true;
        QTest::newRow("one row, little room") << 1 << 120 << true << 90 << 120 << true;
    }
    void rowsInTheRoomThereIs() {
        QFETCH(int, rows);
        QFETCH(int, height);
        QFETCH(bool, selectable);
        QFETCH(int, room);
        QFETCH(int, shown);
        QFETCH(bool, scrolls);
        ArchiveListView list;
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.reload(
            rows, [](int) { return new QLabel(QStringLiteral("You have not played any tournament yet.")); },
            [height](int) { return height; }, selectable);
        list.resize(400, room);
        QTRY_COMPARE(list.height(), room);
        QTRY_COMPARE(list.rowHeight(0), shown ? shown : list.viewport()->height());
        QTRY_COMPARE(list.verticalScrollerShown(), scrolls);
        // Given room again, the notice is whole again.
        list.resize(400, 300);
        QTRY_COMPARE(list.rowHeight(0), height);
    }
};

QTEST_MAIN(TestArchiveList)
#include "tst_archivelist.moc"
