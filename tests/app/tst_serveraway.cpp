#include "AppRoad.h"
#include "AppScreens.h"
#include "LocalTestAccounts.h"
#include "PopupRecorder.h"
#include "TableWiring.h"

#include "events/EventManager.h"
#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionPlayers.h"
#include "shell/QVTooltipManager.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/community/QVXFriendKitViewController.h"
#include "ui/community/QVXFriendsViewController.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/modes/QVXTimezoneViewController.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QLabel>
#include <QLineEdit>

using namespace qv;
using namespace qv::test;

// The application's window, session and local server, the server stopped and started again on its
// data while the player signs in or goes from screen to screen.
class TestServerAway : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;
    std::unique_ptr<QVAppDelegate> m_delegate;
    quint16 m_port = 0;

    static ConnectionWatch& watch() { return QVCore::sharedCore().connectionWatch(); }
    static QLabel* notice() { return QVXMainWindowController::wController().connectionNotice(); }
    static QVXMainViewController* main() { return dynamic_cast<QVXMainViewController*>(mainScreen()); }

    void serverAway() {
        m_port = f->local.server().port();
        f->local.server().close();
    }
    bool serverBack() { return f->local.server().listen(m_port); }

    // Short periods, so that no test waits for seconds on the client's own pace.
    static void quickChannel() {
        EventManager* channel = QVCore::sharedCore().eventManager();
        channel->setKeepAliveInterval(0.05);
        channel->setSocketCheckInterval(0.4);
        channel->setReopenDelays(0.01, 0.05);
        channel->setMinimumPollingInterval(0.01);
        channel->setPollingIntervalsWithSlow(0.1, 0.1, 0.05);
        watch().setGrace(std::chrono::milliseconds(200));
    }

    void reachHome() {
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXIntroViewController"), 30000);
        f->controller().openLoginView(true);
        QVERIFY(typeSeededSignIn());
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXHomeViewController"), 30000);
        quickChannel();
    }

    void signInToHome() {
        reachHome();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().eventManager()->isOpen(), 10000);
    }

    static bool closePopup() {
        auto* popup = qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
        if (!popup)
            return false;
        for (QVXRoundedButton* b : popup->findChildren<QVXRoundedButton*>())
            if (b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        registerAppScreens();
        installTableWiring();
        m_delegate = std::make_unique<QVAppDelegate>(f->window.get());
        using TM = QVTooltipManager;
        for (const QString& key : {TM::kTooltip3Buttons, TM::kTooltipChat, TM::kTooltipNotif,
                                   TM::kTooltipFriends, TM::kTooltipLive})
            TM::sharedInstance().hasShownWithTooltip(key);
    }
    void cleanup() {
        m_delegate.reset();
        f.reset();
        QVXPopupManager::resetShared();
    }

    // Polling, the session knows the server is away at the first poll that gets no answer: the line
    // shows then, without waiting out the grace a socket being reopened gets, and goes once a poll
    // gets through again.
    void lostLineAtTheFirstFailedPoll() {
        f->local.local.session().setWebSocketsEnabled(false);
        reachHome();
        if (QTest::currentTestFailed())
            return;
        EventManager* channel = QVCore::sharedCore().eventManager();
        QCOMPARE(channel->mode(), EventManager::Mode::polling);
        channel->setPollingFrequency(EventManager::PollingFrequency::fast);
        QTRY_COMPARE_WITH_TIMEOUT(channel->lastPoll(), EventManager::PollOutcome::reached, 10000);
        watch().setGrace(std::chrono::minutes(5));
        QVERIFY(!notice()->isVisible());

        serverAway();
        QTRY_COMPARE_WITH_TIMEOUT(channel->lastPoll(), EventManager::PollOutcome::failed, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(notice()->isVisible(), 5000);
        QCOMPARE(notice()->text(), L(QStringLiteral("connectionLostRetrying")));

        QVERIFY(serverBack());
        QTRY_VERIFY_WITH_TIMEOUT(!notice()->isVisible(), 10000);
        QVERIFY(!watch().isLost());
    }

    // Started with the server away, the client opens the sign-in screen and says why nothing works;
    // once the server answers, it says the player can sign in, and what he typed is still there.
    void startedWhileTheServerIsAway() {
        f->accounts().registerQuavindelAccount(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword, 1,
                                               f->host(), true);
        watch().setProbeInterval(std::chrono::milliseconds(100));
        serverAway();
        f->controller().showLaunch();
        auto* signIn = f->current<QVXSignInViewController>();
        QTRY_VERIFY_WITH_TIMEOUT((signIn = f->current<QVXSignInViewController>()), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(notice()->isVisible(), 10000);
        QCOMPARE(notice()->text(), L(QStringLiteral("serverUnreachableRetrying")));
        signIn->mailTxtField()->clear();
        QTest::keyClicks(signIn->mailTxtField(), LocalTestAccounts::kPseudo);

        QVERIFY(serverBack());
        QTRY_COMPARE_WITH_TIMEOUT(notice()->text(), L(QStringLiteral("serverReachableAgain")), 10000);
        QVERIFY(notice()->isVisible());
        QVERIFY(!watch().isLost());
        QCOMPARE(f->current<QVXSignInViewController>(), signIn);
        QCOMPARE(signIn->mailTxtField()->text(), LocalTestAccounts::kPseudo);
        signIn->passwordTxtField()->clear();
        QTest::keyClicks(signIn->passwordTxtField(), LocalTestAccounts::kPassword);
        QTest::keyClick(signIn->passwordTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXHomeViewController"), 30000);
    }

    // A new player's first deal asked for while the server is away is refused once, with the line
    // that says why; once the server answers the line says so, and the first deal starts.
    void firstDealWhileTheServerIsAway() {
        watch().setProbeInterval(std::chrono::milliseconds(100));
        PopupRecorder popups;
        serverAway();
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXIntroViewController"), 30000);
        auto* intro = f->current<QVXIntroViewController>();
        QTest::mouseClick(intro->btn2(), Qt::LeftButton);
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(closePopup(), 10000);
        QCOMPARE(popups.texts, QStringList{QVErrors::stringForError(QVErrors::kServerNotResponding)});
        QVERIFY(notice()->isVisible());
        QCOMPARE(notice()->text(), L(QStringLiteral("serverUnreachableRetrying")));

        QVERIFY(serverBack());
        QTRY_COMPARE_WITH_TIMEOUT(notice()->text(), L(QStringLiteral("serverReachableAgain")), 10000);
        QCOMPARE(f->current<QVXIntroViewController>(), intro);
        QTest::mouseClick(intro->btn1(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("GameViewControllerX"), 30000);
        QCOMPARE(popups.texts.size(), 1);
    }

    // A screen opened from home while the server is away loads by itself, once, when it is back;
    // the outage is told by one popup however many screens fail meanwhile.
    void screenOpenedWhileAwayLoadsWhenBack_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::newRow("day tournaments")
            << QStringLiteral("QVXTimezoneViewController") << QStringLiteral("result")
            << QStringLiteral("getTournamentArchives");
        QTest::newRow("series tournaments") << QStringLiteral("QVXSeriesTournamentViewController")
                                            << QStringLiteral("result") << QStringLiteral("getSerieSummary2");
        QTest::newRow("friends") << QStringLiteral("QVXFriendsViewController") << QStringLiteral("player")
                                 << QStringLiteral("getLinkedPlayersLight");
        QTest::newRow("friends suggestions")
            << QStringLiteral("QVXFriendsViewController") << QStringLiteral("player")
            << QStringLiteral("getSuggestedPlayers");
        QTest::newRow("profile") << QStringLiteral("QVXPlayerProfileViewController")
                                 << QStringLiteral("player") << QStringLiteral("getPlayer");
    }
    void screenOpenedWhileAwayLoadsWhenBack() {
        QFETCH(QString, screen);
        QFETCH(QString, service);
        QFETCH(QString, endPoint);
        signInToHome();
        if (QTest::currentTestFailed())
            return;
        const qint64 me = QVCore::sharedCore().player()->playerID();
        const auto open = [&] {
            if (screen == QLatin1String("QVXTimezoneViewController"))
                main()->showTimezone();
            else if (screen == QLatin1String("QVXSeriesTournamentViewController"))
                main()->showSerie();
            else if (screen == QLatin1String("QVXFriendsViewController"))
                main()->showFriends();
            else
                main()->showCDV(me);
        };
        const auto filled = [&] {
            if (auto* zones = content<QVXTimezoneViewController>())
                return zones->archives().has_value();
            if (auto* profile = content<QVXPlayerProfileViewController>())
                return profile->player() != nullptr;
            if (auto* friends = content<QVXFriendsViewController>()) {
                const QVXActivityIndicator* spinner = friends->kitFriendsList()->activity();
                return !spinner || !spinner->isAnimating();
            }
            // The reading again is counted below.
            return contentClass() == QLatin1String("QVXSeriesTournamentViewController");
        };

        PopupRecorder popups;
        serverAway();
        QTRY_VERIFY_WITH_TIMEOUT(watch().isLost(), 10000);
        // Another screen first, so that two loads fail in this outage.
        main()->showRankings(false);
        QTRY_VERIFY_WITH_TIMEOUT(closePopup() || popups.texts.size() == 1, 10000);
        open();
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), screen, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!closePopup(), 10000);
        // What the series and the friends held from the sign-in shows meanwhile.
        if (screen != QLatin1String("QVXSeriesTournamentViewController") &&
            screen != QLatin1String("QVXFriendsViewController"))
            QVERIFY(!filled());
        QCOMPARE(popups.texts, QStringList{QVErrors::stringForError(QVErrors::kServerNotResponding)});

        const qsizetype before = f->local.server().requestsTo(service, endPoint).size();
        QVERIFY(serverBack());
        QTRY_VERIFY_WITH_TIMEOUT(!watch().isLost(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(filled(), 10000);
        QCOMPARE(contentClass(), screen);
        QTRY_COMPARE_WITH_TIMEOUT(f->local.server().requestsTo(service, endPoint).size(), before + 1, 10000);
        QCOMPARE(popups.texts.size(), 1);
    }

    // Back after an outage, the session reads the friends and the counts again and Home its
    // notifications, each once, whether the outage was told or too short to be.
    void readAgainOnceWhenBack_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("told") << true;
        QTest::newRow("too short to be told") << false;
    }
    void readAgainOnceWhenBack() {
        QFETCH(bool, told);
        // No count read on the clock's own pace meanwhile.
        QVCore::sharedCore().setContextRefreshInterval(3600);
        signInToHome();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(content<QVXHomeViewController>());
        watch().setGrace(told ? std::chrono::milliseconds(200) : std::chrono::minutes(10));
        // Home's first reads are in before the count starts: on a busy machine they can come late.
        QVMessageManager& messages = QVMessageManager::sharedManager();
        QTRY_VERIFY_WITH_TIMEOUT(messages.notifications().has_value(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!QVCore::sharedCore().players().playersLoading(), 10000);
        const auto reads = [this] {
            const GameServer& server = f->local.server();
            return QList<qsizetype>{
                server.requestsTo(QStringLiteral("player"), QStringLiteral("getLinkedPlayersLight")).size(),
                server.requestsTo(QStringLiteral("player"), QStringLiteral("getContextInfo")).size(),
                server.requestsTo(QStringLiteral("event"), QStringLiteral("getMessages")).size()};
        };

        serverAway();
        QTRY_VERIFY_WITH_TIMEOUT(watch().serverAway() && watch().isLost() == told, 10000);
        // As if their load had failed.
        messages.clearCache();
        QList<qsizetype> expected = reads();
        for (qsizetype& n : expected)
            ++n;
        QVERIFY(serverBack());
        QTRY_VERIFY_WITH_TIMEOUT(!watch().serverAway(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(messages.notifications().has_value(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(reads(), expected, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!QVCore::sharedCore().players().playersLoading(), 10000);
        // A second read would have left with the first: one answer after theirs shows it would be in.
        const auto checked = std::make_shared<bool>(false);
        QVCore::sharedCore().coreServer().getStartupChecks(
            [checked](const std::optional<QJsonObject>&, const ErrorPtr&) { *checked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(*checked, 10000);
        QCOMPARE(reads(), expected);
    }

    // A confirmation open while the server goes away veils the screens, not the line that says so:
    // the line reads in its own colour over the veil, under the popup, and goes once the server is
    // back, the confirmation still waiting for its answer.
    void lostLineOverAPopupVeil() {
        signInToHome();
        if (QTest::currentTestFailed())
            return;
        QVXMainWindowController& window = QVXMainWindowController::wController();
        const QPointer<QVXPopupBasic> popup = QVXPopupManager::sharedManager().showChoicePopup(
            L(QStringLiteral("Warning")), L(QStringLiteral("Do you really want to withdraw on this deal?")),
            L(QStringLiteral("Yes")), L(QStringLiteral("No")), nullptr, nullptr);
        QVERIFY(popup);
        QCOMPARE(window.currentPopup(), popup.data());
        serverAway();
        QTRY_VERIFY_WITH_TIMEOUT(notice()->isVisible(), 10000);
        QWidget* content = notice()->parentWidget();
        // The line's own background, beside its text, under whichever popup veils the screens.
        const QPoint spot = notice()->geometry().topLeft() + QPoint(3, notice()->height() / 2);
        QTRY_VERIFY_WITH_TIMEOUT(window.currentPopup() && content->grab().toImage().pixelColor(spot).rgb() ==
                                                              QVColors::orange().rgb(),
                                 5000);
        // The popup on top is not veiled: where it is, the window shows what it draws.
        const auto unveiled = [&window, content] {
            QWidget* shown = window.currentPopup();
            if (!shown || !content->isAncestorOf(shown))
                return false;
            const QPoint own(shown->width() / 2, 3);
            return content->grab().toImage().pixelColor(shown->mapTo(content, own)).rgb() ==
                   shown->grab().toImage().pixelColor(own).rgb();
        };
        QTRY_VERIFY_WITH_TIMEOUT(unveiled(), 5000);

        QVERIFY(serverBack());
        QTRY_VERIFY_WITH_TIMEOUT(!notice()->isVisible(), 10000);
        QVERIFY(window.currentPopup());
    }

    // Home does not go on saying how many players are online while nothing is known of them, and
    // says it again once the server is back.
    void homeCountWhileAway() {
        signInToHome();
        if (QTest::currentTestFailed())
            return;
        auto* home = content<QVXHomeViewController>();
        QVERIFY(home);
        const QString online = home->connectedPlayersBtn()->title();
        QVERIFY(online != L(QStringLiteral("offline")));
        serverAway();
        QTRY_COMPARE_WITH_TIMEOUT(home->connectedPlayersBtn()->title(), L(QStringLiteral("offline")), 10000);
        QVERIFY(serverBack());
        QTRY_COMPARE_WITH_TIMEOUT(home->connectedPlayersBtn()->title(), online, 30000);
    }
};

QTEST_MAIN(TestServerAway)
#include "tst_serveraway.moc"
