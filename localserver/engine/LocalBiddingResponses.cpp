#include "engine/LocalBiddingRules.h"

namespace qv::local::bidding {

QList<Option> noTrumpResponses(const Auction& a, qint64 level) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    const qint64 opener = level == 1 ? 15 : 20;
    // Transfers and Stayman one level up over 2NT too, Stayman there with game values.
    const qint64 up = level + 1;
    // Over 1NT a six-card major with game values and no slam in view is transferred at four, so
    // that game reached through the two-level transfer shows slam interest.
    if (level == 1)
        for (qint64 major : {3, 2})
            o.append({bid(4, major - 1),
                      alerted(withLength(meaning(M::Transfer,
                                                 QStringLiteral("Transfer to %1: six or more, game, no slam")
                                                     .arg(kStrainNames[major]),
                                                 kTexasPoints, kTransferSlamTryPoints - 1),
                                         major, 6),
                              true),
                      Measure::Points, -1, [major, partner = a.known[a.partner()]](const LocalHandShape& h) {
                          // Game as the judgement would bid it, by points or by losers.
                          return h.lengths[major] >= 6 && h.lengths[major] >= h.lengths[5 - major] &&
                                 (h.totalPoints() >= kTexasTotal || fitTricks(h, partner) >= 10);
                      }});
    // Five cards in one major and four or five in the other ask first, as the transfer would lose
    // the fit in the other: over the denial the five-card major invites or forces.
    if (level == 1)
        o.append(
            {bid(2, 0),
             alerted(meaning(M::Stayman, QStringLiteral("Stayman, asks for a four-card major"), 8), true),
             Measure::Total, -1, [](const LocalHandShape& h) {
                 return h.points <= kStaymanGamePoints && qMin(h.lengths[2], h.lengths[3]) >= 4 &&
                        qMax(h.lengths[2], h.lengths[3]) == 5;
             }});
    o.append({bid(up, 2),
              alerted(withLength(meaning(M::Transfer, QStringLiteral("Transfer to spades")), 3, 5), true),
              Measure::Points, -1, [](const LocalHandShape& h) { return h.lengths[3] >= h.lengths[2]; }});
    o.append({bid(up, 1),
              alerted(withLength(meaning(M::Transfer, QStringLiteral("Transfer to hearts")), 2, 5), true)});
    o.append({bid(up, 0),
              alerted(meaning(M::Stayman, QStringLiteral("Stayman, asks for a four-card major"),
                              level == 1 ? 8 : 4),
                      true),
              Measure::Points, -1,
              [](const LocalHandShape& h) { return h.lengths[2] == 4 || h.lengths[3] == 4; }});
    if (level == 1)
        o.append({bid(2, kNoTrump), meaning(M::Raise, QStringLiteral("Invitation"), 8, 9)});
    if (level == 1)
        o += noTrumpMinorTries();
    o.append({bid(3, kNoTrump),
              meaning(M::Raise, QStringLiteral("To play"), kGamePoints - opener, 31 - opener - 1)});
    LocalBidMeaning quantitative =
        meaning(M::Quantitative, QStringLiteral("Quantitative, invites slam"), 31 - opener, 32 - opener);
    o.append({bid(4, kNoTrump), quantitative});
    o.append({bid(6, kNoTrump), meaning(M::Raise, QStringLiteral("To play"), 33 - opener, 36 - opener)});
    o.append({bid(7, kNoTrump), meaning(M::Raise, QStringLiteral("To play"), 37 - opener)});
    o.append({pass(), meaning(M::Pass, QStringLiteral("Too weak for game"), 0, kGamePoints - opener - 3)});
    // Over 2NT the judgement passes on what leaves game out of reach opposite its range.
    if (level == 2)
        o.append(byJudgement(
            pass(), meaning(M::Pass, QStringLiteral("Too weak for game"), 0, kGamePoints - opener - 1)));
    return o;
}

