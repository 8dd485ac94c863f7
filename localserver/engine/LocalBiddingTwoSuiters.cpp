#include "engine/LocalBiddingRules.h"

namespace qv::local::bidding {

namespace {

// Their one of a suit when it is the opening and the call at `at` comes straight over it, else -1.
qint64 openedRightBefore(const Auction& a, qsizetype at) {
    const qsizetype open = a.opening();
    if (open < 0 || at != open + 1 || at > a.next())
        return -1;
    const QVBid& opening = a.calls.at(open);
    return opening.value() == 0 && opening.color() < 4 ? opening.color() : -1;
}

} // namespace

std::array<qint64, 2> twoSuitedShown(const Auction& a, qsizetype at) {
    const qint64 opened = openedRightBefore(a, at);
    if (opened < 0 || at >= a.next() || a.meanings.at(at).kind != LocalBidMeaning::Overcall ||
        !a.meanings.at(at).alert || !sameCall(a.calls.at(at), bid(2, opened)))
        return {-1, -1};
    return isMajor(opened) ? std::array<qint64, 2>{-1, 5 - opened} : std::array<qint64, 2>{2, 3};
}

// Straight over their one of a suit, five-five is shown in one call, their suit: both majors over a
// minor, the other major and a minor over a major, so that partner finds the fit, or the save, before
// the auction is high. A hand past 13 overcalls and bids the second suit next.
QList<Option> twoSuitedOvercalls(const Auction& a) {
    using M = LocalBidMeaning;
    const qint64 opened = openedRightBefore(a, a.next());
    if (opened < 0)
        return {};
    if (!isMajor(opened))
        return {{bid(2, opened),
                 alerted(withLength(
                     withLength(
                         meaning(M::Overcall, QStringLiteral("Cue bid: five hearts and five spades"), 8, 13),
                         2, 5),
                     3, 5))}};
    const qint64 major = 5 - opened;
    return {
        {bid(2, opened),
         alerted(withLength(
             meaning(M::Overcall,
                     QStringLiteral("Cue bid: five %1 and five of a minor").arg(kStrainNames[major]), 8, 13),
             major, 5)),
         Measure::Points, -1,
         [](const LocalHandShape& h) { return h.lengths[0] >= 5 || h.lengths[1] >= 5; }}};
}

// Partner's two-suited cue bid answered: the better fit, game with the values or with four trumps
// and a singleton or void, which may be a save; without three of his only major named, 2NT asks for
// his minor.
QList<Option> twoSuitedAnswers(const Auction& a, const std::array<qint64, 2>& suits) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (isContractCall(*a.rho()))
        return o;
    const auto choice = [suits](const LocalHandShape& h) {
        if (suits[0] < 0)
            return h.lengths[suits[1]] >= 3 ? suits[1] : -1;
        return h.lengths[suits[0]] > h.lengths[suits[1]] ? suits[0] : suits[1];
    };
    for (qint64 s : {suits[1], suits[0]}) {
        if (s < 0)
            continue;
        const auto chosen = [choice, s](const LocalHandShape& h) { return choice(h) == s; };
        const qint64 game = gameLevel(s);
        o.append({bid(game, s), withLength(meaning(M::Raise, QStringLiteral("To play"), 12), s, 3),
                  Measure::Support, s, chosen});
        o.append({bid(game, s), withLength(meaning(M::Raise, QStringLiteral("To play"), 8), s, 4),
                  Measure::Support, s, [chosen](const LocalHandShape& h) {
                      return chosen(h) && *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1;
                  }});
        if (a.cheapestLevel(s) < game)
            o.append({a.cheapest(s),
                      withLength(meaning(M::Response, QStringLiteral("Preference"), 0, 12), s, 2),
                      Measure::Points, -1, chosen});
    }
    if (suits[0] < 0 && a.cheapestLevel(kNoTrump) == 2)
        o.append({bid(2, kNoTrump), alerted(meaning(M::Ask, QStringLiteral("Asks for the minor")), true),
                  Measure::Points, -1, [choice](const LocalHandShape& h) { return choice(h) < 0; }});
    return o;
}

// The minor partner asked for.
QList<Option> twoSuitedMinor(const Auction& a) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    QList<Option> o;
    for (qint64 s : {1, 0})
        o.append({bid(3, s),
                  withLength(meaning(M::Rebid, QStringLiteral("Five %1").arg(kStrainNames[s])), s, 5),
                  Measure::Points, -1, [s](const LocalHandShape& h) { return h.lengths[s] >= 5; }});
    return o;
}

} // namespace qv::local::bidding
