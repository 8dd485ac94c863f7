#include "engine/LocalBiddingRules.h"

namespace qv::local::bidding {

// Over their weak two or three-level opening: 3NT with their suit stopped on a balanced 19 or a
// running minor, or over the three-level one a good six-card suit at three.
QList<Option> overPreempts(const Auction& a) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qsizetype open = a.opening();
    if (open < 0 || open != a.lastContract() || (a.next() - open != 1 && a.next() - open != 3))
        return o;
    const QVBid& theirs = a.calls.at(open);
    const qint64 t = theirs.color();
    // A weak two of the system's, or a natural opening at three.
    if (t >= 4 || theirs.value() < 1 || theirs.value() > 2 ||
        (theirs.value() == 1 && a.meanings.at(open).kind != M::Opening))
        return o;
    o.append({bid(3, kNoTrump), meaning(M::Overcall, QStringLiteral("To play: their suit stopped"), 16, 22),
              Measure::Points, -1, [t](const LocalHandShape& h) {
                  if (!h.stops(t))
                      return false;
                  if (h.isBalanced())
                      return h.points >= 19;
                  for (qint64 s : {0, 1})
                      if (h.lengths[s] >= 6 && h.topHonours(s) >= 2)
                          return true;
                  return false;
              }});
    // Over a weak two the overcalls of the lower levels already reach three.
    for (qint64 s : {3, 2, 1, 0}) {
        if (theirs.value() != 2 || s == t || a.cheapestLevel(s) != 3)
            continue;
        o.append({bid(3, s),
                  withLength(meaning(M::Overcall, QStringLiteral("Overcall: a good suit"), 13, 17), s, 6),
                  Measure::Points, -1, [s](const LocalHandShape& h) {
                      return h.topHonours(s) >= 2 && longestAmong(h, {0, 1, 2, 3}) == s;
                  }});
    }
    return o;
}

bool overPreemptAt(const Auction& a, qsizetype at) {
    const qsizetype open = a.opening();
    if (open < 0 || at >= a.next() || (at - open != 1 && at - open != 3) ||
        a.meanings.at(at).kind != LocalBidMeaning::Overcall)
        return false;
    const QVBid& theirs = a.calls.at(open);
    const QVBid& call = a.calls.at(at);
    if (theirs.value() == 1 && a.meanings.at(open).kind != LocalBidMeaning::Opening)
        return false;
    for (qsizetype i = open + 1; i < at; ++i)
        if (!a.calls.at(i).isPass())
            return false;
    return theirs.color() < 4 && theirs.value() >= 1 && theirs.value() <= 2 && isContractCall(call) &&
           call.color() < 4 && call.value() == 2;
}

// Opposite the suit overcall at three, which shows a good hand, game is bid or a five-card major
// shown on about 8, the values that make up 25.
QList<Option> overPreemptAnswers(const Auction& a, qint64 own) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    const qint64 theirs = a.calls.at(a.opening()).color();
    if (isMajor(own))
        o.append({bid(4, own), withLength(meaning(M::Raise, QStringLiteral("Game raise"), 8), own, 3),
                  Measure::Support, own});
    o.append({bid(3, kNoTrump), meaning(M::Response, QStringLiteral("To play: their suit stopped"), 8),
              Measure::Points, -1, [theirs](const LocalHandShape& h) { return h.stops(theirs); }});
    for (qint64 s : {3, 2})
        if (s != own && s != theirs && a.cheapestLevel(s) == 3)
            o.append({bid(3, s),
                      forcing(withLength(meaning(M::Response, QStringLiteral("New suit, forcing"), 8), s, 5)),
                      Measure::Points, -1});
    if (!isMajor(own))
        o.append({bid(5, own), withLength(meaning(M::Raise, QStringLiteral("Game raise"), 11), own, 3),
                  Measure::Support, own});
    o.append({pass(), meaning(M::Pass, QStringLiteral("No game in view"))});
    return o;
}

} // namespace qv::local::bidding