// Responses to a one-level opening in a suit, also over an overcall or a double.
QList<Option> suitResponses(const Auction& a, qint64 opened) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const QVBid& rho = *a.rho();
    const bool overcall = isContractCall(rho);
    const qint64 theirs = overcall ? rho.color() : -1;
    // A singleton or void under 13 points bids rather than redoubles: the penalty it invites
    // rarely comes, and the suit it lacks is where their run ends.
    if (rho.isX1())
        o.append({redoubleCall(), meaning(M::Redouble, QStringLiteral("Ten or more points"), 10),
                  Measure::Points, -1, [](const LocalHandShape& h) {
                      return h.points >= 13 || *std::min_element(h.lengths.begin(), h.lengths.end()) >= 2;
                  }});
    const qint64 support = isMajor(opened) ? 3 : opened == 1 ? 4 : 5;
    const auto raiseTo = [&](qint64 level, qint64 from, qint64 to, const QString& text) {
        o.append({bid(level, opened), withLength(meaning(M::Raise, text, from, to), opened, support),
                  Measure::Support, opened, [opened](const LocalHandShape& h) {
                      return isMajor(opened) || (h.lengths[2] < 4 && h.lengths[3] < 4);
                  }});
    };
    if (isMajor(opened) && rho.isPass()) {
        // A double jump in a new suit: game values with four trumps and a singleton or void there,
        // so that the opener judges slam by what his hand wastes opposite the shortness.
        for (const auto& [call, m] : splinters(a, opened, -1, QStringLiteral("game values"), 13, 16))
            o.append(
                {call, m, Measure::Support, opened, [](const LocalHandShape& h) { return h.points >= 10; }});
        // Any other four-trump raise to game goes through 2NT, so that the opener's shape is told
        // below game.
        o.append({bid(2, kNoTrump), forcingRaiseMeaning(opened), Measure::Support, opened,
                  [](const LocalHandShape& h) { return h.points >= 11; }});
    }
    // A jump in a new suit: 17 or more with five cards of it, so that the opener knows slam is
    // in view before the fit is found.
    if (rho.isPass()) {
        for (qint64 s : {3, 2, 1, 0}) {
            const qint64 level = a.cheapestLevel(s) + 1;
            if (s == opened || level > 3)
                continue;
            o.append(
                {bid(level, s),
                 forcing(withLength(
                     meaning(M::Response, QStringLiteral("Jump shift: 17 or more, slam in view"), 17), s, 5)),
                 Measure::Points, -1, [s, opened](const LocalHandShape& h) {
                     QList<qint64> others;
                     for (qint64 t = 0; t < 4; ++t)
                         if (t != opened)
                             others.append(t);
                     return longestAmong(h, others) == s;
                 }});
        }
    }
    if (isMajor(opened)) {
        raiseTo(4, 13, 16, QStringLiteral("Game raise"));
        raiseTo(3, 10, 12, QStringLiteral("Limit raise"));
        raiseTo(2, 6, 9, QStringLiteral("Raise"));
    }
    // New suits at the one level, the longer major first, hearts with four of each.
    for (qint64 s : {2, 3}) {
        if (s <= opened)
            continue;
        o.append({bid(1, s), forcing(withLength(meaning(M::Response, QStringLiteral("New suit"), 6), s, 4)),
                  Measure::Points, -1, [s](const LocalHandShape& h) {
                      const qint64 other = 5 - s;
                      // With five of each, spades first.
                      return h.lengths[s] > h.lengths[other] || h.lengths[other] < 4 ||
                             (h.lengths[s] == h.lengths[other] && (s == 2) == (h.lengths[s] == 4));
                  }});
    }
    if (opened == 0)
        o.append({bid(1, 1), forcing(withLength(meaning(M::Response, QStringLiteral("New suit"), 6), 1, 4)),
                  Measure::Points, -1,
                  [](const LocalHandShape& h) { return h.lengths[2] < 4 && h.lengths[3] < 4; }});
    if (overcall && a.cheapestLevel(theirs) <= 3 && theirs < 4) {
        QList<qint64> unbid;
        for (qint64 s : {2, 3})
            if (s != theirs && !a.strainBidBy(a.next() % 2, s))
                unbid.append(s);
        // With one major left unbid, the double promises four of it.
        LocalBidMeaning negative = meaning(M::TakeoutDouble, QStringLiteral("Negative, the unbid major"), 7);
        if (unbid.size() == 1)
            negative = withLength(negative, unbid.first(), 4);
        o.append({doubleCall(), forcing(negative), Measure::Points, -1, [unbid](const LocalHandShape& h) {
                      for (qint64 s : unbid)
                          if (h.lengths[s] >= 4)
                              return true;
                      return false;
                  }});
    }
    if (!isMajor(opened)) {
        raiseTo(3, 11, 12, QStringLiteral("Limit raise"));
        raiseTo(2, 6, 10, QStringLiteral("Raise"));
    }
    const auto stopped = [theirs](const LocalHandShape& h) {
        return theirs < 0 || theirs > 3 || h.stops(theirs);
    };
    // Uncontested over a minor 2NT takes the 16-18 too, whose 3NT the judgement's game values would
    // widen: the opener's rebid below game leaves room for the slam.
    const bool minorUncontested = !isMajor(opened) && rho.isPass();
    LocalBidMeaning two =
        meaning(M::Response, QStringLiteral("Balanced, game values"), 13, minorUncontested ? 18 : 15);
    two.balanced = true;
    two.forcing = true;
    // Over a major passed by them 2NT is the forcing raise.
    if (!isMajor(opened) || !rho.isPass())
        o.append({bid(2, kNoTrump), two, Measure::Points, -1, stopped});
    LocalBidMeaning three = two;
    three.text = QStringLiteral("Balanced, to play");
    three.minPoints = 16;
    three.maxPoints = 18;
    three.forcing = false;
    if (!minorUncontested)
        o.append({bid(3, kNoTrump), three, Measure::Points, -1, stopped});
    // Two over one: the longest other suit, forcing.
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == opened || s == theirs || a.cheapestLevel(s) != 2)
            continue;
        const qint64 length = s == 2 && opened == 3 ? 5 : 4;
        o.append(
            {bid(2, s), forcing(withLength(meaning(M::Response, QStringLiteral("New suit"), 10), s, length)),
             Measure::Points, -1, [s, opened, theirs](const LocalHandShape& h) {
                 // Hearts over spades want five: past 1NT's range and short of a raise, four of
                 // them yield to a four-card minor rather than leave the hand without a call.
                 const bool fourHearts = opened == 3 && h.lengths[2] < 5 && h.points > 10 && h.lengths[3] < 3;
                 QList<qint64> others;
                 for (qint64 t = 0; t < 4; ++t)
                     if (t != opened && t != theirs && !(t == 2 && fourHearts))
                         others.append(t);
                 return longestAmong(h, others) == s;
             }});
    }
    o.append({bid(1, kNoTrump),
              meaning(M::Response, QStringLiteral("No fit, not forcing"), overcall ? 8 : 6, 10),
              Measure::Points, -1, stopped});
    o.append({pass(), meaning(M::Pass, QStringLiteral("Fewer than six points"), 0, overcall ? 9 : 5)});
    // Game reached by judgement on a fair guess of the opener's strength, below 16 or unbalanced.
    // Over a major uncontested every such hand has a call of its own, so 3NT keeps its 16-18 and the
    // opener with extra values looks for slam opposite it.
    if (!isMajor(opened) || !rho.isPass()) {
        LocalBidMeaning game =
            meaning(M::Response, QStringLiteral("Game values, to play"),
                    qMax<qint64>(0, kGamePoints - a.known[a.partner()].likely()), three.maxPoints);
        o.append(byJudgement(bid(3, kNoTrump), game));
    }
    // A responder who passed once and now passes again may hold the values the competition took
    // away.
    if (a.next() != a.opening() + 2)
        o.append(byJudgement(pass(), meaning(M::Pass, QStringLiteral("Not enough to bid"))));
    return o;
}

