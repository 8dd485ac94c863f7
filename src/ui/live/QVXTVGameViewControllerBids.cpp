/*
 * Shows the auction of the current deal twice, as bid images around the square centre of the felt
 * and as a list in the panel beside it. A changed auction enters through updateBidSequence:
 * layoutBids builds a view per bid, replaceBidViews places them and updateBidSequencePanel feeds
 * the panel. Placing creates no views, so it can be repeated alone when the geometry changes. A
 * touched bid comes back through a signal and may open its explanation.
 */
#include "ui/live/QVXTVGameViewController.h"

#include "game/TableSpace.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/BridgeDisplay.h"
#include "ui/kit/QVColors.h"
#include "ui/live/QVTVDealAuction.h"
#include "ui/live/QVXTVHand.h"
#include "ui/live/QVXTVTableCenter.h"
#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupButtonData.h"
#include "ui/table/QVXPopupBidsSequenceViewController.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace qv {

// ---- The auction ----

QGraphicsItem* QVXTVGameViewController::bidItem(qsizetype index) const {
    return index >= 0 && index < m_bidViews.size() ? m_bidViews[index]->graphicsProxyWidget() : nullptr;
}

// Rebuilds the images from scratch. Once a card has been played the felt keeps no bids, while the
// panel is refreshed in either case.
void QVXTVGameViewController::layoutBids() {
    // Deleting an embedded widget also deletes its graphics proxy, so the scene needs no separate
    // clean-up.
    qDeleteAll(m_bidViews);
    m_bidViews.clear();
    if (m_deal && m_deal->playedCards().isEmpty()) {
        const int b = int(bidSize());
        for (const QVBidPtr& bid : m_deal->playedBids()) {
            auto* view = new BidViewX;
            view->resize(b, b);
            view->setBidAndUpdate(bid);
            view->showAlertIfNeeded();
            QGraphicsProxyWidget* item = m_scene->addWidget(view);
            item->setZValue(kBidLayer);
            connect(view, &BidViewX::bidTouched, this, &QVXTVGameViewController::bidTouched);
            m_bidViews << view;
        }
        replaceBidViews();
    }
    updateBidSequencePanel();
}

// Needs views already made by layoutBids and gives each a place from its seat and its rank among
// that seat's bids. Even seats run along the width of the centre, odd seats along its height.
void QVXTVGameViewController::replaceBidViews() {
    if (!m_deal || !m_deal->playedCards().isEmpty() || !m_centre)
        return;
    const double b = bidSize();
    const double o = m_centre->offset();
    const QRectF R = tableCenterFrame();
    const double half = std::round(b / 2);
    std::array<qint64, 4> counters{};
    for (BidViewX* view : std::as_const(m_bidViews)) {
        const QVBidPtr bid = view->bid();
        const qint64 seat = bid ? bid->player() : -1;
        // A view without a bid counts as seat -1; leaving it out keeps the index into counters
        // within 0 to 3.
        if (seat < 0 || seat > 3)
            continue;
        // Counts per seat from 0. With o 10, half 20 and step 30, the first two bids of seat 0 are
        // centred 30 and 60 right of the centre's left edge.
        const double k = double(counters[size_t(seat)]++);
        const double L = seat % 2 == 0 ? R.width() : R.height();
        const double step = LiveTableSizes::bidStep(b, o, L, m_deal->numberOfBids(seat));
        // y up, R.bottom() being the upper edge. The turned images of East and West sit beside the
        // centre, their first one at its upper (East) or lower (West) corner.
        QPointF centre;
        double angle = 0;
        switch (seat) {
        case 0:
            centre = {R.left() + o + half + k * step, R.bottom() + half};
            break;
        case 1:
            centre = {R.right() + half, R.bottom() - o - half - k * step};
            angle = -90;
            break;
        case 2:
            centre = {R.left() + o + half + k * step, R.top() - half};
            break;
        default:
            centre = {R.left() - half, R.top() + o + half + k * step};
            angle = 90;
            break;
        }
        view->resize(int(b), int(b));
        QGraphicsProxyWidget* item = view->graphicsProxyWidget();
        // Turning about the middle leaves the image's centre where it is, so the same half-size
        // offset in setPos serves every angle.
        item->setTransformOriginPoint(b / 2, b / 2);
        item->setRotation(TableSpace::toSceneAngle(angle));
        item->setPos(TableSpace::toScene(centre, feltSize().height()) - QPointF(b / 2, b / 2));
    }
}

// Deals are compared by pointer: news about a deal other than the displayed one is dropped, even
// if its contents are equal.
void QVXTVGameViewController::updateBidSequence(const QVTVDealPtr& deal) {
    if (deal != m_deal)
        return;
    layoutBids();
}

void QVXTVGameViewController::updateContract() {
    if (!m_centre)
        return;
    m_centre->layoutTable();
    m_centre->updatePoints();
}

void QVXTVGameViewController::updateTricks(const QVTVDealPtr& deal) {
    if (m_centre && deal == m_deal)
        m_centre->updatePoints();
}

// Visibility and enabling are applied independently, so a button can be shown yet greyed out. The
// three buttons must exist by now.
void QVXTVGameViewController::setNavigationButtons(const LiveNavigationButtons& buttons) {
    const std::array<std::pair<QPushButton*, LiveButtonState>, 3> states{
        {{m_btnDirect, buttons.live}, {m_btnBack, buttons.back}, {m_btnForward, buttons.forward}}};
    for (const auto& [button, state] : states) {
        button->setVisible(state.shown);
        button->setEnabled(state.enabled);
    }
}

// A bid opens a popup only if it is alerted and carries a non-empty explanation; other touches do
// nothing.
void QVXTVGameViewController::bidTouched(BidViewX* view) {
    const QVBidPtr bid = view ? view->bid() : nullptr;
    if (bid && bid->isAlert() && bid->alertComment() && !bid->alertComment()->isEmpty())
        showAlertExplanation(bid);
}

void QVXTVGameViewController::showAlertExplanation(const QVBidPtr& bid) {
    auto* popup = new QVXPopupBasic;
    popup->titleStr = L(QStringLiteral("Alert"));
    popup->explStr = bid->alertComment().value_or(QString());
    popup->explAlignment = 2;
    popup->btnDatas = {QVXPopupButtonData::make(
        L(QStringLiteral("Close")),
        [](QVXRoundedButton*) { QVXMainWindowController::wController().closePopup(); },
        QVColors::buttonGrey())};
    // Held by a guarded pointer, so alertPopup() gives null once the popup has been destroyed.
    m_alertPopup = popup;
    QVXMainWindowController::wController().showPopupCenteredOn(popup, this);
}

void QVXTVGameViewController::updateBidSequencePanel() {
    if (m_deal) {
        m_bidSequenceVC->setQvtvDeal(std::make_shared<QVTVDealAuction>(m_deal));
        m_bidSequenceBgView->show();
    } else {
        m_bidSequenceVC->setQvtvDeal(nullptr);
        m_bidSequenceBgView->hide();
        m_bidSequenceBgView->installEventFilter(this);
        m_bidSequenceLabel->installEventFilter(this);
    }
}

} // namespace qv
