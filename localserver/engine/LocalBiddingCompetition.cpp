#include "engine/LocalBiddingRules.h"

#include <bit>

namespace qv::local::bidding {

QList<Option> overcalls(const Auction& a) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qsizetype last = a.lastContract();
    const QVBid& theirs = a.calls.at(last);
    const qint64 side = a.next() % 2;
    // In the pass-out seat a suit is bid on points partner could not show: a king lighter, except
    // over no trump, whose opener holds them.
    const bool balancing = a.next() - last == 3 && theirs.color() < 4;
    const qint64 lighter = balancing ? 3 : 0;
    // Their major raised at two and passed round: a king and a jack lighter for a suit at two.
    const qsizetype opened = a.opening();
    const bool raised = balancing && theirs.value() == 1 && isMajor(theirs.color()) && last == opened + 2 &&
                        a.calls.at(opened).value() == 0 && a.calls.at(opened).color() == theirs.color();
    // Their no trump is doubled for penalty with a balanced hand: with a five-card suit, short of
    // 18, the suit is bid, and on opening values, as partner is left little.
    if (theirs.color() == kNoTrump) {
        o.append(
            {doubleCall(), meaning(M::PenaltyDouble, QStringLiteral("Penalty: balanced, or 18 or more"), 15),
             Measure::Points, -1, [](const LocalHandShape& h) { return h.isBalanced() || h.points >= 18; }});
    } else if (theirs.value() == 1) {
        LocalBidMeaning nt = meaning(M::Overcall, QStringLiteral("Balanced, a stopper"), 15, 18);
        nt.balanced = true;
        const qint64 t = theirs.color();
        o.append(
            {bid(2, kNoTrump), nt, Measure::Points, -1, [t](const LocalHandShape& h) { return h.stops(t); }});
    } else if (theirs.value() == 0) {
        // In the pass-out seat on the values partner could not show, from ten points, as their one
        // level sold out to makes; stronger balanced hands double first.
        LocalBidMeaning nt = meaning(M::Overcall, QStringLiteral("Balanced, a stopper"), balancing ? 10 : 15,
                                     balancing ? 14 : 18);
        nt.balanced = true;
        const qint64 t = theirs.color();
        o.append(
            {bid(1, kNoTrump), nt, Measure::Points, -1, [t](const LocalHandShape& h) { return h.stops(t); }});
    }
    if (theirs.color() < 4 && theirs.value() <= 2) {
        const qint64 t = theirs.color();
        // A hand that passed their opening has shown it is too weak for a double at the two level.
        bool passed = false;
        for (qsizetype i = a.me(); i < a.next(); i += 4)
            passed = passed || (i > a.opening() && a.calls.at(i).isPass());
        const qint64 least = theirs.value() == 0 ? 12 : passed ? 16 : 13;
        o.append({doubleCall(), meaning(M::TakeoutDouble, QStringLiteral("Takeout"), least), Measure::Points,
                  -1, [&a, t, side, balancing, level = theirs.value() + 1](const LocalHandShape& h) {
                      if (h.points >= 18 || (balancing && level == 1 && h.isBalanced() && h.points >= 15))
                          return true;
                      // In the pass-out seat over their two-level bid partner, who could not act at
                      // two, holds a share of the values: three cards of their suit still double.
                      if (h.lengths[t] > (balancing && level == 2 ? 3 : 2))
                          return false;
                      for (qint64 s = 0; s < 4; ++s)
                          if (s != t && !a.strainBidBy(1 - side, s) && h.lengths[s] < (isMajor(s) ? 3 : 2))
                              return false;
                      return true;
                  }});
    }
    for (qint64 s : {3, 2, 1, 0}) {
        if (a.strainBidBy(1 - side, s))
            continue;
        const qint64 level = a.cheapestLevel(s);
        // Over their two-level bid a good six-card suit goes to three on opening values, a king
        // lighter in the pass-out seat: its length takes the tricks the level asks for.
        // Straight over it, a five-card major headed by two of the top three honours goes there
        // on 15 or more.
        if (level == 3 && theirs.value() == 1 && theirs.color() < 4) {
            o.append({bid(level, s),
                      withLength(meaning(M::Overcall,
                                         balancing ? QStringLiteral("Balancing overcall")
                                                   : QStringLiteral("Overcall"),
                                         13 - lighter, 17),
                                 s, balancing || !isMajor(s) ? 6 : 5),
                      Measure::Points, -1, [s](const LocalHandShape& h) {
                          if (h.lengths[s] >= 6)
                              return h.topHonours(s) >= 2;
                          return std::popcount(unsigned(h.ranks[s] >> 10)) >= 2 && h.points >= 15;
                      }});
            continue;
        }
        if (level > 2)
            continue;
        o.append(
            {bid(level, s),
             withLength(meaning(M::Overcall,
                                balancing ? QStringLiteral("Balancing overcall") : QStringLiteral("Overcall"),
                                (level == 1 ? 8 : 10) - lighter - (raised && level == 2 ? 1 : 0), 17),
                        s, 5),
             Measure::Points, -1, [s, level, theirs](const LocalHandShape& h) {
                 if (level == 2 && h.lengths[s] < 6 && h.topHonours(s) < 2)
                     return false;
                 if (theirs.color() == kNoTrump && h.lengths[s] < 6 && h.points < 12)
                     return false;
                 return longestAmong(h, {0, 1, 2, 3}) == s || h.lengths[s] >= 5;
             }});
    }
    // Their major raised and passed round to this seat: they hold a fit, and the side that has only
    // passed holds about half the values. Short in their suit, the double competes for the part
    // score rather than sell it at the two level.
    if (raised) {
        const qint64 t = theirs.color();
        LocalBidMeaning m =
            meaning(M::TakeoutDouble, QStringLiteral("Takeout, competing: short in their suit"), 10, 15);
        m.maxLengths[t] = 2;
        o.append({doubleCall(), m, Measure::Points, -1, [t](const LocalHandShape& h) {
                      for (qint64 s = 0; s < 4; ++s)
                          if (s != t && h.lengths[s] < 3)
                              return false;
                      return true;
                  }});
    }
    return o;
}

