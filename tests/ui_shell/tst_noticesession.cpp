#include "MainScreenFixture.h"
#include "MainSessionFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"
#include "canned/SessionRoutes.h"
#include "services/NoticeRoutes.h"

#include "events/EventManager.h"
#include "session/QVMessageManager.h"
#include "session/SessionPlayers.h"
#include "shell/QVTooltipManager.h"
#include "shell/QVXNotificationCenter.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXNotificationView.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonArray>

using namespace qv;
using namespace qv::test;

namespace {

// The window at that size over the session, with every first-use hint spent so that none takes
// the home screen's turn.
void showWithoutHints(MainSessionFixture& s, QSize size) {
    for (const QString& key : QVTooltipManager::allTooltipKeys())
        QVTooltipManager::sharedInstance().hasShownWithTooltip(key);
    QVXNotificationCenter::resetShared();
    s.showWindow(size);
    s.installSession();
}

// The list of messages comes a while after home.
void delayMessages(MainSessionFixture& s) {
    s.server.server().injectFault(QStringLiteral("event"), QStringLiteral("getMessages"),
                                  local::AnswerFault{local::AnswerFault::Kind::delay, 1, 300, {}});
}

} // namespace

// The service's popup message and a friend coming online, over the assembled road: the local
// server, the session with its event channel and the window with the main screen.
class TestNoticeSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UIDefs::installApplicationFont();
        QVXNotificationView::setAnimationDuration(20);
    }

    void popupMessageAndFriendOnline_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(800, 600);
        QTest::newRow("usual") << QSize(1280, 800);
    }
    void popupMessageAndFriendOnline() {
        QFETCH(QSize, size);
        MainSessionFixture s;
        const auto alice = s.listen();
        QVERIFY(alice);
        LocalServerFixture& server = s.server;
        server.local.session().setLinkedPlayers(QJsonArray{QJsonObject{{"playerID", 77},
                                                                       {"pseudo", "bob"},
                                                                       {"relationMask", 2},
                                                                       {"connected", false},
                                                                       {"avatar", false}}});
        server.local.session().setFrequencies(0.1, 0.1, 0.05);
        auto* notices = server.server().findChild<NoticeRoutes*>();
        QVERIFY(notices);
        showWithoutHints(s, size);
        SessionTeardown teardown;
        QVCore& core = QVCore::sharedCore();

        QVERIFY(s.signIn());
        QVERIFY(core.sessionID());
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.showMain();

        // The home screen shows the oldest popup message once the list has come.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup()), 5000);
        auto* popup = qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup());
        QCOMPARE(popup->message()->IDStr().value_or(QString()), QStringLiteral("popup-weekend"));
        QVERIFY(popup->message()->read());
        QTRY_COMPARE_WITH_TIMEOUT(notices->readMarks(), QStringList{"popup-weekend"}, 5000);
        QCOMPARE(popup->headerColor(), QColor(0x7f, 0x3f, 0xff));
        QCOMPARE(popup->actionBtn()->title(), QStringLiteral("Play now"));
        QCOMPARE(popup->headerTitle()->text(), QStringLiteral("Weekend festival"));
        QVERIFY(popup->bodyLabel()->text().contains(QStringLiteral("double points")));
        QTest::qWait(50);
        saveScreenshot(&s.window, QStringLiteral("notice_popup_%1x%2").arg(size.width()).arg(size.height()));
        QTest::mouseClick(popup->closeBtn(), Qt::LeftButton);
        QVERIFY(!wc.popupShown());
        // Read: not offered again.
        const QVMessagePtr next = QVMessageManager::sharedManager().getPopupMessage();
        QVERIFY(next);
        QCOMPARE(next->IDStr().value_or(QString()), QStringLiteral("popup-news"));

        // A friend comes online: a banner with his avatar whose click opens his profile.
        QTRY_VERIFY_WITH_TIMEOUT(core.players().getPlayerWithID(77), 5000);
        // The channel's periods made short, as the other assembled tests do.
        EventManager* channel = core.eventManager();
        QVERIFY(channel);
        channel->setReopenDelays(0.01, 0.05);
        channel->setSocketCheckInterval(0.4);
        channel->setMinimumPollingInterval(0.01);
        channel->setPollingIntervalsWithSlow(0.1, 0.1, 0.05);
        QTRY_VERIFY_WITH_TIMEOUT(channel->isOpen() || channel->isPollingRunning(), 5000);
        if (channel->isPollingRunning())
            channel->setPollingFrequency(EventManager::PollingFrequency::fast);
        QVERIFY(notices->pushFriendConnected(alice->playerID, 77, QStringLiteral("bob")) > 0);
        auto* main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
        QVXNotificationView* banner = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((banner = wc.contentView()->findChild<QVXNotificationView*>()), 5000);
        QCOMPARE(banner->titleLabel()->accessibleName(), QStringLiteral("bob is online"));
        QVERIFY(banner->avatar());
        QCOMPARE(banner->avatar()->currentPlayerID(), 77);
        QTRY_COMPARE_WITH_TIMEOUT(main->navButtonsTopSpace(), 60, 2000);
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(200, 20));
        QTRY_COMPARE_WITH_TIMEOUT(main->currentContentClass(),
                                  QStringLiteral("QVXPlayerProfileViewController"), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(main->navButtonsTopSpace(), 10, 2000);
        QVXNotificationCenter::resetShared();
    }

    // The popup message nobody asked for comes up once home is on screen: the user's click on a
    // mode button in its first moment reaches the button and the mode opens; after that moment
    // the popup takes clicks as popups do.
    void latePopupLetsTheFirstClickThrough_data() {
        QTest::addColumn<int>("graceMs");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<bool>("modeOpens");
        QTest::newRow("within its first moment") << 600000 << false << true;
        QTest::newRow("after its first moment") << 20 << false << false;
        // The pointer on its way to the button when the popup came never paused.
        QTest::newRow("pointer still moving") << 20 << true << true;
    }
    void latePopupLetsTheFirstClickThrough() {
        QFETCH(int, graceMs);
        QFETCH(bool, moving);
        QFETCH(bool, modeOpens);
        MainSessionFixture s;
        QVERIFY(s.listen());
        showWithoutHints(s, {1280, 800});
        SessionTeardown teardown;
        QVERIFY(s.signIn());
        delayMessages(s);
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        QTimer mover;
        int step = 0;
        QObject::connect(&mover, &QTimer::timeout,
                         [&] { QTest::mouseMove(s.window.windowHandle(), QPoint(400 + (++step % 2), 300)); });
        if (moving)
            mover.start(100);
        wc.showMain();
        auto* main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
        QVXHomeViewController* home = main->home();
        home->setLateClickGraceMs(graceMs);
        home->setLateClickSettleMs(1000);
        QVERIFY(home->isVisible());
        QVERIFY(!wc.popupShown());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup()), 5000);
        QWidget* popup = wc.currentPopup();
        if (!modeOpens)
            QTRY_VERIFY_WITH_TIMEOUT(!popup->testAttribute(Qt::WA_TransparentForMouseEvents), 5000);
        // The popup and its veil lie over the button.
        const QPoint at = home->tournamentsBtn()->mapTo(&s.window, home->tournamentsBtn()->rect().center());
        // The pointer on its way from before the popup came, and well past the pause that would
        // end the moment, never pausing as long.
        if (moving) {
            QTest::qWait(2500);
            mover.stop();
        }
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, at);
        if (modeOpens) {
            QTRY_COMPARE_WITH_TIMEOUT(main->currentContentClass(),
                                      QStringLiteral("QVXGameModeViewController"), 5000);
            QCOMPARE(wc.currentPopup(), popup);
        } else {
            QTest::qWait(100);
            QVERIFY(main->currentContentClass() != QStringLiteral("QVXGameModeViewController"));
            QCOMPARE(wc.currentPopup(), popup);
        }
    }

    // Coming back to home to go on at once: the notice that comes up with home lets that click
    // through to what it was aimed at, and stays up.
    void noticeOnHomesReturnLetsTheFirstClickThrough() {
        MainSessionFixture s;
        QVERIFY(s.listen());
        showWithoutHints(s, {800, 600});
        SessionTeardown teardown;
        QVERIFY(s.signIn());
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.showMain();
        auto* main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
        QVXHomeViewController* home = main->home();
        home->setLateClickGraceMs(600000);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup()), 5000);
        QTest::mouseClick(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup())->closeBtn(),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!home->popupMessage(), 2000);
        const QString modes = QStringLiteral("QVXGameModeViewController");
        home->tournamentsBtnHandler();
        QTRY_COMPARE_WITH_TIMEOUT(main->currentContentClass(), modes, 2000);
        main->showHome(false);
        QTRY_VERIFY_WITH_TIMEOUT(home->isVisible(), 2000);
        QPointer<QVXPopupNotifViewController> notice;
        QTRY_VERIFY_WITH_TIMEOUT((notice = qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup())),
                                 2000);
        QCOMPARE(notice->message()->IDStr().value_or(QString()), QStringLiteral("popup-news"));
        const QPoint at = home->tournamentsBtn()->mapTo(&s.window, home->tournamentsBtn()->rect().center());
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, at);
        QTRY_COMPARE_WITH_TIMEOUT(main->currentContentClass(), modes, 5000);
        QCOMPARE(wc.currentPopup(), notice.data());
    }

    // A popup already up when the notice is due, a refusal the player has still to read, is not
    // replaced: the notice comes once the player has closed it.
    void noticeWaitsForThePopupUp() {
        MainSessionFixture s;
        QVERIFY(s.listen());
        showWithoutHints(s, {800, 600});
        SessionTeardown teardown;
        QVERIFY(s.signIn());
        delayMessages(s);
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.showMain();
        const QPointer<QVXPopupBasic> refusal = QVXPopupManager::sharedManager().showInfoPopup(
            QStringLiteral("Error"), QStringLiteral("The server could not save this."), QStringLiteral("OK"),
            [] { QVXMainWindowController::wController().closePopup(); });
        QVERIFY(refusal);
        QCOMPARE(wc.currentPopup(), refusal.data());
        QTRY_VERIFY_WITH_TIMEOUT(QVMessageManager::sharedManager().hasPopupMessage(), 5000);
        QTest::qWait(50);
        QVERIFY(refusal);
        QCOMPARE(wc.currentPopup(), refusal.data());
        QTest::mouseClick(refusal->btnArray().first(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup()), 5000);
        QCOMPARE(qobject_cast<QVXPopupNotifViewController*>(wc.currentPopup())
                     ->message()
                     ->IDStr()
                     .value_or(QString()),
                 QStringLiteral("popup-weekend"));
    }
};

QTEST_MAIN(TestNoticeSession)
#include "tst_noticesession.moc"
