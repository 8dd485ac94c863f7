/*
 * Checks the banners that slide in over the window's content when a notice is handed to the
 * session shell. The notices pass through a shared centre, which queues them and shows one at a
 * time; the tests find the banners among the children of the content view and click them. The
 * centre is reset around each test, since a leftover queue would show up in the next one. Showing
 * and hiding are animated, so the tests shorten the animation once for the run and wait for most
 * states instead of reading them at once.
 */
#include "MainScreenFixture.h"
#include "Screenshot.h"

#include "records/PlayerInfo.h"
#include "shell/QVXNotificationCenter.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXNotificationView.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonObject>

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QSignalSpy>

using namespace qv;
using namespace qv::test;

namespace {

// Banners still sliding out are included, so an empty list means that the last one has really
// gone. Without a content view the list is empty too.
QList<QVXNotificationView*> banners() {
    QWidget* content = QVXMainWindowController::wController().contentView();
    return content ? content->findChildren<QVXNotificationView*>() : QList<QVXNotificationView*>();
}

// The banners on screen that have not begun to slide out.
QStringList showing() {
    // The accessible name equals the notice's title, so it can be compared exactly, whatever the
    // label's text holds for display.
    QStringList titles;
    for (QVXNotificationView* b : banners())
        if (!b->isHiding())
            titles << b->titleLabel()->accessibleName();
    return titles;
}

// With hideAfter 0 the banner stays until it is clicked. An empty action gives a banner without
// its button, and showOnTable false keeps the notice off the card table.
SessionNotices::PlayerNotice notice(const QString& title, double hideAfter, std::function<void()> action = {},
                                    bool showOnTable = true) {
    SessionNotices::PlayerNotice n;
    n.title = title;
    n.hideAfter = hideAfter;
    n.action = std::move(action);
    n.showOnTable = showOnTable;
    n.category = 1;
    return n;
}

} // namespace

