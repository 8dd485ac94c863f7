#include "../ui_game/TableBidding.h"
#include "AppRoad.h"
#include "AppScreens.h"
#include "LocalTestAccounts.h"
#include "SceneClick.h"
#include "Screenshot.h"
#include "TableWiring.h"
#include "TestGameServer.h"
#include "engine/LocalBiddingSystem.h"

#include "chat/ChatComposeRules.h"
#include "chat/QVChatController.h"
#include "lessons/LinHelper.h"
#include "live/LiveBoardRules.h"
#include "model/Hand.h"
#include "platform/Config.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "server/QVPrivileges.h"
#include "services/LocalChallengeRoutes.h"
#include "services/LocalChatRoomRoutes.h"
#include "services/LocalDuelRoutes.h"
#include "services/LocalPrivateStore.h"
#include "session/QVCore.h"
#include "shell/ClaimText.h"
#include "state/LocalChatStore.h"
#include "state/LocalGameStore.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXMyAccountViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/chat/QVXNewChatViewController.h"
#include "ui/community/ProfileConventionViewController.h"
#include "ui/community/ProfileHeaderView.h"
#include "ui/community/ProfileRankingViewController.h"
#include "ui/community/QVXCommunityMenuCell.h"
#include "ui/community/QVXCommunityViewController.h"
#include "ui/community/QVXConnectedPlayerViewController.h"
#include "ui/community/QVXCountriesViewController.h"
#include "ui/community/QVXEditProfileViewController.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/community/QVXSearchKitSearchCell.h"
#include "ui/community/QVXSearchKitViewController.h"
#include "ui/community/QVXSearchPlayersViewController.h"
#include "ui/duels/DuelsSummaryCell.h"
#include "ui/duels/QVXDuelPageViewController.h"
#include "ui/duels/QVXDuelViewController.h"
#include "ui/duels/QVXPairInvitationPopup.h"
#include "ui/duels/QVXPopupDuelViewController.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/EditProfileTextfieldField.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/QVXHomeRoundButton.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/TapisView.h"
#include "ui/lessons/LessonRowCell.h"
#include "ui/lessons/QVXDealCommentViewController.h"
#include "ui/lessons/QVXLinDealSelectorViewController.h"
#include "ui/lessons/QVXLinHomeViewController.h"
#include "ui/live/QVXTVBarViewController.h"
#include "ui/live/QVXTVBoardViewController.h"
#include "ui/live/QVXTVCoreViewController.h"
#include "ui/live/QVXTVHomeViewController.h"
#include "ui/modes/QVXAuthorViewController.h"
#include "ui/modes/QVXCommentedDealsViewController.h"
#include "ui/modes/QVXGameModeBackground.h"
#include "ui/modes/QVXGameModeCell.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/modes/QVXTrainingViewController.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/private/QVXPTTournamentViewController.h"
#include "ui/results/DealFigureLabel.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/results/QVXRankingsViewController.h"
#include "ui/settings/ConventionList.h"
#include "ui/settings/QVXSettingsViewController.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/table/CardView.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableCenterView.h"
#include "ui/teams/QVXTeamRankingCell.h"
#include "ui/teams/QVXTeamRankingViewController.h"
#include "ui/teams/QVXTeamSearchViewController.h"
#include "ui/teams/QVXTeamViewController.h"
#include "ui/teams/QVXTeamlessViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"

#include <QAction>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

// A loaded machine can take longer than QtTest's default five seconds to show a screen. The
// program's next file keeps the usual waits.
#pragma push_macro("QTRY_COMPARE")
#pragma push_macro("QTRY_VERIFY")
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 30000)
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30000)

using namespace qv;
using namespace qv::test;

namespace {

QVXPopupBasic* popup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

} // namespace

// The road of a newcomer, with the screens registered and wired as the application does, against
// the local server: start-up, sign-in, home, a training deal against the robots (auction, play,
// claim), its result, the rankings, home, sign-out and a second sign-in.
class TestJourney : public QObject {
    Q_OBJECT

public:
    // The road's web pages load the engine from its module: as in the client, the engine shares its
    // GL context with the windows, which is set before the application is made.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private:
    std::unique_ptr<AccountRoadFixture> f;
    std::unique_ptr<QVAppDelegate> m_delegate;
    QString m_size;
    int m_bubbles = 0;
    // The lesson progress of the road's player, kept out of the user's own folders.
    QTemporaryDir m_lessonProgress;

