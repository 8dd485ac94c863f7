#pragma once

#include "ui/shell/QVXBidSequenceViewController.h"
#include "ui/table/EmbeddedAuction.h"

#include <QPointer>

namespace qv {

// The bidding sequence view as the auction popup embeds it.
class LiveEmbeddedAuction : public EmbeddedAuction {
public:
    LiveEmbeddedAuction();
    ~LiveEmbeddedAuction() override;

    QWidget* view() override;
    void setTextColor(const std::optional<QColor>& color) override;
    void setBidViewDelegate(BidClickTarget target) override;
    void setQvtvDeal(AuctionSourcePtr deal) override;

    QVXBidSequenceViewController* controller() const { return m_view; }

private:
    QPointer<QVXBidSequenceViewController> m_view;
    // Shared with the view's handler only weakly: the view may outlive this wrapper.
    std::shared_ptr<BidClickTarget> m_target;
};

} // namespace qv