class TestBanners : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UIDefs::installApplicationFont();
        // Both times are static and so hold for every banner in the run; setting them once is
        // enough.
        QVXNotificationView::setAnimationDuration(20);
        QVXNotificationView::setDetachDelay(20);
    }
    void init() {
        UserDefaults::useTemporaryStore();
        QVXNotificationCenter::resetShared();
    }
    // Runs after a failed test as well, so its waiting notices do not reach the next one.
    void cleanup() { QVXNotificationCenter::resetShared(); }

    void oneAtATimeWithTheButtonsKeptDown() {
        MainScreenFixture f;
        WindowSessionShell shell;
        // Both notices are handed over before the event loop turns, so the second one has to wait
        // in the queue.
        shell.showNotice(notice(QStringLiteral("first"), 0.15));
        shell.showNotice(notice(QStringLiteral("second"), 0.15));
        QStringList order;
        int most = 0;
        bool buttonsRose = false;
        // Sampled until both have gone (bounded).
        for (int i = 0; i < 300 && (order.size() < 2 || !banners().isEmpty()); ++i) {
            // Banners are short-lived, so they are sampled every 5 ms, for at most 300 rounds,
            // until both titles have been seen and no view is left.
            const QStringList now = showing();
            most = qMax(most, int(now.size()));
            for (const QString& t : now)
                if (!order.contains(t))
                    order << t;
            // This is the gap between the two banners: the first is leaving or gone and the second
            // has not come. A top space under 60 here means that the buttons began to rise
            // although another notice was waiting.
            if (order.size() == 1 && now.isEmpty() && f.main->navButtonsTopSpace() < 60)
                buttonsRose = true;
            QTest::qWait(5);
        }
        QCOMPARE(order, QStringList({"first", "second"}));
        QCOMPARE(most, 1);
        QVERIFY(!buttonsRose);
        // Only after the last banner do the buttons return to their resting place, 10 from the top
        // instead of 60.
        QTRY_COMPARE_WITH_TIMEOUT(f.main->navButtonsTopSpace(), 10, 1000);
        QCOMPARE(f.main->backButton()->y(), 10);
        QVERIFY(!QVXNotificationCenter::sharedCenter().displayingNotification());
    }

    void navButtonsMoveDownWhileShown() {
        MainScreenFixture f;
        WindowSessionShell shell;
        shell.showNotice(notice(QStringLiteral("stay"), 0));
        QTRY_COMPARE_WITH_TIMEOUT(f.main->navButtonsTopSpace(), 60, 1000);
        QCOMPARE(f.main->backButton()->y(), 60);
        QVXNotificationView* banner = banners().value(0);
        QVERIFY(banner);
        // The banner slides down from above; a top of 0 means that it has fully arrived.
        QTRY_COMPARE_WITH_TIMEOUT(banner->noticeViewTop(), 0, 1000);
        QCOMPARE(banner->height() >= QVXNotificationView::kHeight, true);
        QCOMPARE(banner->width(), f.controller().contentView()->width());
        // Hide-after 0: it stays until clicked.
        QTest::qWait(200);
        QVERIFY(!banner->isHiding());
        // The click lands on the banner itself. Without an action this only closes it, and the
        // buttons go back up.
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(200, 20));
        QTRY_COMPARE_WITH_TIMEOUT(f.main->navButtonsTopSpace(), 10, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(banners().isEmpty(), 1000);
    }

    void clickWithActionDropsTheWaitingNotices() {
        MainScreenFixture f;
        WindowSessionShell shell;
        int runs = 0;
        // Hide-after 0 keeps this banner up, so the three notices that follow are still waiting
        // when it is clicked.
        shell.showNotice(notice(QStringLiteral("friend"), 0, [&runs] { ++runs; }));
        for (int i = 0; i < 3; ++i)
            shell.showNotice(notice(QStringLiteral("waiting %1").arg(i), 0.05));
        QTRY_COMPARE_WITH_TIMEOUT(showing(), QStringList{"friend"}, 1000);
        QVXNotificationView* banner = banners().value(0);
        QVERIFY(banner->btn()->isVisible());
        QTest::mouseClick(banner->btn(), Qt::LeftButton);
        // Queued: not inside the click.
        QCOMPARE(runs, 0);
        // The queue is emptied within the click itself, before the action has run.
        QCOMPARE(QVXNotificationCenter::sharedCenter().queueSize(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(banners().isEmpty(), 1000);
        // A waiting notice that had survived the click would come up within this time; the count
        // below also shows that the action ran only once.
        QTest::qWait(100);
        QVERIFY(banners().isEmpty());
        QCOMPARE(runs, 1);
    }

    void emptyActionAndNoAction_data() {
        // An action that does nothing is still an action: the banner has its button, and a click
        // drops the waiting notices. With no action there is no button, and a click brings the
        // next notice.
        QTest::addColumn<bool>("withAction");
        QTest::newRow("empty action") << true;
        QTest::newRow("no action") << false;
    }
    void emptyActionAndNoAction() {
        QFETCH(bool, withAction);
        MainScreenFixture f;
        WindowSessionShell shell;
        // The null pointer becomes an empty std::function, while the empty lambda makes one that
        // counts as set; that is the only difference between the rows.
        shell.showNotice(
            notice(QStringLiteral("top"), 0, withAction ? std::function<void()>([] {}) : nullptr));
        shell.showNotice(notice(QStringLiteral("next"), 0));
        QTRY_COMPARE_WITH_TIMEOUT(showing(), QStringList{"top"}, 1000);
        QVXNotificationView* banner = banners().value(0);
        QCOMPARE(banner->btn()->isVisibleTo(banner), withAction);
        const int width = banner->width();
        // The title starts at x = 50 and runs to the right edge unless the button needs its 58
        // pixels: on a banner 1200 wide it is 1150 wide without the button and 1092 with it.
        QCOMPARE(banner->titleLabel()->geometry(), QRect(50, 16, withAction ? width - 108 : width - 50, 24));
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(100, 25));
        if (withAction) {
            QTRY_VERIFY_WITH_TIMEOUT(banners().isEmpty(), 1000);
            QCOMPARE(QVXNotificationCenter::sharedCenter().queueSize(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(showing(), QStringList{"next"}, 1000);
        }
    }

    void clickBeforeTheIntervalHidesOnce() {
        MainScreenFixture f;
        WindowSessionShell shell;
        shell.showNotice(notice(QStringLiteral("short"), 0.1));
        QTRY_COMPARE_WITH_TIMEOUT(showing(), QStringList{"short"}, 1000);
        QVXNotificationView* banner = banners().value(0);
        QSignalSpy gone(banner, &QVXNotificationView::disappeared);
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(100, 25));
        // This click reaches a banner that is already hiding, and its 0.1 interval runs out later
        // as well; the three causes together must give one disappearance.
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(100, 25));
        // Outlasts both the interval and the slide-out, so a second signal would have been counted
        // by now.
        QTest::qWait(300);
        QCOMPARE(gone.size(), 1);
        QVERIFY(banners().isEmpty());
    }

    void tableDropsFriendsButShowsChat() {
        ShellFixture f;
        auto* table = f.screen(QStringLiteral("table"));
        // The shell knows the card table by this class name, so a plain recording screen can pass
        // for it.
        table->setScreenClass(QStringLiteral("GameViewControllerX"));
        f.controller().showViewController(table);
        WindowSessionShell shell;
        shell.showNotice(notice(
            QStringLiteral("bob is online"), 0.05, [] {}, false));
        // The notice is dropped on arrival and not kept for later, so the chat notice is the next
        // to show.
        QCOMPARE(QVXNotificationCenter::sharedCenter().queueSize(), 0);
        shell.showNotice(notice(
            QStringLiteral("chat from bob"), 0.05, [] {}, true));
        QTRY_COMPARE_WITH_TIMEOUT(showing(), QStringList{"chat from bob"}, 1000);
    }

    void lookByTypeAndCategory_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("category");
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("icon"); // empty: an avatar
        // A row with a player ID expects that player's avatar; rows with -1 expect an icon, chosen
        // by category, with "qv" for an unknown one. The colour depends on the type alone, and
        // types 0, 1 and 2 are all red.
        QTest::newRow("friend with avatar") << 2 << 2 << qint64(42) << QVColors::red() << "";
        QTest::newRow("training, green") << 3 << 5 << qint64(-1) << QVColors::green() << "entrainement";
        QTest::newRow("duel, purple") << 5 << 7 << qint64(-1) << QVColors::purple() << "duel";
        QTest::newRow("series badge") << 0 << 3 << qint64(-1) << QVColors::red() << "serie";
        QTest::newRow("unknown category") << 1 << 9 << qint64(-1) << QVColors::red() << "qv";
    }
    void lookByTypeAndCategory() {
        QFETCH(int, type);
        QFETCH(int, category);
        QFETCH(qint64, playerID);
        QFETCH(QColor, colour);
        QFETCH(QString, icon);
        MainScreenFixture f;
        // Nobody is signed in on this fixture, so the player is put into the session by hand,
        // before the notice is shown.
        QVCore::sharedCore().setPlayerInfo(PlayerInfo::fromDictionary(
            QJsonObject{{"playerID", 5}, {"pseudo", "me"}, {"profile", QJsonObject{{"serie", "S03"}}}}));
        WindowSessionShell shell;
        SessionNotices::PlayerNotice n = notice(QStringLiteral("look"), 0);
        n.type = type;
        n.category = category;
        n.playerID = playerID;
        shell.showNotice(n);
        QTRY_COMPARE_WITH_TIMEOUT(showing(), QStringList{"look"}, 1000);
        QVXNotificationView* banner = banners().value(0);
        QCOMPARE(QVXNotificationView::colorForType(banner->notificationType()), colour);
        if (icon.isEmpty()) {
            QVERIFY(banner->avatar() && !banner->icon());
            QCOMPARE(banner->avatar()->currentPlayerID(), playerID);
            QVERIFY(!banner->avatar()->clickable());
            QVERIFY(banner->avatar()->dontShowConnection());
            QVERIFY(!banner->avatar()->displayIcons());
        } else {
            QVERIFY(banner->icon() && !banner->avatar());
            QCOMPARE(banner->icon()->objectName(), icon);
            // The object name could be right while the picture failed to load, so the picture is
            // checked too.
            QVERIFY(!banner->icon()->pixmap().isNull());
        }
        // Both the fade and the slide must have ended: a translucent banner would mix its colour
        // with what lies behind it.
        QTRY_COMPARE_WITH_TIMEOUT(banner->opacity()->opacity(), 1.0, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(banner->noticeViewTop(), 0, 1000);
        const QImage shot = f.window->grab().toImage();
        // The point is 45 below the banner's top, under the title, which ends at 16 + 24 = 40, so
        // it hits the background and not a letter.
        const QPoint inWindow = banner->mapTo(f.window.get(), QPoint(banner->width() / 2, 45));
        // The grab is in device pixels: on a display with ratio 2, the point (600, 45) is read at
        // (1200, 90).
        QCOMPARE(shot.pixelColor(inWindow * shot.devicePixelRatio()), colour);
    }

    void banner_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    void banner() {
        QFETCH(QSize, size);
        MainScreenFixture f(size);
        // Home can open a tip of its own as it appears; dropping it keeps its dimming out of the
        // picture.
        QVXPopupManager::resetShared();
        WindowSessionShell shell;
        SessionNotices::PlayerNotice n = notice(QStringLiteral("Your friend bob is online"), 0, [] {});
        // The bold part is a piece of the title, and it must still be found in the label's text.
        n.boldText = QStringLiteral("bob");
        n.category = 2;
        n.type = 2;
        shell.showNotice(n);
        QTRY_COMPARE_WITH_TIMEOUT(showing().size(), 1, 1000);
        QVXNotificationView* b = banners().value(0);
        QTRY_COMPARE_WITH_TIMEOUT(b->opacity()->opacity(), 1.0, 1000);
        QVERIFY(b->titleLabel()->text().contains(QStringLiteral("bob")));
        saveScreenshot(f.window.get(), QStringLiteral("banner_%1x%2").arg(size.width()).arg(size.height()));
    }
};

QTEST_MAIN(TestBanners)
#include "tst_banners.moc"
