#include "../ui_game/TableBidding.h"
#include "AppRoad.h"
#include "AppScreens.h"
#include "LocalTestAccounts.h"
#include "SceneClick.h"
#include "Screenshot.h"
#include "TableWiring.h"
#include "VisibleTexts.h"
#include "engine/LocalBiddingSystem.h"

#include "model/ConventionManager.h"
#include "model/Hand.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "shell/QVTooltipManager.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/duels/DuelsSummaryCell.h"
#include "ui/duels/QVXDuelPageViewController.h"
#include "ui/duels/QVXPopupDuelViewController.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/CarouselView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/TapisView.h"
#include "ui/modes/QVXGameModeBackground.h"
#include "ui/modes/QVXGameModeCell.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/modes/QVXTimezoneViewController.h"
#include "ui/modes/QVXTrainingViewController.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXBubbleBackgroundView.h"
#include "ui/shell/QVXBubbleViewController.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/table/CardView.h"
#include "ui/table/FocusView.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableCenterView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>

using namespace qv;
using namespace qv::test;

namespace {

using TM = QVTooltipManager;

// The first-use tips, by the text a player reads.
const QList<std::pair<QString, const char*>> kTips{
    {TM::kTooltip3Buttons, "tooltipMainButtons"},
    {TM::kTooltipChat, "tooltipChatButton"},
    {TM::kTooltipNotif, "tooltipNotifButton"},
    {TM::kTooltipFriends, "tooltipFriendsButton"},
    {TM::kTooltipLive, "QVLiveTooltip"},
    {TM::kTooltipTrait, "tooltipTrait"},
    {TM::kTooltipPlayBid, "tooltipPlayBidOSX"},
    {TM::kTooltipDealer, "tooltipDealer"},
    {TM::kTooltipHCP, "tooltipHCP"},
    {TM::kTooltipVulnerability, "tooltipVulnerability"},
    {TM::kTooltipRobots, "tooltipRobots"},
    {TM::kTooltipSelectSuit, "tooltipSelectSuit"},
    {TM::kTooltipPlayCard, "tooltipPlayCard"},
    {TM::kTooltipTricks, "tooltipTricks"},
    {TM::kTooltipSideBar, "tooltipSideBarOSX"},
    {TM::kTooltipClaim, "tooltipClaim"},
};

QString tipKey(const QString& text) {
    for (const auto& [key, message] : kTips)
        if (L(QLatin1String(message)) == text)
            return key;
    return {};
}

// The space between two rectangles that do not meet; 0 when they touch.
int gap(const QRect& a, const QRect& b) {
    const int dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return std::max(dx, dy);
}

// Where an item of the card table shows, in global coordinates.
QRect shownRect(QGraphicsView* view, const QGraphicsItem* item) {
    const QRect inView = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
    return inView.translated(view->viewport()->mapToGlobal(QPoint(0, 0)));
}

} // namespace

