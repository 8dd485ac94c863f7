#include "engine/LocalBiddingRules.h"

#include <algorithm>
#include <bit>

namespace qv::local::bidding {

qint64 losers(const LocalHandShape& h) {
    qint64 total = 0;
    for (qint64 s = 0; s < 4; ++s) {
        const qint64 top = qMin<qint64>(h.lengths[s], 3);
        qint64 held = 0;
        for (qint64 k = 0; k < top; ++k)
            held += (h.ranks[s] >> (12 - k)) & 1;
        total += top - held;
    }
    return total;
}

qint64 fitTricks(const LocalHandShape& h, const Known& partner) {
    // An opening of 12 holds some seven losers, every three points more one fewer.
    const qint64 theirs = qBound(qint64(4), 11 - partner.likely() / 3, qint64(10));
    return 24 - losers(h) - theirs;
}

// The asker's decision once partner has shown his aces, or his key cards.
QVBid afterAces(const LocalHandShape& h, const Auction& a, qint64 trump, qint64 combined) {
    const QVBid& answer = a.calls.at(a.lastActionOf(a.partner()));
    const qint64 key = keySuit(a, a.me());
    const qsizetype asked = a.lastActionOf(a.me());
    // Every key card and the queen are held: a king missing at most leaves the thirteenth trick to
    // the trumps and the side suits' aces and kings.
    if (kingsAsked(a, asked, a.calls.at(asked)) >= 0) {
        const QVBid call = bid(sideKings(h, key) + answer.color() >= 2 ? 7 : 6, trump);
        return LocalBiddingSystem::isLegalNextCall(a.calls, call) ? call : pass();
    }
    // Every key card is held: the queen with kings enough beside it, or the values, make the grand.
    if (queenAsked(a, asked, a.calls.at(asked)) >= 0) {
        const bool queen = answer.color() != key;
        const qint64 kings = sideKings(h, key) + (queen && answer.color() < kNoTrump ? 1 : 0);
        // The kings partner's answer denies, those of the suits shown before his: two of them
        // missing here as well leave the grand a guess.
        qint64 denied = 0;
        const qint64 step = a.calls.at(asked).color();
        for (qint64 s = step + 1; s <= step + 4; ++s) {
            const qint64 suit = s % 4;
            if (!queenAnswerShowsKing(step, key, suit))
                continue;
            if (answer.color() == suit)
                break;
            denied += ((h.ranks[suit] >> 11) & 1) == 0 ? 1 : 0;
        }
        const bool grand = queen && denied <= 1 &&
                           (combined >= kSlamPoints || kings >= 2 ||
                            (combined >= kSlamPoints - 2 && fitTricks(h, a.known[a.partner()]) >= 12));
        const QVBid call = bid(grand ? 7 : 6, trump);
        return LocalBiddingSystem::isLegalNextCall(a.calls, call) ? call : pass();
    }
    const qint64 mine = keyCards(h, key);
    qint64 missing = 0;
    bool queen = true;
    if (key < 0) {
        qint64 shown = answer.color();
        if (shown == 0 && mine == 0)
            shown = 4;
        missing = 4 - mine - shown;
    } else {
        const qint64 fewer = answer.color() == 0 ? 1 : answer.color() == 1 ? 0 : 2;
        // The higher count when partner's strength suggests it: he holds about his share, by
        // points, of the key cards outside this hand.
        const qint64 outside = 40 - h.points;
        const bool more = mine + fewer + 3 <= 5 &&
                          2 * (5 - mine) * a.known[a.partner()].likely() > (2 * fewer + 3) * outside;
        missing = 5 - mine - fewer - (more ? 3 : 0);
        queen = answer.color() == 3 || ((h.ranks[key] >> 10) & 1) ||
                h.lengths[key] + a.known[a.partner()].minLengths[key] >= 10;
    }
    // With every key card and the queen of trumps the grand needs no more than a slam's points, or
    // two fewer when the losers already leave twelve tricks on partner's likely strength.
    const bool grand = queen && (combined >= kSlamPoints ||
                                 (combined >= kSlamPoints - 2 && fitTricks(h, a.known[a.partner()]) >= 12));
    // Short of a slam's points the kings decide, where every answer past six of the trumps shows
    // enough of them for the grand.
    if (key >= 0 && key == trump && missing == 0 && queen && !grand && sideKings(h, key) + trump >= 1 &&
        kingsAsked(a, a.next(), bid(5, kNoTrump)) == key &&
        LocalBiddingSystem::isLegalNextCall(a.calls, bid(5, kNoTrump))) {
        QVBid ask = bid(5, kNoTrump);
        ask.setIsAlert(true);
        return ask;
    }
    // Every key card but the queen of trumps unknown: the next step asks for it, no answer passing
    // six of the trumps.
    if (key >= 0 && key == trump && missing == 0 && !queen && answer.value() == 4 && answer.color() <= 1) {
        QVBid ask = bid(5, answer.color() + 1 == key ? key + 1 : answer.color() + 1);
        if (queenAsked(a, a.next(), ask) == key && LocalBiddingSystem::isLegalNextCall(a.calls, ask)) {
            ask.setIsAlert(true);
            return ask;
        }
    }
    const qint64 level = missing >= 2 ? 5 : missing == 1 ? 6 : grand ? 7 : 6;
    QVBid call = bid(level, trump);
    if (!LocalBiddingSystem::isLegalNextCall(a.calls, call)) {
        if (level == 5 && sameCall(answer, call))
            return pass();
        // An answer past five of the suit, two key cards missing: 5NT stops short of the slam.
        if (level == 5 && trump < kNoTrump && LocalBiddingSystem::isLegalNextCall(a.calls, bid(5, kNoTrump)))
            call = bid(5, kNoTrump);
        else
            call = bid(6, trump);
    }
    // Where 5NT would ask for kings, five of the key suit stops instead.
    if (level == 5 && sameCall(call, bid(5, kNoTrump)) && kingsAsked(a, a.next(), call) >= 0)
        call = bid(5, key);
    // So too where five of another suit would ask for the queen.
    if (level == 5 && queenAsked(a, a.next(), call) >= 0)
        call = bid(5, key);
    return LocalBiddingSystem::isLegalNextCall(a.calls, call) ? call : pass();
}

QList<Option> openerSplinters(const Auction& a, qint64 own, const QVBid& answer) {
    QList<Option> o;
    const qint64 major = answer.color();
    const qsizetype open = a.opening();
    if (!a.rho()->isPass() || answer.value() != 0 || !isMajor(major) || open < 0 || a.next() != open + 4 ||
        !a.calls.at(open + 1).isPass())
        return o;
    for (const auto& [call, m] : splinters(a, major, own, QStringLiteral("forcing to game"), 19, 21))
        o.append({call, m, Measure::Support, major});
    return o;
}

QList<std::pair<QVBid, LocalBidMeaning>> splinters(const Auction& a, qint64 major, qint64 own,
                                                   const QString& values, qint64 minPoints,
                                                   qint64 maxPoints) {
    QList<std::pair<QVBid, LocalBidMeaning>> out;
    for (qint64 s : {3, 2, 1, 0}) {
        const qint64 level = a.cheapestLevel(s) + 2;
        if (s == own || s == major || level > 4 || (level == 4 && isMajor(s)))
            continue;
        LocalBidMeaning m = withLength(
            alerted(meaning(LocalBidMeaning::Raise,
                            QStringLiteral("Splinter: four-card support, a singleton or void in %1, %2")
                                .arg(kStrainNames[s], values),
                            minPoints, maxPoints),
                    true),
            major, 4);
        m.maxLengths[s] = 1;
        out.append({bid(level, s), m});
    }
    return out;
}

qint64 openerSplinterAnswered(const Auction& a, qsizetype at) {
    using M = LocalBidMeaning;
    const qsizetype open = a.uncontestedOpening(at);
    if (open < 0 || a.calls.at(open).value() != 0)
        return -1;
    const QVBid& answer = a.calls.at(open + 2);
    const QVBid& splinter = a.calls.at(open + 4);
    // The opener's only other raise is of the major itself.
    if (answer.value() != 0 || !isMajor(answer.color()) || a.meanings.at(open + 2).kind != M::Response ||
        !isContractCall(splinter) || splinter.color() >= 4 || splinter.color() == answer.color() ||
        a.meanings.at(open + 4).kind != M::Raise || !a.meanings.at(open + 4).alert)
        return -1;
    return answer.color();
}

// The four-four fit is known, so the major at game promises no fifth card; the key cards are asked
// from the least the slam try asks them on: the controls and a likely 31.
std::optional<LocalBidMeaning> openerSplinterAnswer(const Auction& a, const QVBid& call) {
    using M = LocalBidMeaning;
    const qint64 major = openerSplinterAnswered(a, a.next());
    if (major < 0)
        return std::nullopt;
    if (sameCall(call, bid(4, major)))
        return withLength(meaning(M::SignOff, QStringLiteral("No slam: too few values outside the shortness"),
                                  a.known[a.me()].minPoints),
                          major, 4);
    if (sameCall(call, bid(4, kNoTrump)))
        return meaning(M::AceAsk,
                       QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1")
                           .arg(kStrainNames[major]),
                       qMax<qint64>(0, kSlamPoints - 2 - a.known[a.partner()].likely()));
    return std::nullopt;
}

qint64 splinterShortness(const Auction& a, qsizetype at) {
    using M = LocalBidMeaning;
    const qsizetype open = a.opening();
    if (open < 0 || at != open + 4 || at > a.next() || a.meanings.at(open).kind != M::Opening ||
        a.calls.at(open).value() != 0 || !isMajor(a.calls.at(open).color()) ||
        !a.calls.at(open + 1).isPass() || !a.calls.at(open + 3).isPass())
        return -1;
    const QVBid& splinter = a.calls.at(open + 2);
    const LocalBidMeaning& said = a.meanings.at(open + 2);
    if (!isContractCall(splinter) || splinter.color() >= 4 || splinter.color() == a.calls.at(open).color() ||
        said.kind != M::Raise || !said.alert || said.maxLengths[splinter.color()] > 1)
        return -1;
    return splinter.color();
}

// Opposite the shortness every honour there but the ace is wasted: with none and a sound opening's
// values, all of them working, the side's cards are a slam's.
QList<Option> splinterAnswers(const Auction& a, qint64 major, qint64 shortness) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    const LocalBidMeaning ask = meaning(
        M::AceAsk,
        QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1").arg(kStrainNames[major]),
        kSplinterAskPoints);
    // No king, queen or jack in the short suit.
    return {{bid(4, kNoTrump), ask, Measure::Points, -1,
             [shortness](const LocalHandShape& h) { return (h.ranks[shortness] >> 9 & 0x7) == 0; }}};
}