// Responses to a weak two: a raise is to play, 2NT asks, a new suit forces.
QList<Option> weakTwoResponses(const Auction& a, qint64 opened) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (isContractCall(*a.rho()))
        return o;
    const bool major = isMajor(opened);
    // Opposite six cards of a major, a strong hand with a fit asks for key cards: his few points
    // are often the ones the slam wants. A long suit of this hand's own may ask as well. Opposite a
    // minor, whose game is at five, three trumps and a slam's support ask: none or one key card is
    // answered below five of it.
    const LocalBidMeaning ask = meaning(
        M::AceAsk,
        QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1").arg(kStrainNames[opened]),
        kWeakTwoAskPoints);
    if (major)
        o.append({bid(4, kNoTrump), ask, Measure::Points, -1,
                  [opened](const LocalHandShape& h) { return h.lengths[opened] >= 2; }});
    else
        o.append({bid(4, kNoTrump), withLength(ask, opened, 3), Measure::Support, opened});
    o.append({bid(major ? 4 : 5, opened), withLength(meaning(M::Raise, QStringLiteral("To play")), opened, 3),
              Measure::Support, opened, [opened, major](const LocalHandShape& h) {
                  const qint64 support = h.supportPoints(opened);
                  return support >= (major ? 16 : 19) || (h.lengths[opened] >= 4 && h.points >= 12);
              }});
    LocalBidMeaning game = meaning(M::Raise, QStringLiteral("To play"), 16);
    o.append({bid(3, kNoTrump), game, Measure::Points, -1, [opened](const LocalHandShape& h) {
                  for (qint64 s = 0; s < 4; ++s)
                      if (s != opened && !h.stops(s))
                          return false;
                  return h.lengths[opened] >= 2 || h.points >= 19;
              }});
    o.append(
        {bid(2, kNoTrump), alerted(meaning(M::Ask, QStringLiteral("Asks for strength, forcing"), 14), true)});
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == opened || a.cheapestLevel(s) > 3)
            continue;
        o.append({a.cheapest(s),
                  forcing(withLength(meaning(M::Response, QStringLiteral("New suit, forcing"), 14), s, 5)),
                  Measure::Points, -1, [s](const LocalHandShape& h) {
                      return longestAmong(h, {0, 1, 2, 3}) == s;
                  }});
    }
    o.append({bid(3, opened),
              withLength(meaning(M::Raise, QStringLiteral("Raise, to play, not invitational"), 12, 13),
                         opened, 3)});
    o.append({pass(), meaning(M::Pass, QStringLiteral("No game in view"), 0, 15)});
    return o;
}