    // The first-use bubbles read and put away as a user would: Escape on the bubble, a click on
    // the dimming behind it.
    void dismissBubbles() {
        for (int i = 0; i < 40; ++i) {
            QWidget* bubble = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && qobject_cast<PopoverFrame*>(w))
                    bubble = w;
            if (bubble) {
                checkBubble(bubble);
                QTest::keyClick(bubble, Qt::Key_Escape);
            } else {
                QVXBubbleBackgroundView* dimming = nullptr;
                for (auto* d : f->window->findChildren<QVXBubbleBackgroundView*>())
                    if (d->isVisible())
                        dimming = d;
                if (!dimming)
                    return;
                QTest::mouseClick(dimming, Qt::LeftButton, {}, QPoint(2, 2));
            }
            QTest::qWait(20);
        }
    }

    // A bubble stands beside what it points at, never over it, and only while that is on screen;
    // each is shot with the window it shows over.
    void checkBubble(QWidget* bubble) {
        QVXBubbleBackgroundView* dimming = nullptr;
        for (auto* d : f->window->findChildren<QVXBubbleBackgroundView*>())
            if (d->isVisible())
                dimming = d;
        if (dimming && dimming->hole()) {
            const QRect target(dimming->mapToGlobal(dimming->hole()->topLeft()), dimming->hole()->size());
            QVERIFY2(!bubble->frameGeometry().intersects(target), qPrintable(bubble->objectName()));
            QVERIFY(QRect(f->window->mapToGlobal(QPoint(0, 0)), f->window->size()).contains(target));
        }
        if (qEnvironmentVariable("QV_SCREENSHOT_DIR").isEmpty())
            return;
        QPixmap picture = f->window->grab();
        QPainter painter(&picture);
        painter.drawPixmap(bubble->pos() - f->window->mapToGlobal(QPoint(0, 0)), bubble->grab());
        painter.end();
        QLabel holder;
        holder.setPixmap(picture);
        holder.resize(picture.deviceIndependentSize().toSize());
        saveScreenshot(&holder, QStringLiteral("journey_bubble%1_%2").arg(++m_bubbles).arg(m_size));
    }

    void shot(const QString& step) {
        dismissBubbles();
        // Layouts asked for by the last answers settle first.
        QTest::qWait(30);
        saveScreenshot(f->window.get(), QStringLiteral("journey_%1_%2").arg(step, m_size));
    }

    // A click as the user gives it: through the window at the widget's centre, so that a veil, an
    // overlay or an open popover over the widget takes it instead.
    void userClick(QWidget* target, int line = __builtin_LINE()) {
        QVERIFY2(target && target->isVisible(), qPrintable(QStringLiteral("line %1, screen %2, popup %3")
                                                               .arg(line)
                                                               .arg(contentClass())
                                                               .arg(f->controller().popupShown())));
        // A user waits for the spinner to go; a click under it would only hit the veil.
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
        // Layouts asked for by the last answers settle first, so the click lands where the user sees it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPoint at = target->mapTo(f->window.get(), target->rect().center());
        QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {}, at);
    }

    // A line of a table of cell widgets, found when the click is made: an answer that lands while the
    // user waits refills the table, so a cell taken earlier may be gone. -1 is the last line.
    void userClickRow(QTableWidget* table, int row) {
        QVERIFY(table && table->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
        // A first-use bubble that came up meanwhile would take the click.
        dismissBubbles();
        // The refilled table places its cells on its next pass, a timer rather than a layout request.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const int line = row < 0 ? table->rowCount() - 1 : row;
        QVERIFY(line >= 0 && line < table->rowCount());
        const QModelIndex index = table->model()->index(line, 0);
        table->scrollTo(index);
        const QRect rect = table->visualRect(index);
        QVERIFY(table->viewport()->rect().contains(rect.center()));
        const QPoint at = table->viewport()->mapTo(f->window.get(), rect.center());
        QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {}, at);
    }

    // The news of the day may greet the player on home; its cross puts it away.
    void closeNews() {
        QTest::qWait(200);
        if (auto* news = qobject_cast<QVXPopupNotifViewController*>(f->controller().currentPopup())) {
            shot(QStringLiteral("news"));
            // Raised with home, its first moment lets clicks through to home: the user reads it first.
            QTRY_VERIFY_WITH_TIMEOUT(!news->testAttribute(Qt::WA_TransparentForMouseEvents), 10000);
            userClick(news->closeBtn());
            QTRY_VERIFY(!f->controller().popupShown());
        }
    }

    // A popup, a first-use bubble or its dimming over the screen.
    bool somethingOver() const {
        if (f->controller().popupShown())
            return true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<PopoverFrame*>(w))
                return true;
        for (auto* d : f->window->findChildren<QVXBubbleBackgroundView*>())
            if (d->isVisible())
                return true;
        return false;
    }

    // A button of home clicked until its screen opens: a bubble or the news that comes up before the
    // click takes it, as it would the user's, and is put away before the next one.
    void openFromHome(QVXRoundedButton* (QVXHomeViewController::*button)() const, const QString& screen) {
        for (int i = 0; i < 4; ++i) {
            dismissBubbles();
            closeNews();
            // What came up may have come after the click went through.
            if (contentClass() == screen)
                break;
            auto* home = content<QVXHomeViewController>();
            QVERIFY(home);
            userClick((home->*button)());
            QTRY_VERIFY_WITH_TIMEOUT(contentClass() == screen || somethingOver(), 30000);
        }
        QTRY_COMPARE(contentClass(), screen);
    }

    void signIn() {
        QVERIFY(typeSeededSignIn());
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 30000);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));
    }

    static bool handsSettled(GameViewControllerX* table) {
        for (HandDisplay* hand : table->playersHand())
            for (CardView* card : hand->cards())
                if (card->isAnimating())
                    return false;
        return table->playedCards().isEmpty();
    }

    // Claims no trick through the claim dialog and its confirmation.
    void claimNothing(GameViewControllerX* table) {
        QVXRoundedButton* claim = table->sideBar()->getClaimButton();
        QVERIFY(claim && claim->isEnabled());
        QTest::mouseClick(claim, Qt::LeftButton);
        QTRY_VERIFY(popup() && !popup()->btnArray().isEmpty());
        const DealPtr deal = table->deal();
        const qint64 remaining = deal->numberOfRemainingTrick();
        const bool declarerSide = deal->playerIsInDeclaringTeam(table->playerOnTable());
        QCOMPARE(popup()->btnArray().size(), remaining + 1);
        shot(QStringLiteral("claim"));
        QVXRoundedButton* none = nullptr;
        for (qint64 tag = 0; tag <= remaining; ++tag)
            if (ClaimText::tricksForTag(tag, remaining, declarerSide) == 0)
                none = popup()->btnArray().at(tag);
        QVERIFY(none);
        QTest::mouseClick(none, Qt::LeftButton);
        QTRY_VERIFY(popup() && popup()->btnStaticArray().size() == 2);
        QTest::mouseClick(popup()->btnStaticArray().at(1), Qt::LeftButton);
    }

    // Auction, cards and a claim by clicks until the table leads to the screen that follows the
    // deal: the deal result, or the author's comment of a commented deal.
    void playDeal(GameViewControllerX* table, const QString& next = DealResultScreen::kScreenClass) {
        QPointer<GameViewControllerX> alive(table);
        const DealPtr deal = table->deal();
        QStringList shots;
        const auto once = [&](const QString& step) {
            if (!shots.contains(step)) {
                shots << step;
                shot(step);
            }
        };
        bool claimed = false;
        QElapsedTimer clock;
        clock.start();
        while (alive && contentClass() != next && clock.elapsed() < 90000) {
            QTest::qWait(5);
            if (!alive || !alive->isVisible())
                continue;
            QVXViewController* shown = f->controller().currentPopup();
            if (qobject_cast<QVXIntroConventionViewController*>(shown)) {
                once(QStringLiteral("conventions"));
                answerConventionChoice(shown, [this](QWidget* target) { userClick(target); });
                continue;
            }
            if (auto* panel = shown ? shown->findChild<QVXContractSetViewController*>() : nullptr) {
                once(QStringLiteral("contract"));
                QVERIFY(panel->button2()->isVisible());
                QTest::mouseClick(panel->button2(), Qt::LeftButton);
                continue;
            }
            if (popup() || !table->touchesEnabled()) {
                // A first-use bubble of the table waits to be put away.
                dismissBubbles();
                continue;
            }
            // A click on the trick gathers it without waiting for the delay.
            if (table->waitingForTrickCollection()) {
                if (!table->playedCards().isEmpty())
                    click(table->getTapisView(), table->playedCards().last());
                continue;
            }
            if (table->needTouchToContinue()) {
                QVERIFY(claimed);
                if (!shots.contains(QStringLiteral("claimed"))) {
                    // As a user sees it: every card has reached its hand and the trick counters
                    // have moved.
                    QTRY_VERIFY_WITH_TIMEOUT(handsSettled(table), 30000);
                    QTest::qWait(400);
                }
                once(QStringLiteral("claimed"));
                const QPoint centre = table->getTapisView()->mapFromScene(
                    table->tableCenterView()->frame().center() + QPointF(0, 60));
                QTest::mouseClick(table->getTapisView()->viewport(), Qt::LeftButton, {}, centre);
                continue;
            }
            if (table->isBidsPhase()) {
                if (table->currentPlayer() != table->playerOnTable() || table->bidHasBeenPlayedForThisTurn())
                    continue;
                once(QStringLiteral("bidding"));
                clickChosenCall(table);
                continue;
            }
            const qint64 seat = table->currentPlayer();
            if (!deal->userCanPlay(table->table(), seat, table->playerID(), false))
                continue;
            // Two tricks by hand, then the rest claimed when the claim is offered.
            if (deal->numberOfFinishedTrick() >= 2 && table->claimButtonEnabled() && !claimed) {
                once(QStringLiteral("play"));
                claimNothing(table);
                claimed = true;
                continue;
            }
            HandDisplay* hand = table->playersHand().at(size_t(table->positionOfPlayer(seat)));
            for (CardView* card : hand->cards()) {
                if (deal->colorCanBePlayed(card->card()->color(), seat)) {
                    QVERIFY(click(table->getTapisView(), card));
                    break;
                }
            }
        }
        QVERIFY(claimed);
        QVERIFY(deal->claimed());
        QTRY_COMPARE(contentClass(), next);
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        f->chatPart = &QVChatController::shared();
        QVERIFY(f->start());
        registerAppScreens();
        installTableWiring();
        m_delegate = std::make_unique<QVAppDelegate>(f->window.get());
        f->shell.setGameTableMaker([](const GameTableSetup& setup) {
            return GameViewControllerX::fromSetup(setup, TableServices(QVCore::sharedCore()));
        });
        LinHelper::Parts course;
        course.documentsFolder = m_lessonProgress.path();
        LinHelper::installShared(std::make_unique<LinHelper>(course));
    }
    void cleanup() {
        m_delegate.reset();
        f.reset();
        QVChatController::resetShared();
        LinHelper::installShared(nullptr);
    }

    void wholeRoad_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void wholeRoad() {
        QFETCH(QSize, size);
        m_size = QString::fromLatin1(QTest::currentDataTag());
        m_bubbles = 0;
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);

        // A duel won against the robot, for the duels page's record.
        const auto account = f->local.state().accounts().find(LocalTestAccounts::kPseudo);
        QVERIFY(account);
        f->local.local.duels().addResult(account->playerID, -2, 1, 7, 3);

        f->controller().showLaunch();
        QTRY_COMPARE(f->currentClass(), QStringLiteral("QVXIntroViewController"));
        QTest::mouseClick(f->current<QVXIntroViewController>()->btn1(), Qt::LeftButton);
        signIn();
        if (QTest::currentTestFailed())
            return;
        shot(QStringLiteral("home"));

        // Training through the home's button and the chooser's free deals.
        QTest::mouseClick(content<QVXHomeViewController>()->trainingBtn(), Qt::LeftButton);
        QTRY_COMPARE(contentClass(), QVXGameModeViewController::kScreenClass);
        auto* modes = content<QVXGameModeViewController>();
        QVERIFY(!modes->cells().isEmpty());
        QTest::mouseClick(modes->cells().first()->background(), Qt::LeftButton, {}, QPoint(60, 60));
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), GameViewControllerX::kScreenClass, 30000);
        auto* table = f->current<GameViewControllerX>();
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->gameID().has_value(), 30000);
        // An English player's settings give the faces with K, Q and J.
        const HandDisplay* south = table->playersHand().at(0);
        QVERIFY(south && !south->cards().isEmpty());
        QCOMPARE(QVCore::sharedCore().player()->settings()->cardGame(), QStringLiteral("us"));
        QCOMPARE(south->cards().first()->language(), 2);
        // Beside robots the side bar offers no conversation.
        QVERIFY(table->sideTabBarController());
        QVERIFY(!table->sideTabBarController()->chat());
        QCOMPARE(table->sideTabBarController()->tabButtons().size(), 2);
        playDeal(table);
        if (QTest::currentTestFailed())
            return;

        auto* result = content<QVXDealViewController>();
        QVERIFY(result);
        QVERIFY(result->fromGame());
        QTRY_VERIFY_WITH_TIMEOUT(result->data().has_value(), 30000);
        // The training totals follow the deal from the server; every column keeps its title.
        auto* average = result->findChild<DealFigureLabel*>(QStringLiteral("generalTournamentResult"));
        QVERIFY(average);
        QTRY_VERIFY_WITH_TIMEOUT(average->text().endsWith(QLatin1Char('%')), 30000);
        for (const char* name : {"contractsTableView", "dealsTableView"})
            QCOMPARE(clippedColumnTitles(result->findChild<QTableView*>(QLatin1String(name))), QStringList());
        shot(QStringLiteral("result"));
        // Every wait of the road let the overlay go.
        QTRY_VERIFY(!f->controller().activityWindow());
        QCOMPARE(f->controller().activityHolds(), 0);

        // Home again through the back button, then the rankings by the home's round button.
        auto* main = qobject_cast<QVXMainViewController*>(dynamic_cast<QObject*>(mainScreen()));
        QVERIFY(main);
        // Each first click right after the screen changed reaches its button.
        for (int i = 0; i < 4 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            userClick(main->backButton());
            QTRY_VERIFY(contentClass() != before);
        }
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The lesson course through the chooser's lesson card: its home, a chapter, and home again.
        QVPrivileges::sharedPrivileges().setLinLng(QStringLiteral("EN"));
        dismissBubbles();
        QTest::mouseClick(content<QVXHomeViewController>()->trainingBtn(), Qt::LeftButton);
        QTRY_COMPARE(contentClass(), QVXGameModeViewController::kScreenClass);
        QVXGameModeCell* lessonCard = nullptr;
        for (QVXGameModeCell* cell : content<QVXGameModeViewController>()->cells())
            if (cell->titleTxt()->text() == L(QStringLiteral("learnBridge")))
                lessonCard = cell;
        QVERIFY(lessonCard);
        QTest::mouseClick(lessonCard->background(), Qt::LeftButton, {}, QPoint(60, 60));
        QTRY_COMPARE(contentClass(), QVXLinHomeViewController::kScreenClass);
        auto* lessons = content<QVXLinHomeViewController>();
        QCOMPARE(lessons->kapDatas().size(), 11);
        QTRY_VERIFY(lessons->kapCell(0) && lessons->kapCell(0)->isVisible());
        shot(QStringLiteral("lessons"));
        userClick(lessons->kapCell(0));
        QTRY_COMPARE(contentClass(), QVXLinDealSelectorViewController::kScreenClass);
        auto* chapter = content<QVXLinDealSelectorViewController>();
        QCOMPARE(chapter->chapter(), 1);
        QTRY_VERIFY(chapter->tableView()->rowCount() > 0);
        shot(QStringLiteral("chapter"));
        for (int i = 0; i < 4 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            userClick(main->backButton());
            QTRY_VERIFY(contentClass() != before);
        }
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // A commented tournament through the chooser's card: an author, Play, the deal played to
        // its end, the author's comment on it, and from there the deal's ranking.
        dismissBubbles();
        QTest::mouseClick(content<QVXHomeViewController>()->trainingBtn(), Qt::LeftButton);
        QTRY_COMPARE(contentClass(), QVXGameModeViewController::kScreenClass);
        QVXGameModeCell* commentedCard = nullptr;
        for (QVXGameModeCell* cell : content<QVXGameModeViewController>()->cells())
            if (cell->titleTxt()->text() == L(QStringLiteral("CommentedTournaments")))
                commentedCard = cell;
        QVERIFY(commentedCard);
        QTest::mouseClick(commentedCard->background(), Qt::LeftButton, {}, QPoint(60, 60));
        QTRY_COMPARE(contentClass(), QVXCommentedDealsViewController::kScreenClass);
        auto* commented = content<QVXCommentedDealsViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(commented->tableView()->rowCount() >= 2, 30000);
        commented->selectItem(1);
        auto* pane = qobject_cast<QVXAuthorViewController*>(commented->authorVC());
        QVERIFY(pane);
        QTRY_VERIFY_WITH_TIMEOUT(pane->archives().has_value(), 30000);
        shot(QStringLiteral("author"));
        userClick(pane->playButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), GameViewControllerX::kScreenClass, 30000);
        auto* commentedTable = f->current<GameViewControllerX>();
        QVERIFY(commentedTable);
        QTRY_VERIFY_WITH_TIMEOUT(commentedTable->gameID().has_value(), 30000);
        playDeal(commentedTable, QVXDealCommentViewController::kScreenClass);
        if (QTest::currentTestFailed())
            return;
        auto* comment = content<QVXDealCommentViewController>();
        QVERIFY(comment);
        QVERIFY(comment->bidsText().contains(QStringLiteral("Peter Holm")));
        QTRY_VERIFY_WITH_TIMEOUT(!comment->board()->graphicsEffect(), 30000);
        shot(QStringLiteral("comment"));
        QTRY_COMPARE(f->controller().activityHolds(), 0);
        userClick(comment->btn1());
        QTRY_COMPARE(contentClass(), DealResultScreen::kScreenClass);
        shot(QStringLiteral("comment_ranking"));
        for (int i = 0; i < 6 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            dismissBubbles();
            userClick(main->backButton());
            QTRY_VERIFY(contentClass() != before);
        }
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The Settings item leaves no trap: Escape closes what it opened, and the next click counts.
        QVAppDelegate* delegate = f->controller().appDelegate();
        QVERIFY(delegate);
        delegate->menuItem(10)->trigger();
        QTRY_VERIFY(f->controller().popupShown());
        shot(QStringLiteral("settings"));
        QTest::keyClick(f->controller().currentPopup(), Qt::Key_Escape);
        QVERIFY(!f->controller().popupShown());
        userClick(content<QVXHomeViewController>()->rankingsBtn());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXRankingsViewController"));
        QTRY_VERIFY_WITH_TIMEOUT(!f->local.server()
                                      .requestsTo(QStringLiteral("result"), QStringLiteral("getMainRanking"))
                                      .isEmpty(),
                                 30000);
        QTRY_COMPARE(content<QVXRankingsViewController>()->selectorLabel()->text(),
                     L(QStringLiteral("title_PQ")));
        shot(QStringLiteral("rankings"));
        userClick(main->backButton());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The home's live button: the broadcast's ongoing matches, then home again.
        dismissBubbles();
        userClick(content<QVXHomeViewController>()->liveBtn());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXTVHomeViewController"));
        auto* live = content<QVXTVHomeViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(live->data().hasData(), 30000);
        QTRY_VERIFY(live->tableView()->rowCount() > 0);
        shot(QStringLiteral("live"));
        // A table of the ongoing match opens the viewer in place of the main screen, with its board
        // and bar; the board's cross comes back to the live home.
        {
            int tableRow = -1;
            for (int row = 0; row < live->tableView()->rowCount() && tableRow < 0; ++row)
                if (live->data().choose(live->currentSegment(), row).kind ==
                    LiveHomeData::Choice::Kind::viewer)
                    tableRow = row;
            QVERIFY(tableRow >= 0);
            // The video's stand-in page comes from this run's own server.
            UserDefaults::standard().setString(
                Config::userDefaultsKey(kLiveVideoEmbedBaseKey),
                QStringLiteral("http://127.0.0.1:%1/embed/").arg(f->local.server().port()));
            QTableWidget* rows = live->tableView();
            rows->scrollToItem(rows->item(tableRow, 0));
            const QRect rect = rows->visualRect(rows->model()->index(tableRow, 0));
            QTest::mouseClick(f->window->windowHandle(), Qt::LeftButton, {},
                              rows->viewport()->mapTo(f->window.get(), rect.center()));
            QPointer<QVXTVCoreViewController> viewer;
            QTRY_VERIFY_WITH_TIMEOUT(
                (viewer = qobject_cast<QVXTVCoreViewController*>(f->controller().currentViewController())),
                30000);
            QTRY_VERIFY_WITH_TIMEOUT(viewer->core()->coreData().state()->deal, 30000);
            QTRY_VERIFY(viewer->bar() && viewer->bar()->isVisible());
            shot(QStringLiteral("live_viewer"));
            userClick(viewer->game()->closeBtn());
            QTRY_VERIFY_WITH_TIMEOUT(!viewer, 30000);
            QTRY_COMPARE(contentClass(), QStringLiteral("QVXTVHomeViewController"));
        }
        userClick(main->backButton());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));
        // One more home appearance: the news or a bubble may greet it.
        closeNews();

        // The duels page through the home's button: the robot is there to be challenged, and the
        // duel won against it opens the record from its counter. The home's first-use bubbles come
        // back with it.
        dismissBubbles();
        userClick(content<QVXHomeViewController>()->duelsBtn());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXDuelPageViewController"));
        auto* duels = content<QVXDuelPageViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(!duels->rows().isEmpty(), 30000);
        QCOMPARE(duels->rows().first()->player2()->playerID(), -2);
        shot(QStringLiteral("duels"));
        userClick(duels->cell(0, 2)->counterArea());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXDuelViewController"));
        auto* record = content<QVXDuelViewController>();
        QTRY_COMPARE_WITH_TIMEOUT(record->selectedDuelIndex(), 2, 30000);
        QCOMPARE(record->victoriesValue()->text(), QStringLiteral("1"));
        shot(QStringLiteral("duel_history"));
        userClick(main->backButton());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXDuelPageViewController"));
        // The robot takes the challenge at once; Play opens the duel deal by deal.
        duels = content<QVXDuelPageViewController>();
        constexpr int kStatus = 5;
        QTRY_VERIFY_WITH_TIMEOUT(duels->cell(0, kStatus) && duels->cell(0, kStatus)->button3()->isVisible(),
                                 30000);
        userClick(duels->cell(0, kStatus)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(duels->cell(0, kStatus)->look().status, qint64(1), 30000);
        // As a user would, wait for the challenge's overlay to go before the next click.
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
        // The cell moves its button to the first line for the new state: click where it now is.
        QTRY_VERIFY_WITH_TIMEOUT(duels->cell(0, kStatus)->button3()->isEnabled(), 30000);
        QTest::qWait(50);
        userClick(duels->cell(0, kStatus)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXPopupDuelViewController"), 30000);
        auto* detail = content<QVXPopupDuelViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(detail->duel() && detail->playButton()->isEnabled(), 30000);
        QCOMPARE(detail->playButton()->title(), L(QStringLiteral("Play")));
        shot(QStringLiteral("duel_detail"));
        userClick(main->backButton());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXDuelPageViewController"));
        userClick(main->backButton());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The tournaments chooser's team card: the teams home of a player without a team, then back home.
        // The longer road meets more of the home's first-use bubbles and the server's news.
        openFromHome(&QVXHomeViewController::tournamentsBtn, QVXGameModeViewController::kScreenClass);
        QVXGameModeCell* teamCard = nullptr;
        for (QVXGameModeCell* cell : content<QVXGameModeViewController>()->cells())
            if (cell->titleTxt()->text() == L(QStringLiteral("teamChampionship")))
                teamCard = cell;
        QVERIFY(teamCard);
        QTest::mouseClick(teamCard->background(), Qt::LeftButton, {}, QPoint(60, 60));
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXTeamsHomeViewController"));
        auto* teams = content<QVXTeamsHomeViewController>();
        QTRY_VERIFY(dynamic_cast<QVXTeamlessViewController*>(teams->currentViewController()));
        QTRY_COMPARE(f->controller().activityHolds(), 0);
        shot(QStringLiteral("teams"));
        // Its join line: the team search lists the teams with a free place, a name narrows them.
        {
            auto* joinLine = dynamic_cast<QVXTeamlessViewController*>(teams->currentViewController());
            userClickRow(joinLine->tableview(), 3);
            QTRY_COMPARE(contentClass(), QStringLiteral("QVXTeamSearchViewController"));
            auto* search = content<QVXTeamSearchViewController>();
            QTRY_VERIFY_WITH_TIMEOUT(search->tableView()->numberOfRows() > 0, 30000);
            QTest::keyClicks(search->searchBar(), QStringLiteral("Team 12"));
            // "Team 12" and "Team 120" to "Team 129", less the full ones.
            QTRY_VERIFY_WITH_TIMEOUT(search->tableView()->totalForKey(QVXTeamSearchViewController::kKey) == 8,
                                     30000);
            QTRY_COMPARE(f->controller().activityHolds(), 0);
            shot(QStringLiteral("team_search"));
            userClick(main->backButton());
            QTRY_COMPARE(contentClass(), QStringLiteral("QVXTeamsHomeViewController"));
            QTRY_VERIFY(dynamic_cast<QVXTeamlessViewController*>(teams->currentViewController()));
            QTRY_COMPARE(f->controller().activityHolds(), 0);
        }
        // Its rankings line: the first division's teams; a team's name opens its page.
        auto* teamless = dynamic_cast<QVXTeamlessViewController*>(teams->currentViewController());
        userClickRow(teamless->tableview(), -1);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXTeamRankingViewController"));
        auto* rankings = content<QVXTeamRankingViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QVXTeamRankingCell*>(rankings->tableView()->cellAt(0, 0)),
                                 30000);
        QTRY_COMPARE(f->controller().activityHolds(), 0);
        shot(QStringLiteral("team_rankings"));
        auto* firstTeam = qobject_cast<QVXTeamRankingCell*>(rankings->tableView()->cellAt(0, 0));
        const QString teamName = firstTeam->team()->text();
        userClick(firstTeam->team());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXTeamViewController"));
        QTRY_COMPARE(content<QVXTeamViewController>()->titleLabel()->text(), teamName);
        QTRY_COMPARE(f->controller().activityHolds(), 0);
        shot(QStringLiteral("team_page"));
        for (int i = 0; i < 4 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            // A screen shown again reloads under the overlay first.
            QTRY_COMPARE(f->controller().activityHolds(), 0);
            userClick(main->backButton());
            QTRY_VERIFY2(contentClass() != before, qPrintable(before));
        }
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // Private tournaments: the practice chooser's card opens their home with the player's runs,
        // among them a run of her own that she has started, with its rooms.
        local::LocalPrivateStore::RunSpec clubNight;
        clubNight.name = QStringLiteral("Club night");
        clubNight.startsInSecs = -600;
        clubNight.durationMinutes = 600;
        clubNight.ownerID = account->playerID;
        clubNight.ownerPseudo = LocalTestAccounts::kPseudo;
        const QString run = f->local.local.privateTournaments().addRun(clubNight);
        auto firstDeal = std::make_shared<local::LocalGameRecord>();
        firstDeal->gameID = QStringLiteral("G-club-1");
        firstDeal->tournamentID = run;
        firstDeal->playerID = account->playerID;
        firstDeal->finished = true;
        firstDeal->record = QJsonObject{{"dealIDstr", QString(run + QStringLiteral("-D1"))},
                                        {"tourIDstr", run},
                                        {"categoryID", 15},
                                        {"index", 1}};
        f->local.state().games().add(firstDeal);
        local::LocalChatRoomRoutes::openTournamentRooms(f->local.state().chat(), run, {account->playerID},
                                                        int(clubNight.nbDeals),
                                                        QDateTime::currentMSecsSinceEpoch() - 3600000);
        local::LocalChatRoomRoutes::noteDealFinished(f->local.state().chat(), run, 1, account->playerID);
        openFromHome(&QVXHomeViewController::trainingBtn, QVXGameModeViewController::kScreenClass);
        QVXGameModeCell* privateCard = nullptr;
        for (QVXGameModeCell* cell : content<QVXGameModeViewController>()->cells())
            if (cell->titleTxt()->text() == L(QStringLiteral("privateTournaments")))
                privateCard = cell;
        QVERIFY(privateCard);
        QTest::mouseClick(privateCard->background(), Qt::LeftButton, {}, QPoint(60, 60));
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXPTHomeViewController"));
        QTRY_COMPARE(f->controller().activityHolds(), 0);
        QTRY_VERIFY(content<QVXPTHomeViewController>()->data());
        shot(QStringLiteral("private_home"));
        // The run's page, its chat entry: the rooms of the run, the general one open, the deals not
        // played yet closed; a line written there reaches the server and the room's row.
        {
            auto* home = content<QVXPTHomeViewController>();
            int mine = -1;
            for (int i = 0; i < home->data()->tournaments().size(); ++i)
                if (const auto& p = home->data()->tournaments().at(i)->properties();
                    p && p->name() == QStringLiteral("Club night"))
                    mine = i;
            QVERIFY(mine >= 0);
            home->openMyTournament(mine);
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXPTTournamentViewController::kScreenClass, 30000);
            auto* runPage = content<QVXPTTournamentViewController>();
            QTRY_VERIFY_WITH_TIMEOUT(runPage->data() && runPage->topTableView()->count() > 1, 30000);
            QTRY_COMPARE(f->controller().activityHolds(), 0);
            QListWidget* entries = runPage->topTableView();
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                              entries->visualItemRect(entries->item(1)).center());
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXChatRoomContainerViewController::kScreenClass,
                                      30000);
            auto* rooms = content<QVXChatRoomContainerViewController>();
            QCOMPARE(qint64(rooms->chatRooms().size()), clubNight.nbDeals + 1);
            QVERIFY(rooms->chatRooms().first()->available());
            QVERIFY(!rooms->chatRooms().last()->available());
            QTRY_VERIFY_WITH_TIMEOUT(rooms->chatroomVC() && rooms->chatroomVC()->messages(), 30000);
            QVXChatRoomViewController* general = rooms->chatroomVC();
            general->textView()->setPlainText(QStringLiteral("Good luck tonight!"));
            userClick(general->sendBtn());
            QTRY_VERIFY_WITH_TIMEOUT(general->textView()->toPlainText().isEmpty(), 30000);
            QCOMPARE(f->local.state()
                         .chat()
                         .room(local::LocalChatRoomRoutes::tournamentRoomID(run))
                         ->messages.last()
                         .body,
                     std::optional<QString>("Good luck tonight!"));
            shot(QStringLiteral("private_chat"));
        }
        for (int i = 0; i < 4 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            QTRY_COMPARE(f->controller().activityHolds(), 0);
            userClick(main->backButton());
            QTRY_VERIFY2(contentClass() != before, qPrintable(before));
        }
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The menu's settings, the card table's page: a click on a row's text turns the option
        // for the server too.
        QListWidget* menu = main->mainMenu()->menuTableView();
        const QRect settingsRow = menu->visualItemRect(menu->item(main->mainMenu()->rowOfType(7)));
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, settingsRow.center());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXSettingsViewController"));
        auto* settings = content<QVXSettingsViewController>();
        QCOMPARE(settings->helpAnchor(), QStringLiteral("&q=card_games"));
        const auto clickRow = [](ConventionList* list, int row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(rect.left() + 30, rect.top() + 14));
        };
        clickRow(settings->tableView(), 3);
        QCOMPARE(settings->currentViewController()->screenClass(),
                 QStringLiteral("QVXAccountGameSettingsViewController"));
        const bool invert = QVCore::sharedCore().player()->settings()->invertNS();
        clickRow(settings->currentViewController()->findChild<ConventionList*>(), 3);
        const auto saved = [this] {
            const auto account = f->local.state().accounts().find(LocalTestAccounts::kPseudo);
            return QJsonDocument::fromJson(account->settings.value_or(QString()).toUtf8()).object();
        };
        QTRY_COMPARE_WITH_TIMEOUT(saved().value("invertNS").toBool(invert), !invert, 8000);
        shot(QStringLiteral("settings"));
        QTest::mouseClick(main->backButton(), Qt::LeftButton);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The home's search button opens the player search; a pattern and Return find the robots.
        closeNews();
        userClick(content<QVXHomeViewController>()->searchBtn());
        QTRY_COMPARE(contentClass(), QVXSearchPlayersViewController::kScreenClass);
        QVXSearchKitViewController* search = content<QVXSearchPlayersViewController>()->kitSearch();
        QTest::keyClicks(search->searchTextfield(), QStringLiteral("robot"));
        QTest::keyClick(search->searchTextfield(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(search->searchTableView()->rowCount(), 3, 30000);
        QVERIFY(search->noResult()->isHidden());
        shot(QStringLiteral("search"));

        // A row opens that robot's page; following it is one click, kept by the server.
        userClick(search->cellAt(search->searchTableView(), 0)->pseudo());
        QTRY_COMPARE(contentClass(), QVXPlayerProfileViewController::kScreenClass);
        auto* profile = content<QVXPlayerProfileViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(profile->initialLoadDone(), 30000);
        QCOMPARE(profile->titleLabel()->text(),
                 search->cellAt(search->searchTableView(), 0)->pseudo()->text());
        const qint64 robotID = profile->playerID();
        const qint64 me = QVCore::sharedCore().player()->playerID();
        // Below 820 wide the header moves its buttons under the texts once the record is shown.
        QTest::qWait(50);
        userClick(profile->profileHeader()->followButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->local.state().relations().mask(me, robotID), 1, 30000);
        QTRY_COMPARE(profile->profileHeader()->imageNameOf(profile->profileHeader()->followButton()),
                     QStringLiteral("icon-suivi"));
        // Its blocks show the record: conventions by their catalogue names, no team; the page
        // scrolls down only.
        auto* conventions = qobject_cast<ProfileConventionViewController*>(
            profile->block(QVXPlayerProfileViewController::conventions));
        QVERIFY(conventions && !conventions->bidsConventionsLabel2()->text().isEmpty());
        auto* ranking = qobject_cast<ProfileRankingViewController*>(
            profile->block(QVXPlayerProfileViewController::ranking));
        QVERIFY(ranking);
        QCOMPARE(ranking->teamLabel2()->text(), L(QStringLiteral("notATeamMember")));
        QTRY_COMPARE(profile->scrollview()->horizontalScrollBar()->maximum(), 0);
        shot(QStringLiteral("profile"));
        userClick(main->backButton());
        QTRY_COMPARE(contentClass(), QVXSearchPlayersViewController::kScreenClass);
        userClick(main->backButton());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The chat by the menu: a new player has no conversation yet; a new chat with a player found
        // by nickname opens one, a line written there goes to the server and shows as sent, and home again.
        closeNews();
        QListWidget* menuList = main->mainMenu()->menuTableView();
        const QRect chatRow = menuList->visualItemRect(menuList->item(main->mainMenu()->rowOfType(4)));
        QTest::mouseClick(menuList->viewport(), Qt::LeftButton, {}, chatRow.center());
        QTRY_COMPARE(contentClass(), QVXChatMainViewController::kScreenClass);
        QVXChatroomsViewController* rooms = content<QVXChatMainViewController>()->chatroomsVC();
        QTRY_VERIFY_WITH_TIMEOUT(rooms->noResult()->isVisible(), 30000);
        QCOMPARE(rooms->numberOfRows(), 0);
        shot(QStringLiteral("chat_empty"));
        userClick(rooms->btn());
        QTRY_COMPARE(contentClass(), QVXNewChatViewController::kScreenClass);
        auto* newChat = content<QVXNewChatViewController>();
        // Nobody to suggest yet: the player looks for someone by nickname.
        QTRY_VERIFY_WITH_TIMEOUT(newChat->players().has_value(), 30000);
        QCOMPARE(newChat->numberOfRows(), 0);
        userClick(newChat->searchField());
        QTest::keyClicks(newChat->searchField(), QStringLiteral("robot"));
        QTRY_COMPARE_WITH_TIMEOUT(newChat->numberOfRows(), 3, 30000);
        shot(QStringLiteral("new_chat"));
        const QString other = newChat->players()->first()->pseudo().value_or(QString());
        userClickRow(newChat->tableview(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXChatMainViewController::kScreenClass, 30000);
        {
            auto* conversation =
                qobject_cast<QVXMultiChatViewController*>(content<QVXChatMainViewController>()->chatVC());
            QVERIFY(conversation);
            QTRY_VERIFY_WITH_TIMEOUT(!conversation->loading(), 30000);
            QCOMPARE(conversation->titleLabel()->text(), other);
            userClick(conversation->textView());
            QTest::keyClicks(conversation->textView(), QStringLiteral("Good game"));
            QTest::keyClick(conversation->textView(), Qt::Key_Return);
            QCOMPARE(conversation->textView()->toPlainText(), QString());
            const auto sent = [conversation] {
                if (!conversation->messages())
                    return false;
                for (const ChatMessagePtr& m : *conversation->messages())
                    if (m->body() == QStringLiteral("Good game"))
                        return !ChatComposeRules::isLocalID(m->ID()) && m->distributionStatus() == true;
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(sent(), 30000);
        }
        rooms = content<QVXChatMainViewController>()->chatroomsVC();
        QTRY_COMPARE_WITH_TIMEOUT(rooms->numberOfRows(), 1, 30000);
        QTRY_VERIFY(rooms->noResult()->isHidden());
        QCOMPARE(rooms->selectedRow(), 0);
        shot(QStringLiteral("chat"));
        for (int i = 0; i < 4 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            userClick(main->backButton());
            QTRY_VERIFY(contentClass() != before);
        }
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The community by the menu: the players online, then the countries, and home again.
        closeNews();
        QListWidget* communityMenu = main->mainMenu()->menuTableView();
        QTest::mouseClick(
            communityMenu->viewport(), Qt::LeftButton, {},
            communityMenu->visualItemRect(communityMenu->item(main->mainMenu()->rowOfType(3))).center());
        QTRY_COMPARE(contentClass(), QVXCommunityViewController::kScreenClass);
        auto* community = content<QVXCommunityViewController>();
        auto* online = qobject_cast<QVXConnectedPlayerViewController*>(community->currentViewController());
        QVERIFY(online);
        QTRY_VERIFY_WITH_TIMEOUT(online->tableView()->totalForKey(QVXConnectedPlayerViewController::kKey) > 0,
                                 30000);
        shot(QStringLiteral("community"));
        userClick(community->menuCell(6));
        auto* countries = qobject_cast<QVXCountriesViewController*>(community->currentViewController());
        QVERIFY(countries);
        QTRY_VERIFY_WITH_TIMEOUT(countries->tableView()->rowCount() > 0, 30000);
        shot(QStringLiteral("community_countries"));
        for (int i = 0; i < 4 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            userClick(main->backButton());
            QTRY_VERIFY(contentClass() != before);
        }
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // The account panel from the menu, its Edit to the profile editor: a town typed there is
        // saved as the editor goes.
        dismissBubbles();
        closeNews();
        QListWidget* accountMenu = main->mainMenu()->menuTableView();
        QTest::mouseClick(
            accountMenu->viewport(), Qt::LeftButton, {},
            accountMenu->visualItemRect(accountMenu->item(main->mainMenu()->rowOfType(6))).center());
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXMyAccountViewController"));
        userClick(content<QVXMyAccountViewController>()->editProfileBtn());
        QTRY_COMPARE(contentClass(), QVXEditProfileViewController::kScreenClass);
        FocusRingTextfield* town = content<QVXEditProfileViewController>()->cityField()->textfield();
        // Scrolled to as a user would on a small window.
        if (auto* form = qobject_cast<QScrollArea*>(
                content<QVXEditProfileViewController>()->findChild<QScrollArea*>()))
            form->ensureWidgetVisible(town);
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window.get()));
        userClick(town);
        QTRY_VERIFY(town->hasFocus());
        QTest::keyClicks(town, QStringLiteral("Lyon"));
        shot(QStringLiteral("profile_editor"));
        for (int i = 0; i < 4 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            userClick(main->backButton());
            QTRY_VERIFY(contentClass() != before);
        }
        QTRY_COMPARE_WITH_TIMEOUT(account->profile.value("town").toString(), QStringLiteral("Lyon"), 30000);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        // A partner-training invitation from another player reaches the home screen as a popup;
        // the user refuses it.
        {
            const qint64 partnerID =
                f->local.account(QStringLiteral("Partner"), QStringLiteral("pw-p"))->playerID;
            QVERIFY(f->local.local.challenges()
                        .open(partnerID, account->playerID, {{"mode", "TrainingModeRandom"}})
                        .body.contains("challengeID"));
            // What stands in its place, should it not come.
            const auto shown = [&] {
                const QVXViewController* current = f->controller().currentPopup();
                return QStringLiteral("popup %1, screen %2")
                    .arg(current ? current->screenClass() : QStringLiteral("none"), contentClass());
            };
            QTRY_VERIFY2_WITH_TIMEOUT(qobject_cast<QVXPairInvitationPopup*>(f->controller().currentPopup()),
                                      qPrintable(shown()), 30000);
            auto* invitation = qobject_cast<QVXPairInvitationPopup*>(f->controller().currentPopup());
            QVERIFY(invitation->messageLabel()->text().contains(QStringLiteral("Partner")));
            shot(QStringLiteral("partner_invitation"));
            userClick(invitation->refuseButton());
            QTRY_VERIFY_WITH_TIMEOUT(!qobject_cast<QVXPairInvitationPopup*>(f->controller().currentPopup()),
                                     30000);
            QTRY_VERIFY(!f->controller().activityWindow());
        }

        // Signing out asks first; the sign-in screen then takes the account again.
        main->disconnect();
        QTRY_VERIFY(popup() && popup()->btnStaticArray().size() == 2);
        QTest::mouseClick(popup()->btnStaticArray().at(1), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXSignInViewController"), 30000);
        // The stored account fills the form; its button signs in again.
        auto* again = f->current<QVXSignInViewController>();
        QCOMPARE(again->mailTxtField()->text(), LocalTestAccounts::kPseudo);
        QTest::mouseClick(again->connectBtn(), Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(
            f->currentClass() == QStringLiteral("QVXMainViewController"),
            qPrintable(QStringLiteral("%1, popup: %2")
                           .arg(f->currentClass(), popup() ? popup()->explStr : QString())),
            30000);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));

        secondLaunch();
    }

private:
    // The application started again on the same server and stored account: free training goes on
    // at its second deal, which the player withdraws from; the result shows the forfeit.
    void secondLaunch() {
        m_delegate.reset();
        f->launch();
        m_delegate = std::make_unique<QVAppDelegate>(f->window.get());
        f->window->resize(QSize(m_size.section(QLatin1Char('x'), 0, 0).toInt(),
                                m_size.section(QLatin1Char('x'), 1, 1).toInt()));
        f->controller().showLaunch();
        QTRY_VERIFY_WITH_TIMEOUT(f->currentClass() == QLatin1String("QVXMainViewController") ||
                                     f->currentClass() == QLatin1String("QVXSignInViewController") ||
                                     f->currentClass() == QLatin1String("QVXIntroViewController"),
                                 30000);
        if (f->currentClass() == QLatin1String("QVXIntroViewController"))
            QTest::mouseClick(f->current<QVXIntroViewController>()->btn1(), Qt::LeftButton);
        if (f->currentClass() != QLatin1String("QVXMainViewController")) {
            QTRY_COMPARE(f->currentClass(), QStringLiteral("QVXSignInViewController"));
            auto* signIn = f->current<QVXSignInViewController>();
            if (signIn->passwordTxtField()->text().isEmpty())
                QTest::keyClicks(signIn->passwordTxtField(), LocalTestAccounts::kPassword);
            QTest::mouseClick(signIn->connectBtn(), Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 30000);
        QTRY_COMPARE(contentClass(), QStringLiteral("QVXHomeViewController"));
        shot(QStringLiteral("second_launch"));

        QTest::mouseClick(content<QVXHomeViewController>()->trainingBtn(), Qt::LeftButton);
        QTRY_COMPARE(contentClass(), QVXGameModeViewController::kScreenClass);
        auto* modes = content<QVXGameModeViewController>();
        QTest::mouseClick(modes->cells().first()->background(), Qt::LeftButton, {}, QPoint(60, 60));
        // The player has played: the free-training screen, with the match-point tournament going on
        // among his past ones, and its Play button that resumes it.
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXTrainingViewController::kScreenClass, 30000);
        auto* training = content<QVXTrainingViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(training->archives() && training->archives()->archives() &&
                                     !training->archives()->archives()->isEmpty(),
                                 30000);
        const TournamentArchivePtr going = training->archives()->archives()->first();
        QCOMPARE(going->resultType(), qint64(1));
        QVERIFY(!going->isFinished());
        QVERIFY(training->archivesTableView()->cellWidget(0, 0));
        closeNews();
        shot(QStringLiteral("training"));
        userClick(training->playPairButton());
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), GameViewControllerX::kScreenClass, 30000);
        auto* table = f->current<GameViewControllerX>();
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->gameID().has_value() && table->deal(), 30000);
        QCOMPARE(table->deal()->index(), qint64(2));
        const QString gameID = *table->gameID();

        QVXRoundedButton* withdraw = table->sideBar()->b1();
        QTRY_VERIFY_WITH_TIMEOUT(withdraw->isVisible() && withdraw->isEnabled(), 30000);
        closeNews();
        userClick(withdraw);
        QTRY_VERIFY(popup() && popup()->btnStaticArray().size() == 2);
        shot(QStringLiteral("withdraw"));
        QVXRoundedButton* yes = nullptr;
        for (QVXRoundedButton* b : popup()->btnStaticArray())
            if (b->title() == L(QStringLiteral("Yes")))
                yes = b;
        QVERIFY(yes);
        QTest::mouseClick(yes, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), DealResultScreen::kScreenClass, 30000);
        const auto stored = f->local.state().games().find(gameID);
        QVERIFY(stored && stored->record.value("forfeit").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(content<QVXDealViewController>()->data().has_value(), 30000);
        shot(QStringLiteral("withdrawn"));
    }
};

QTEST_MAIN(TestJourney)
#include "tst_journey.moc"

#pragma pop_macro("QTRY_VERIFY")
#pragma pop_macro("QTRY_COMPARE")