bool fourNoTrumpInvites(const Auction& a) {
    using M = LocalBidMeaning;
    qsizetype partnerContract = -1;
    for (qsizetype i = a.partner(); i < a.calls.size(); i += 4)
        if (isContractCall(a.calls.at(i)))
            partnerContract = i;
    if (partnerContract >= 0 && a.calls.at(partnerContract).color() == kNoTrump)
        return true;
    const QList<qsizetype> partners = a.actionsOf(a.partner());
    const QList<qsizetype> mine = a.actionsOf(a.me());
    if (partners.size() != 2 || mine.size() != 1)
        return false;
    const qsizetype open = partners.first();
    if (open != a.next() - 6 || a.meanings.at(open).kind != M::NoTrumpOpening ||
        a.calls.at(open).color() != kNoTrump || mine.first() != open + 2 ||
        a.meanings.at(mine.first()).kind != M::Stayman || partners.last() != open + 4)
        return false;
    for (qsizetype i = open + 1; i < a.next(); i += 2)
        if (!a.calls.at(i).isPass())
            return false;
    return a.calls.at(partners.last()).color() == 1;
}

std::optional<QVBid> slamCall(const Auction& a, const Estimate& e) {
    using M = LocalBidMeaning;
    const bool atSlam = e.ours && e.current.value() >= 5;
    bool asked = false;
    bool tried = false;
    for (qsizetype i = a.next() % 2; i < a.calls.size(); i += 2) {
        asked = asked || a.meanings.at(i).kind == M::AceAsk;
        tried = tried || a.meanings.at(i).kind == M::Quantitative;
    }
    const bool quantitative = fourNoTrumpInvites(a);
    const bool fourNoTrump = LocalBiddingSystem::isLegalNextCall(a.calls, bid(4, kNoTrump));
    if (e.low >= kSlamPoints) {
        if (e.strain != kNoTrump && !asked && !quantitative && fourNoTrump)
            return bid(4, kNoTrump);
        if (atSlam)
            return pass();
        return bid(e.strain == kNoTrump && e.low >= kGrandPoints ? 7 : 6, e.strain);
    }
    // A minor fit that needs eleven tricks for game is worth twelve on a little more: with the
    // controls and 30 likely, the key cards are asked, or the slam bid where 4NT would invite. The
    // high cards may fall a point short of the minor's game, the shape counted in 30 making it up.
    if (e.minor >= 0 && !atSlam && !asked && !tried && e.minorLow >= kMinorGamePoints &&
        e.minorLikely >= kSlamPoints - 3 && e.likelyHonours >= kMinorGamePoints - 1) {
        if (fourNoTrump && !quantitative)
            return bid(4, kNoTrump);
        if (LocalBiddingSystem::isLegalNextCall(a.calls, bid(6, e.minor)))
            return bid(6, e.minor);
    }
    if (atSlam || asked || tried || !fourNoTrump)
        return std::nullopt;
    // Slam likely but not sure: partner decides on an invitation, or the aces decide.
    // Opposite no trump a fit is worth no more than the points, and 4NT still invites. Without a
    // fit, opposite a range a point wide, it invites a point lower: partner accepts only at its top,
    // where the side holds 32.
    const Known& partner = a.known[a.partner()];
    const qint64 lower = e.strain == kNoTrump && partner.maxPoints - partner.minPoints <= 1 ? 1 : 0;
    if (quantitative && e.likely >= kSlamPoints - 1 - lower && e.high >= kSlamPoints - lower)
        return bid(4, kNoTrump);
    if (!quantitative && e.likely >= kSlamPoints && e.low >= kSlamPoints - 2 &&
        e.likelyHonours >= kSlamPoints - 2)
        return bid(4, kNoTrump);
    // Without a fit the aces are asked from a little lower: the long suits of a side with 29
    // points or more, balanced or not, bring twelve tricks more often than not.
    if (!quantitative && e.strain == kNoTrump && e.likely >= kSlamPoints - 1 && e.low >= kSlamPoints - 4 &&
        e.likelyHonours >= kSlamPoints - 4)
        return bid(4, kNoTrump);
    // A major fit makes twelve tricks on 29 points more often than not; the key cards keep the
    // side out of a slam missing two, the controls out of one with two quick losers. With every
    // suit controlled the shape makes up a point of the high cards.
    if (!quantitative && e.controls && e.low >= kSlamPoints - 4 && e.likely >= kSlamPoints - 2 &&
        e.likelyHonours >= kSlamPoints - 5)
        return bid(4, kNoTrump);
    // Opener's minor bid again, and a fit with slam in view: shown below 3NT, which stays open.
    if (e.minor >= 0 || e.minorUncontrolled >= 0) {
        const qint64 fit = e.minor >= 0 ? e.minor : e.minorUncontrolled;
        if (e.minorLikely >= kSlamPoints - 3 && isMinorRebidRaise(a, a.next(), bid(3, fit)) &&
            LocalBiddingSystem::isLegalNextCall(a.calls, bid(3, fit)))
            return bid(3, fit);
    }
    return std::nullopt;
}

