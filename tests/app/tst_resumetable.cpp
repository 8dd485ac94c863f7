#include "../ui_game/TableBidding.h"
#include "AppRoad.h"
#include "AppScreens.h"
#include "LocalTestAccounts.h"
#include "SceneClick.h"
#include "Screenshot.h"
#include "TableWiring.h"
#include "engine/LocalBiddingSystem.h"
#include "services/LocalPrivateStore.h"

#include "model/Hand.h"
#include "platform/Localization.h"
#include "records/PrivateTournament.h"
#include "records/PrivateTournamentProperties.h"
#include "records/PrivateTournamentsData.h"
#include "session/QVCore.h"
#include "shell/QVTooltipManager.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/CarouselView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTintedSegmentButton.h"
#include "ui/kit/TapisView.h"
#include "ui/modes/QVXGameModeBackground.h"
#include "ui/modes/QVXGameModeCell.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/modes/QVXTimezoneViewController.h"
#include "ui/modes/QVXTrainingViewController.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/private/QVXPTTournamentViewController.h"
#include "ui/results/QVXDealRankingViewController.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/results/QVXSeriesTournamentViewController.h"
#include "ui/shell/DealRankingScreen.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXPopupNotifViewController.h"
#include "ui/table/CardView.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/QVXContractSetViewController.h"
#include "ui/table/TableCenterView.h"

#include <QElapsedTimer>
#include <QScrollArea>

using namespace qv;
using namespace qv::test;

namespace {

// Where the player plays, and when he quits the table.
enum class Road { training, day, series, privateRun };
enum class Moment { auction, tricks };

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Moment)

// A player quits the card table in the middle of a deal and comes back to it by the mode's Resume,
// with the application's screens and the local server: the table opened again on the deal left
// goes on to its end, and so does the next deal. Every click goes through the window.
class TestResumeTable : public QObject {
    Q_OBJECT

    static inline const QString kRunName = QStringLiteral("Tuesday pairs");

    std::unique_ptr<AccountRoadFixture> f;
    std::unique_ptr<QVAppDelegate> m_delegate;
    QString m_step;

    QWidget* window() const { return f->window.get(); }

    QString where() const {
        QVXViewController* popup = f->controller().currentPopup();
        return QStringLiteral("%1: %2 %3, popup %4")
            .arg(m_step, f->currentClass(), contentClass(),
                 popup ? popup->screenClass() + u' ' + f->popupMessage() : QStringLiteral("none"));
    }
    GameViewControllerX* table() const { return f->current<GameViewControllerX>(); }

