#include "platform/UserDefaults.h"
#include "ui/shell/WindowPlacement.h"

#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

class TestWindowPlacement : public QObject {
    Q_OBJECT

    static QScreen* screenNamed(const QString& name) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        return nullptr;
    }

public:
    // Before the application: a laptop's screen beside a small one, windows framed by the platform.
    static void initMain() {
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screens.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(R"({"windowFrameMargins": true, "screens": [
            {"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "dpr": 1},
            {"name": "small", "x": 1280, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
    }

private Q_SLOTS:
    void init() { UserDefaults::useTemporaryStore(); }

    // A first run's window, frame and title bar included, lies inside its screen's available area: in
    // its middle where it fits, maximized where it does not.
    void firstFrameOnItsScreen_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("laptop") << QStringLiteral("laptop") << false;
        QTest::newRow("small") << QStringLiteral("small") << true;
    }
    void firstFrameOnItsScreen() {
        QFETCH(QString, screen);
        QFETCH(bool, maximized);
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        QMainWindow window;
        window.setScreen(target);
        WindowPlacement::restore(&window, UserDefaults::standard());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = target->availableGeometry();
        QTRY_COMPARE(window.isMaximized(), maximized);
        QTRY_VERIFY(available.contains(window.frameGeometry()));
        if (!maximized)
            QTRY_VERIFY((window.frameGeometry().center() - available.center()).manhattanLength() <= 2);
    }

    // A window kept larger than its screen now is (a smaller display, a lower resolution) comes back
    // whole on it.
    void keptLargerThanItsScreen() {
        QScreen* small = screenNamed(QStringLiteral("small"));
        QVERIFY(small);
        {
            QMainWindow window;
            window.setScreen(small);
            window.setGeometry(
                QRect(small->geometry().topLeft() + QPoint(10, 30), WindowPlacement::kPreferredSize));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            WindowPlacement::save(&window, UserDefaults::standard());
        }
        QMainWindow window;
        WindowPlacement::restore(&window, UserDefaults::standard());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), small);
        QTRY_VERIFY(small->availableGeometry().contains(window.frameGeometry()));
    }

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
