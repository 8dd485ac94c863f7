#include "engine/LocalBiddingRules.h"

#include <algorithm>

namespace qv::local::bidding {

namespace {

// Whether the call at `at` raises a minor its partner bid before.
bool raisesMinor(const Auction& a, qsizetype at) {
    const QVBid& call = a.calls.at(at);
    if (!isContractCall(call) || call.color() >= 2)
        return false;
    for (qsizetype i = at - 2; i >= 0; i -= 4)
        if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == call.color())
            return true;
    return false;
}

} // namespace

// `at` may equal calls.size(), the place of a call about to be made. Only calls before it are
// read, so later ones cannot change the verdict.
qint64 stopperAsked(const Auction& a, qsizetype at, const QVBid& call) {
    if (!isContractCall(call) || call.color() >= kNoTrump || at > a.calls.size())
        return -1;
    const qint64 s = call.color();
    const qint64 side = at % 2;
    qsizetype lastContract = -1;
    qint64 contracts = 0;
    bool mine = false;
    bool theirs = false;
    for (qsizetype i = 0; i < at; ++i) {
        const QVBid& earlier = a.calls.at(i);
        if (!isContractCall(earlier))
            continue;
        lastContract = i;
        if (earlier.color() == s && i % 2 == side)
            return -1; // the side's own suit is no question
        if (i % 2 != side) {
            theirs = theirs || earlier.color() == s;
            continue;
        }
        // An artificial call leaves the suits the side has bid unclear.
        if (earlier.color() == kNoTrump || a.meanings.at(i).alert)
            return -1;
        ++contracts;
        mine = mine || i % 4 == at % 4;
    }
    // Partner's suit bid last, the side's third natural call or later (its second over their suit),
    // the cheapest bid of the suit.
    if (lastContract < 0 || lastContract % 4 != (at + 2) % 4 || contracts < (theirs ? 2 : 3) || !mine ||
        rankOf(call) >= rankOf(bid(3, kNoTrump)) || rankOf(call) - 5 > rankOf(a.calls.at(lastContract)))
        return -1;
    // Ranks rise by five a level, so subtracting 5 tests the same suit one level lower. Over
    // partner's 2D (rank 6), 2S (8) passes because 3 is not above 6; 3S (13) fails because 8 would
    // have sufficed.
    return s;
}

std::optional<QVBid> stopperAsk(const LocalHandShape& h, const Auction& a) {
    std::optional<QVBid> ask;
    for (qint64 s = 0; s < 4; ++s) {
        const QVBid call = a.cheapest(s);
        // When no bid in the suit is legal, cheapest gives a pass, stopperAsked returns -1 and the
        // suit drops out.
        if (h.stops(s) || a.known[a.partner()].minLengths[s] > 0 || stopperAsked(a, a.next(), call) != s)
            continue;
        if (!ask || rankOf(call) < rankOf(*ask))
            ask = call;
    }
    if (ask)
        ask->setIsAlert(true);
    return ask;
}

std::optional<QVBid> minorGameInNoTrump(const LocalHandShape& h, const Auction& a) {
    if (!LocalBiddingSystem::isLegalNextCall(a.calls, bid(3, kNoTrump)))
        return std::nullopt;
    const qint64 side = a.next() % 2;
    bool all = true;
    // A suit this side has bid counts as covered whatever the hand holds in it; the opponents'
    // suits need a stopper like unbid ones.
    for (qint64 s = 0; s < 4; ++s)
        if (!a.strainBidBy(side, s) && !h.stops(s))
            all = false;
    if (all)
        return bid(3, kNoTrump);
    return stopperAsk(h, a);
}

// No trump with the stopper; without it the side's fit, a major before a minor, else the hand's
// longest suit bid before.
QList<Option> stopperAnswers(const Auction& a, qint64 asked) {
    using M = LocalBidMeaning;
    const Known partner = a.known[a.partner()];
    // Once this hand has raised partner's minor, a singleton or void takes the tricks in the fit that
    // it costs in no trump.
    const qsizetype mineLast = a.lastActionOf(a.me());
    const bool fitShown = mineLast >= 0 && raisesMinor(a, mineLast);
    const QString suit = QString::fromLatin1(kStrainNames[asked]);
    const QString none = fitShown ? QStringLiteral("No stopper in %1, or a singleton or void").arg(suit)
                                  : QStringLiteral("No stopper in %1").arg(suit);
    const QString stopper = fitShown ? QStringLiteral("A stopper in %1, no singleton or void").arg(suit)
                                     : QStringLiteral("A stopper in %1").arg(suit);
    QList<Option> o;
    o.append({bid(3, kNoTrump), meaning(M::Rebid, stopper), Measure::Points, -1,
              [asked, fitShown](const LocalHandShape& h) {
                  return h.stops(asked) &&
                         (!fitShown || *std::min_element(h.lengths.begin(), h.lengths.end()) >= 2);
              }});
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == asked || partner.minLengths[s] == 0)
            continue;
        const QVBid call = isMajor(s) ? bid(4, s) : a.cheapest(s);
        o.append({call, withLength(meaning(M::Rebid, none), s, qMax<qint64>(3, 8 - partner.minLengths[s])),
                  Measure::Points, -1, [s, partner](const LocalHandShape& h) {
                      return h.lengths[s] + partner.minLengths[s] >= 8;
                  }});
    }
    const Known& mine = a.known[a.me()];
    for (qint64 s : {3, 2, 1, 0})
        if (s != asked && mine.minLengths[s] >= 4)
            o.append({a.cheapest(s), withLength(meaning(M::Rebid, none), s, mine.minLengths[s]),
                      Measure::Points, -1, [s, mine](const LocalHandShape& h) {
                          for (qint64 t = 0; t < 4; ++t)
                              if (t != s && mine.minLengths[t] >= 4 && h.lengths[t] > h.lengths[s])
                                  return false;
                          return true;
                      }});
    return o;
}

} // namespace qv::local::bidding