// A new player's first hour against the local server, with the application's screens and a fresh
// profile: free-training deals played card by card to their end, a day-tournament deal and a
// duel deal against the robot, every click given through the window as the player gives it.
// Every first-use tip that comes up stands beside what it explains and is put away by its OK; the
// table never waits for anything but the player.
class TestFirstHour : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;
    std::unique_ptr<QVAppDelegate> m_delegate;
    QString m_size;
    QStringList m_seenTips;
    int m_shots = 0;
    QString m_step;
    // The clicks given to the choice of a bidding system so far.
    int m_conventionSteps = 0;

    QWidget* window() const { return f->window.get(); }

    // The step of the road, the screen shown and any popup over it, for a failure's message.
    QString where() const {
        QVXViewController* popup = f->controller().currentPopup();
        return QStringLiteral("%1: %2 %3, popup %4")
            .arg(m_step, f->currentClass(), contentClass(),
                 popup ? popup->screenClass() + u' ' + f->popupMessage() : QStringLiteral("none"));
    }

    void userClick(QWidget* target, std::optional<QPoint> at = std::nullopt) {
        QVERIFY(target && target->isVisible());
        // A player waits for the spinner to go; a click under it would only reach the veil.
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
        // The same for a spinner over part of the screen, as a list's while it reloads.
        const auto underSpinner = [target] {
            for (QWidget* w = target; w; w = w->parentWidget())
                if (ActivityOverlay::hasActivityIndicator(w))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!underSpinner(), 30000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        clickAt(target, at.value_or(target->rect().center()));
    }
    static PopoverFrame* shownTip() {
        PopoverFrame* frame = QVXPopupManager::sharedManager().bubble();
        return frame && frame->isVisible() ? frame : nullptr;
    }

    // Where the tip's subject shows now, for the tips of the card table.
    static std::optional<QRect> tableTarget(GameViewControllerX* table, const QString& key) {
        TableCenterView* centre = table->tableCenterView();
        QGraphicsView* view = table->getTapisView();
        if (!centre || !view)
            return std::nullopt;
        const QGraphicsItem* item = nullptr;
        if (key == TM::kTooltipTrait) {
            // The marker it speaks of is drawn, at the seat to play.
            const FocusView* marker = centre->getFocusView();
            if (!marker->isVisible() || marker->opacity() <= 0 ||
                marker->playerPosition() != table->positionOfPlayer(table->currentPlayer()))
                return std::nullopt;
            item = marker;
        } else if (key == TM::kTooltipPlayBid)
            item = centre;
        else if (key == TM::kTooltipHCP)
            item = centre->getBottomLabel();
        else if (key == TM::kTooltipVulnerability || key == TM::kTooltipRobots)
            item = centre->getTopLabel();
        else if (key == TM::kTooltipTricks)
            item = centre->focusLabels();
        else if (key == TM::kTooltipSelectSuit || key == TM::kTooltipPlayCard) {
            if (HandDisplay* hand = table->handOfSeat(table->currentPlayer()))
                item = hand->focusView();
        } else if (key == TM::kTooltipDealer) {
            const QChar dealer = table->deal()->dealer();
            item = dealer == u'N'   ? centre->getTopLabel()
                   : dealer == u'E' ? centre->getRightLabel()
                   : dealer == u'W' ? centre->getLeftLabel()
                                    : centre->getBottomLabel();
        } else if (key == TM::kTooltipSideBar) {
            QWidget* bar = table->rightView();
            return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
        } else if (key == TM::kTooltipClaim) {
            QWidget* claim = table->sideBar()->getClaimButton();
            return QRect(claim->mapToGlobal(QPoint(0, 0)), claim->size());
        }
        if (!item)
            return std::nullopt;
        return shownRect(view, item);
    }

    // The tip on screen: beside its target, never over it, the target in sight within the window;
    // then its OK, clicked as the player clicks.
    void readTip(PopoverFrame* tip) {
        auto* bubble = qobject_cast<QVXBubbleViewController*>(tip->content());
        QVERIFY(bubble && bubble->bubbleLabel() && bubble->okButton());
        const QString key = tipKey(bubble->bubbleLabel()->text());
        QVERIFY2(!key.isEmpty(), qPrintable(bubble->bubbleLabel()->text()));
        QVXBubbleBackgroundView* dimming = QVXPopupManager::sharedManager().bgBubble();
        QVERIFY2(dimming && dimming->clearView(), qPrintable(key));
        const std::optional<QRect> target = QVXBubbleBackgroundView::displayedRect(dimming->clearView());
        QVERIFY2(target, qPrintable(key));
        const QRect inside(window()->mapToGlobal(QPoint(0, 0)), window()->size());
        QVERIFY2(inside.contains(*target), qPrintable(key));
        const QRect frame = tip->frameGeometry();
        QVERIFY2(!frame.intersects(*target), qPrintable(key));
        QVERIFY2(gap(frame, *target) <= 2, qPrintable(key));
        if (auto* table = qobject_cast<GameViewControllerX*>(f->controller().currentViewController())) {
            const std::optional<QRect> subject = tableTarget(table, key);
            QVERIFY2(subject && subject->intersects(*target), qPrintable(key));
            // The calls the player is to click stay free: a click on one makes it.
            if (table->isBidsPhase())
                for (const BidItemX* call : table->bids())
                    QVERIFY2(!call->isVisible() || !frame.intersects(shownRect(table->getTapisView(), call)),
                             qPrintable(key + QStringLiteral(" covers a call of the bidding box")));
        }
        QVERIFY2(!m_seenTips.contains(key), qPrintable(key));
        m_seenTips << key;
        // Every text the screen under the tip shows reads well.
        const QStringList texts = shownTextFaults(window());
        QVERIFY2(texts.isEmpty(), qPrintable(key + u'\n' + texts.join(u'\n')));
        shotWithTip(tip, key);
        QVXRoundedButton* ok = bubble->okButton();
        QTest::mouseClick(tip->windowHandle(), Qt::LeftButton, {}, ok->mapTo(tip, ok->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(shownTip() != tip, 10000);
        QVERIFY2(!TM::sharedInstance().canShowWithTooltip(key), qPrintable(key));
    }

    void shotWithTip(PopoverFrame* tip, const QString& key) {
        if (qEnvironmentVariable("QV_SCREENSHOT_DIR").isEmpty())
            return;
        QPixmap picture = window()->grab();
        QPainter painter(&picture);
        painter.drawPixmap(tip->pos() - window()->mapToGlobal(QPoint(0, 0)), tip->grab());
        painter.end();
        QLabel holder;
        holder.setPixmap(picture);
        holder.resize(picture.deviceIndependentSize().toSize());
        saveScreenshot(&holder, QStringLiteral("firsthour_%1_%2_%3").arg(++m_shots).arg(key, m_size));
    }

    // The call the robots' own system would make, in the bidding box: a click selects it, a second
    // click on it makes it; the advisor that opens beside it never stands in the way.
    bool bid(GameViewControllerX* table) {
        const DealPtr deal = table->deal();
        BidItemX* box = chosenCallBox(table);
        if (!box)
            return false;
        QGraphicsView* view = table->getTapisView();
        const std::optional<QPoint> at = visiblePoint(view, box);
        if (!at)
            return false;
        if (table->selectedBid() == box) {
            PopoverFrame* advice = QVXPopupManager::sharedManager().popover();
            const bool covered = advice && advice->isVisible() &&
                                 advice->frameGeometry().contains(view->viewport()->mapToGlobal(*at));
            [&] { QVERIFY2(!covered, "the bid's advisor covers the bid"); }();
            if (covered)
                return false;
            // The advisor's popup window takes the press first, as under the pointer: the click
            // closes it and goes on to the bid, which is made.
            const qsizetype made = deal->playedBids().size();
            clickAt(view->viewport(), *at);
            [&] {
                QTRY_VERIFY2_WITH_TIMEOUT(deal->playedBids().size() > made || table->selectedBid() != box,
                                          "the second click on the bid", 10000);
                QVERIFY2(deal->playedBids().size() > made, "the second click on the bid did not make it");
            }();
            return true;
        }
        clickAt(view->viewport(), *at);
        return true;
    }

    // The deal on the table played by the player's clicks to its end: the table gives way to the
    // screen that follows it. Fails as soon as the table stands still while the player has nothing
    // to do.
    void playDeal() {
        QTRY_VERIFY2_WITH_TIMEOUT(f->current<GameViewControllerX>(),
                                  qPrintable(QStringLiteral("no table: ") + where()), 30000);
        DealRoad road;
        road.userClick = [this](QWidget* target) { userClick(target); };
        road.bid = [this](GameViewControllerX* table) { bid(table); };
        road.where = [this] { return where(); };
        road.conventionSteps = &m_conventionSteps;
        road.aside = [this] {
            PopoverFrame* tip = shownTip();
            if (tip)
                readTip(tip);
            return tip != nullptr;
        };
        bool ended = false;
        playDealOn(f->current<GameViewControllerX>(), road, &ended);
    }

    // Home, with the news of the day or a home tip that greets the player put away.
    void backHome() {
        auto* main = qobject_cast<QVXMainViewController*>(dynamic_cast<QObject*>(mainScreen()));
        QVERIFY(main);
        for (int i = 0; i < 6 && contentClass() != QLatin1String("QVXHomeViewController"); ++i) {
            const QString before = contentClass();
            userClick(main->backButton());
            QTRY_VERIFY_WITH_TIMEOUT(contentClass() != before, 30000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXHomeViewController"), 30000);
        greetings();
    }
    void greetings() {
        // The news comes with the home's first answers; a tip comes with the home itself.
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(200);
            if (PopoverFrame* tip = shownTip()) {
                readTip(tip);
            } else if (auto* news =
                           qobject_cast<QVXPopupNotifViewController*>(f->controller().currentPopup())) {
                userClick(news->closeBtn());
                QTRY_VERIFY_WITH_TIMEOUT(!f->controller().popupShown(), 10000);
            } else {
                return;
            }
        }
    }

    // A button of home clicked until the screen it opens shows: news that comes up late takes the
    // first click.
    void fromHome(QWidget* homeButton, const QString& screen) {
        for (int i = 0; i < 3; ++i) {
            greetings();
            userClick(homeButton);
            if (waitFor([&] { return contentClass() == screen; }, 10000))
                return;
        }
        QFAIL(qPrintable(QStringLiteral("no %1: %2").arg(screen, where())));
    }

    // A card of the chooser a home button opens, clicked.
    void openModeCard(QWidget* homeButton, const char* title) {
        fromHome(homeButton, QVXGameModeViewController::kScreenClass);
        QVXGameModeCell* card = nullptr;
        for (QVXGameModeCell* cell : content<QVXGameModeViewController>()->cells())
            if (cell->titleTxt()->text() == L(QLatin1String(title)))
                card = cell;
        QVERIFY2(card, title);
        userClick(card->background(), QPoint(60, 60));
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        registerAppScreens();
        installTableWiring();
        m_delegate = std::make_unique<QVAppDelegate>(f->window.get());
        makeQuickTables(*f);
    }
    void cleanup() {
        m_delegate.reset();
        f.reset();
        QVXPopupManager::resetShared();
    }

    void firstHour_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void firstHour() {
        QFETCH(QSize, size);
        m_size = QString::fromLatin1(QTest::currentDataTag());
        m_seenTips.clear();
        m_shots = 0;
        m_conventionSteps = 0;
        // A new player's profile: no tip seen, no deal finished.
        for (const auto& [key, message] : kTips)
            QVERIFY(TM::sharedInstance().canShowWithTooltip(key));
        QCOMPARE(TM::sharedInstance().finishedDealNumber(), 0);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);

        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXIntroViewController"), 30000);
        userClick(f->current<QVXIntroViewController>()->btn1());
        QVERIFY(typeSeededSignIn());
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXHomeViewController"), 30000);
        greetings();

        // Free training: four deals, each followed by its result and its Next Deal. A player who has
        // never played goes straight to the table; the bidding system is asked once, before the
        // second deal.
        QVERIFY(QVCore::sharedCore().conventions().needsConventionSelection());
        openModeCard(content<QVXHomeViewController>()->trainingBtn(), "donneslibres");
        for (int dealNumber = 1; dealNumber <= 4; ++dealNumber) {
            m_step = QStringLiteral("training deal %1").arg(dealNumber);
            const int stepsBefore = m_conventionSteps;
            playDeal();
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(m_conventionSteps > stepsBefore, dealNumber == 2);
            QCOMPARE(QVCore::sharedCore().conventions().needsConventionSelection(), dealNumber == 1);
            QCOMPARE(TM::sharedInstance().finishedDealNumber(), dealNumber);
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), DealResultScreen::kScreenClass, 30000);
            // The deal's result, once its figures are in, reads well.
            QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
            const QStringList texts = shownTextFaults(window());
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(u'\n')));
            if (dealNumber == 4)
                break;
            auto* next =
                content<QVXViewController>()->findChild<QVXRoundedButton*>(QStringLiteral("buttonJouer"));
            QVERIFY(next);
            QTRY_VERIFY_WITH_TIMEOUT(next->isVisible() && next->isEnabled(), 30000);
            userClick(next);
        }
        // Every tip of the play and the first four of the auction have come, each at its deal.
        for (const QString& key :
             {TM::kTooltipPlayBid, TM::kTooltipTrait, TM::kTooltipDealer, TM::kTooltipHCP,
              TM::kTooltipSelectSuit, TM::kTooltipPlayCard, TM::kTooltipTricks, TM::kTooltipSideBar})
            QVERIFY2(m_seenTips.contains(key), qPrintable(key));
        backHome();

        // Free training again: now its own screen, with the tournament of those four deals among
        // the past ones.
        openModeCard(content<QVXHomeViewController>()->trainingBtn(), "donneslibres");
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXTrainingViewController::kScreenClass, 30000);
        auto* training = content<QVXTrainingViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(training->archives() && training->archives()->archives() &&
                                     !training->archives()->archives()->isEmpty(),
                                 30000);
        QVERIFY(training->archivesTableView()->cellWidget(0, 0));
        backHome();

        // A day tournament's deal.
        openModeCard(content<QVXHomeViewController>()->tournamentsBtn(), "DayTournament");
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXTimezoneViewController"), 30000);
        auto* days = content<QVXTimezoneViewController>();
        // A zone the player has not entered yet: one click turns the carousel to it. The click waits
        // for the screen's first answer, which on a new profile may turn the carousel to the zone
        // the robots played in his seat (the click during that answer is the timezone screen's test).
        auto* zones = days->findChild<QVXTintedSegmentedControl*>(QStringLiteral("segmentedControl"));
        QVERIFY(zones);
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().timezone().has_value() &&
                                     days->archives().has_value() && !days->carousel()->isScrolling() &&
                                     !days->isFading(),
                                 30000);
        QTRY_VERIFY_WITH_TIMEOUT(zones->buttonWithIndex(3) && zones->buttonWithIndex(3)->isVisible(), 30000);
        userClick(zones->buttonWithIndex(3));
        QTRY_VERIFY2_WITH_TIMEOUT(days->carousel()->currentItemIndex() == 3 &&
                                      !days->carousel()->isScrolling() && !days->isFading(),
                                  qPrintable(where()), 30000);
        QVXRoundedButton* playDay = days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton"));
        QVERIFY(playDay);
        QTRY_VERIFY_WITH_TIMEOUT(playDay->isVisible() && playDay->isEnabled(), 30000);
        userClick(playDay);
        m_step = QStringLiteral("day tournament deal");
        playDeal();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_seenTips.contains(TM::kTooltipVulnerability));
        backHome();

        // A duel against the robot, who takes the challenge at once: its first deal.
        fromHome(content<QVXHomeViewController>()->duelsBtn(), QStringLiteral("QVXDuelPageViewController"));
        auto* duels = content<QVXDuelPageViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(!duels->rows().isEmpty(), 30000);
        QCOMPARE(duels->rows().first()->player2()->playerID(), -2);
        constexpr int kStatus = 5;
        QTRY_VERIFY_WITH_TIMEOUT(duels->cell(0, kStatus) && duels->cell(0, kStatus)->button3()->isVisible(),
                                 30000);
        userClick(duels->cell(0, kStatus)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(duels->cell(0, kStatus)->look().status, qint64(1), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(duels->cell(0, kStatus)->button3()->isEnabled(), 30000);
        userClick(duels->cell(0, kStatus)->button3());
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXPopupDuelViewController"), 30000);
        auto* detail = content<QVXPopupDuelViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(detail->duel() && detail->playButton()->isEnabled(), 30000);
        userClick(detail->playButton());
        m_step = QStringLiteral("duel deal");
        playDeal();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_seenTips.contains(TM::kTooltipRobots));
        // Each tip seen is marked, and only those.
        for (const auto& [key, message] : kTips)
            QCOMPARE(!TM::sharedInstance().canShowWithTooltip(key), m_seenTips.contains(key));
    }

    // A trial account without an e-mail address: the result of his very first deal offers the rest
    // of the game, which leads home, and nothing else; his second deal's result offers the next deal.
    void trialAccountsFirstResults() {
        m_size = QStringLiteral("trial");
        m_seenTips.clear();
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXIntroViewController"), 30000);
        auto* intro = f->current<QVXIntroViewController>();
        userClick(intro->btn2());
        userClick(intro->btn1());
        QTRY_VERIFY_WITH_TIMEOUT(QVCore::sharedCore().player(), 30000);
        QVERIFY(!QVCore::sharedCore().player()->hasEmail());

        const auto resultButtons = [this](const char* title, bool closeShown) {
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), DealResultScreen::kScreenClass, 30000);
            QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
            auto* screen = content<QVXViewController>();
            auto* play = screen->findChild<QVXRoundedButton*>(QStringLiteral("buttonJouer"));
            auto* close = screen->findChild<QVXRoundedButton*>(QStringLiteral("buttonClose"));
            QVERIFY(play && close);
            QTRY_VERIFY_WITH_TIMEOUT(play->isVisible() && play->isEnabled(), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(play->text(), L(QLatin1String(title)), 30000);
            QCOMPARE(close->isVisible(), closeShown);
        };

        m_step = QStringLiteral("trial deal 1");
        playDeal();
        if (QTest::currentTestFailed())
            return;
        resultButtons("discoverQuavindel", false);
        if (QTest::currentTestFailed())
            return;
        userClick(content<QVXViewController>()->findChild<QVXRoundedButton*>(QStringLiteral("buttonJouer")));
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXHomeViewController"), 30000);
        greetings();
        // Home went by under the result on the way to it: the first home he sees greets him with
        // the first home tip.
        QVERIFY2(m_seenTips.contains(TM::kTooltip3Buttons), qPrintable(m_seenTips.join(u' ')));

        openModeCard(content<QVXHomeViewController>()->trainingBtn(), "donneslibres");
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXTrainingViewController::kScreenClass, 30000);
        QVXRoundedButton* play = content<QVXTrainingViewController>()->playIMPButton();
        QTRY_VERIFY_WITH_TIMEOUT(play->isVisible() && play->isEnabled(), 30000);
        userClick(play);
        m_step = QStringLiteral("trial deal 2");
        playDeal();
        if (QTest::currentTestFailed())
            return;
        resultButtons("Next Deal", true);
    }
};

QTEST_MAIN(TestFirstHour)
#include "tst_firsthour.moc"
