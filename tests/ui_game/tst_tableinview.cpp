#include "TableBidding.h"
#include "TableOpening.h"
#include "TableSessionFixture.h"

#include "Screenshot.h"

#include "records/PlayerInfo.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/game/TapisView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/CardView.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/HandDisplay.h"
#include "ui/table/QVXLastTrickView.h"

#include <QScrollArea>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

constexpr int kWait = 10000;

} // namespace

// The table as a user sees it in the smallest window and a common one, with the real session on the
// local server: the side hands stay inside the felt during the auction, and the side bar keeps the
// auction's seat headers in view, with the last trick beside them once the play starts.
class TestTableInView : public QObject, public TableSessionFixture {
    Q_OBJECT

    QPointer<GameViewControllerX> table;

    // The part of the widget inside the scroll area's viewport, in the viewport's coordinates.
    static QRect inViewport(const QScrollArea* scroll, const QWidget* widget) {
        return QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
    }
    void checkSideBar(const QString& when) {
        GameSideBarViewController* bar = table->sideBar();
        QVERIFY(bar);
        QCoreApplication::processEvents();
        const QScrollArea* scroll = bar->scrollView();
        const QRect grid = inViewport(scroll, bar->bidSequenceView());
        QVERIFY2(grid.top() >= 0, qPrintable(when + QStringLiteral(": the seat headers are scrolled away")));
        if (QVXLastTrickView* last = bar->lastTrickView())
            QVERIFY2(inViewport(scroll, last).bottom() <= scroll->viewport()->height(),
                     qPrintable(when + QStringLiteral(": the last trick is cut")));
    }

private Q_SLOTS:
    void init() {
        QVERIFY(startSession());
        openWindow();
        const PlayerSettingsPtr settings = core().player()->settings();
        settings->setAnimationSpeed(1.0f);
        settings->setCardPlayMode(2);
        settings->setConfirmPlayedCards(false);
    }
    void cleanup() {
        delete table.data();
        stopSession();
    }

    void handsAndHeadersInView_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void handsAndHeadersInView() {
        QFETCH(QSize, size);
        const std::optional<TableTournament> answer = startTraining(kWait);
        QVERIFY(answer);
        table = tableFromAnswer(*answer);
        table->setAnimationsEnabled(false);
        bool passedOut = false;
        table->setContractPanel([&passedOut](const Contract&, const DealEndRules::PanelButtons& buttons,
                                             std::function<void()> onPlay, std::function<void()>) {
            passedOut = buttons.button2 != DealEndRules::PanelAction::Play;
            if (!passedOut)
                QTimer::singleShot(0, onPlay);
        });
        window->resize(size);
        window->show();
        QVXMainWindowController::wController().showViewController(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->isBidsPhase() && table->currentPlayer() == table->playerOnTable() &&
                                     table->touchesEnabled(),
                                 kWait);
        const QString suffix = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());

        const int width = table->getTapisView()->viewport()->width();
        for (qint32 position : {1, 3}) {
            QRectF hand;
            for (CardView* card : table->playersHand().at(size_t(position))->cards())
                hand |= card->sceneBoundingRect();
            QVERIFY2(hand.left() >= 0 && hand.right() <= width,
                     qPrintable(QStringLiteral("side hand %1 spans %2..%3 of %4")
                                    .arg(position)
                                    .arg(hand.left())
                                    .arg(hand.right())
                                    .arg(width)));
        }
        checkSideBar(QStringLiteral("auction"));
        saveScreenshot(window.get(), QStringLiteral("table_in_view_auction_") + suffix);

        // The auction to its end by the user's clicks, then the first trick.
        for (int turn = 0; turn < 40 && table->isBidsPhase(); ++turn) {
            QTRY_VERIFY_WITH_TIMEOUT(!table->isBidsPhase() || passedOut ||
                                         (table->currentPlayer() == table->playerOnTable() &&
                                          table->touchesEnabled() && !table->bidHasBeenPlayedForThisTurn()),
                                     kWait);
            if (passedOut)
                QSKIP("the deal was passed out");
            if (table->isBidsPhase())
                clickChosenCall(table);
        }
        QVERIFY(!table->isBidsPhase());
        QTRY_VERIFY_WITH_TIMEOUT(table->sideBar() && table->sideBar()->lastTrickView(), kWait);
        checkSideBar(QStringLiteral("play"));
        saveScreenshot(window.get(), QStringLiteral("table_in_view_play_") + suffix);
    }
};

QTEST_MAIN(TestTableInView)
#include "tst_tableinview.moc"
