/*
 * Shows what bids mean at the table, in a popover beside a bid on the felt, in a popup for a STOP
 * flag and in the side bar's advisor. For the popover, an auction text is built and loaded into an
 * advisor view, an invisible anchor widget is laid over the bid, and the shared popup manager
 * hangs the popover on that anchor. The anchor is also the mark by which later calls tell this
 * object's popover from one opened elsewhere. The views are held in guarded pointers, so one
 * destroyed by its host or by the scene reads as null afterwards.
 */
#include "ui/game/GameBidAdvisor.h"

#include "game/BidAdvisorRules.h"
#include "records/PlayerInfo.h"
#include "ui/game/CardTable.h"
#include "ui/game/TableServices.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/StopItemX.h"
#include "ui/kit/TapisView.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/GameTableLink.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/TableExplViewControllerX.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qv {

namespace {

// The popover takes screens: the advisor goes in one as tall as it, up to the room beside its bid.
// A longer explanation, come with the answer, scrolls inside it: the popover never grows over the
// window's menu or off the screen.
class AdvisorHost : public QVXViewController {
public:
    // The scroll area takes ownership of the advisor, so it is destroyed with this host, and
    // guarded pointers to it turn null then.
    AdvisorHost(QVXBidAdvisorViewController* advisor, int maxHeight)
        : m_advisor(advisor)
        , m_maxHeight(maxHeight) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The advisor takes the width of the scroll area and, with the horizontal bar off, can
        // only scroll up and down.
        scroll->setWidgetResizable(true);
        scroll->setWidget(advisor);
        layout->addWidget(scroll);
    }
    // The height is capped, the width is not: an advisor asking for 460 x 700 with a limit of 500
    // gives 460 x 500. Once the advisor is gone, 460 x 300 stands in for its hint, under the same
    // cap.
    QSize sizeHint() const override {
        const QSize hint = m_advisor ? m_advisor->sizeHint() : QSize(460, 300);
        return {hint.width(), std::min(hint.height(), m_maxHeight)};
    }

private:
    QPointer<QVXBidAdvisorViewController> m_advisor;
    int m_maxHeight;
};

// The popover's frame around its content (PopoverFrame).
constexpr int kPopoverMargin = 6;

// The popup stack takes screens: the STOP explanation goes in one at its own size.
class ExplanationHost : public QVXViewController {
public:
    explicit ExplanationHost(TableExplViewControllerX* panel)
        : m_panel(panel) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        // As tall as its texts at the panel's width.
        const int width = panel->sizeHint().width();
        // A widget without height-for-width answers -1, hence the test. The lesser height wins:
        // with a hint of 400 x 300, texts needing 240 at that width give 400 x 240, while texts
        // needing 350 still give 300.
        const int height =
            panel->hasHeightForWidth() ? panel->heightForWidth(width) : panel->sizeHint().height();
        setFixedSize(width, std::min(height, panel->sizeHint().height()));
    }
    QSize sizeHint() const override { return size(); }

private:
    QPointer<TableExplViewControllerX> m_panel;
};

} // namespace

GameBidAdvisor::GameBidAdvisor(CardTable& table, QObject* parent)
    : QObject(parent)
    , m_table(&table) {}

// The anchor is a child of the felt's viewport, not of this object, so it has to be deleted here.
// If the felt went first, the pointer is already null and the delete does nothing.
GameBidAdvisor::~GameBidAdvisor() {
    delete m_anchor.data();
}