// The weak two opener's answer to 2NT.
QList<Option> weakTwoAnswers(const Auction& a, qint64 own) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    // The two ranges split the 6-10 of the weak two opening, so a change there has to be repeated
    // here.
    return {{bid(3, kNoTrump), meaning(M::Rebid, QStringLiteral("Maximum"), 9, 10)},
            {bid(3, own), meaning(M::Rebid, QStringLiteral("Minimum"), 6, 8)}};
}

namespace {

// Counts one suit by copying it into an otherwise empty hand and running the whole-hand count on
// that. It depends on a suit without cards adding no losers, and gives 0 to 3.
qint64 losersIn(const LocalHandShape& h, qint64 strain) {
    LocalHandShape one;
    one.lengths[strain] = h.lengths[strain];
    one.ranks[strain] = h.ranks[strain];
    return losers(one);
}

} // namespace

qsizetype tryOverRaise(const Auction& a, qsizetype at, qint64 level) {
    const qsizetype open = a.uncontestedOpening(at);
    if (open < 0)
        return -1;
    const QVBid& opening = a.calls.at(open);
    const QVBid& tryCall = a.calls.at(open + 4);
    if (opening.value() != 0 || !isMajor(opening.color()) ||
        !sameCall(a.calls.at(open + 2), bid(level, opening.color())) ||
        a.meanings.at(open + 2).kind != LocalBidMeaning::Raise || !isContractCall(tryCall) ||
        tryCall.color() == opening.color() || rankOf(tryCall) >= rankOf(bid(level + 1, opening.color())))
        return -1;
    return open + 4;
}