namespace {

// An ace, a king, a singleton or a void.
bool controls(const LocalHandShape& h, qint64 s) {
    return h.lengths[s] <= 1 || (h.ranks[s] >> 11) != 0;
}

QList<qint64> sideSuits(qint64 major) {
    QList<qint64> suits;
    for (qint64 s = 0; s < 4; ++s)
        if (s != major)
            suits.append(s);
    return suits;
}

// The strength that looks for slam opposite a limit raise, short of asking for key cards at once.
bool limitRaiseTryValues(const LocalHandShape& h, qint64 major) {
    const qint64 total = h.totalPoints();
    if (h.points < kLimitRaiseTryPoints || total < kLimitRaiseTryTotal || total >= 22 ||
        *std::min_element(h.lengths.begin(), h.lengths.end()) > 1)
        return false;
    bool all = true;
    for (qint64 s : sideSuits(major))
        all = all && controls(h, s);
    return !(all && total >= 20 && h.points >= 18);
}

} // namespace

LocalBidMeaning forcingRaiseMeaning(qint64 major) {
    return withLength(
        alerted(meaning(LocalBidMeaning::Raise,
                        QStringLiteral("Forcing raise: four or more %1, game values, asks the opener to "
                                       "describe his hand")
                            .arg(kStrainNames[major]),
                        13, 16),
                true),
        major, 4);
}

