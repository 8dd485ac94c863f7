#pragma once

#include "model/QVBid.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// An auction shown by the auction grid that is not a deal of the card table: the live broadcast's
// deals adapt to it.
class AuctionSource {
public:
    virtual ~AuctionSource() = default;

    virtual qint64 dealer() const = 0; // seat, -1 when unknown
    virtual std::optional<QString> vulnerability() const = 0;
    virtual QList<QVBidPtr> playedBids() const = 0;
};

using AuctionSourcePtr = std::shared_ptr<AuctionSource>;

} // namespace qv
