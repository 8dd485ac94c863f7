#pragma once

#include "records/QVTVDeal.h"
#include "ui/table/AuctionSource.h"

namespace qv {

// A live deal as the auction views read it; the bids are the deal's own objects.
class QVTVDealAuction : public AuctionSource {
public:
    explicit QVTVDealAuction(QVTVDealPtr deal)
        : m_deal(std::move(deal)) {}

    const QVTVDealPtr& qvtvDeal() const { return m_deal; }
    qint64 dealer() const override { return m_deal ? m_deal->dealer() : -1; }
    std::optional<QString> vulnerability() const override {
        return m_deal ? m_deal->vulnerability() : std::nullopt;
    }
    QList<QVBidPtr> playedBids() const override { return m_deal ? m_deal->playedBids() : QList<QVBidPtr>(); }

private:
    QVTVDealPtr m_deal;
};

} // namespace qv