qint64 forcingRaised(const Auction& a, qsizetype at) {
    const qsizetype open = a.opening();
    if (open < 0 || at != open + 4 || at > a.next() || a.meanings.at(open).kind != LocalBidMeaning::Opening)
        return -1;
    const QVBid& opening = a.calls.at(open);
    if (opening.value() != 0 || !isMajor(opening.color()) || !a.calls.at(open + 1).isPass() ||
        !a.calls.at(open + 3).isPass() || !sameCall(a.calls.at(open + 2), bid(2, kNoTrump)) ||
        a.meanings.at(open + 2).kind != LocalBidMeaning::Raise || !a.meanings.at(open + 2).alert)
        return -1;
    return opening.color();
}

// A second suit that takes tricks first, then a shortness whatever the strength, as they tell most
// about the fit; then the strength.
QList<Option> forcingRaiseRebids(const Auction& a, qint64 major) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    for (qint64 s : sideSuits(major)) {
        if (s > major)
            continue;
        o.append(
            {bid(4, s),
             forcing(withLength(
                 meaning(M::Rebid,
                         QStringLiteral("A second suit: five or more %1 with two of the top three honours")
                             .arg(kStrainNames[s])),
                 s, 5)),
             Measure::Points, -1,
             [s](const LocalHandShape& h) { return std::popcount(quint16(h.ranks[s] >> 10 & 0x7)) >= 2; }});
    }
    for (qint64 s : sideSuits(major)) {
        LocalBidMeaning m = forcing(alerted(meaning(
            M::Rebid, QStringLiteral("A singleton or void in %1, forcing to game").arg(kStrainNames[s]))));
        m.maxLengths[s] = 1;
        o.append({bid(3, s), m, Measure::Points, -1, [major, s](const LocalHandShape& h) {
                      // The shorter of two shortnesses, the cheaper of equals.
                      for (qint64 t : sideSuits(major))
                          if (h.lengths[t] < h.lengths[s] || (h.lengths[t] == h.lengths[s] && t < s))
                              return false;
                      return true;
                  }});
    }
    o.append({bid(3, major),
              forcing(meaning(M::Rebid, QStringLiteral("Extra values, no singleton or void"),
                              kForcingRaiseExtraPoints)),
              Measure::Points});
    o.append({bid(4, major),
              meaning(M::Rebid, QStringLiteral("A minimum, no singleton or void"), 0,
                      kForcingRaiseExtraPoints - 1),
              Measure::Points});
    return o;
}

