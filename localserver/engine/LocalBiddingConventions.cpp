#include "engine/LocalBiddingRules.h"

namespace qv::local::bidding {

// Answers to Stayman and transfers, and responder's next call.
QList<Option> noTrumpConventions(const Auction& a, const LocalBidMeaning& partner, const QVBid& partnerCall) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    // The answers stay at the level of partner's call, over 1NT or 2NT.
    const qint64 level = partnerCall.value() + 1;
    if (partner.kind == M::Stayman) {
        o.append({bid(level, 2), withLength(meaning(M::Response, QStringLiteral("Four hearts")), 2, 4)});
        o.append({bid(level, 3), withLength(meaning(M::Response, QStringLiteral("Four spades")), 3, 4)});
        o.append({bid(level, 1), alerted(meaning(M::Response, QStringLiteral("No four-card major")))});
    } else if (partner.kind == M::Transfer) {
        const qint64 target = partnerCall.color() + 1;
        o.append({bid(level, target), meaning(M::Response, QStringLiteral("Transfer accepted"))});
    }
    return o;
}

QList<Option> aceAnswers() {
    using M = LocalBidMeaning;
    QList<Option> o;
    const char* const texts[4] = {"No ace or four", "One ace", "Two aces", "Three aces"};
    for (qint64 s = 0; s < 4; ++s)
        o.append({bid(5, s), alerted(meaning(M::AceAnswer, QString::fromLatin1(texts[s]))), Measure::Points,
                  -1, [s](const LocalHandShape& h) { return h.aces() % 4 == s; }});
    return o;
}

} // namespace qv::local::bidding