// The side's contract at the one level doubled: straight over partner's 1NT opening, or once the
// doubler's partner has passed the double. A weak hand takes the side out to its long suit at the
// two level, where the trumps it holds take the tricks the doubled contract would not; a hand short
// in a doubled suit does so at any strength.
QList<Option> rescues(const Auction& a) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qsizetype last = a.lastContract();
    if (last < 0 || !a.isOurs(last) || a.calls.at(last).value() != 0)
        return o;
    qsizetype doubled = last + 1;
    while (doubled < a.next() && a.calls.at(doubled).isPass())
        ++doubled;
    if (doubled >= a.next() || !a.calls.at(doubled).isX1())
        return o;
    for (qsizetype i = doubled + 1; i < a.next(); ++i)
        if (!a.calls.at(i).isPass())
            return o;
    const qint64 doubledStrain = a.calls.at(last).color();
    const bool overOpening = a.next() == doubled + 1 && last == a.opening() && last % 4 == a.partner() &&
                             a.meanings.at(last).kind == M::NoTrumpOpening;
    if (!overOpening && a.next() != doubled + 3)
        return o;
    QList<qint64> suits;
    for (qint64 s = 0; s < 4; ++s)
        if (s != doubledStrain && !a.strainBidBy(1 - a.next() % 2, s) && a.cheapestLevel(s) <= 2)
            suits.append(s);
    for (qint64 s : {3, 2, 1, 0}) {
        if (!suits.contains(s))
            continue;
        const auto longest = [s, suits](const LocalHandShape& h) { return longestAmong(h, suits) == s; };
        if (doubledStrain == kNoTrump) {
            o.append({a.cheapest(s),
                      withLength(
                          meaning(M::Rebid, QStringLiteral("To play: five or more, out of the double"), 0, 6),
                          s, 5),
                      Measure::Points, -1, longest});
            o.append({a.cheapest(s),
                      withLength(meaning(M::Rebid, QStringLiteral("To play: five or more, out of the double"),
                                         0, 10),
                                 s, 6),
                      Measure::Points, -1,
                      [longest](const LocalHandShape& h) { return longest(h) && !h.isBalanced(); }});
        } else {
            LocalBidMeaning m = withLength(
                meaning(M::Rebid, QStringLiteral("To play: five or more, short in the doubled suit")), s, 5);
            m.maxLengths[doubledStrain] = 1;
            o.append({a.cheapest(s), m, Measure::Points, -1, longest});
        }
    }
    return o;
}