// The suit of the opener's game try when the calls before `at` are 1M-2M-(a new suit below 3M),
// uncontested, else -1.
qint64 gameTrySuit(const Auction& a, qsizetype at) {
    const qsizetype tried = tryOverRaise(a, at, 2);
    if (tried < 0 || a.calls.at(tried).color() >= 4)
        return -1;
    return a.calls.at(tried).color();
}

// Over a single raise, an invitation asks for help in the side suit of three cards or more with the
// most losers, so that partner judges game by his cards there rather than by points alone.
QList<Option> gameTries(const Auction& a, qint64 own) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    const Known partner = a.known[a.partner()];
    for (qint64 s : {0, 1, 2, 3}) {
        // Once the suit can only be bid at or above three of the major, a try would leave no room
        // to stop there.
        if (s == own || rankOf(a.cheapest(s)) >= rankOf(bid(3, own)))
            continue;
        LocalBidMeaning m = forcing(withLength(
            meaning(M::Rebid, QStringLiteral("Game try: asks for help in %1").arg(kStrainNames[s]), 13, 17),
            s, 3));
        o.append(
            {a.cheapest(s), m, Measure::Points, -1, [own, s, partner](const LocalHandShape& h) {
                 const qint64 mine = h.totalPoints();
                 // A hand that can bid game by itself makes no try. Opposite a raise showing 6-9,
                 // likely() is 6 + 3 / 2 = 7, so 18 total points reach 25 and `game` is true.
                 const bool game = mine + partner.likely() >= kGamePoints ||
                                   (fitTricks(h, partner) >= 10 && h.points + partner.minPoints >= 21);
                 // The try needs game to be possible opposite partner's best hand, and a base of
                 // plain points opposite the worst: with 6 as partner's minimum that takes 13
                 // here.
                 const bool invite =
                     mine + capOf(partner) >= kGamePoints && h.points + partner.minPoints >= 19;
                 // With fewer than two losers in the suit, help from partner there would gain
                 // little.
                 if (game || !invite || losersIn(h, s) < 2)
                     return false;
                 // The side suit with the most losers, the cheapest of equals.
                 for (qint64 t = 0; t < 4; ++t)
                     if (t != own && t != s && h.lengths[t] >= 3 &&
                         (losersIn(h, t) > losersIn(h, s) || (losersIn(h, t) == losersIn(h, s) && t < s)))
                         return false;
                 return true;
             }});
    }
    return o;
}

// Partner's game try accepted with help in the suit asked about (a loser at most there), or with a
// maximum and two losers there.
QList<Option> gameTryAnswers(const Auction& a, qint64 own, qint64 asked) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    return {{bid(4, own), withLength(meaning(M::Raise, QStringLiteral("Accepts the game try"), 7, 9), own, 3),
             Measure::Support, own,
             [own, asked](const LocalHandShape& h) {
                 return losersIn(h, asked) <= 1 || (losersIn(h, asked) == 2 && h.supportPoints(own) >= 9);
             }},
            {bid(3, own),
             withLength(meaning(M::SignOff, QStringLiteral("Declines the game try"), 0, 9), own, 3),
             Measure::Support, own}};
}