qint64 forcingRaiseDescribed(const Auction& a, qsizetype at) {
    const qint64 major = forcingRaised(a, at - 2);
    if (major < 0 || at > a.next() || !isContractCall(a.calls.at(at - 2)) ||
        a.meanings.at(at - 2).kind != LocalBidMeaning::Rebid)
        return -1;
    return major;
}

// The key cards are asked where the opener's description leaves the side a slam's values: nothing
// wasted opposite his shortness, a fit for his second suit, or his extra values; over his minimum
// the judgement weighs it.
QList<Option> forcingRaiseAsks(const Auction& a, qint64 major, const QVBid& described) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass() || !isContractCall(described))
        return {};
    const qint64 s = described.color();
    const qint64 level = described.value() + 1;
    qint64 fewest = kForcingRaiseExtraAskPoints;
    std::function<bool(const LocalHandShape&)> test;
    if (s == major && level == 3) {
        fewest = kForcingRaiseExtraAskPoints;
    } else if (s < 4 && s != major && level == 3) {
        fewest = kForcingRaiseShortnessAskPoints;
        test = [s](const LocalHandShape& h) { return (h.ranks[s] >> 9 & 0x7) == 0; };
    } else if (s < 4 && s != major && level == 4) {
        fewest = kForcingRaiseSecondSuitAskPoints;
        test = [s](const LocalHandShape& h) { return h.lengths[s] >= 3 && (h.ranks[s] >> 10 & 0x7) != 0; };
    } else {
        return {};
    }
    QList<Option> o{
        {bid(4, kNoTrump),
         alerted(meaning(M::AceAsk,
                         QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1")
                             .arg(kStrainNames[major]),
                         fewest)),
         Measure::Points, -1, test}};
    // His second suit is forcing even at game: short of the ask the fit is the major.
    if (level == 4 && s != major && s < 4)
        o.append({bid(4, major),
                  withLength(meaning(M::Rebid, QStringLiteral("Back to %1: fewer than %2 points or no fit "
                                                              "headed by an honour for %3")
                                                   .arg(kStrainNames[major])
                                                   .arg(kForcingRaiseSecondSuitAskPoints)
                                                   .arg(kStrainNames[s])),
                             major, 4)});
    return o;
}