// The answer to partner's takeout double: the best suit they have not bid, by strength.
QList<Option> doubleAnswers(const Auction& a, qint64 their) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const bool free = !a.rho()->isPass();
    const qint64 side = a.next() % 2;
    // Opposite a double on less than an opening, every answer above the cheapest needs a king more.
    const qsizetype doubled = a.lastActionOf(a.partner());
    const qint64 more = doubled >= 0 && a.meanings.at(doubled).minPoints < 12 ? 3 : 0;
    if (!free && their < 4)
        o.append({pass(), withLength(meaning(M::Pass, QStringLiteral("Penalty pass"), 8), their, 5),
                  Measure::Points, -1,
                  [their](const LocalHandShape& h) { return h.topHonours(their) >= 3; }});
    const auto best = [&a, side](const LocalHandShape& h) {
        QList<qint64> unbid;
        for (qint64 s = 0; s < 4; ++s)
            if (!a.strainBidBy(1 - side, s))
                unbid.append(s);
        for (qint64 s : {3, 2})
            if (unbid.contains(s) && h.lengths[s] >= 4 && longestAmong(h, {2, 3}) == s)
                return s;
        return longestAmong(h, unbid);
    };
    for (qint64 s : {3, 2, 1, 0}) {
        if (a.strainBidBy(1 - side, s))
            continue;
        const qint64 low = a.cheapestLevel(s);
        // Their raise over the light double leaves the part score to them above the three level.
        if (more > 0 && free && low > 3)
            continue;
        const auto isBest = [best, s](const LocalHandShape& h) { return best(h) == s; };
        if (isMajor(s))
            o.append({bid(4, s), withLength(meaning(M::Response, QStringLiteral("To play"), 12 + more), s, 4),
                      Measure::Points, -1, isBest});
        if (low + 1 <= 3)
            o.append(
                {bid(low + 1, s),
                 withLength(meaning(M::Response, QStringLiteral("Invitation"), 9 + more, 11 + more), s, 4),
                 Measure::Points, -1, isBest});
        // Forced, at any level: a double is left in only with tricks in their suit. Where no jump
        // invites below game, the cheapest bid holds the invitations too. Over their bid a free
        // answer in a minor at the five level takes more than a queen above the least: the
        // doubler's values are mostly in the other suits, and eleven tricks go for a penalty.
        o.append({bid(low, s),
                  withLength(meaning(M::Response, QStringLiteral("Best suit"),
                                     free ? (low >= 5 && !isMajor(s) ? 8 : 6) : 0,
                                     (low + 1 > 3 && isMajor(s) ? 11 : 8) + more),
                             s, 3),
                  Measure::Points, -1, isBest});
        // With no jump left below game a minor of four goes to three on the values of an
        // invitation too: over their bid in front of him partner may have doubled on a good hand,
        // and over their pass the double is left in only with trump tricks.
        if (!isMajor(s) && low + 1 > 3)
            o.append(
                {bid(low, s),
                 withLength(meaning(M::Response, QStringLiteral("Best suit"), 9 + more, 11 + more), s, 4),
                 Measure::Points, -1, isBest});
        if (isMajor(s))
            continue;
        LocalBidMeaning nt = meaning(M::Response, QStringLiteral("A stopper"), 6, 10);
        // No room at three to invite: with their suit stopped, game in no trump.
        if (their < 4 && !free && more == 0 && a.calls.at(a.lastContract()).value() == 1 && s == 0)
            o.insert(0, {bid(3, kNoTrump), meaning(M::Response, QStringLiteral("A stopper, to play"), 9, 11),
                         Measure::Points, -1, [their](const LocalHandShape& h) {
                             return h.stops(their) && (their == 2 || h.lengths[2] < 4) &&
                                    (their == 3 || h.lengths[3] < 4);
                         }});
        if (their < 4 && a.cheapestLevel(kNoTrump) == 1 && s == 0)
            o.insert(0, {bid(1, kNoTrump), nt, Measure::Points, -1, [their](const LocalHandShape& h) {
                             return h.stops(their) && h.lengths[2] < 4 && h.lengths[3] < 4;
                         }});
    }
    // Game values without a major to bid game in, nor their suit stopped for no trump: their suit,
    // forcing, so that the doubler names his suits and the side picks its game.
    if (!free && their < 4 && a.cheapestLevel(their) <= 3)
        o.append(
            {a.cheapest(their),
             alerted(meaning(M::Response, QStringLiteral("Cue bid: game values, forcing"), 12 + more), true),
             Measure::Points, -1, [their](const LocalHandShape& h) { return !h.stops(their); }});
    return o;
}

