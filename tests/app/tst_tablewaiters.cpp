#include "../ui_game/TableOpening.h"
#include "AppRoad.h"
#include "AppScreens.h"
#include "LocalTestAccounts.h"
#include "TableWiring.h"

#include "calls/GameService.h"
#include "model/Deal.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "shell/QVTooltipManager.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/QVXContractSetViewController.h"

#include <QPointer>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// A free-training table of the local server, in the application's window: a popup the table waits
// behind goes without its answer, because another popup takes its place or the window closes it,
// and the table goes on as by that popup's own button.
class TestTableWaiters : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;

    static QVXMainWindowController& window() { return QVXMainWindowController::wController(); }

    static QVXContractSetViewController* contractPanel() {
        QVXViewController* popup = window().currentPopup();
        return popup ? popup->findChild<QVXContractSetViewController*>() : nullptr;
    }

    // A call of the user: the cheapest bid at the first turn, so that the deal is played, then passes.
    static QVBid callFor(const Deal& deal, qint64 seat) {
        for (const QVBidPtr& played : deal.playedBids())
            if (played->player() == seat)
                return QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
        qint64 value = 0;
        qint64 color = 0;
        for (const QVBidPtr& played : deal.playedBids()) {
            if (played->color() == QVBid::kSpecialColor)
                continue;
            value = played->color() == 4 ? played->value() + 1 : played->value();
            color = played->color() == 4 ? 0 : played->color() + 1;
        }
        if (value > 6)
            return QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
        return QVBid(value, color, -1, false);
    }

    // A free-training deal, bid by the user until its contract panel shows.
    QPointer<GameViewControllerX> tableAtContract() {
        const std::optional<TableTournament> answer = startTraining(30000);
        [&] { QVERIFY(answer && answer->table()); }();
        if (!answer)
            return nullptr;
        f->shell.showGameTable(GameTableOpening::setupFor(*answer));
        QPointer<GameViewControllerX> table;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT((table = f->current<GameViewControllerX>()) && table->gameID(), 30000);
            // The deal an earlier row left counts as played: the choice of a bidding system comes
            // first, and is answered as the user answers it.
            const auto userClick = [](QWidget* target) { clickAt(target, target->rect().center()); };
            for (int step = 0; step < 3000 && table && !table->pump()->isRunning(); ++step) {
                answerConventionChoice(window().currentPopup(), userClick);
                QTest::qWait(10);
            }
            QVERIFY(table && table->pump()->isRunning());
        }();
        for (int step = 0; step < 4000 && table && !contractPanel(); ++step) {
            QTest::qWait(10);
            if (table->isBidsPhase() && table->touchesEnabled() && !table->bidHasBeenPlayedForThisTurn() &&
                table->currentPlayer() == table->playerOnTable() && window().activityHolds() == 0)
                table->playBid(callFor(*table->deal(), table->playerOnTable()));
        }
        [&] { QVERIFY2(table && contractPanel(), "no contract panel"); }();
        return table;
    }

    // Another popup in the way of the table's own: replaced (put away by its button after) or the
    // window's popup closed by someone else.
    static void takeAway(const QString& how) {
        if (how == u"closed") {
            window().closePopup();
            return;
        }
        QVXPopupBasic* news = QVXPopupManager::sharedManager().showInfoPopup(
            QStringLiteral("News"), QStringLiteral("A new series starts today."), QStringLiteral("Close"),
            {});
        QTRY_VERIFY(news->btnArray().size() == 1 && news->btnArray().first()->isVisible());
        QVXRoundedButton* close = news->btnArray().first();
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        QTRY_VERIFY(!window().popupShown());
    }

private Q_SLOTS:
    void initTestCase() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        registerAppScreens();
        installTableWiring();
        makeQuickTables(*f);
        auto signedIn = std::make_shared<std::optional<bool>>();
        QVCore::sharedCore().connect(LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword, false,
                                     [signedIn](bool success, const ErrorPtr&) { *signedIn = success; });
        QTRY_VERIFY_WITH_TIMEOUT(signedIn->has_value(), 30000);
        QVERIFY(**signedIn);
        // The first-use tips stay out of the way: the first hour's road meets them.
        for (const QString& key : {QVTooltipManager::kTooltipTrait, QVTooltipManager::kTooltipPlayBid,
                                   QVTooltipManager::kTooltipDealer, QVTooltipManager::kTooltipHCP,
                                   QVTooltipManager::kTooltipVulnerability, QVTooltipManager::kTooltipRobots,
                                   QVTooltipManager::kTooltipSelectSuit, QVTooltipManager::kTooltipPlayCard,
                                   QVTooltipManager::kTooltipTricks, QVTooltipManager::kTooltipSideBar,
                                   QVTooltipManager::kTooltipClaim})
            QVTooltipManager::sharedInstance().hasShownWithTooltip(key);
    }
    void cleanupTestCase() {
        f.reset();
        QVXPopupManager::resetShared();
    }
    // The deal of a row is left, so that the next row starts a deal of its own.
    void cleanup() {
        if (auto* table = f->current<GameViewControllerX>(); table && table->gameID()) {
            bool left = false;
            GameService(QVCore::sharedCore().coreServer())
                .leaveGame(*table->gameID(), [&left](bool, const ErrorPtr&) { left = true; });
            QTRY_VERIFY_WITH_TIMEOUT(left, 30000);
        }
    }
    void init() {
        window().closePopover();
        window().closePopup(true);
        window().showMain();
        QTRY_COMPARE_WITH_TIMEOUT(window().activityHolds(), 0, 30000);
        window().closePopup(true);
    }

    void tableGoesOn_data() {
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("how");
        QTest::newRow("contract panel, replaced") << "contract"
                                                  << "replaced";
        QTest::newRow("contract panel, closed by the window") << "contract"
                                                              << "closed";
        QTest::newRow("refused claim, replaced") << "claim"
                                                 << "replaced";
        QTest::newRow("refused claim, closed by the window") << "claim"
                                                             << "closed";
    }
    void tableGoesOn() {
        QFETCH(QString, waiter);
        QFETCH(QString, how);
        QPointer<GameViewControllerX> table = tableAtContract();
        if (QTest::currentTestFailed())
            return;
        const DealPtr deal = table->deal();
        if (waiter == u"contract") {
            takeAway(how);
            // The play starts as by the panel's Play: a card is led, or the user is to lead.
            QTRY_VERIFY_WITH_TIMEOUT(!table->isBidsPhase(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(deal->playedCardNumber() > 0 || table->touchesEnabled(), 30000);
            QVERIFY(!window().popupShown());
            return;
        }
        // Played from the panel; at the user's turn, a claim of every trick, which the server refuses.
        QVXRoundedButton* play = contractPanel()->button2();
        QTest::mouseClick(play, Qt::LeftButton, {}, play->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(!table->isBidsPhase(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            table->touchesEnabled() && !table->waitingForTrickCollection() &&
                deal->userCanPlay(table->table(), table->currentPlayer(), table->playerID(), false),
            30000);
        table->claimTricks(deal->numberOfRemainingTrick());
        QVERIFY(!table->touchesEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(f->popupMessage(), L(QStringLiteral("ClaimRefused")), 30000);
        takeAway(how);
        // The clicks come back as by the refusal's OK, and the user plays on.
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 10000);
        QVERIFY(!deal->claimed());
        QVERIFY(!window().popupShown());
    }
};

QTEST_MAIN(TestTableWaiters)
#include "tst_tablewaiters.moc"