QList<Option> limitRaiseSlamTries(const Auction& a, qint64 major) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    for (qint64 s : sideSuits(major)) {
        LocalBidMeaning m = alerted(
            meaning(M::Ask,
                    QStringLiteral("Slam try: asks for an ace, king, singleton or void in %1, controls the "
                                   "other suits")
                        .arg(kStrainNames[s]),
                    kLimitRaiseTryPoints),
            true);
        o.append({a.cheapest(s), m, Measure::Points, -1, [major, s](const LocalHandShape& h) {
                      if (!limitRaiseTryValues(h, major) || controls(h, s))
                          return false;
                      for (qint64 t : sideSuits(major))
                          if (t != s && !controls(h, t))
                              return false;
                      return true;
                  }});
    }
    o.append({bid(3, kNoTrump),
              alerted(meaning(M::Ask,
                              QStringLiteral("Slam try: an ace, king, singleton or void in every side suit"),
                              kLimitRaiseTryPoints),
                      true),
              Measure::Points, -1, [major](const LocalHandShape& h) {
                  if (!limitRaiseTryValues(h, major))
                      return false;
                  for (qint64 t : sideSuits(major))
                      if (!controls(h, t))
                          return false;
                  return true;
              }});
    return o;
}

qint64 limitRaiseSlamTry(const Auction& a, qsizetype at) {
    const qsizetype tried = tryOverRaise(a, at, 3);
    if (tried < 0 || a.meanings.at(tried).kind != LocalBidMeaning::Ask)
        return -1;
    return a.calls.at(tried).color();
}

// The key cards are asked with a control in the suit partner asks about and a good raise, the
// aces and kings counting for more than queens and jacks; else game.
QList<Option> limitRaiseSlamTryAnswers(const Auction& a, qint64 major, qint64 asked) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    LocalBidMeaning ask = alerted(meaning(
        M::AceAsk,
        QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1").arg(kStrainNames[major]),
        kLimitRaiseAcceptPoints - 2));
    return {
        {bid(4, kNoTrump), ask, Measure::Support, major,
         [major, asked](const LocalHandShape& h) {
             if (asked < 4 && !controls(h, asked))
                 return false;
             // Over hearts the answer of two key cards and the queen leaves no stop at five.
             if (keyCards(h, major) < (major == 2 ? 2 : 1))
                 return false;
             qint64 top = 0;
             for (qint64 s = 0; s < 4; ++s)
                 top += (h.ranks[s] >> 12 & 1) * 2 + (h.ranks[s] >> 11 & 1);
             const qint64 support = h.supportPoints(major);
             // The king or queen of trumps fills the opener's suit: a control fewer is enough.
             const bool trumpHonour = (h.ranks[major] >> 10 & 0x3) != 0;
             return (support >= kLimitRaiseAcceptPoints && top >= kLimitRaiseAcceptControls - 1) ||
                    (support >= kLimitRaiseAcceptPoints - 1 && top >= kLimitRaiseAcceptControls) ||
                    (support >= kLimitRaiseAcceptPoints - 1 && top >= kLimitRaiseAcceptControls - 2 &&
                     trumpHonour);
         }},
        {bid(4, major),
         withLength(meaning(M::SignOff, QStringLiteral("No slam: a control or values missing")), major, 3)}};
}

bool isMinorRebidRaise(const Auction& a, qsizetype at, const QVBid& call) {
    const qsizetype open = a.uncontestedOpening(at);
    if (open < 0 || !isContractCall(call))
        return false;
    const QVBid& opening = a.calls.at(open);
    const QVBid& response = a.calls.at(open + 2);
    return opening.value() == 0 && opening.color() <= 1 && isContractCall(response) &&
           response.value() == 0 && response.color() != kNoTrump &&
           a.meanings.at(open + 2).kind == LocalBidMeaning::Response &&
           sameCall(a.calls.at(open + 4), bid(2, opening.color())) && sameCall(call, bid(3, opening.color()));
}

LocalBidMeaning minorRebidRaiseMeaning(qint64 minor) {
    return forcing(withLength(
        meaning(LocalBidMeaning::Raise,
                QStringLiteral("Support for %1, slam interest, forcing").arg(kStrainNames[minor]), 16),
        minor, 3));
}