// Their suit bid by the doubler's partner at `at`: game values, forcing.
bool isCueBidAnswer(const Auction& a, qsizetype at) {
    if (at < 2 || at >= a.meanings.size() || !isContractCall(a.calls.at(at)) ||
        a.meanings.at(at - 2).kind != LocalBidMeaning::TakeoutDouble)
        return false;
    const LocalBidMeaning& m = a.meanings.at(at);
    return m.kind == LocalBidMeaning::Response && m.alert && m.forcing;
}

// The doubler over the cue bid: game in a five-card major or, with their suit stopped, in no
// trump; else a four-card major up the line, else the longer minor.
QList<Option> cueBidAnswers(const Auction& a, qint64 their) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qint64 side = a.next() % 2;
    for (qint64 s : {3, 2})
        if (s != their && !a.strainBidBy(1 - side, s) && a.cheapestLevel(s) <= 4)
            o.append({bid(4, s), withLength(meaning(M::Rebid, QStringLiteral("Five or more, game")), s, 5),
                      Measure::Points, -1, [s](const LocalHandShape& h) { return h.longestStrain() == s; }});
    if (a.cheapestLevel(kNoTrump) <= 3)
        o.append({bid(3, kNoTrump), meaning(M::Rebid, QStringLiteral("A stopper, game")), Measure::Points, -1,
                  [their](const LocalHandShape& h) { return h.stops(their); }});
    for (qint64 s : {2, 3})
        if (s != their && !a.strainBidBy(1 - side, s))
            o.append({a.cheapest(s),
                      forcing(withLength(meaning(M::Rebid, QStringLiteral("Four %1").arg(kStrainNames[s])), s,
                                         4))});
    for (qint64 s : {1, 0})
        if (s != their && !a.strainBidBy(1 - side, s))
            o.append({a.cheapest(s),
                      forcing(withLength(meaning(M::Rebid, QStringLiteral("Longer minor")), s, 3)),
                      Measure::Points, -1, [s, their](const LocalHandShape& h) {
                          return h.lengths[s] >= h.lengths[1 - s] || 1 - s == their;
                      }});
    return o;
}