    void userClick(QWidget* target, std::optional<QPoint> at = std::nullopt) {
        QVERIFY2(target && target->isVisible(), qPrintable(where()));
        // A player waits for the spinner to go; a click under it would only reach the veil.
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        clickAt(target, at.value_or(target->rect().center()));
    }
    // The news of the day that may greet the player, put away.
    void greetings() {
        QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(200);
            QPointer<QVXPopupNotifViewController> news =
                qobject_cast<QVXPopupNotifViewController*>(f->controller().currentPopup());
            if (!news)
                return;
            // For its first moment a popup that came by itself lets clicks through: a player sees
            // it first.
            QTRY_VERIFY_WITH_TIMEOUT(!news || !news->testAttribute(Qt::WA_TransparentForMouseEvents), 10000);
            if (!news)
                continue;
            userClick(news->closeBtn());
            // The next piece of news may follow at once.
            QTRY_VERIFY_WITH_TIMEOUT(!news || f->controller().currentPopup() != news.get(), 10000);
        }
    }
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
    // A card of a chooser, clicked: on the chooser shown, else on the one a home button opens.
    void openModeCard(bool tournaments, const char* title) {
        const auto card = [title]() -> QVXGameModeCell* {
            auto* chooser = content<QVXGameModeViewController>();
            if (chooser)
                for (QVXGameModeCell* cell : chooser->cells())
                    if (cell->titleTxt()->text() == L(QLatin1String(title)))
                        return cell;
            return nullptr;
        };
        if (!card()) {
            backHome();
            for (int i = 0; i < 3 && contentClass() != QVXGameModeViewController::kScreenClass; ++i) {
                greetings();
                auto* home = content<QVXHomeViewController>();
                QVERIFY(home);
                userClick(tournaments ? home->tournamentsBtn() : home->trainingBtn());
                (void)waitFor([] { return contentClass() == QVXGameModeViewController::kScreenClass; },
                              10000);
            }
        }
        QVERIFY2(card(), qPrintable(QLatin1String(title) + u' ' + where()));
        // A card below the fold is scrolled to first, as a player does.
        content<QVXGameModeViewController>()->tableView()->ensureWidgetVisible(card(), 0, 0);
        userClick(card()->background(), QPoint(60, 60));
    }
    void clickWhenReady(QVXRoundedButton* button) {
        QVERIFY2(button, qPrintable(where()));
        QTRY_VERIFY_WITH_TIMEOUT(button->isVisible() && button->isEnabled(), 30000);
        userClick(button);
    }

    // The mode's Play, or Resume once a deal is under way: from the mode's own screen when the
    // player is there (where Quit leads back to), else from home. A table shows.
    void playOrResume(Road road) {
        switch (road) {
        case Road::training:
            if (contentClass() != QVXTrainingViewController::kScreenClass)
                openModeCard(false, "donneslibres");
            // A player who has finished a deal chooses the scoring on the training screen.
            if (!waitFor([this] { return table() != nullptr; }, 5000)) {
                QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXTrainingViewController::kScreenClass, 30000);
                clickWhenReady(content<QVXTrainingViewController>()->playIMPButton());
            }
            break;
        case Road::day: {
            if (contentClass() != QLatin1String("QVXTimezoneViewController"))
                openModeCard(true, "DayTournament");
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXTimezoneViewController"), 30000);
            auto* days = content<QVXTimezoneViewController>();
            QTRY_VERIFY_WITH_TIMEOUT(
                QVCore::sharedCore().timezone().has_value() && days->archives().has_value(), 30000);
            // A zone the player had not entered before, chosen again when he comes back: the
            // carousel first turns to the zone of the hour, which may undo an early click.
            auto* zones = days->findChild<QVXTintedSegmentedControl*>(QStringLiteral("segmentedControl"));
            QVERIFY(zones);
            QTRY_VERIFY_WITH_TIMEOUT(zones->buttonWithIndex(3) && zones->buttonWithIndex(3)->isVisible(),
                                     30000);
            const auto onZone = [days] {
                return days->carousel()->currentItemIndex() == 3 && !days->carousel()->isScrolling() &&
                       !days->isFading();
            };
            for (int i = 0; i < 3 && !onZone(); ++i) {
                QTRY_VERIFY_WITH_TIMEOUT(!days->carousel()->isScrolling() && !days->isFading(), 30000);
                userClick(zones->buttonWithIndex(3));
                if (waitFor(onZone, 10000))
                    break;
            }
            QVERIFY2(onZone(), qPrintable(where()));
            clickWhenReady(days->findChild<QVXRoundedButton*>(QStringLiteral("playIMPButton")));
            break;
        }
        case Road::series:
            if (contentClass() != QVXSeriesTournamentViewController::kScreenClass)
                openModeCard(true, "RankingTournaments");
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXSeriesTournamentViewController::kScreenClass, 30000);
            clickWhenReady(content<QVXSeriesTournamentViewController>()->btnJouer());
            break;
        case Road::privateRun: {
            if (contentClass() != QVXPTTournamentViewController::kScreenClass) {
                openModeCard(false, "privateTournaments");
                QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXPTHomeViewController"), 30000);
                auto* home = content<QVXPTHomeViewController>();
                QTRY_VERIFY_WITH_TIMEOUT(home->data(), 30000);
                QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000);
                int mine = -1;
                for (int i = 0; i < home->data()->tournaments().size(); ++i)
                    if (const auto& p = home->data()->tournaments().at(i)->properties();
                        p && p->name() == kRunName)
                        mine = i;
                QVERIFY2(mine >= 0, qPrintable(where()));
                home->openMyTournament(mine);
            }
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QVXPTTournamentViewController::kScreenClass, 30000);
            auto* run = content<QVXPTTournamentViewController>();
            QTRY_VERIFY_WITH_TIMEOUT(run->data(), 30000);
            clickWhenReady(run->playButton());
            break;
        }
        }
        QTRY_VERIFY2_WITH_TIMEOUT(table(), qPrintable(QStringLiteral("no table: ") + where()), 30000);
    }

    // The call the robots' own system would make, in the bidding box: a click selects it, a second
    // click on it, or the Play button of the advisor that opens beside it, makes it.
    void bid(GameViewControllerX* table) {
        BidItemX* box = chosenCallBox(table);
        QVERIFY(box);
        QGraphicsView* view = table->getTapisView();
        const std::optional<QPoint> at = visiblePoint(view, box);
        QVERIFY(at);
        PopoverFrame* advice = QVXPopupManager::sharedManager().popover();
        if (table->selectedBid() == box && advice && advice->isVisible() &&
            advice->frameGeometry().contains(view->viewport()->mapToGlobal(*at))) {
            auto* advisor = advice->findChild<QVXBidAdvisorViewController*>();
            QVERIFY(advisor && advisor->playBidButton()->isVisible());
            QVXRoundedButton* play = advisor->playBidButton();
            QTest::mouseClick(advice->windowHandle(), Qt::LeftButton, {},
                              play->mapTo(advice, play->rect().center()));
            return;
        }
        clickAt(view->viewport(), *at);
    }
    // The player's moment to quit: his call in the auction, or his card after three tricks.
    static bool atMoment(GameViewControllerX* table, Moment moment) {
        const DealPtr deal = table->deal();
        if (!table->touchesEnabled())
            return false;
        switch (moment) {
        case Moment::auction:
            return table->isBidsPhase() && table->currentPlayer() == table->playerOnTable() &&
                   !table->bidHasBeenPlayedForThisTurn();
        case Moment::tricks:
            return !table->isBidsPhase() && deal->numberOfFinishedTrick() >= 3 &&
                   !table->waitingForTrickCollection() &&
                   deal->userCanPlay(table->table(), table->currentPlayer(), table->playerID(), false);
        }
        return false;
    }

    // The deal on the table played by the player's clicks until the moment, or to its end when
    // there is none: the table then gives way to the screen that follows it. Fails as soon as the
    // table stands still while the player has nothing to do.
    void playUntil(std::optional<Moment> moment) {
        DealRoad road;
        road.userClick = [this](QWidget* target) { userClick(target); };
        road.bid = [this](GameViewControllerX* table) { bid(table); };
        road.where = [this] { return where(); };
        if (moment)
            road.stopHere = [moment](GameViewControllerX* table) { return atMoment(table, *moment); };
        road.cardRequired = true;
        bool ended = false;
        playDealOn(table(), road, &ended);
        QVERIFY2(!ended || !moment,
                 qPrintable(QStringLiteral("the deal ended before its moment: ") + where()));
    }

    // The felt shows each of the auction's calls once, in its order, beside the seat that made it.
    void feltHoldsTheAuction(const DealPtr& deal, qint64 calls) {
        const QList<BidItemX*>& felt = table()->playedBidsView();
        QCOMPARE(felt.size(), calls);
        QCOMPARE(deal->playedBids().size(), calls);
        for (qsizetype i = 0; i < felt.size(); ++i)
            QCOMPARE(felt.at(i)->bid()->player(), deal->playedBids().at(i)->player());
    }

    // Quit on the side bar: the table goes, the mode's screen shows again.
    void quit() {
        QPointer<GameViewControllerX> table = this->table();
        QVERIFY(table && table->sideBar());
        userClick(table->sideBar()->closeBtn());
        QTRY_VERIFY_WITH_TIMEOUT(f->controller().currentViewController() != table, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!contentClass().isEmpty(), 30000);
    }

    // The result screen's button to the next deal, clicked; false when the mode has none.
    bool nextDeal() {
        if (!waitFor([] { return contentClass() == DealResultScreen::kScreenClass; }, 30000))
            return false;
        auto* next =
            content<QVXViewController>()->findChild<QVXRoundedButton*>(QStringLiteral("buttonJouer"));
        if (!next || !waitFor([next] { return next->isVisible() && next->isEnabled(); }, 10000))
            return false;
        userClick(next);
        return true;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        registerAppScreens();
        installTableWiring();
        m_delegate = std::make_unique<QVAppDelegate>(f->window.get());
        makeQuickTables(*f);
        // The first-use tips have their own road; here they are all seen.
        using TM = QVTooltipManager;
        for (const QString& key :
             {TM::kTooltip3Buttons, TM::kTooltipChat, TM::kTooltipNotif, TM::kTooltipFriends,
              TM::kTooltipLive, TM::kTooltipTrait, TM::kTooltipPlayBid, TM::kTooltipDealer, TM::kTooltipHCP,
              TM::kTooltipVulnerability, TM::kTooltipRobots, TM::kTooltipSelectSuit, TM::kTooltipPlayCard,
              TM::kTooltipTricks, TM::kTooltipSideBar, TM::kTooltipClaim})
            TM::sharedInstance().hasShownWithTooltip(key);
    }
    void cleanup() {
        m_delegate.reset();
        f.reset();
        QVXPopupManager::resetShared();
    }

    void quitAndResume_data() {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Moment>("moment");
        // The deals played after the resumed one, and the mode's screen that one Close on the last
        // result leads back to when they end the tournament (none when it goes on).
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("endsOn");
        QTest::newRow("training, auction") << Road::training << Moment::auction << 2 << QString();
        QTest::newRow("training, tricks") << Road::training << Moment::tricks << 2 << QString();
        QTest::newRow("day, auction")
            << Road::day << Moment::auction << 3 << QStringLiteral("QVXTimezoneViewController");
        QTest::newRow("series, tricks") << Road::series << Moment::tricks << 2 << QString();
        QTest::newRow("private, auction")
            << Road::privateRun << Moment::auction << 2 << QVXPTTournamentViewController::kScreenClass;
        QTest::newRow("private, tricks")
            << Road::privateRun << Moment::tricks << 2 << QVXPTTournamentViewController::kScreenClass;
    }
    void quitAndResume() {
        QFETCH(Road, road);
        QFETCH(Moment, moment);
        QFETCH(int, after);
        QFETCH(QString, endsOn);
        const auto account = f->local.state().accounts().find(LocalTestAccounts::kPseudo);
        QVERIFY(account);
        if (road == Road::privateRun) {
            // A run under way that the player follows.
            local::LocalPrivateStore& runs = f->local.local.privateTournaments();
            const QString run =
                runs.addRun({.name = kRunName, .startsInSecs = -60, .durationMinutes = 600, .nbDeals = 3});
            QVERIFY(runs.setFavorite(account->playerID,
                                     local::LocalPrivateStore::propertiesID(run.mid(1).toInt()), true));
        }
        f->window->resize(1280, 800);
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXIntroViewController"), 30000);
        userClick(f->current<QVXIntroViewController>()->btn1());
        QVERIFY(typeSeededSignIn());
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), QStringLiteral("QVXHomeViewController"), 30000);
        greetings();

        m_step = QStringLiteral("first table");
        playOrResume(road);
        if (QTest::currentTestFailed())
            return;
        const DealPtr left = table()->deal();
        QVERIFY(left && left->dealID());
        playUntil(moment);
        if (QTest::currentTestFailed())
            return;
        const qint64 calls = left->playedBids().size();
        const qint64 cards = left->playedCardNumber();
        quit();

        // Resume opens the deal left as it stood, and it goes on to its end.
        m_step = QStringLiteral("table opened again");
        playOrResume(road);
        if (QTest::currentTestFailed())
            return;
        const DealPtr resumed = table()->deal();
        QVERIFY(resumed && resumed->dealID());
        QCOMPARE(resumed->dealID(), left->dealID());
        QCOMPARE(resumed->playedBids().size(), calls);
        QCOMPARE(resumed->playedCardNumber(), cards);
        if (moment == Moment::auction) {
            // The calls made before are on the felt, so that each next one lands beside its seat,
            // and a round later it holds every call once.
            feltHoldsTheAuction(resumed, calls);
            QPointer<GameViewControllerX> open = table();
            for (int step = 0; step < 2000 && open && resumed->playedBids().size() == calls; ++step) {
                if (open->touchesEnabled() && !f->controller().popupShown() &&
                    open->currentPlayer() == open->playerOnTable() && !open->bidHasBeenPlayedForThisTurn())
                    bid(open);
                QTest::qWait(10);
            }
            // Until the player's next call, or the auction's end (its contract on show).
            QTRY_VERIFY_WITH_TIMEOUT(!open || !open->isBidsPhase() || f->controller().popupShown() ||
                                         (open->currentPlayer() == open->playerOnTable() &&
                                          open->touchesEnabled() && !open->bidHasBeenPlayedForThisTurn()),
                                     60000);
            if (open && open->isBidsPhase())
                feltHoldsTheAuction(resumed, resumed->playedBids().size());
            if (QTest::currentTestFailed())
                return;
        }
        playUntil(std::nullopt);
        if (QTest::currentTestFailed())
            return;

        // The game seen again in the viewer from its result, and the viewer quit: the result shows
        // again, and takes no second place on the way back.
        if (!endsOn.isEmpty()) {
            m_step = QStringLiteral("viewer of the resumed deal");
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), DealResultScreen::kScreenClass, 30000);
            QPointer<QVXDealViewController> seen = content<QVXDealViewController>();
            QTRY_VERIFY2_WITH_TIMEOUT(seen && seen->data().has_value(), qPrintable(where()), 30000);
            clickWhenReady(seen->findChild<QVXRoundedButton*>(QStringLiteral("buttonRevoir")));
            QTRY_VERIFY2_WITH_TIMEOUT(table() && table()->isViewer() && table()->sideTabBarController() &&
                                          table()->sideTabBarController()->closeButton(),
                                      qPrintable(where()), 30000);
            clickWhenReady(table()->sideTabBarController()->closeButton());
            QTRY_VERIFY2_WITH_TIMEOUT(!table() && content<QVXDealViewController>() == seen.get(),
                                      qPrintable(where()), 30000);

            // A game of the deal's ranking seen in the viewer and quit: one Back from the ranking
            // leads to the result.
            m_step = QStringLiteral("viewer from the deal's ranking");
            clickWhenReady(seen->findChild<QVXRoundedButton*>(QStringLiteral("buttonSeeAllPlayers")));
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), DealRankingScreen::kScreenClass, 30000);
            QPointer<QVXDealRankingViewController> ranking = content<QVXDealRankingViewController>();
            QVERIFY2(ranking, qPrintable(where()));
            QVXTableView* rows = ranking->tableView();
            QTRY_VERIFY2_WITH_TIMEOUT(rows->loadedForKey(rows->getKey()) &&
                                          !rows->isLoadingForKey(rows->getKey()),
                                      qPrintable(where()), 30000);
            rows->selectRow(0);
            QTRY_VERIFY2_WITH_TIMEOUT(table() && table()->isViewer() && table()->sideTabBarController() &&
                                          table()->sideTabBarController()->closeButton(),
                                      qPrintable(where()), 30000);
            clickWhenReady(table()->sideTabBarController()->closeButton());
            QTRY_VERIFY2_WITH_TIMEOUT(!table() && content<QVXDealRankingViewController>() == ranking.get(),
                                      qPrintable(where()), 30000);
            auto* main = qobject_cast<QVXMainViewController*>(dynamic_cast<QObject*>(mainScreen()));
            QVERIFY(main);
            userClick(main->backButton());
            QTRY_VERIFY2_WITH_TIMEOUT(content<QVXDealViewController>() == seen.get(), qPrintable(where()),
                                      30000);
        }

        // And the deals after it: a private run of three deals ends with two, a day tournament of
        // four with three.
        std::optional<QString> last = resumed->dealID();
        for (int next = 1; next <= after; ++next) {
            m_step = QStringLiteral("deal %1 after the resumed one").arg(next);
            QTRY_COMPARE_WITH_TIMEOUT(contentClass(), DealResultScreen::kScreenClass, 30000);
            QVERIFY2(nextDeal(), qPrintable(where()));
            QTRY_VERIFY2_WITH_TIMEOUT(table(), qPrintable(QStringLiteral("no table: ") + where()), 30000);
            QVERIFY(table()->deal()->dealID() != last);
            last = table()->deal()->dealID();
            playUntil(std::nullopt);
            if (QTest::currentTestFailed())
                return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(contentClass(), DealResultScreen::kScreenClass, 30000);
        if (endsOn.isEmpty())
            return;

        // The last deal's result, left by one Close for the mode's screen.
        m_step = QStringLiteral("close on the last result");
        QPointer<QVXDealViewController> result = content<QVXDealViewController>();
        QVERIFY2(result, qPrintable(where()));
        QTRY_VERIFY2_WITH_TIMEOUT(result->data().has_value(), qPrintable(where()), 30000);
        QCOMPARE(result->dealID(), last);
        clickWhenReady(result->findChild<QVXRoundedButton*>(QStringLiteral("buttonClose")));
        QTRY_VERIFY2_WITH_TIMEOUT(content<QVXViewController>() != result.get(), qPrintable(where()), 30000);
        QCOMPARE(contentClass(), endsOn);
    }
};

QTEST_MAIN(TestResumeTable)
#include "tst_resumetable.moc"
