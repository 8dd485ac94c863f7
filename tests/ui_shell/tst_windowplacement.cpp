#include "platform/UserDefaults.h"
#include "ui/shell/WindowPlacement.h"

#include <QMainWindow>
#include <QScreen>
#include <QtTest>

using namespace qv;

class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::useTemporaryStore(); }

    // A first run's window lies inside the screen's available area whatever its size, and may be
    // made as small as the screen allows.
    void firstWindowFitsTheScreen() {
        QMainWindow window;
        WindowPlacement::restore(&window, UserDefaults::standard());
        const QRect available = window.screen()->availableGeometry();
        QVERIFY(window.minimumWidth() <= available.width());
        QVERIFY(window.minimumHeight() < available.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const bool fits = WindowPlacement::kPreferredSize.width() < available.width() &&
                          WindowPlacement::kPreferredSize.height() < available.height();
        if (fits) {
            QCOMPARE(window.size(), WindowPlacement::kPreferredSize);
            QVERIFY(available.contains(window.geometry()));
        } else {
            QTRY_VERIFY(window.isMaximized());
            QVERIFY(available.contains(window.geometry()));
        }
    }

    // Size, place and the maximized state come back at the next run.
    void keptBetweenRuns_data() {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        QTest::newRow("maximized") << true;
    }
    void keptBetweenRuns() {
        QFETCH(bool, maximized);
        // The smallest window the screen allows, away from its corner.
        QRect normal;
        {
            QMainWindow probe;
            WindowPlacement::restore(&probe, UserDefaults::standard());
            normal = QRect(QPoint(3, 4), probe.minimumSize());
        }
        {
            QMainWindow window;
            window.setMinimumSize(normal.size());
            window.setGeometry(normal);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (maximized) {
                window.setWindowState(Qt::WindowMaximized);
                QTRY_VERIFY(window.isMaximized());
            }
            WindowPlacement::save(&window, UserDefaults::standard());
        }
        QMainWindow window;
        WindowPlacement::restore(&window, UserDefaults::standard());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.isMaximized(), maximized);
        QCOMPARE(window.normalGeometry().size(), normal.size());
        // Where it was, give or take the title bar the platform keeps on screen.
        if (!maximized)
            QVERIFY((window.geometry().topLeft() - normal.topLeft()).manhattanLength() <= 40);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