// The cue bidder's game over the doubler's answer below it: the major with four, else a minor.
QList<Option> cueBidGames(const Auction& a, qint64 their, const QVBid& answer) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qint64 side = a.next() % 2;
    const qint64 shown = answer.color();
    // Game reached already is the doubler's choice; slam is left to the judgement.
    if (answer.value() + 1 >= gameLevel(shown))
        return o;
    if (isMajor(shown))
        o.append({bid(4, shown), withLength(meaning(M::Raise, QStringLiteral("Game, to play")), shown, 4)});
    if (shown < 2)
        o.append({bid(5, shown), withLength(meaning(M::Raise, QStringLiteral("Game, to play")), shown, 4)});
    for (qint64 s : {1, 0})
        if (s != their && !a.strainBidBy(1 - side, s))
            o.append({bid(5, s), withLength(meaning(M::Rebid, QStringLiteral("Game, to play")), s, 5),
                      Measure::Points, -1,
                      [s](const LocalHandShape& h) { return h.lengths[s] >= h.lengths[1 - s]; }});
    return o;
}

// Their redouble passed round to the doubler: his takeout double left in is their contract
// redoubled, so he bids his longest suit unless his trumps beat it.
QList<Option> redoubleEscapes(const Auction& a, qint64 their) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qint64 side = a.next() % 2;
    QList<qint64> unbid;
    for (qint64 s = 0; s < 4; ++s)
        if (s != their && !a.strainBidBy(1 - side, s))
            unbid.append(s);
    o.append({pass(), withLength(meaning(M::Pass, QStringLiteral("Penalty pass")), their, 5), Measure::Points,
              -1, [their](const LocalHandShape& h) { return h.topHonours(their) >= 3; }});
    for (qint64 s : {3, 2, 1, 0})
        if (unbid.contains(s))
            o.append({a.cheapest(s), withLength(meaning(M::Rebid, QStringLiteral("Longest suit")), s, 3),
                      Measure::Points, -1,
                      [s, unbid](const LocalHandShape& h) { return longestAmong(h, unbid) == s; }});
    return o;
}

// The doubler's second call over partner's forced answer, which may hold nothing: a raise or the
// doubler's own suit shows the values partner needs to hear of for game.
QList<Option> doublerRebids(const Auction& a, qint64 answered) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qsizetype last = a.lastActionOf(a.partner());
    const qint64 level = a.calls.at(last).value() + 1;
    const qint64 side = a.next() % 2;
    if (answered < 4 && isMajor(answered)) {
        // A raise that reaches game holds every stronger hand too.
        if (level + 2 <= 4)
            o.append({bid(level + 2, answered),
                      withLength(meaning(M::Raise, QStringLiteral("Jump raise, strong"), 19,
                                         level + 2 == 4 ? kMaxPoints : 21),
                                 answered, 4),
                      Measure::Support, answered});
        // With no jump left below game, the raise to it holds the strong hands too.
        if (level + 1 <= 4)
            o.append({bid(level + 1, answered),
                      withLength(meaning(M::Raise, QStringLiteral("Raise, extra values"), 16,
                                         level + 2 <= 4 ? 18 : kMaxPoints),
                                 answered, 4),
                      Measure::Support, answered});
    }
    // Partner's answer at three leaves no room to invite: a six-card major goes to game, and with
    // their suit stopped no trump does.
    qint64 theirs = -1;
    for (qsizetype i = a.lastActionOf(a.me()); i >= 0 && theirs < 0; --i)
        if (isContractCall(a.calls.at(i)))
            theirs = a.calls.at(i).color();
    for (qint64 s : {3, 2})
        if (level == 3 && s != answered && !a.strainBidBy(1 - side, s) && a.cheapestLevel(s) <= 4)
            o.append(
                {bid(4, s), withLength(meaning(M::Rebid, QStringLiteral("Own suit, game"), 17, 21), s, 6)});
    if (level == 3 && answered < 4 && !isMajor(answered) && theirs >= 0 && theirs < 4)
        o.append({bid(3, kNoTrump), meaning(M::Rebid, QStringLiteral("A stopper, strong"), 18, 21),
                  Measure::Points, -1, [theirs](const LocalHandShape& h) { return h.stops(theirs); }});
    // At three the suit wants a sixth card.
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == answered || a.strainBidBy(1 - side, s) || a.cheapestLevel(s) > 3)
            continue;
        o.append({a.cheapest(s),
                  withLength(meaning(M::Rebid, QStringLiteral("Own suit, strong"), 17, 21), s,
                             a.cheapestLevel(s) == 3 ? 6 : 5),
                  Measure::Points, -1, [s](const LocalHandShape& h) { return h.longestStrain() == s; }});
    }
    return o;
}

