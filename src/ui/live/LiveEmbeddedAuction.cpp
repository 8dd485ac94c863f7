/*
 * Wraps the bidding sequence view for embedding: colour and deal go in, clicked bids come out
 * through a replaceable target.
 */
#include "ui/live/LiveEmbeddedAuction.h"

#include "ui/kit/BidViewX.h"
#include "ui/shell/QVXBidSequenceViewController.h"

namespace qv {

LiveEmbeddedAuction::LiveEmbeddedAuction()
    : m_view(new QVXBidSequenceViewController)
    , m_target(std::make_shared<BidClickTarget>()) {
    // Installed once; setBidViewDelegate swaps the function inside the shared target, so later
    // clicks reach the new one.
    std::weak_ptr<BidClickTarget> target = m_target;
    m_view->setBidViewDelegate(m_view, [target](BidViewX* view) {
        const std::shared_ptr<BidClickTarget> live = target.lock();
        if (live && *live && view)
            (*live)(view->bid());
    });
}

LiveEmbeddedAuction::~LiveEmbeddedAuction() {
    // A parent widget deletes the view itself; only a view without one is deleted here.
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

QWidget* LiveEmbeddedAuction::view() {
    return m_view;
}

void LiveEmbeddedAuction::setTextColor(const std::optional<QColor>& color) {
    if (m_view)
        m_view->setTextColor(color);
}

void LiveEmbeddedAuction::setBidViewDelegate(BidClickTarget target) {
    *m_target = std::move(target);
}

void LiveEmbeddedAuction::setQvtvDeal(AuctionSourcePtr deal) {
    if (m_view)
        m_view->setQvtvDeal(std::move(deal));
}

} // namespace qv
