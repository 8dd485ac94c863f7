#pragma once

#include "model/Deal.h"
#include "model/QVBid.h"
#include "records/RegletteInfo.h"

#include <QString>

namespace qv {

// What the bid advisor shows and asks for: the auction text that keys the cache and the request,
// the Play button's title and the titles of the panel.
class BidAdvisorRules {
public:
    // The index of a bid not yet played.
    static constexpr qint64 kNotFound = Deal::kNotFound;

    // The auction up to and including the bid. The viewer names no seat in the bid's code; at a
    // running table the code carries the bid's own seat, or ownSeat for a bid not yet played.
    static QString auctionText(const Deal& deal, const QVBid& bid, qint64 index, bool viewer, qint64 ownSeat,
                               bool shortFormat);
    static bool playButtonVisible(qint64 index, bool disallowPlayButton) {
        return index == kNotFound && !disallowPlayButton;
    }
    static QString buttonTitle(const QVBid& bid);

    struct Title {
        QString title;
        QString player;
        int fontSize = 16;
        // Space before the player label; none keeps it as it is.
        std::optional<int> playerLeading;
    };
    static Title title(bool alert, qint64 index, qint64 seat, const QString& language);
    // Points and forcing in bold, then the explanation: markup of our own around escaped server text.
    static QString explanationHtml(const RegletteInfo& info);
};

} // namespace qv