// The opener's second call once partner has answered a one-level suit opening.
QList<Option> openerRebids(const Auction& a, qint64 own, const QVBid& answer, const LocalBidMeaning& said) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (said.kind != M::Response || !isContractCall(answer))
        return o;
    o += openerSplinters(a, own, answer);
    const qint64 theirs = answer.color();
    const bool oneLevel = answer.value() == 0;
    if (theirs < 4 && (isMajor(theirs) || oneLevel)) {
        const qint64 low = a.cheapestLevel(theirs);
        // Three cards support a suit partner has shown five of.
        const qint64 support = said.minLengths[theirs] >= 5 ? 3 : 4;
        const QString text =
            support == 3 ? QStringLiteral("Three-card support") : QStringLiteral("Four-card support");
        const auto raise = [&](qint64 level, qint64 from, qint64 to) {
            if (level <= 4)
                o.append({bid(level, theirs), withLength(meaning(M::Raise, text, from, to), theirs, support),
                          Measure::Support, theirs});
        };
        if (low <= 3)
            raise(low, 12, 15);
        // Over their one-level overcall partner's major is raised on three cards with a minimum
        // short of a suit to rebid: left unraised, the fit is lost in the competition.
        if (low == 2 && support == 4 && isMajor(theirs) && isContractCall(*a.rho()) && a.rho()->value() == 0)
            o.append({bid(low, theirs),
                      withLength(meaning(M::Raise, QStringLiteral("Support: three cards or more"), 12, 15),
                                 theirs, 3),
                      Measure::Support, theirs,
                      [own](const LocalHandShape& h) { return h.lengths[own] < 6; }});
        raise(low + 1, 16, 18);
        // Over their suit, game in partner's major is also bid on three cards when no trump is out
        // for want of a stopper.
        bool contested = false;
        for (qint64 s = 0; s < 4; ++s)
            contested = contested || a.strainBidBy(1 - a.next() % 2, s);
        if (isMajor(theirs) && support == 4 && contested && low <= 3)
            o.append({bid(4, theirs),
                      withLength(meaning(M::Raise,
                                         QStringLiteral("Game: four-card support, or three and their suit "
                                                        "unguarded"),
                                         15, 21),
                                 theirs, 3),
                      Measure::Support, theirs,
                      [theirs](const LocalHandShape& h) { return h.lengths[theirs] >= 4; }});
        else if (isMajor(theirs))
            raise(4, 19, 21);
    }
    LocalBidMeaning nt = meaning(M::Rebid, QStringLiteral("Balanced, minimum"), 12, 14);
    nt.balanced = true;
    if (theirs == kNoTrump) {
        // 1NT is passed with a minimum, 2NT (game values) is not.
        const QVBid call = answer.value() == 1 ? bid(3, kNoTrump) : pass();
        o.append({call, nt});
        // The judgement stops there on unbalanced hands too, and short of slam on more.
        o.append(byJudgement(call, answer.value() == 0
                                       ? meaning(M::Rebid, QStringLiteral("Minimum, no game in view"), 12, 15)
                                       : meaning(M::Rebid, QStringLiteral("No slam in view"), 12,
                                                 answer.value() == 1 ? 17 : kMaxPoints)));
    } else if (oneLevel) {
        o.append({bid(1, kNoTrump), nt});
    } else {
        o.append({bid(2, kNoTrump), nt});
    }
    // A new suit at the one level.
    for (qint64 s : {2, 3})
        if (s != own && s > theirs && theirs < 4)
            o.append({bid(1, s), withLength(meaning(M::Rebid, QStringLiteral("New suit"), 12, 18), s, 4)});
    const qint64 rebid = a.cheapestLevel(own);
    // A minimum goes no higher than the two level; six-five shows the second suit first.
    const auto noSecondFive = [own, theirs](const LocalHandShape& h) {
        for (qint64 s = 0; s < own; ++s)
            if (s != theirs && h.lengths[s] >= 5)
                return false;
        return true;
    };
    const LocalBidMeaning jump =
        withLength(meaning(M::Rebid, QStringLiteral("Six or more, extra values"), 16, 18), own, 6);
    // The long suit's tricks count toward the jump: a point for each card past the fourth.
    if (rebid + 1 <= 3 && theirs != kNoTrump && isMajor(own))
        o.append({bid(rebid + 1, own), jump, Measure::Total, -1,
                  [noSecondFive](const LocalHandShape& h) { return h.points <= 15 && noSecondFive(h); }});
    if (rebid <= 2)
        o.append({bid(rebid, own),
                  withLength(meaning(M::Rebid, QStringLiteral("Six or more, minimum"), 12, 15), own, 6),
                  Measure::Points, -1, noSecondFive});
    if (rebid + 1 <= 3)
        o.append({bid(rebid + 1, own), jump});
    // Over a jump shift, which forces to game with slam in view, a six-card suit is bid again at three
    // whatever the strength: a jump to game would leave partner no room to look for the slam.
    if (rebid == 3 && said.forcing && said.minPoints >= 17 && a.next() == a.opening() + 4 &&
        a.calls.at(a.opening() + 1).isPass() && a.rho()->isPass())
        o.append({bid(3, own),
                  forcing(withLength(
                      meaning(M::Rebid, QStringLiteral("Six or more, forcing to game"), 11, 21), own, 6)),
                  Measure::Points, -1, noSecondFive});
    LocalBidMeaning strong = meaning(M::Rebid, QStringLiteral("Balanced, 18-19"), 18, 19);
    strong.balanced = true;
    bool invites = true;
    if (theirs == kNoTrump && answer.value() == 0) {
        // Opposite 6-10, 19 is enough for game and 18 asks partner; opposite the 8-10 of a 1NT
        // over their overcall, 18 is game.
        LocalBidMeaning game = strong;
        game.minPoints = qBound(qint64(18), kGamePoints - said.minPoints, qint64(19));
        game.maxPoints = 21;
        game.text = QStringLiteral("Balanced, %1-21").arg(game.minPoints);
        o.append({bid(3, kNoTrump), game});
        strong.text = QStringLiteral("Balanced, 18, invitation");
        strong.maxPoints = 18;
        invites = game.minPoints > 18;
    }
    // Over their two-level bid, with 1NT gone, the judgement bids 2NT on less, and 18-19 with their
    // suit stopped bids game, which partner's one-level answer makes up.
    const qsizetype over = a.lastContract();
    const bool noOneNoTrump = oneLevel && theirs != kNoTrump && a.cheapestLevel(kNoTrump) == 2 && over >= 0 &&
                              !a.isOurs(over) && a.calls.at(over).color() < 4;
    if (noOneNoTrump) {
        LocalBidMeaning game = strong;
        game.text = QStringLiteral("Balanced, 18-19, their suit stopped");
        o.append({bid(3, kNoTrump), game, Measure::Points, -1,
                  [t = a.calls.at(over).color()](const LocalHandShape& h) { return h.stops(t); }});
    } else if ((oneLevel || theirs == kNoTrump) && invites) {
        o.append({bid(2, kNoTrump), strong});
    }
    if (noOneNoTrump)
        o.append(byJudgement(bid(2, kNoTrump),
                             meaning(M::Rebid, QStringLiteral("A stopper in their suit"), 12, 17)));
    // A jump in a new suit: 19 or more, forcing to game.
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == own || s == theirs || a.cheapestLevel(s) + 1 > 3)
            continue;
        o.append({bid(a.cheapestLevel(s) + 1, s),
                  forcing(withLength(meaning(M::Rebid, QStringLiteral("Jump shift, forcing to game"), 19, 21),
                                     s, 4)),
                  Measure::Points, -1, [s, own, theirs](const LocalHandShape& h) {
                      QList<qint64> others;
                      for (qint64 t = 0; t < 4; ++t)
                          if (t != own && t != theirs)
                              others.append(t);
                      return !h.isBalanced() && longestAmong(h, others) == s;
                  }});
    }
    for (qint64 s : {3, 2, 1, 0}) {
        // The opponents' suit bid again asks for a stopper in it.
        if (s == own || s == theirs || a.cheapestLevel(s) != 2 || a.strainBidBy(1 - a.next() % 2, s))
            continue;
        const bool reverse = s > own;
        o.append(
            {bid(2, s),
             withLength(meaning(M::Rebid, reverse ? QStringLiteral("Reverse") : QStringLiteral("New suit"),
                                reverse ? 17 : 12, reverse ? 21 : 18),
                        s, 4)});
    }
    if (theirs != kNoTrump && rebid <= 2)
        o.append({bid(rebid, own), withLength(meaning(M::Rebid, QStringLiteral("Minimum"), 11, 15), own, 5)});
    return o;
}

} // namespace qv::local::bidding