QList<Option> overcallAnswers(const Auction& a, qint64 theirs) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (theirs >= 4)
        return o;
    const qint64 low = a.cheapestLevel(theirs);
    const qint64 opened = a.calls.at(a.opening()).color();
    // Opposite an overcall a king lighter in the pass-out seat, every answer needs a king more.
    const qsizetype overcall = a.lastActionOf(a.partner());
    const qint64 more = overcall >= 3 && a.calls.at(overcall - 1).isPass() &&
                                a.calls.at(overcall - 2).isPass() && isContractCall(a.calls.at(overcall - 3))
                            ? 3
                            : 0;
    if (isMajor(theirs))
        o.append({bid(4, theirs),
                  withLength(meaning(M::Raise, QStringLiteral("Game raise"), 13 + more), theirs, 3),
                  Measure::Support, theirs});
    // Their suit shows a raise with values, so that the single raise stays weak.
    if (opened < 4 && opened != theirs && a.cheapestLevel(opened) <= 3)
        o.append({a.cheapest(opened),
                  alerted(withLength(meaning(M::Raise,
                                             QStringLiteral("Cue bid: support, %1 or more").arg(10 + more),
                                             10 + more),
                                     theirs, 3),
                          true),
                  Measure::Support, theirs});
    if (low <= 2)
        o.append({bid(low, theirs),
                  withLength(meaning(M::Raise, QStringLiteral("Raise"), 6 + more, 9 + more), theirs, 3),
                  Measure::Support, theirs});
    else if (low == 3)
        o.append({bid(low, theirs),
                  withLength(meaning(M::Raise, QStringLiteral("Raise"), 8 + more, 9 + more), theirs, 3)});
    if (opened < 4 && a.cheapestLevel(kNoTrump) <= 2)
        o.append({a.cheapest(kNoTrump),
                  meaning(M::Response, QStringLiteral("A stopper"), 9 + more, 13 + more), Measure::Points, -1,
                  [opened](const LocalHandShape& h) { return h.stops(opened); }});
    // Values without a fit or their suit stopped: a good suit of one's own is named, not passed.
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == theirs || a.strainBidBy(1 - a.next() % 2, s) || a.cheapestLevel(s) > 2)
            continue;
        o.append(
            {a.cheapest(s),
             withLength(meaning(M::Response, QStringLiteral("Own suit, values"), 10 + more, 14 + more), s, 5),
             Measure::Points, -1,
             [s](const LocalHandShape& h) { return h.longestStrain() == s && h.topHonours(s) >= 2; }});
    }
    o.append({pass(), meaning(M::Pass, QStringLiteral("No fit"), 0, 12 + more)});
    return o;
}

// Their raise over partner's overcall: without support for it, the double shows the suits nobody has
// bid, four of each major among them, so that a fit there is not sold out to their part score.
QList<Option> responsiveDoubles(const Auction& a, qint64 overcall) {
    using M = LocalBidMeaning;
    QList<Option> o;
    LocalBidMeaning m = meaning(M::TakeoutDouble, QStringLiteral("Responsive: the suits not bid"), 8);
    m.forcing = true;
    m.maxLengths[overcall] = 2;
    for (qint64 s = 0; s < 4; ++s)
        if (!a.strainBidBy(0, s) && !a.strainBidBy(1, s))
            m.minLengths[s] = isMajor(s) ? 4 : 3;
    o.append({doubleCall(), m});
    return o;
}

