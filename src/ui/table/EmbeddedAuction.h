#pragma once

#include "ui/table/AuctionSource.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qv {

// The live broadcast's auction view as the auction popup embeds it. Until the live screens install
// theirs, the auction grid stands in.
class EmbeddedAuction {
public:
    using BidClickTarget = std::function<void(const QVBidPtr& bid)>;

    virtual ~EmbeddedAuction() = default;

    virtual QWidget* view() = 0;
    virtual void setTextColor(const std::optional<QColor>& color) = 0;
    virtual void setBidViewDelegate(BidClickTarget target) = 0;
    virtual void setQvtvDeal(AuctionSourcePtr deal) = 0;

    static void setFactory(std::function<std::unique_ptr<EmbeddedAuction>()> factory);
    static std::unique_ptr<EmbeddedAuction> create();
};

} // namespace qv
