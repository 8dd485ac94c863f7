#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "MainWindowAccess.h"
#include "ManualClock.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"

#include "live/LiveViewerCore.h"
#include "records/QVTVTable.h"
#include "session/SessionWatching.h"
#include "ui/live/LiveScreens.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHomeViewController.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

constexpr double kMinute = 60;

} // namespace

// Alice's window signed in on the local server, with the session's inactivity clock stepped: a user
// who only clicks through the screens, or only watches a live table, is active; one who does
// nothing for longer than the limit is signed out.
class TestActivityRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;

    local::LocalBroadcast& broadcast() { return f->local->live().broadcast(); }
    bool signedIn() const { return f->core().coreServer().hasSession(); }

    // Time passes; the session's check runs as its timer would.
    void pass(double seconds) {
        m_clock->advance(seconds);
        broadcast().publishDue();
        f->core().checkInactivity();
    }

    void clickMenu(int type) {
        QVXMainMenuViewController* menu = mainView()->mainMenu();
        QListWidget* list = menu->menuTableView();
        const int row = menu->rowOfType(type);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // The live home's first table on the air, opened by a click on its row; its viewer.
    QVXTVCoreViewController* openMovingTable() {
        mainView()->showQVLive();
        auto* home = qobject_cast<QVXTVHomeViewController*>(mainView()->getCurrentViewController());
        if (!home || !qv::test::waitFor([&] { return home->data().hasData(); }, 5000))
            return nullptr;
        int row = -1;
        for (qsizetype i = 0; row < 0 && i < home->data().rowCount(0); ++i) {
            const LiveHomeRow item = home->data().row(0, i);
            if (const auto* table = std::get_if<QVTVTablePtr>(&item);
                table && *table && (*table)->liveStatus() == QVTVStatus::ongoing)
                row = int(i);
        }
        if (row < 0)
            return nullptr;
        QTableWidget* list = home->tableView();
        list->scrollToItem(list->item(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        auto* viewer = qobject_cast<QVXTVCoreViewController*>(wc().currentViewController());
        if (!viewer ||
            !qv::test::waitFor([&] { return viewer->core()->coreData().state() != nullptr; }, 15000))
            return nullptr;
        return viewer;
    }

private Q_SLOTS:
    void init() {
        m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        broadcast().publishTimer().stop();
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVXMainViewController::registerScreens();
        LiveScreens::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        wc().showMain();
        QVERIFY(mainView());
    }
    void cleanup() {
        ScreenFactory::unregisterScreen(QVXTVHomeViewController::kScreenClass);
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
        m_clock.reset();
    }

    // Clicks and keys anywhere in the window are the user's activity.
    void clickingThroughScreens() {
        for (int step = 0; step < 6; ++step) {
            pass(10 * kMinute);
            QVERIFY2(signedIn(),
                     qPrintable(QStringLiteral("signed out after %1 minutes").arg(10 * (step + 1))));
            if (step % 3 == 2)
                QTest::keyClick(f->window.get(), Qt::Key_Tab);
            else
                clickMenu(step % 3 == 0 ? 6 : 1);
        }
        pass(10 * kMinute);
        QVERIFY(signedIn());
        // Then nothing more: the limit signs the user out.
        pass(21 * kMinute);
        QVERIFY(!signedIn());
    }

    // A table watched without a click is activity for as long as it is shown.
    void watchingALiveTable() {
        QPointer<QVXTVCoreViewController> viewer = openMovingTable();
        QVERIFY(viewer);
        for (int step = 0; step < 8; ++step) {
            pass(5 * kMinute);
            QVERIFY2(signedIn(),
                     qPrintable(QStringLiteral("signed out after %1 minutes").arg(5 * (step + 1))));
        }
        // The viewer left by code, not by the user: the time counts from the last watched moment.
        viewer->showMain();
        QTRY_VERIFY_WITH_TIMEOUT(SessionWatching::holds() == 0, 5000);
        pass(29 * kMinute);
        QVERIFY(signedIn());
        pass(2 * kMinute);
        QVERIFY(!signedIn());
    }

    // Events that code sends are not the user's: an idle window is signed out.
    void idleWindowSignsOut() {
        QCoreApplication::postEvent(f->window.get(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        QCoreApplication::processEvents();
        pass(29 * kMinute);
        QVERIFY(signedIn());
        pass(2 * kMinute);
        QVERIFY(!signedIn());
        QVERIFY(!f->core().lastActivity());
    }
};

QTEST_MAIN(TestActivityRoad)
#include "tst_activityroad.moc"