void GameBidAdvisor::showRegletteForBid(BidItemX* view, quint64 index) {
    // The old popover goes before the checks below, so a call with no view, or with advice
    // switched off, still closes what was showing.
    if (m_reglette)
        hideReglette();
    if (!m_table->services().settings().displayBidsAdvices() || !view || !view->bid())
        return;
    const DealPtr deal = m_table->link()->deal();
    const TablePtr table = m_table->link()->table();
    if (!deal || !table)
        return;
    const bool viewer = m_table->link()->isViewer();
    const qint64 ownSeat = table->playerForPlayerID(m_table->link()->playerID());
    // This class and the rules each have their own kNotFound, so the marker is translated rather
    // than cast.
    const QString sequence = BidAdvisorRules::auctionText(
        *deal, *view->bid(), index == kNotFound ? BidAdvisorRules::kNotFound : qint64(index), viewer, ownSeat,
        viewer);

    auto* advisor = new QVXBidAdvisorViewController;
    m_reglette = advisor;
    // Kept so that followBid can recognise the bid and open the same meaning again with the same
    // index.
    m_shownFor = view;
    m_shownIndex = index;
    advisor->setup();
    advisor->setFixedWidth(460);
    // A viewer's sequence is loaded by deal, player and tournament category (-1 without a
    // tournament), a player's own by game ID.
    if (viewer) {
        const TournamentPtr& tournament = m_table->link()->tournament();
        advisor->loadSequence(sequence, view->bid(), deal->dealID().value_or(QString()),
                              m_table->link()->playerID(), tournament ? tournament->categoryID() : -1, index,
                              m_table->link()->getCache(), m_table->widget(), deal->isReplay(), 0);
    } else {
        advisor->loadSequence(sequence, view->bid(), m_table->link()->gameID().value_or(QString()), index,
                              m_table->link()->getCache(), m_table->widget(), deal->isReplay(), 0);
    }
    QPointer<GameBidAdvisor> self(this);
    advisor->setPlayHandler([self] {
        if (!self)
            return;
        CardTable* table = self->m_table;
        // A viewer has nothing to play, so the button only closes the popover.
        if (table->link()->isViewer()) {
            self->hideReglette();
            return;
        }
        if (BidItemX* selected = table->selectedBid()) {
            table->playBid(*selected->bid());
            // The selection is read again because playBid may have changed it. Only a bid still
            // selected is let go, and the side bar then returns to the last bid played.
            if (table->selectedBid()) {
                table->unSelectBid(table->selectedBid());
                self->updateSideAdvisorToLastPlayed();
            }
        }
    });

    // The bid lives on the felt: the popover stands beside a widget laid over it.
    TapisView* felt = m_table->views().board;
    if (!felt)
        return;
    // One anchor serves all popovers and is only moved. It lets the mouse through, so the bid
    // under it can still be clicked.
    if (!m_anchor) {
        m_anchor = new QWidget(felt->viewport());
        m_anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_anchor->setGeometry(anchorFrame(*view));
    m_anchor->show();
    // Within the table, below the window's menu: beside the bid when there is room across, else
    // above or below it, as tall as the room there.
    QWidget* tableView = m_table->widget();
    const QRect area(tableView->mapToGlobal(QPoint(0, 0)), tableView->size());
    const QRect bid(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    const int frameWidth = advisor->width() + 2 * kPopoverMargin;
    // With an advisor 460 wide the frame needs 472. In an area from x = 0 to 1199, a bid at 500 to
    // 559 leaves 640 on its right, so the full height counts as room. In an area ending at 899, a
    // bid at 430 to 489 leaves 410 and 430, so the larger room above or below counts.
    const bool across = area.right() - bid.right() >= frameWidth || bid.left() - area.left() >= frameWidth;
    const int room = across ? area.height() : std::max(area.bottom() - bid.bottom(), bid.top() - area.top());
    QVXPopupManager& manager = QVXPopupManager::sharedManager();
    // A room of 400 gives 388 after both margins; a room of 100 would give 88 and is raised to
    // 120.
    manager.showPopover(new AdvisorHost(advisor, std::max(120, room - 2 * kPopoverMargin)), m_anchor, true);
    if (PopoverFrame* frame = manager.popover(); frame && manager.popoverSender() == m_anchor) {
        frame->showBesideRect(bid, area, 2);
        // A click beside the advisor closes it and goes on to what it was meant for: the selected
        // bid, clicked again, is made.
        frame->setPassThrough(felt->window()->frameGeometry());
    }
}

QRect GameBidAdvisor::anchorFrame(const BidItemX& view) const {
    // Beside the bid as it shows once its zoom has ended, never over it.
    const QRectF resting = view.restingFrame();
    // The resting frame is in the coordinates of the item's parent; without a parent these are
    // already the scene's. The view maps it to a polygon, whose bounding box is the anchor's
    // geometry.
    return m_table->views()
        .board->mapFromScene(view.parentItem() ? view.parentItem()->mapRectToScene(resting) : resting)
        .boundingRect();
}

void GameBidAdvisor::followBid(BidItemX* view) {
    if (!view || view != m_shownFor || !m_reglette || !m_anchor || !m_table->views().board ||
        QVXPopupManager::sharedManager().popoverSender() != m_anchor)
        return;
    // An unmoved bid ends here, so frequent calls cost little and the popover isn't rebuilt.
    if (anchorFrame(*view) == m_anchor->geometry())
        return;
    // Once the window's layout has settled: a popup opened inside it would not show.
    QMetaObject::invokeMethod(
        this,
        [this, shown = QPointer<BidItemX>(view)] {
            // Everything is tested again, since the bid, the popover or the anchor may have
            // changed while the call was queued. When several calls are queued, the first one
            // moves the anchor and the others then find it in place.
            if (shown && shown == m_shownFor && m_reglette && m_anchor &&
                QVXPopupManager::sharedManager().popoverSender() == m_anchor &&
                anchorFrame(*shown) != m_anchor->geometry())
                showRegletteForBid(shown, m_shownIndex);
        },
        Qt::QueuedConnection);
}

void GameBidAdvisor::hideReglette() {
    QVXPopupManager& manager = QVXPopupManager::sharedManager();
    // A popover hanging on another widget is left open.
    if (m_reglette && manager.popoverSender() == m_anchor)
        manager.closePopover();
    if (m_stopExplanation && m_stopExplanation->stopView()) {
        const float size = float(m_table->placement().bidSize());
        m_stopExplanation->stopView()->zoomOut(QSizeF(size, size));
    }
    if (m_stopHost) {
        // The manager can close only the popup on show, so a host that isn't the current one is
        // deleted directly.
        if (QVXMainWindowController::wController().currentPopup() == m_stopHost)
            manager.closePopup();
        else
            m_stopHost->deleteLater();
    }
    m_stopExplanation = nullptr;
    m_stopHost = nullptr;
}

void GameBidAdvisor::showStopExplanation(StopItemX* flag) {
    // One explanation at a time: the guarded pointer turns null when the panel is destroyed, and
    // that lets the next one open.
    if (!flag || m_stopExplanation)
        return;
    flag->zoomIn();
    auto* panel = new TableExplViewControllerX;
    panel->setStopView(flag);
    panel->updateWithBid(flag->bid());
    panel->setup();
    const float size = float(m_table->placement().bidSize());
    // The panel can outlive the flag, so the flag is guarded; the size to shrink back to is the
    // one at opening.
    QPointer<StopItemX> zoomed(flag);
    panel->setCloseHandler([zoomed, size] {
        QVXPopupManager::sharedManager().closePopup();
        if (zoomed)
            zoomed->zoomOut(QSizeF(size, size));
    });
    auto* host = new ExplanationHost(panel);
    m_stopExplanation = panel;
    m_stopHost = host;
    QVXPopupManager& manager = QVXPopupManager::sharedManager();
    manager.closePopover();
    manager.closePopup();
    manager.showPopupOnCenterBoard(host);
}

void GameBidAdvisor::updateSideAdvisorToLastPlayed() {
    GameSideBarViewController* side = m_table->sideBar();
    if (!side)
        return;
    const DealPtr deal = m_table->link()->deal();
    const TablePtr table = m_table->link()->table();
    const qint64 own = table ? table->playerForPlayerID(m_table->link()->playerID()) : -1;
    const QList<BidItemX*>& played = m_table->playedBidsView();
    qsizetype index = -1;
    // Searches from the latest bid back. With bids by own seat, opponent, partner, opponent, it
    // stops at index 2, the partner's. An unknown seat (negative) skips the loop, so the side bar
    // is reset.
    for (qsizetype i = played.size() - 1; i >= 0 && own >= 0; --i) {
        const QVBidPtr& bid = played.at(i)->bid();
        if (bid && (bid->player() == own || bid->player() == Table::partnerForPlayer(own))) {
            index = i;
            break;
        }
    }
    if (index < 0 || !deal) {
        side->resetBidAdvisor();
        return;
    }
    const QVBidPtr bid = played.at(index)->bid();
    const bool viewer = m_table->link()->isViewer();
    // The deal and the bid are known to exist here, as the return above covers the other cases.
    // The last argument is also true for a closed deal, while the popover passes the viewer flag
    // alone.
    const QString sequence =
        BidAdvisorRules::auctionText(*deal, *bid, index, viewer, own, viewer || deal->isClosed());
    side->loadSequence(sequence, bid, m_table->link()->gameID().value_or(QString()), quint64(index));
}

} // namespace qv