// With extra values the key cards are asked when every other suit partner has not bid holds an
// ace, a king or shortness here; else 3NT, to play.
QList<Option> minorRebidRaiseAnswers(const Auction& a, qint64 minor) {
    using M = LocalBidMeaning;
    std::array<bool, 4> partnerBid{};
    for (qsizetype i : a.actionsOf(a.partner()))
        if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() < 4)
            partnerBid[size_t(a.calls.at(i).color())] = true;
    const auto controlled = [minor, partnerBid](const LocalHandShape& h) {
        for (qint64 s = 0; s < 4; ++s)
            if (s != minor && !partnerBid[size_t(s)] && h.lengths[s] > 1 && (h.ranks[s] >> 11) == 0)
                return false;
        return true;
    };
    LocalBidMeaning ask = alerted(meaning(
        M::AceAsk,
        QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1").arg(kStrainNames[minor]),
        13));
    return {
        {bid(4, kNoTrump), ask, Measure::Points, -1, controlled},
        {bid(3, kNoTrump), meaning(M::SignOff, QStringLiteral("No slam: a minimum or a control missing"))}};
}

QList<Option> noTrumpMinorTries() {
    using M = LocalBidMeaning;
    QList<Option> o;
    // The longer minor, diamonds with five of each; on 13 only a six-card suit, whose tricks make up
    // the point, and below it a seven-card one, whose tricks 3NT may never reach.
    for (qint64 s : {1, 0})
        o.append({bid(3, s),
                  forcing(withLength(
                      meaning(M::Response,
                              QStringLiteral("Five or more %1, slam interest, forcing").arg(kStrainNames[s]),
                              kNoTrumpMinorTryLongPoints, 15),
                      s, 5)),
                  Measure::Points, -1, [s](const LocalHandShape& h) {
                      if (h.lengths[s] < h.lengths[1 - s])
                          return false;
                      if (h.points < 13)
                          return h.lengths[s] >= 7;
                      return h.points >= 14 || h.lengths[s] >= 6;
                  }});
    return o;
}

bool isNoTrumpMinorTry(const Auction& a, qsizetype at) {
    const qsizetype open = a.opening();
    if (open < 0 || at != open + 2 || at >= a.calls.size() || !a.calls.at(open + 1).isPass())
        return false;
    const QVBid& call = a.calls.at(at);
    return a.meanings.at(open).kind == LocalBidMeaning::NoTrumpOpening && a.calls.at(open).value() == 0 &&
           isContractCall(call) && call.value() + 1 == 3 && call.color() <= 1 &&
           a.meanings.at(at).kind == LocalBidMeaning::Response;
}

// A fit asks for key cards, and so do two cards of it on more than a minimum; anything else rests
// in 3NT.
QList<Option> noTrumpMinorTryAnswers(qint64 minor) {
    using M = LocalBidMeaning;
    LocalBidMeaning ask =
        withLength(alerted(meaning(M::AceAsk,
                                   QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1")
                                       .arg(kStrainNames[minor]),
                                   15)),
                   minor, 3);
    LocalBidMeaning wide = ask;
    wide.minPoints = 16;
    wide.minLengths[minor] = 2;
    return {{bid(4, kNoTrump), ask},
            {bid(4, kNoTrump), wide},
            {bid(3, kNoTrump), meaning(M::SignOff, QStringLiteral("No slam: a minimum or no fit"))}};
}

qint64 controlBidAgreed(const Auction& a, qsizetype at, const QVBid& call) {
    using M = LocalBidMeaning;
    const qsizetype open = a.opening();
    if (open < 0 || at > a.next() || at < open + 4 || (at - open) % 2 != 0 || !isContractCall(call) ||
        call.value() + 1 != 4 || call.color() >= kNoTrump)
        return -1;
    for (qsizetype i = open + 1; i < at; i += 2)
        if (!a.calls.at(i).isPass())
            return -1;
    const QVBid& agreed = a.calls.at(at - 2);
    const qint64 major = agreed.color();
    if (!isContractCall(agreed) || agreed.value() + 1 != 3 || !isMajor(major) || call.color() >= major)
        return -1;
    const auto bidBefore = [&](qsizetype from) {
        for (qsizetype i = from; i >= open; i -= 4)
            if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == major)
                return true;
        return false;
    };
    // A suit of this hand's own bid again is natural.
    for (qsizetype i = at - 4; i >= open; i -= 4)
        if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == call.color())
            return -1;
    const LocalBidMeaning& said = a.meanings.at(at - 2);
    // Partner's raise of this hand's suit, other than the limit raise of its opening, which has tries
    // of its own; or his six-card suit bid again with extras.
    const bool limitRaise = at == open + 4 && a.calls.at(open).value() == 0;
    const bool raised = said.kind == M::Raise && !limitRaise && bidBefore(at - 4);
    const QVBid& response = a.calls.at(open + 2);
    const bool twoOverOne = at == open + 6 && isContractCall(response) && response.value() + 1 == 2 &&
                            response.color() < kNoTrump && a.meanings.at(open + 2).forcing;
    const bool rebid = said.kind == M::Rebid && open % 4 == (at + 2) % 4 && said.minLengths[major] >= 6 &&
                       bidBefore(at - 6) && twoOverOne;
    // Partner's four-card major over this hand's Stayman, game forced by the 2NT opening.
    const bool stayman = said.kind == M::Response && a.meanings.at(at - 4).kind == M::Stayman &&
                         a.calls.at(at - 4).value() + 1 == 3 && said.minLengths[major] == 4;
    return raised || rebid || stayman ? major : -1;
}