// The overcaller over partner's responsive double: a major of four nobody has bid, else his own suit
// of six, else a minor nobody has bid, else his suit again.
QList<Option> responsiveAnswers(const Auction& a, qint64 own) {
    using M = LocalBidMeaning;
    QList<Option> o;
    for (qint64 s : {3, 2})
        if (!a.strainBidBy(0, s) && !a.strainBidBy(1, s) && a.cheapestLevel(s) <= 3)
            o.append({a.cheapest(s),
                      withLength(meaning(M::Rebid, QStringLiteral("Four %1").arg(kStrainNames[s])), s, 4)});
    if (a.cheapestLevel(own) <= 3)
        o.append({a.cheapest(own), withLength(meaning(M::Rebid, QStringLiteral("Six or more")), own, 6)});
    for (qint64 s : {1, 0})
        if (!a.strainBidBy(0, s) && !a.strainBidBy(1, s) && a.cheapestLevel(s) <= 3)
            o.append({a.cheapest(s), withLength(meaning(M::Rebid, QStringLiteral("Four or more")), s, 4)});
    if (a.cheapestLevel(own) <= 3)
        o.append({a.cheapest(own), withLength(meaning(M::Rebid, QStringLiteral("Five or more")), own, 5)});
    return o;
}

// Their overcall passed round to the opener: a six-card suit is bid again at the two level, else a
// second suit of four below the level of a reverse, so that the side's likely fit of eight is not
// sold out to their part score. Over their bid in the pass-out seat only the strong double, over
// their raise that or a six-card suit at three.
QList<Option> reopenings(const Auction& a, qint64 own) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qint64 theirs = a.calls.at(a.lastContract()).color();
    // Too strong to sell out or to rebid a suit alone: the double asks partner, who may have kept
    // quiet with little, for his best suit, or leaves it in with their trumps. A balanced hand with
    // their suit stopped bids no trump instead, and a six-card suit is bid again.
    LocalBidMeaning strong = forcing(meaning(M::TakeoutDouble, QStringLiteral("Takeout, 18 or more"), 18));
    strong.maxLengths[theirs] = 2;
    strong.maxPoints = 21;
    strong.maxLengths[own] = 5;
    o.append({doubleCall(), strong, Measure::Points, -1,
              [theirs](const LocalHandShape& h) { return !h.isBalanced() || !h.stops(theirs); }});
    // Partner has passed their bid or the opening: too little for the side to compete on less. Over
    // their raise a six-card suit's tricks compete at three all the same.
    if (a.lastContract() == a.opening() + 3) {
        if (isContractCall(a.calls.at(a.opening() + 1)) && a.cheapestLevel(own) <= 3)
            o.append(
                {a.cheapest(own),
                 withLength(meaning(M::Rebid, QStringLiteral("Six or more, competing"), 14, 19), own, 6)});
        return o;
    }
    if (a.cheapestLevel(own) <= 2) {
        o.append({a.cheapest(own),
                  withLength(meaning(M::Rebid, QStringLiteral("Six or more, competing"), 11, 15), own, 6)});
        // The judgement competes there on five cards too, and on extra values.
        o.append(byJudgement(
            a.cheapest(own),
            withLength(meaning(M::Rebid, QStringLiteral("Five or more, competing"), 11, 18), own, 5)));
    }
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == own || s == theirs || a.cheapestLevel(s) > 2 || (s > own && a.cheapestLevel(s) == 2))
            continue;
        o.append({a.cheapest(s),
                  withLength(meaning(M::Rebid, QStringLiteral("Second suit, competing"), 11, 17), s, 4)});
    }
    return o;
}