namespace {

// The suits below `suit` the seat at `position` has not bid: a control bid there denies a control.
QList<qint64> skippedBelow(const Auction& a, qint64 position, qint64 suit) {
    QList<qint64> skipped;
    for (qint64 s = 0; s < suit; ++s) {
        bool bidThere = false;
        for (qsizetype i : a.actionsOf(position))
            bidThere = bidThere || (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == s);
        if (!bidThere)
            skipped.append(s);
    }
    return skipped;
}

} // namespace

LocalBidMeaning controlBidMeaning(const Auction& a, qint64 major, qint64 suit) {
    QString none;
    for (qint64 s : skippedBelow(a, a.me(), suit))
        none += (none.isEmpty() ? QString() : QStringLiteral(" or ")) + kStrainNames[s];
    const QString text =
        QStringLiteral("Control bid: slam interest in %1, an ace, king, singleton or void in %2")
            .arg(kStrainNames[major], kStrainNames[suit]) +
        (none.isEmpty() ? QString() : QStringLiteral(", none in ") + none);
    // The control bid agrees the major: this hand holds what makes eight with partner's.
    const qint64 support =
        qMax<qint64>(a.known[a.me()].minLengths[major], 8 - a.known[a.partner()].minLengths[major]);
    return withLength(alerted(meaning(LocalBidMeaning::Ask, text,
                                      qMax<qint64>(0, kSlamPoints - 6 - a.known[a.partner()].likely())),
                              true),
                      major, support);
}

// The key cards are asked with a control in every suit partner's control bid denied and values
// past the least this hand has shown: with a shortness or a six-card suit, as a flat hand brings no
// tricks past its points, unless it was bid as balanced, where the high cards must be there. Else
// game.
QList<Option> controlBidAnswers(const Auction& a, qint64 major, qint64 suit) {
    using M = LocalBidMeaning;
    if (!a.rho()->isPass())
        return {};
    const Known& me = a.known[a.me()];
    const qint64 upperHalf = (me.minPoints + capOf(me) + 1) / 2;
    const QList<qint64> skipped = skippedBelow(a, a.partner(), suit);
    return {{bid(4, kNoTrump),
             alerted(meaning(M::AceAsk,
                             QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1")
                                 .arg(kStrainNames[major]),
                             upperHalf)),
             Measure::Support, major,
             [skipped, upperHalf, balanced = me.balanced](const LocalHandShape& h) {
                 if (balanced && h.points < upperHalf)
                     return false;
                 if (!balanced && *std::min_element(h.lengths.begin(), h.lengths.end()) > 1 &&
                     *std::max_element(h.lengths.begin(), h.lengths.end()) < 6)
                     return false;
                 for (qint64 s : skipped)
                     if (!controls(h, s))
                         return false;
                 return true;
             }},
            {bid(4, major),
             meaning(M::SignOff, QStringLiteral("No slam: no extra values, or a control missing"))}};
}

std::optional<QVBid> controlBid(const LocalHandShape& h, const Auction& a, qint64 fit, qint64 likely) {
    const Known& partner = a.known[a.partner()];
    if (!isMajor(fit) || likely < kSlamPoints - 3 || h.points + partner.likely() < kSlamPoints - 6)
        return std::nullopt;
    for (qint64 s = 0; s < fit; ++s) {
        if (controlBidAgreed(a, a.next(), bid(4, s)) != fit)
            continue;
        if (controls(h, s)) {
            QVBid call = bid(4, s);
            call.setIsAlert(true);
            return call;
        }
    }
    return std::nullopt;
}

} // namespace qv::local::bidding