// Partner's strong double after their bid over his opening: this hand has shown little, so every
// answer is the cheapest, and their contract stays doubled only with their trumps here.
QList<Option> strongDoubleAnswers(const Auction& a, qint64 own, qint64 theirs) {
    using M = LocalBidMeaning;
    QList<Option> o;
    o.append({pass(), withLength(meaning(M::Pass, QStringLiteral("Their trumps")), theirs, 5),
              Measure::Points, -1, [theirs](const LocalHandShape& h) { return h.topHonours(theirs) >= 2; }});
    QList<qint64> unbid;
    for (qint64 s : {3, 2, 1, 0})
        if (s != own && s != theirs)
            unbid.append(s);
    if (a.cheapestLevel(kNoTrump) <= 2)
        o.append({a.cheapest(kNoTrump), meaning(M::Response, QStringLiteral("A stopper"), 6, 10),
                  Measure::Points, -1, [theirs](const LocalHandShape& h) { return h.stops(theirs); }});
    const auto add = [&](qint64 s, qint64 cards, bool longest) {
        o.append({a.cheapest(s),
                  withLength(meaning(M::Response, QStringLiteral("Best suit"), 0, 10), s, cards),
                  Measure::Points, -1, [unbid, s, longest](const LocalHandShape& h) {
                      return !longest || longestAmong(h, unbid) == s;
                  }});
    };
    for (qint64 s : unbid)
        add(s, 4, true);
    add(own, 3, false);
    for (qint64 s : unbid)
        add(s, 0, true);
    return o;
}

// The opener's answer to partner's negative double: the unbid major partner asked for, with four,
// at the cheapest level with a minimum, a level higher with extra values, game with more.
QList<Option> negativeDoubleAnswers(const Auction& a, qint64 own) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    QList<qint64> majors;
    for (qint64 s : {3, 2})
        if (s != own && !a.strainBidBy(0, s) && !a.strainBidBy(1, s))
            majors.append(s);
    for (qint64 s : majors) {
        const qint64 low = a.cheapestLevel(s);
        const auto chosen = [majors, s](const LocalHandShape& h) { return longestAmong(h, majors) == s; };
        const QString four = QStringLiteral("Four %1").arg(kStrainNames[s]);
        const auto add = [&](qint64 level, const QString& text, qint64 from, qint64 to) {
            if (level <= 4)
                o.append({bid(level, s), withLength(meaning(M::Rebid, text, from, to), s, 4), Measure::Points,
                          -1, chosen});
        };
        if (low + 1 < 4)
            add(4, four + QStringLiteral(", game"), 19, 21);
        add(low + 1, low + 1 == 4 ? four + QStringLiteral(", game") : four + QStringLiteral(", extra values"),
            16, low + 1 == 4 ? 21 : 18);
        add(low, four, 11, kNegativeAnswerMinimum);
        // Without their suit stopped the judgement plays the major partner showed four of on three,
        // in game past a minimum.
        if (majors.size() == 1 && low < 4)
            o.append(byJudgement(
                bid(4, s),
                withLength(meaning(M::Rebid,
                                   QStringLiteral("Game in %1, three or four cards").arg(kStrainNames[s]),
                                   kNegativeAnswerMinimum + 1, 21),
                           s, 3)));
        if (majors.size() == 1 && low <= 4) {
            const LocalBidMeaning threeOrFour =
                withLength(meaning(M::Rebid, QStringLiteral("Three or four %1").arg(kStrainNames[s]), 11,
                                   kNegativeAnswerMinimum),
                           s, 3);
            o.append(byJudgement(bid(low, s), threeOrFour));
            // Three cards beside a singleton or void bid it too: the short hand ruffs, so the 4-3 fit
            // plays where no trump or a second suit would not. A suit of seven is rebid instead.
            o.append({bid(low, s), threeOrFour, Measure::Points, -1, [own](const LocalHandShape& h) {
                          return *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1 &&
                                 h.lengths[own] <= 6;
                      }});
        }
    }
    return o;
}

} // namespace qv::local::bidding
