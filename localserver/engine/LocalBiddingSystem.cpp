#include "engine/LocalBiddingRules.h"

#include <QJsonValue>

#include <algorithm>
#include <bit>

namespace qv::local {

namespace bidding {

namespace {

QList<Option> systemOptions(const Auction& a) {
    using M = LocalBidMeaning;
    const qsizetype open = a.opening();
    if (open < 0)
        return openingOptions();
    const QList<qsizetype> mine = a.actionsOf(a.me());
    const QList<qsizetype> partners = a.actionsOf(a.partner());
    const qsizetype last = partners.isEmpty() ? -1 : partners.last();
    const bool justActed = last >= 0 && last == a.next() - 2;
    const LocalBidMeaning said = last >= 0 ? a.meanings.at(last) : LocalBidMeaning();
    const qint64 partnerPoints = a.known[a.partner()].minPoints;
    if (justActed && said.kind == M::AceAsk && a.rho()->isPass()) {
        if (const qint64 key = kingsAsked(a, last, a.calls.at(last)); key >= 0)
            return kingAnswers(key);
        if (const qint64 key = queenAsked(a, last, a.calls.at(last)); key >= 0)
            return queenAnswers(a, key);
        return keyCardAnswers(a);
    }
    if (justActed && a.rho()->isPass() && isNoTrumpMinorTry(a, last))
        return noTrumpMinorTryAnswers(a.calls.at(last).color());
    if (justActed && a.rho()->isPass() && isMinorRebidRaise(a, last, a.calls.at(last)))
        return minorRebidRaiseAnswers(a, a.calls.at(last).color());
    if (justActed && a.rho()->isPass() && said.kind == M::Ask && said.alert)
        if (const qint64 major = controlBidAgreed(a, last, a.calls.at(last)); major >= 0)
            return controlBidAnswers(a, major, a.calls.at(last).color());
    if (justActed && said.kind == M::SignOff)
        return {{pass(), meaning(M::Pass, QStringLiteral("Accepts"))}};
    if (justActed && said.kind == M::Quantitative) {
        const Known& me = a.known[a.me()];
        const qint64 upperHalf = (me.minPoints + capOf(me) + 1) / 2;
        const qint64 accepts = qMin(kSlamPoints - partnerPoints, upperHalf);
        // A five-card suit takes a trick its points do not show: a point fewer accepts.
        return {
            {bid(6, kNoTrump), meaning(M::Raise, QStringLiteral("Accepts"), accepts)},
            {bid(6, kNoTrump),
             meaning(M::Raise, QStringLiteral("Accepts, a point fewer with a five-card suit"), accepts - 1),
             Measure::Points, -1,
             [](const LocalHandShape& h) {
                 return *std::max_element(h.lengths.begin(), h.lengths.end()) >= 5;
             }},
            {pass(), meaning(M::Pass, QStringLiteral("Minimum"))}};
    }
    if (justActed && a.rho()->isPass())
        if (const qint64 asked = stopperAsked(a, last, a.calls.at(last)); asked >= 0)
            return stopperAnswers(a, asked);
    const QVBid& opening = a.calls.at(open);
    if (a.isOurs(open)) {
        if (open % 4 == a.partner() && mine.isEmpty() && partners.size() == 1) {
            if (said.kind == M::StrongOpening && a.rho()->isPass())
                return {
                    {bid(2, 1), alerted(meaning(M::Waiting, QStringLiteral("Waiting, artificial")), true)}};
            if (said.kind == M::NoTrumpOpening)
                return noTrumpResponses(a, opening.value() + 1);
            if (said.kind == M::Opening && opening.value() == 0)
                return suitResponses(a, opening.color());
            if (said.kind == M::Opening && opening.value() == 1)
                return weakTwoResponses(a, opening.color());
        }
        if (justActed && mine.size() == 1 && partners.size() == 1 &&
            (said.kind == M::Stayman || said.kind == M::Transfer))
            return noTrumpConventions(a, said, a.calls.at(last));
        if (open % 4 == a.partner() && justActed && a.rho()->isPass() && mine.size() == 1 &&
            partners.size() == 2 && a.next() == open + 6 && a.meanings.at(open).kind == M::NoTrumpOpening &&
            opening.value() == 1 && a.meanings.at(mine.first()).kind == M::Stayman)
            return staymanGames(a, a.calls.at(last).color());
        // Stayman denied, or overcalled in diamonds and passed by the opener, who then denies a major.
        if (open % 4 == a.partner() && a.rho()->isPass() && mine.size() == 1 && a.next() == open + 6 &&
            a.meanings.at(open).kind == M::NoTrumpOpening && opening.value() == 0 &&
            a.meanings.at(mine.first()).kind == M::Stayman && a.calls.at(open + 1).isPass() &&
            ((partners.size() == 2 && justActed && a.calls.at(open + 3).isPass() &&
              sameCall(a.calls.at(last), bid(2, 1))) ||
             (partners.size() == 1 && sameCall(a.calls.at(open + 3), bid(2, 1)))))
            return staymanDenied();
        if (open % 4 == a.me() && justActed && mine.size() == 2 && partners.size() == 2 &&
            a.next() == open + 8 && said.kind == M::Rebid && a.meanings.at(open).kind == M::NoTrumpOpening &&
            opening.value() == 0 && a.meanings.at(partners.first()).kind == M::Stayman &&
            sameCall(a.calls.at(mine.last()), bid(2, 1)) && isMajor(a.calls.at(last).color()) &&
            a.calls.at(last).value() <= 2)
            return staymanDeniedAnswers(a, a.calls.at(last));
        // After 2C and the waiting 2D, a 2NT rebid is answered as a 2NT opening.
        const bool strongOpening = a.meanings.at(open).kind == M::StrongOpening;
        if (strongOpening && open % 4 == a.partner() && justActed && mine.size() == 1 &&
            partners.size() == 2 && sameCall(a.calls.at(last), bid(2, kNoTrump)))
            return strongNoTrumpResponses(a);
        if (strongOpening && open % 4 == a.partner() && justActed && mine.size() == 1 &&
            partners.size() == 2 && a.next() == open + 6 && a.calls.at(open + 1).isPass() &&
            a.calls.at(open + 3).isPass() && said.kind == M::Rebid && a.calls.at(last).color() < kNoTrump)
            return strongSuitResponses(a, a.calls.at(last).color());
        if (strongOpening && open % 4 == a.me() && justActed && mine.size() == 2 && partners.size() == 2 &&
            (said.kind == M::Stayman || said.kind == M::Transfer))
            return noTrumpConventions(a, said, a.calls.at(last));
        if (open % 4 == a.partner() && a.rho()->isPass())
            if (const qint64 major = checkBackMajor(a, a.next()); major >= 0)
                return checkBack(a, major);
        if (open % 4 == a.partner() && justActed)
            if (const qint64 major = transferredMajor(a, a.next()); major >= 0)
                return transferSlamTries(a, major);
        if (open % 4 == a.me() && justActed)
            if (const qint64 major = transferSlamTried(a, a.next()); major >= 0)
                return transferSlamTryAnswers(a, major);
        if (open % 4 == a.partner() && justActed)
            if (const qint64 asked = gameTrySuit(a, a.next()); asked >= 0)
                return gameTryAnswers(a, opening.color(), asked);
        if (open % 4 == a.partner() && justActed)
            if (const qint64 asked = limitRaiseSlamTry(a, a.next()); asked >= 0)
                return limitRaiseSlamTryAnswers(a, opening.color(), asked);
        if (open % 4 == a.me() && justActed)
            if (const qint64 major = forcingRaised(a, a.next()); major >= 0)
                return forcingRaiseRebids(a, major);
        if (open % 4 == a.partner() && justActed)
            if (const qint64 major = forcingRaiseDescribed(a, a.next()); major >= 0)
                return forcingRaiseAsks(a, major, a.calls.at(last));
        if (open % 4 == a.me() && justActed)
            if (const qint64 shortness = splinterShortness(a, a.next()); shortness >= 0)
                return splinterAnswers(a, opening.color(), shortness);
        if (open % 4 == a.me() && justActed && said.kind == M::Ask)
            if (const qint64 major = checkBackMajor(a, a.next() - 2); major >= 0)
                return checkBackAnswers(a, major);
        if (open % 4 == a.me() && mine.size() == 1 && partners.size() == 1 && justActed &&
            said.kind == M::Ask && a.meanings.at(open).kind == M::Opening && opening.value() == 1)
            return weakTwoAnswers(a, opening.color());
        // Their suit overcall of the one-level opening passed round to the opener, their bid in the
        // pass-out seat, or their overcall raised over partner's pass.
        const qsizetype overcall = a.lastContract();
        if (open % 4 == a.me() && mine.size() == 1 && partners.isEmpty() && a.next() == open + 4 &&
            a.meanings.at(open).kind == M::Opening && opening.value() == 0 &&
            (overcall == open + 1 ||
             (overcall == open + 3 && (a.calls.at(open + 1).isPass() ||
                                       (isContractCall(a.calls.at(open + 1)) &&
                                        a.calls.at(open + 1).color() == a.calls.at(overcall).color())))) &&
            a.calls.at(overcall).color() < 4 && a.calls.at(overcall).value() <= 1)
            return reopenings(a, opening.color());
        if (open % 4 == a.partner() && mine.isEmpty() && partners.size() == 2 && justActed &&
            last == open + 4 && a.rho()->isPass() && said.kind == M::TakeoutDouble &&
            a.meanings.at(open).kind == M::Opening && opening.value() == 0)
            return strongDoubleAnswers(a, opening.color(), a.calls.at(a.lastContract()).color());
        if (open % 4 == a.me() && mine.size() == 1 && partners.size() == 1 && justActed) {
            if (a.meanings.at(open).kind == M::Opening && opening.value() == 0 &&
                said.kind == M::TakeoutDouble)
                return negativeDoubleAnswers(a, opening.color());
            if (a.meanings.at(open).kind == M::Opening && opening.value() == 0 && isMajor(opening.color()) &&
                said.kind == M::Raise && sameCall(a.calls.at(last), bid(2, opening.color())))
                return gameTries(a, opening.color());
            if (a.meanings.at(open).kind == M::Opening && opening.value() == 0 && isMajor(opening.color()) &&
                said.kind == M::Raise && sameCall(a.calls.at(last), bid(3, opening.color())) &&
                a.next() == open + 4 && a.calls.at(open + 1).isPass() && a.rho()->isPass())
                return limitRaiseSlamTries(a, opening.color());
            if (a.meanings.at(open).kind == M::Opening && opening.value() == 0)
                return openerRebids(a, opening.color(), a.calls.at(last), said);
            if (a.meanings.at(open).kind == M::StrongOpening && said.kind == M::Waiting) {
                LocalBidMeaning nt = meaning(M::Rebid, QStringLiteral("Balanced, strong"), 22, 24);
                nt.balanced = true;
                LocalBidMeaning three = nt;
                three.minPoints = 25;
                three.maxPoints = 27;
                QList<Option> o{{bid(2, kNoTrump), nt}, {bid(3, kNoTrump), three}};
                for (qint64 s : {3, 2, 1, 0})
                    o.append({a.cheapest(s),
                              forcing(withLength(
                                  meaning(M::Rebid, QStringLiteral("Longest suit, strong"), 22), s, 4)),
                              Measure::Points, -1, [s](const LocalHandShape& h) {
                                  return longestAmong(h, {0, 1, 2, 3}) == s;
                              }});
                return o;
            }
        }
        return {};
    }
    if (mine.isEmpty() && partners.isEmpty())
        return twoSuitedOvercalls(a) + overPreempts(a) + overcalls(a);
    if (mine.isEmpty() && partners.size() == 1 && justActed && overPreemptAt(a, last))
        return overPreemptAnswers(a, a.calls.at(last).color());
    if (mine.isEmpty() && partners.size() == 1 && justActed)
        if (const std::array<qint64, 2> suits = twoSuitedShown(a, last); suits[1] >= 0)
            return twoSuitedAnswers(a, suits);
    if (mine.size() == 1 && partners.size() == 1 && justActed && said.kind == M::Ask &&
        twoSuitedShown(a, mine.first())[1] >= 0)
        return twoSuitedMinor(a);
    if (mine.isEmpty() && partners.size() == 1 && said.kind == M::TakeoutDouble && justActed) {
        qint64 theirs = -1;
        for (qsizetype i = last - 1; i >= 0 && theirs < 0; --i)
            if (isContractCall(a.calls.at(i)))
                theirs = a.calls.at(i).color();
        return doubleAnswers(a, theirs);
    }
    if (mine.size() == 1 && partners.isEmpty() && a.meanings.at(mine.first()).kind == M::TakeoutDouble &&
        mine.first() == a.next() - 4 && a.calls.at(a.next() - 3).isXX() && a.rho()->isPass() &&
        a.lastContract() >= 0 && !a.isOurs(a.lastContract()) && a.calls.at(a.lastContract()).color() < 4)
        return redoubleEscapes(a, a.calls.at(a.lastContract()).color());
    if (mine.size() == 1 && partners.size() == 1 && a.meanings.at(mine.first()).kind == M::TakeoutDouble &&
        justActed && a.rho()->isPass() && isCueBidAnswer(a, last))
        return cueBidAnswers(a, a.calls.at(last).color());
    if (mine.size() == 1 && partners.size() == 2 && isCueBidAnswer(a, mine.first()) && justActed &&
        a.rho()->isPass() && isContractCall(a.calls.at(last)))
        return cueBidGames(a, a.calls.at(mine.first()).color(), a.calls.at(last));
    if (mine.size() == 1 && partners.size() == 1 && a.meanings.at(mine.first()).kind == M::TakeoutDouble &&
        justActed && a.rho()->isPass() && said.kind == M::Response &&
        (said.maxPoints <= 8 || said.text == QStringLiteral("Best suit")) && isContractCall(a.calls.at(last)))
        return doublerRebids(a, a.calls.at(last).color());
    if (mine.isEmpty() && partners.size() == 1 && said.kind == M::Overcall && justActed && a.rho()->isPass())
        return overcallAnswers(a, a.calls.at(last).color());
    if (mine.isEmpty() && partners.size() == 1 && said.kind == M::Overcall && justActed && open == last - 1 &&
        isContractCall(*a.rho()) && opening.color() < 4 && a.rho()->color() == opening.color() &&
        a.rho()->value() == 1 && a.calls.at(last).color() < 4 && a.calls.at(last).value() == 0)
        return responsiveDoubles(a, a.calls.at(last).color());
    if (mine.size() == 1 && partners.size() == 1 && a.meanings.at(mine.first()).kind == M::Overcall &&
        justActed && a.rho()->isPass() && said.kind == M::TakeoutDouble && mine.first() == a.next() - 4 &&
        a.calls.at(mine.first()).color() < 4)
        return responsiveAnswers(a, a.calls.at(mine.first()).color());
    return {};
}

} // namespace

QList<Option> optionsFor(const Auction& a) {
    if (a.opening() < 0)
        return openingOptions();
    return rescues(a) + systemOptions(a);
}

// How far a call goes for the side that makes it.
enum class Reach { Partscore, Invitation, Game, Slam };

Reach reachOf(const Auction& a, const QVBid& call) {
    const qint64 level = call.value() + 1;
    const qint64 strain = call.color();
    if (level >= 6)
        return Reach::Slam;
    if (level >= gameLevel(strain))
        return Reach::Game;
    if (level == gameLevel(strain) - 1 && level >= 2 &&
        (strain == kNoTrump || a.strainBidBy(a.next() % 2, strain)))
        return Reach::Invitation;
    return Reach::Partscore;
}

qint64 capOf(const Known& k) {
    return qMin(k.maxPoints, k.minPoints + 8);
}

// A major bid once, bid again over partner's balanced no trump rebid, last of the contracts.
bool majorAgainOverNoTrump(const Auction& a, const QVBid& call) {
    const qsizetype last = a.lastActionOf(a.partner());
    if (!isContractCall(call) || !isMajor(call.color()) || last < 0 || last != a.lastContract() ||
        a.calls.at(last).color() != kNoTrump || a.calls.at(last).value() + 1 > 2 ||
        !a.known[a.partner()].balanced || a.known[a.me()].minLengths[call.color()] != 4)
        return false;
    for (qsizetype i : a.actionsOf(a.me()))
        if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == call.color())
            return true;
    return false;
}

// Responder's one-level major bid again at three over the opener's new suit at two, or his major
// bid again, uncontested: he may hold three of it, which his rebid neither showed nor denied.
bool majorAgainOverSuitRebid(const Auction& a, const QVBid& call) {
    const qsizetype open = a.opening();
    if (!isContractCall(call) || !isMajor(call.color()) || call.value() + 1 != 3 || open < 0 ||
        open % 4 != a.partner() || a.uncontestedOpening(a.next()) != open ||
        a.meanings.at(open).kind != LocalBidMeaning::Opening || a.calls.at(open).value() != 0 ||
        !sameCall(a.calls.at(open + 2), bid(1, call.color())) ||
        a.meanings.at(open + 2).kind != LocalBidMeaning::Response)
        return false;
    const QVBid& rebid = a.calls.at(open + 4);
    const LocalBidMeaning& said = a.meanings.at(open + 4);
    const bool ownMinor = rebid.color() == a.calls.at(open).color() && !isMajor(rebid.color());
    return isContractCall(rebid) && rebid.value() + 1 == 2 && rebid.color() < 4 &&
           rebid.color() != call.color() && !ownMinor && said.kind == LocalBidMeaning::Rebid && !said.alert &&
           a.known[a.partner()].minLengths[call.color()] < 3 && a.known[a.me()].minLengths[call.color()] == 4;
}

// A major of this hand's first call, not theirs, opposite partner's only call, a natural no trump,
// over their suit.
bool majorOppositeNoTrump(const Auction& a, const QVBid& call) {
    const QList<qsizetype> partners = a.actionsOf(a.partner());
    if (!isContractCall(call) || !isMajor(call.color()) || !a.actionsOf(a.me()).isEmpty() ||
        partners.size() != 1 || a.calls.at(partners.first()).color() != kNoTrump ||
        a.meanings.at(partners.first()).alert || !a.known[a.partner()].balanced)
        return false;
    const qint64 them = 1 - a.next() % 2;
    bool suit = false;
    for (qint64 s = 0; s < 4; ++s)
        suit = suit || a.strainBidBy(them, s);
    return suit && !a.strainBidBy(them, call.color());
}

// Over partner's no trump rebid or his two-level suit, a major bid once is bid again at the three
// level with five cards, so that partner chooses between game in it and in no trump; so is a major
// bid first over their suit opposite his no trump.
bool fiveCardsOffered(const Auction& a, const QVBid& call) {
    return call.value() + 1 == 3 && (majorAgainOverNoTrump(a, call) || majorAgainOverSuitRebid(a, call) ||
                                     majorOppositeNoTrump(a, call));
}

// Short of game, the same major two over partner's 1NT: five cards play a part score better
// opposite his two or three than no trump does.
bool fiveCardsRebid(const Auction& a, const QVBid& call) {
    return call.value() + 1 == 2 && a.calls.at(a.lastContract()).value() == 0 &&
           majorAgainOverNoTrump(a, call);
}

// A major bid once, bid again at two over partner's suit bid again, the last contract.
bool majorOverPartnersRebid(const Auction& a, const QVBid& call) {
    const qsizetype last = a.lastActionOf(a.partner());
    if (!isContractCall(call) || !isMajor(call.color()) || call.value() + 1 != 2 || last < 0 ||
        last != a.lastContract() || a.calls.at(last).color() >= 4 || a.calls.at(last).value() + 1 != 2 ||
        a.known[a.me()].minLengths[call.color()] != 4)
        return false;
    bool again = false;
    for (qsizetype i : a.actionsOf(a.partner()))
        again = again || (i != last && sameCall(a.calls.at(i), bid(1, a.calls.at(last).color())));
    bool mine = false;
    for (qsizetype i : a.actionsOf(a.me()))
        mine = mine || (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == call.color());
    return again && mine;
}

// Back to partner's first suit, which this hand has not supported, at the level of his second,
// the last contract.
bool preference(const Auction& a, const QVBid& call) {
    const qsizetype last = a.lastActionOf(a.partner());
    if (!isContractCall(call) || call.color() >= 4 || last < 0 || last != a.lastContract() ||
        a.calls.at(last).color() >= 4 || call.value() != a.calls.at(last).value() ||
        a.known[a.me()].minLengths[call.color()] > 0)
        return false;
    for (qsizetype i : a.actionsOf(a.partner()))
        if (i != last && isContractCall(a.calls.at(i)))
            return a.calls.at(i).color() == call.color();
    return false;
}

// The strength that names a five-card suit opposite partner's passes, and the least such a bid
// shows: a six-card suit in the pass-out seat competes on less.
constexpr qint64 kOwnSuitOppositePassPoints = 16;
constexpr qint64 kOwnSuitShownPoints = 14;

// This hand's suit named at the two level over the opponents' bid, partner having only passed and
// this hand having bid, not doubled: with little beside it, the hand holds most of the side's values
// and plays the part score in its five-card suit rather than selling out low.
bool ownSuitOppositePass(const Auction& a, const QVBid& call) {
    const qsizetype last = a.lastContract();
    if (!isContractCall(call) || call.color() >= 4 || call.value() + 1 != 2 || last < 0 || a.isOurs(last) ||
        !sameCall(a.cheapest(call.color()), call) || !a.actionsOf(a.partner()).isEmpty() ||
        a.actionsOf(a.me()).isEmpty() || a.strainBidBy(1 - a.next() % 2, call.color()))
        return false;
    for (qsizetype i : a.actionsOf(a.me()))
        if (!isContractCall(a.calls.at(i)))
            return false;
    return true;
}

// Whether no trump is out for the side to act: the opponents have bid a suit, or partner has just
// denied the stopper this hand asked for.
bool noTrumpUnguarded(const Auction& a) {
    const qsizetype mine = a.lastActionOf(a.me());
    if (mine >= 0 && a.lastActionOf(a.partner()) == a.next() - 2 &&
        stopperAsked(a, mine, a.calls.at(mine)) >= 0)
        return true;
    for (qint64 s = 0; s < 4; ++s)
        if (a.strainBidBy(1 - a.next() % 2, s))
            return true;
    return false;
}

// 3NT by the opener straight over partner's one-level suit response, uncontested.
bool openerJumpToGame(const Auction& a, const QVBid& call) {
    const qsizetype open = a.opening();
    if (open < 0 || a.next() != open + 4 || !a.calls.at(open + 1).isPass() ||
        !a.calls.at(open + 3).isPass() || a.meanings.at(open).kind != LocalBidMeaning::Opening ||
        !sameCall(call, bid(3, kNoTrump)))
        return false;
    const QVBid& opening = a.calls.at(open);
    const QVBid& response = a.calls.at(open + 2);
    return opening.value() == 0 && opening.color() < 4 && isContractCall(response) && response.value() == 0 &&
           response.color() < 4 && a.meanings.at(open + 2).kind == LocalBidMeaning::Response;
}

// The opener's major when the calls before his are 1M-(a new suit at two)-2M-2NT, uncontested, else
// -1. Game in it may hold five: with a singleton or void no trump is a trick short where the major,
// opposite the doubleton partner's 2NT suggests, takes its ruffs.
qint64 invitedOverTwoOverOne(const Auction& a) {
    const qsizetype open = a.opening();
    if (open < 0 || a.next() != open + 8 || open % 4 != a.me() ||
        a.meanings.at(open).kind != LocalBidMeaning::Opening)
        return -1;
    for (qsizetype i = open + 1; i < a.next(); i += 2)
        if (!a.calls.at(i).isPass())
            return -1;
    const QVBid& opening = a.calls.at(open);
    const QVBid& response = a.calls.at(open + 2);
    if (opening.value() != 0 || !isMajor(opening.color()) || !isContractCall(response) ||
        response.value() != 1 || response.color() >= kNoTrump || response.color() == opening.color() ||
        !sameCall(a.calls.at(open + 4), bid(2, opening.color())) ||
        !sameCall(a.calls.at(open + 6), bid(2, kNoTrump)))
        return -1;
    return opening.color();
}

// The side's high cards that play game in a major fit the losers count ten tricks in.
constexpr qint64 kFewestForRaisedGame = 20;

// A call outside the options: natural, its strength read from how far it goes.
LocalBidMeaning naturalMeaning(const Auction& a, const QVBid& call) {
    using M = LocalBidMeaning;
    const Known& partner = a.known[a.partner()];
    const qsizetype last = a.lastActionOf(a.partner());
    const LocalBidMeaning said = last >= 0 ? a.meanings.at(last) : LocalBidMeaning();
    if (call.isPass())
        return meaning(M::Pass, a.lastActionOf(a.me()) >= 0 ? QStringLiteral("Nothing to add")
                                                            : QStringLiteral("Not enough to bid"));
    if (call.isX1())
        return meaning(M::PenaltyDouble, QStringLiteral("Penalty"));
    if (call.isXX())
        return meaning(M::Redouble, QStringLiteral("Redouble"));
    if (!isContractCall(call))
        return LocalBidMeaning();
    if (const std::optional<LocalBidMeaning> answer = openerSplinterAnswer(a, call))
        return *answer;
    const qint64 level = call.value() + 1;
    const qint64 strain = call.color();
    if (level == 4 && strain == kNoTrump) {
        if (fourNoTrumpInvites(a))
            return meaning(M::Quantitative, QStringLiteral("Quantitative, invites slam"),
                           qMax<qint64>(0, 31 - capOf(partner)));
        const qint64 key = keySuit(a, a.me());
        // A minor fit asks on the high cards a point short of the minor's game opposite partner's
        // likely strength, the shape making up the slam's.
        const qint64 fewest = key >= 0 && !isMajor(key) ? kMinorGamePoints - 1 - partner.likely()
                                                        : kSlamPoints - capOf(partner);
        return meaning(M::AceAsk,
                       key < 0 ? QStringLiteral("Blackwood, asks for aces")
                               : QStringLiteral("Key-card Blackwood: asks for the aces and the king of %1")
                                     .arg(kStrainNames[key]),
                       qMax<qint64>(0, qMin(fewest, kSlamPoints - capOf(partner))));
    }
    if (isMinorRebidRaise(a, a.next(), call))
        return minorRebidRaiseMeaning(strain);
    if (const qint64 major = controlBidAgreed(a, a.next(), call); major >= 0)
        return controlBidMeaning(a, major, strain);
    const qsizetype mine = a.lastActionOf(a.me());
    if (const qint64 asked = stopperAsked(a, a.next(), call); asked >= 0) {
        LocalBidMeaning m = alerted(
            meaning(M::Ask, QStringLiteral("Asks for a stopper in %1 for no trump").arg(kStrainNames[asked]),
                    qMax<qint64>(0, kGamePoints - capOf(partner))),
            true);
        return m;
    }
    if (const qint64 key = kingsAsked(a, a.next(), call); key >= 0)
        return alerted(
            meaning(M::AceAsk, QStringLiteral("Asks for kings: every key card and the queen of %1 are held")
                                   .arg(kStrainNames[key])));
    if (const qint64 key = queenAsked(a, a.next(), call); key >= 0)
        return alerted(meaning(
            M::AceAsk,
            QStringLiteral("Asks for the queen of %1: every key card is held").arg(kStrainNames[key])));
    if (said.kind == M::AceAnswer && mine >= 0 && a.meanings.at(mine).kind == M::AceAsk)
        return meaning(M::SignOff, QStringLiteral("To play"));
    LocalBidMeaning m = meaning(M::Other, QStringLiteral("Natural"));
    // No trump over Stayman answered in one major holds the other, which Stayman promised.
    if (strain == kNoTrump && mine >= 0 && a.meanings.at(mine).kind == M::Stayman && last == a.next() - 2 &&
        isContractCall(a.calls.at(last)) && isMajor(a.calls.at(last).color()))
        m.minLengths[5 - a.calls.at(last).color()] = 4;
    // A suit partner has shown five or six of is raised on what makes eight, as the fit is counted.
    if (strain < 4)
        m.minLengths[strain] = partner.minLengths[strain] >= 5 ? 8 - partner.minLengths[strain] : 4;
    if (fiveCardsOffered(a, call)) {
        m.text = QStringLiteral("Five cards, forcing to game");
        m.forcing = true;
        m.minLengths[strain] = 5;
        m.minPoints = qMax<qint64>(0, kGamePoints - capOf(partner));
        return m;
    }
    if (preference(a, call)) {
        m.text = QStringLiteral("Preference: two or more cards, as many as in partner's second suit");
        m.minLengths[strain] = 2;
        return m;
    }
    if (majorOverPartnersRebid(a, call)) {
        m.text = QStringLiteral("Five or more, no fit for partner's suit");
        m.minLengths[strain] = 5;
        m.minPoints = a.known[a.me()].minPoints;
        return m;
    }
    if (ownSuitOppositePass(a, call)) {
        m.text = QStringLiteral("Five or more, extra values");
        m.minLengths[strain] = 5;
        m.minPoints = qMax<qint64>(a.known[a.me()].minPoints, kOwnSuitShownPoints);
        return m;
    }
    if (fiveCardsRebid(a, call)) {
        m.text = QStringLiteral("Five or more, the suit rather than no trump, no game in view");
        m.minLengths[strain] = 5;
        m.minPoints = a.known[a.me()].minPoints;
        m.maxPoints = qMax<qint64>(m.minPoints, kGamePoints - 1 - capOf(partner));
        return m;
    }
    // 3NT over the transfer accepted: a choice of games, on game values short of those that would
    // have moved toward slam.
    if (const qint64 major = transferThenNoTrump(a, a.next(), call); major >= 0) {
        m.text = QStringLiteral("Five %1, game values, no slam: no trump or %1").arg(kStrainNames[major]);
        m.minPoints = qMax<qint64>(0, kGamePoints - capOf(partner));
        m.maxPoints = qMax<qint64>(m.minPoints, kSlamPoints - 1 - capOf(partner));
        return withLength(m, major, 5, 5);
    }
    const Reach reach = reachOf(a, call);
    // Short of game over partner's invitation: declined, to play.
    if ((reach == Reach::Invitation || reach == Reach::Partscore) && last >= 0 && last == a.lastContract() &&
        said.kind == M::Other && said.text == QStringLiteral("Invitation")) {
        m.kind = M::SignOff;
        m.text = QStringLiteral("Declines the invitation");
        m.maxPoints = qMax<qint64>(0, kGamePoints - 1 - partner.minPoints);
    }
    switch (m.kind == M::SignOff ? Reach::Partscore : reach) {
    case Reach::Slam:
        m.text = QStringLiteral("Slam, to play");
        m.minPoints = qMax<qint64>(0, kSlamPoints - capOf(partner));
        break;
    case Reach::Game:
        m.text = QStringLiteral("Game, to play");
        m.minPoints = qMax<qint64>(0, kGamePoints - capOf(partner));
        // Over partner's raise the losers bid game on fewer points, as the judgement counts them.
        if (said.kind == M::Raise && last >= 0 && isContractCall(a.calls.at(last)) &&
            a.calls.at(last).color() == strain && isMajor(strain))
            m.minPoints = qMin(m.minPoints, qMax<qint64>(0, kFewestForRaisedGame - partner.minPoints));
        // The opener jumps to 3NT on the strength that makes game opposite a fair response, so
        // that partner weighs slam from there.
        if (openerJumpToGame(a, call)) {
            m.text = QStringLiteral("Game, to play: extra values");
            m.minPoints = qMax<qint64>(a.known[a.me()].minPoints, kGamePoints - partner.likely());
            m.maxPoints = qMax(m.minPoints, a.known[a.me()].maxPoints);
        }
        // The opener's own major at game over a one-level answer: past the jump to three's values.
        if (openerJumpToGame(a, bid(3, kNoTrump)) && isMajor(strain) &&
            strain == a.calls.at(a.opening()).color() && call.value() + 1 == 4) {
            m.text = QStringLiteral("Game, to play: six or more, 19 or more");
            m.minPoints = qMax<qint64>(a.known[a.me()].minPoints, 19);
            m.maxPoints = qMax(m.minPoints, a.known[a.me()].maxPoints);
            m.minLengths[strain] = 6;
        }
        break;
    case Reach::Invitation:
        // Over the opponents' bid, the cheapest bid in the side's suit competes and invites nothing.
        if (strain < 4 && a.lastContract() >= 0 && !a.isOurs(a.lastContract()) &&
            sameCall(a.cheapest(strain), call)) {
            m.text = QStringLiteral("Competing");
            break;
        }
        // So does no trump in the pass-out seat over their suit while partner has only passed:
        // the judgement bids it on the values already shown.
        if (strain == kNoTrump && a.actionsOf(a.partner()).isEmpty() && a.calls.size() >= 3 &&
            a.lastContract() == a.calls.size() - 3 && !a.isOurs(a.lastContract()) &&
            a.calls.at(a.lastContract()).color() < 4 && a.rho()->isPass() &&
            a.calls.at(a.calls.size() - 2).isPass()) {
            m.text = QStringLiteral("Competing");
            break;
        }
        m.text = QStringLiteral("Invitation");
        m.minPoints = qMax<qint64>(0, kGamePoints - capOf(partner));
        m.maxPoints = qMax(m.minPoints, kGamePoints - 1 - partner.minPoints);
        break;
    case Reach::Partscore:
        break;
    }
    if (strain >= 4)
        return m;
    const Known& me = a.known[a.me()];
    // Game in a suit partner has shown five of is bid on three cards.
    if ((reach == Reach::Game || reach == Reach::Slam) && partner.minLengths[strain] == 5 &&
        m.minLengths[strain] == 4)
        m.minLengths[strain] = 3;
    bool doubled = false;
    for (qsizetype i : a.actionsOf(a.me()))
        doubled = doubled || a.meanings.at(i).kind == M::TakeoutDouble;
    // The takeout doubler takes partner's four-card major to game on three once no trump is out
    // for want of a stopper.
    if (reachOf(a, call) == Reach::Game && isMajor(strain) && partner.minLengths[strain] == 4 &&
        me.minLengths[strain] == 0 && noTrumpUnguarded(a) && doubled && !a.isOurs(a.opening()))
        m.minLengths[strain] = 3;
    // A suit of one's own bid again holds five, a third time six, unless partner has raised it.
    qint64 times = 0;
    for (qsizetype i : a.actionsOf(a.me()))
        times += isContractCall(a.calls.at(i)) && a.calls.at(i).color() == strain ? 1 : 0;
    if (m.minLengths[strain] == 4 && partner.minLengths[strain] < 3 && me.minLengths[strain] >= 4)
        m.minLengths[strain] = times >= 2 ? 6 : 5;
    // After a double, a suit neither side has bid is one of five or more: a hand with four would
    // have let partner name it.
    if (doubled && !a.strainBidBy(0, strain) && !a.strainBidBy(1, strain) && m.minLengths[strain] == 4) {
        m.minLengths[strain] = 5;
        m.minPoints = qMax(m.minPoints, me.minPoints);
        if (m.text == QStringLiteral("Natural"))
            m.text = QStringLiteral("Own suit, five or more");
    }
    if (reach == Reach::Game && strain == invitedOverTwoOverOne(a))
        m.minLengths[strain] = 5;
    return m;
}

QVBid place(const LocalHandShape& h, const Auction& a) {
    using M = LocalBidMeaning;
    // Partner holds no more than the deck leaves beside this hand and the points the stronger
    // opponent has shown.
    Known partner = a.known[a.partner()];
    const qint64 shownByThem = qMax(a.known[(a.me() + 1) % 4].minPoints, a.known[(a.me() + 3) % 4].minPoints);
    partner.maxPoints = qMax(partner.minPoints, qMin(partner.maxPoints, 40 - h.points - shownByThem));
    const qsizetype partnerLast = a.lastActionOf(a.partner());
    const qsizetype mineLast = a.lastActionOf(a.me());
    const LocalBidMeaning said = partnerLast >= 0 ? a.meanings.at(partnerLast) : LocalBidMeaning();
    const bool justActed = partnerLast >= 0 && partnerLast == a.next() - 2;
    const bool forced = justActed && said.forcing && a.rho()->isPass();
    const qsizetype contract = a.lastContract();
    const bool ours = contract >= 0 && a.isOurs(contract);
    const QVBid current = contract >= 0 ? a.calls.at(contract) : pass();

    const qint64 fit = a.fitWith(h);
    // A suit an opponent has shown five of is theirs, not this hand's to play in, however long; four
    // too, unless partner's takeout double asked for it.
    bool partnerDoubled = false;
    for (qsizetype i : a.actionsOf(a.partner()))
        partnerDoubled = partnerDoubled || a.meanings.at(i).kind == M::TakeoutDouble;
    const auto theirs = [&](qint64 s) {
        const qint64 shown =
            qMax(a.known[(a.me() + 1) % 4].minLengths[s], a.known[(a.me() + 3) % 4].minLengths[s]);
        return !a.strainBidBy(a.next() % 2, s) && (shown >= 5 || (shown >= 4 && !partnerDoubled));
    };
    qint64 longest = h.longestStrain();
    for (qint64 s = 3; s >= 0 && theirs(h.longestStrain()); --s)
        if (!theirs(s) && (theirs(longest) || h.lengths[s] > h.lengths[longest]))
            longest = s;
    qint64 strain = kNoTrump;
    if (fit >= 0 && isMajor(fit))
        strain = fit;
    else if (fit < 0 && h.lengths[longest] >= 6 && (isMajor(longest) || !h.isBalanced()))
        strain = longest;
    else if (fit >= 0 && !h.isBalanced() && !partner.balanced)
        strain = fit;
    // A long major of this hand's own plays game opposite little, where a minor fit needs eleven
    // tricks and no trump the stoppers; a game partner has chosen stands.
    if (fit >= 0 && !isMajor(fit) && h.totalPoints() + partner.likely() >= kGamePoints &&
        !(ours && current.value() + 1 >= gameLevel(current.color())))
        for (qint64 s : {3, 2})
            if (h.lengths[s] >= 6 && std::popcount(unsigned(h.ranks[s] >> 10)) >= 2)
                strain = s;
    // Two trumps opposite partner's six-card suit rebid on a minimum, this hand limited already: the
    // fit ruffs nothing, so the high cards alone count and the losers do not.
    const bool twoTrumpsOppositeMinimum = fit >= 0 && h.lengths[fit] <= 2 && said.kind == M::Rebid &&
                                          said.maxPoints <= 15 && a.known[a.me()].maxPoints <= 10;
    const auto pointsFor = [&](qint64 s) {
        if (s == kNoTrump || (s == fit && twoTrumpsOppositeMinimum))
            return h.points;
        if (s == fit && h.lengths[s] <= partner.minLengths[s])
            return qMax(h.totalPoints(), h.supportPoints(s));
        return h.totalPoints();
    };
    // No trump wants every suit the opponents bid stopped, by this hand or by partner's no trump.
    bool partnerNoTrump = false;
    for (qsizetype i = a.partner(); i < a.calls.size(); i += 4)
        partnerNoTrump =
            partnerNoTrump || (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == kNoTrump);
    bool stopped = true;
    for (qint64 s = 0; s < 4; ++s)
        if (a.strainBidBy(1 - a.next() % 2, s) && !h.stops(s) && !partnerNoTrump)
            stopped = false;
    // Partner without the stopper asked for: no trump is out, and a minor fit plays game on the
    // values of a major's, the shortness that left the suit unguarded bringing the tricks.
    const bool denied =
        justActed && mineLast >= 0 && !partnerNoTrump && stopperAsked(a, mineLast, a.calls.at(mineLast)) >= 0;
    const bool theirsStopped = stopped;
    if (denied)
        stopped = false;
    const bool wantsNoTrump = strain == kNoTrump;
    // Without a stopper: the fit, else a major the two hands hold seven of, three or more each,
    // else this hand's long suit; short of a fit, for game, never for an invitation.
    bool unsupported = false;
    // The major of that seven-card fit, -1 without.
    qint64 sevenCardMajor = -1;
    // A major partner has bid twice plays opposite two cards once no trump is out; one he has bid
    // three times, opposite a singleton, rather than a minor's game eleven tricks away.
    if (denied && fit < 0)
        for (qint64 s : {3, 2}) {
            qint64 times = 0;
            for (qsizetype i : a.actionsOf(a.partner()))
                times += isContractCall(a.calls.at(i)) && a.calls.at(i).color() == s ? 1 : 0;
            if ((strain == kNoTrump && partner.minLengths[s] >= 5 && h.lengths[s] >= 2) ||
                (!isMajor(strain) && times >= 3 && h.lengths[s] >= 1))
                strain = s;
        }
    if (strain == kNoTrump && !stopped) {
        qint64 seven = -1;
        for (qint64 s : {3, 2})
            if (seven < 0 && h.lengths[s] + partner.minLengths[s] >= 7 &&
                qMin(h.lengths[s], partner.minLengths[s]) >= 3)
                seven = s;
        strain = fit >= 0 ? fit : seven >= 0 ? seven : h.lengths[longest] >= 5 ? longest : kNoTrump;
        unsupported = fit < 0 && strain != kNoTrump;
        if (fit < 0 && seven >= 0)
            sevenCardMajor = seven;
    }
    // With nowhere else to play, 3NT all the same.
    if (denied && strain == kNoTrump)
        stopped = theirsStopped;
    // Nor does no trump invite from a hand with a singleton or a void opposite an unbalanced one.
    if (strain == kNoTrump && !partner.balanced && *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1)
        unsupported = true;
    // Opposite partner's no trump, over their suit, a five-card major of this hand's own plays
    // better than no trump: their long suit runs against no trump, the major ruffs it.
    bool majorOverNoTrump = false;
    if (strain == kNoTrump)
        for (qint64 s : {2, 3})
            if (h.lengths[s] >= 5 && h.lengths[s] >= h.lengths[5 - s] && majorOppositeNoTrump(a, bid(3, s))) {
                strain = s;
                majorOverNoTrump = true;
            }
    qint64 mine = pointsFor(strain);
    // Opposite a singleton or void partner has shown, a king, queen or jack there is wasted, unless
    // beside the ace or in a suit long enough to run: there they take tricks all the same.
    if (strain < 4 && strain == fit)
        for (qint64 s = 0; s < 4; ++s)
            if (s != strain && said.maxLengths[s] <= 1 && h.lengths[s] <= 4 && !(h.ranks[s] >> 12 & 1))
                mine -= (h.ranks[s] >> 11 & 1) * 3 + (h.ranks[s] >> 10 & 1) * 2 + (h.ranks[s] >> 9 & 1);
    qint64 low = mine + partner.minPoints;
    // Over partner's negative double, which he has not limited, the opener counts a suit's game on two
    // points past the double's least, on the least itself in a suit the double has not promised: the
    // doubler bids again with more.
    const bool overNegative = justActed && said.kind == M::TakeoutDouble && a.opening() % 4 == a.me();
    qint64 likely = mine + (overNegative && unsupported          ? partner.minPoints
                            : overNegative && strain != kNoTrump ? partner.minPoints + 2
                                                                 : partner.likely());
    // A misfit: partner's rebid suit opposite a singleton or void here, no fit found, where his
    // values and this hand's length duplicate rather than add up.
    bool misfit = false;
    if (justActed && said.kind == M::Rebid && fit < 0 && strain < kNoTrump &&
        isContractCall(a.calls.at(partnerLast))) {
        const qint64 s = a.calls.at(partnerLast).color();
        misfit = s < kNoTrump && s != strain && h.lengths[s] <= 1;
    }
    if (misfit)
        likely = mine + partner.minPoints;
    qint64 high = mine + capOf(partner);
    // Nine trumps or more in a minor and a singleton or void here: the shortness brings the
    // eleventh trick, so the minor's game is bid on a major's values rather than given up for 3NT.
    const bool shortMinorFit = strain < 2 && strain == fit &&
                               h.lengths[strain] + partner.minLengths[strain] >= 9 &&
                               *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1;
    // A six-card minor of this hand's own beside a singleton or void, weighed for game as no trump.
    qint64 shortLongMinor = -1;
    // The minor weighed as no trump, -1 if none was.
    qint64 minorAsNoTrump = -1;
    if (!isMajor(strain) && strain != kNoTrump && low < kMinorGamePoints && high >= kGamePoints - 2 &&
        stopped && !shortMinorFit) {
        minorAsNoTrump = strain;
        if (fit < 0 && h.lengths[strain] >= 6 && !partner.balanced &&
            *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1)
            shortLongMinor = strain;
        strain = kNoTrump;
        mine = h.points;
        low = mine + partner.minPoints;
        likely = mine + partner.likely();
        high = mine + capOf(partner);
    }

    if (mineLast >= 0 && a.meanings.at(mineLast).kind == M::AceAsk && said.kind == M::AceAnswer && justActed)
        return afterAces(h, a, fit >= 0 ? fit : strain, low);

    const auto legal = [&](const QVBid& call) { return LocalBiddingSystem::isLegalNextCall(a.calls, call); };
    const auto fallback = [&](const QVBid& call) {
        if (isContractCall(call) && legal(call))
            return call;
        if (!forced)
            return pass();
        for (qint64 s : {strain, longest, qint64(kNoTrump)})
            if (isContractCall(a.cheapest(s)))
                return a.cheapest(s);
        return pass();
    };

    // Partner's takeout double is left in only with tricks in their suit, one they hold, not one an
    // artificial call of theirs named: four cards take them only with three honours, as their five
    // or six draw two rounds of ours.
    if (forced && said.kind == M::TakeoutDouble && current.color() < 4 &&
        h.topHonours(current.color()) >= (h.lengths[current.color()] >= 5 ? 2 : 3) &&
        h.lengths[current.color()] >= 4 && !a.meanings.at(contract).alert)
        return pass();
    // Penalty doubles of contracts the opponents will not make.
    if (!ours && contract >= 0 && legal(doubleCall())) {
        const qint64 theirs = current.color();
        const qint64 level = current.value() + 1;
        const bool trumpStack = theirs < 4 && h.lengths[theirs] >= 4 && h.topHonours(theirs) >= 2;
        // Trump tricks alone double only with most of the points beside them.
        if (level >= 2 && ((trumpStack && low >= 24) || (low >= 23 && level + 6 + 2 > 13 - (low - 20) / 3)))
            return doubleCall();
    }

    // A long suit of this hand's own plays slam without partner's support only when it needs none,
    // and only a sound opening's values take over from partner's; opposite his no trump, where 4NT
    // would invite in no trump rather than ask, only after a jump shift in it, which put slam in view.
    const QList<qsizetype> mineAll = a.actionsOf(a.me());
    const bool jumpShifted =
        !mineAll.isEmpty() && a.meanings.at(mineAll.first()).kind == M::Response &&
        a.meanings.at(mineAll.first()).forcing && a.meanings.at(mineAll.first()).minPoints >= 17 &&
        isContractCall(a.calls.at(mineAll.first())) && a.calls.at(mineAll.first()).color() == strain;
    const bool ownSuit = strain < kNoTrump && fit < 0 && h.lengths[strain] >= 6 && h.points >= 14 &&
                         (!partnerNoTrump || jumpShifted) &&
                         std::popcount(unsigned(h.ranks[strain] >> 10)) >= 2;
    if (strain == kNoTrump || fit >= 0 || ownSuit) {
        // An ace, king or shortness in every suit partner has not bid but the trumps.
        const auto controlled = [&](qint64 trump) {
            for (qint64 s = 0; s < 4; ++s) {
                bool partnerBid = false;
                for (qsizetype i : a.actionsOf(a.partner()))
                    partnerBid = partnerBid || (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == s);
                if (s != trump && !partnerBid && h.lengths[s] > 1 && (h.ranks[s] >> 11) == 0)
                    return false;
            }
            return true;
        };
        const bool controls = isMajor(strain) && strain == fit && controlled(strain);
        Estimate estimate{strain, low, likely, high, h.points + partner.likely(), controls, ours, current};
        // A long suit headed by two of the three top honours runs opposite little: two points a card
        // past the fifth toward slam, the tricks its high cards do not show. A fifth card counts a
        // point, though not toward the least the side holds: it runs only with partner's help.
        if (strain == kNoTrump)
            for (qint64 s = 0; s < 4; ++s)
                if (h.lengths[s] >= 5 && std::popcount(unsigned(h.ranks[s] >> 10)) >= 2) {
                    const qint64 extra = h.lengths[s] == 5 ? 1 : 2 * (h.lengths[s] - 5);
                    estimate.low += h.lengths[s] == 5 ? 0 : extra;
                    estimate.likely += extra;
                    estimate.high += extra;
                    estimate.likelyHonours += extra;
                }
        // In a major fit a void in the hand longer in trumps takes a trick its points do not show:
        // two more toward slam, though not toward the most the side can hold, which invites.
        if (isMajor(strain) && strain == fit && h.lengths[strain] > partner.minLengths[strain])
            for (qint64 s = 0; s < 4; ++s)
                if (s != strain && h.lengths[s] == 0) {
                    estimate.low += 2;
                    estimate.likely += 2;
                }
        if (fit >= 0 && !isMajor(fit)) {
            (controlled(fit) ? estimate.minor : estimate.minorUncontrolled) = fit;
            estimate.minorLow = pointsFor(fit) + partner.minPoints;
            estimate.minorLikely = pointsFor(fit) + partner.likely();
        }
        if (const std::optional<QVBid> call = slamCall(a, estimate))
            return fallback(*call);
        if (const std::optional<QVBid> call = controlBid(h, a, strain == fit ? fit : -1, estimate.likely))
            return *call;
    }

    const qint64 need =
        strain == kNoTrump || isMajor(strain) || denied || shortMinorFit ? kGamePoints : kMinorGamePoints;
    const qint64 game = gameLevel(strain);
    // Partner's invitation is answered on a fair guess of his strength.
    const bool invited = justActed && ours && partnerLast == contract &&
                         reachOf(analyse(a.calls, partnerLast), current) == Reach::Invitation;
    // Strength counted in high cards alone keeps a weak side low whatever its shape.
    const qint64 honours = h.points + partner.minPoints;
    // The ace, king or queen of a minor partner has shown five of, with a second card, brings his
    // long suit in for no trump: a point more.
    if (strain == kNoTrump)
        for (qint64 s : {0, 1})
            if (partner.minLengths[s] >= 5 && h.lengths[s] >= 2 && (h.ranks[s] >> 10) != 0) {
                ++low;
                ++likely;
                ++high;
                break;
            }
    // Opposite partner's invitation a fifth trump counts a point more than its length: with his
    // support the side often holds nine trumps, a trick more.
    if (invited && isMajor(strain) && strain == fit && h.lengths[strain] >= 5)
        ++likely;
    // Where the opponents have bid a suit, a trump past the eighth and a singleton or void here take
    // the tricks their high cards were counted for: a point each.
    bool theyBidSuit = false;
    for (qint64 s = 0; s < 4; ++s)
        theyBidSuit = theyBidSuit || a.strainBidBy(1 - a.next() % 2, s);
    if (theyBidSuit && strain < 4 && strain == fit) {
        const qint64 extra = h.lengths[strain] + partner.minLengths[strain] - 8 +
                             (*std::min_element(h.lengths.begin(), h.lengths.end()) <= 1 ? 1 : 0);
        likely += extra;
        // An invitation on shape wants the high cards too: partner's points may count his own.
        if (honours >= 21)
            high += extra;
    }
    // The opener's three cards of the major partner's negative double showed: the seven-card fit
    // plays game only on values past those of its cheapest bid, as the double may hold little more
    // than its least.
    const bool threeOppositeNegative = strain == sevenCardMajor && justActed &&
                                       said.kind == M::TakeoutDouble && a.opening() % 4 == a.me() &&
                                       h.points <= kNegativeAnswerMinimum;
    const bool voidHere = *std::min_element(h.lengths.begin(), h.lengths.end()) == 0;
    qint64 target = 0;
    if (strain == kNoTrump && !stopped)
        target = 0;
    else if (likely >= need && honours >= 20 && !threeOppositeNegative)
        target = game;
    // In a major fit the shape counts by losers too: ten tricks are game with the usual high cards,
    // a point more over a raise opposite a void here, where partner's high cards are wasted.
    else if (isMajor(strain) && strain == fit && fitTricks(h, partner) >= 10 &&
             honours >=
                 (said.kind == M::Raise && voidHere ? kFewestForRaisedGame + 1 : kFewestForRaisedGame) &&
             !twoTrumpsOppositeMinimum)
        target = game;
    else if (high >= need && honours >= 19 && !invited && !unsupported &&
             (fit >= 0 || isMajor(strain) || strain == kNoTrump || h.lengths[strain] >= 6) &&
             !(ours && current.value() + 1 >= game - 1 && !legal(bid(game - 1, strain))))
        target = game - 1;
    // Over their bid a minor is not invited at the four level, past 3NT: the part score is
    // competed for instead.
    if (target == 4 && strain < 2 && theyBidSuit && !ours)
        target = 0;
    // Partner's cue bid raising the minor: three of it shows no more than the overcall, below 3NT.
    if (target == 4 && strain < 2 && strain == fit && justActed && said.kind == M::Raise && said.alert &&
        a.cheapestLevel(strain) == 3)
        return a.cheapest(strain);
    // Partner's 2NT overcall invites nothing and leaves no room to: game on a point short of its values.
    if (target == 0 && strain == kNoTrump && stopped && invited && said.kind == M::Overcall &&
        current.value() + 1 == 2 && likely >= need - 1 && honours >= 20)
        target = game;
    // Partner's game in no trump is moved to the major the side holds.
    if (target == 0 && ours && current.color() == kNoTrump && current.value() + 1 == 3 && fit >= 0 &&
        isMajor(fit))
        target = gameLevel(fit);
    // Partner's 3NT over his own major, three cards of it here beside a singleton or void: the
    // short hand ruffs the suit no trump would lose, so the seven-card fit plays the game.
    if (target <= gameLevel(kNoTrump) && ours && current.color() == kNoTrump && current.value() + 1 == 3 &&
        fit < 0 && justActed && contract == partnerLast &&
        *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1)
        for (qint64 s : {3, 2}) {
            bool his = false;
            for (qsizetype i : a.actionsOf(a.partner()))
                his = his || (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == s &&
                              !a.meanings.at(i).alert);
            bool mine = false;
            for (qsizetype i : a.actionsOf(a.me()))
                mine = mine || (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == s);
            // The shortness ruffs only outside partner's suits; and five cards of the other major
            // here are a fit partner has already chosen no trump over.
            bool ruffs = false;
            for (qint64 t = 0; t < 4; ++t)
                ruffs = ruffs || (h.lengths[t] <= 1 && partner.minLengths[t] == 0);
            if (his && !mine && ruffs && h.lengths[5 - s] < 5 && partner.minLengths[s] >= 4 &&
                h.lengths[s] == 3 && !a.strainBidBy(1 - a.next() % 2, s) && legal(bid(4, s)))
                return bid(4, s);
        }
    if (target == game && strain == kNoTrump && ours)
        for (qint64 s : {3, 2})
            if (h.lengths[s] >= 5 && fiveCardsOffered(a, bid(3, s)) && legal(bid(3, s)))
                return bid(3, s);
    // Their suit unguarded here: partner is asked before no trump is given up.
    if (wantsNoTrump && !theirsStopped && !denied && ours && h.points + partner.likely() >= kGamePoints &&
        honours >= 20)
        if (const std::optional<QVBid> ask = stopperAsk(h, a))
            return *ask;
    if (target == game && strain == kNoTrump && ours)
        if (const std::optional<QVBid> ask = stopperAsk(h, a))
            return *ask;
    if (target == game && strain < 4 && !isMajor(strain) && ours && stopped && !denied && !shortMinorFit)
        if (const std::optional<QVBid> call = minorGameInNoTrump(h, a))
            return *call;
    // After 1m-1M-1NT two of the other minor would ask for a fit: a long minor goes a level up.
    const auto runFromNoTrump = [&](qint64 suit) {
        const qint64 level = a.cheapestLevel(suit);
        const bool asks = level == 2 && !isMajor(suit) && checkBackMajor(a, a.next()) >= 0 &&
                          suit != a.calls.at(a.opening()).color();
        return fallback(bid(level == 2 && (likely >= kGamePoints - 2 || asks) ? 3 : level, suit));
    };
    const bool partnersNoTrump = ours && current.color() == kNoTrump && contract % 4 == a.partner();
    // Short of game partner's no trump is left for a six-card suit and an unbalanced hand, even on
    // the values that counted it for no trump: the suit takes the tricks the short suits cost. At
    // the three level only with a share of the high cards, so that partner's light no trump is not
    // taken a level higher on length alone.
    if (partnersNoTrump && strain == kNoTrump && target < gameLevel(kNoTrump) && !denied &&
        current.value() + 1 <= 2 && h.lengths[longest] >= 6 && !h.isBalanced() &&
        (a.cheapestLevel(longest) <= 2 || (a.cheapestLevel(longest) == 3 && honours >= 18 && h.points >= 6)))
        return runFromNoTrump(longest);
    // Partner's five-card major and a second suit: two cards of the major are a fit for a part
    // score, which the no trump invitation would pass up.
    if (target == gameLevel(kNoTrump) - 1 && strain == kNoTrump && ours && !forced &&
        current.value() + 1 == 2)
        for (qint64 s : {3, 2})
            if (partner.minLengths[s] >= 5 && h.lengths[s] == 2 && preference(a, bid(2, s)) &&
                legal(bid(2, s)))
                return bid(2, s);
    // Partner's 3NT takes the nine tricks the minor's game would need eleven for, where the
    // opponents have left every suit to him.
    bool theyPassed = true;
    for (qsizetype i = (a.next() + 1) % 2; i < a.calls.size(); i += 2)
        theyPassed = theyPassed && a.calls.at(i).isPass();
    if (target == game && strain < 2 && partnersNoTrump && theyPassed &&
        current.value() + 1 == gameLevel(kNoTrump))
        return pass();
    // Short of game the opponents silent, that minor bid again at two or three plays the part score
    // that no trump would invite in opposite the shortness.
    if (target == gameLevel(kNoTrump) - 1 && strain == kNoTrump && shortLongMinor >= 0 && theyPassed) {
        const QVBid minor = a.cheapest(shortLongMinor);
        // A seventh card plays it unbid too: the suit takes its tricks opposite little.
        bool again = h.lengths[shortLongMinor] >= 7;
        for (qsizetype i : a.actionsOf(a.me()))
            again = again || (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == shortLongMinor);
        // Not where the system gives the call another meaning.
        for (const Option& option : optionsFor(a))
            again =
                again && !(sameCall(option.call, minor) && (option.meaning.alert || option.meaning.forcing));
        if (again && isContractCall(minor) && minor.value() + 1 <= 3)
            return minor;
    }
    // A singleton or void in partner's five-card suit: the minor plays the part score that no trump
    // would invite in, the short suit running against it.
    bool shortInHisSuit = false;
    for (qint64 s = 0; s < 4; ++s)
        shortInHisSuit = shortInHisSuit || (partner.minLengths[s] >= 5 && h.lengths[s] <= 1);
    if (target == gameLevel(kNoTrump) - 1 && strain == kNoTrump && minorAsNoTrump >= 0 && shortInHisSuit &&
        theyPassed && ours && !partner.balanced) {
        const QVBid minor = a.cheapest(minorAsNoTrump);
        bool free = isContractCall(minor) && minor.value() + 1 <= 3;
        for (const Option& option : optionsFor(a))
            free =
                free && !(sameCall(option.call, minor) && (option.meaning.alert || option.meaning.forcing));
        if (free)
            return minor;
    }
    // Partner's 2NT invitation declined with a singleton or void here: a five-card suit of this
    // hand's own plays the part score better than no trump. Not a major bid twice, which the
    // judgement weighs for game.
    if (invited && said.text == QStringLiteral("Invitation") && target == 0 && current.color() == kNoTrump &&
        current.value() + 1 == 2 && *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1) {
        std::array<qint64, 4> times{};
        for (qsizetype i : a.actionsOf(a.me()))
            if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() < 4)
                ++times[a.calls.at(i).color()];
        qint64 suit = -1;
        for (qsizetype i : a.actionsOf(a.me()))
            if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() < 4 &&
                h.lengths[a.calls.at(i).color()] >= 5 &&
                (suit < 0 || h.lengths[a.calls.at(i).color()] >= h.lengths[suit]))
                suit = a.calls.at(i).color();
        if (suit >= 0 && !(isMajor(suit) && times[suit] >= 2) && legal(bid(3, suit)))
            return bid(3, suit);
    }
    // Three of the major would force to game there: the invitation stays at two.
    if (target == game - 1 && isMajor(strain) && fiveCardsOffered(a, bid(3, strain)) && legal(bid(2, strain)))
        return bid(2, strain);
    // Game values: three of it, forcing, lets partner choose between its game and no trump's.
    if (target == game && majorOverNoTrump && legal(bid(3, strain)))
        return bid(3, strain);
    if (target > 0) {
        if (ours && current.value() + 1 >= target &&
            (strain == current.color() || current.value() + 1 >= gameLevel(current.color())))
            return pass();
        if (legal(bid(target, strain)))
            return bid(target, strain);
        if (target == game - 1 && ours)
            return fallback(pass());
        return fallback(pass());
    }
    // A part score: the side keeps the contract it holds, and competes only as high as its
    // strength allows.
    // Partner's no trump is left for a long suit with shortness beside it.
    if (partnersNoTrump && strain < 4 && h.lengths[strain] >= 6 && !h.isBalanced() &&
        a.cheapestLevel(strain) <= 3)
        return runFromNoTrump(strain);
    for (qint64 s : {3, 2})
        if (h.lengths[s] >= 5 && h.lengths[s] >= h.lengths[5 - s] && !h.isBalanced() &&
            fiveCardsRebid(a, bid(2, s)) && legal(bid(2, s)))
            return bid(2, s);
    // Partner's first suit is as long as his second or longer: with as many cards in it, it is the
    // better part score.
    if (ours && !forced && current.value() + 1 <= 2)
        for (qint64 s = 0; s < 4; ++s)
            if (preference(a, bid(current.value() + 1, s)) && h.lengths[s] >= 2 &&
                h.lengths[s] >= h.lengths[current.color()] && legal(bid(current.value() + 1, s)))
                return bid(current.value() + 1, s);
    // Partner's suit bid again at two, and a singleton or void of it here: the five-card major
    // plays better.
    if (ours && !forced && current.color() < 4 && h.lengths[current.color()] <= 1)
        for (qint64 s : {3, 2})
            if (h.lengths[s] >= 5 && majorOverPartnersRebid(a, bid(2, s)) && legal(bid(2, s)))
                return bid(2, s);
    if (ours)
        return fallback(pass());
    // Their 2NT passed round to this seat, the side holding a fit of eight or this hand a six-card
    // suit: three of it costs little more than their part score, which makes as often as not.
    if (current.color() == kNoTrump && current.value() + 1 == 2 && contract == a.next() - 3 &&
        a.rho()->isPass() && a.calls.at(a.next() - 2).isPass()) {
        const qint64 suit = fit >= 0 ? fit : h.lengths[longest] >= 6 ? longest : -1;
        // The side's high cards keep it from a weak three-level contract; a raise counts shortness.
        const qint64 partnerHonours = partner.minPoints - (said.kind == M::Raise ? 1 : 0);
        if (suit >= 0 && a.cheapestLevel(suit) == 3 && h.points + partnerHonours >= 18)
            return a.cheapest(suit);
    }
    // A part score is played in the long suit, not in no trump.
    if (strain == kNoTrump && !h.isBalanced() && h.lengths[longest] >= 6) {
        strain = longest;
        mine = h.totalPoints();
    }
    // Unbalanced, no trump is no part score for a strong hand that partner cannot help.
    if (strain == kNoTrump && !h.isBalanced() && h.points >= kOwnSuitOppositePassPoints &&
        h.lengths[longest] >= 5 && !theirs(longest) && ownSuitOppositePass(a, a.cheapest(longest)))
        return a.cheapest(longest);
    if (!stopped && strain == kNoTrump)
        return fallback(pass());
    const qint64 level = a.cheapestLevel(strain);
    const qint64 fitLength = strain < 4 ? h.lengths[strain] + partner.minLengths[strain] : 0;
    // In the pass-out seat the values partner could not show count too.
    const bool balancing = a.calls.size() >= 3 && a.calls.at(a.calls.size() - 1).isPass() &&
                           a.calls.at(a.calls.size() - 2).isPass() && contract == a.calls.size() - 3;
    const qint64 extra = balancing ? 3 : 0;
    // A long suit of one's own plays for tricks the high cards do not show.
    const qint64 length = strain < 4 ? qMax<qint64>(0, h.lengths[strain] - 5) : 0;
    const bool compete =
        (level == 1 && mine + extra >= 12) ||
        (level == 2 && honours + extra + length >= 18 &&
         (fitLength >= 8 || strain == kNoTrump || h.lengths[strain] >= (balancing ? 5 : 6))) ||
        (level == 3 && honours >= 22 && fitLength >= 9);
    if (compete && strain < 4)
        return fallback(a.cheapest(strain));
    if (compete && strain == kNoTrump && h.isBalanced() && h.points + extra >= 15 && level <= 2)
        return fallback(a.cheapest(strain));
    return fallback(pass());
}

namespace {

bool sameRanges(const LocalBidMeaning& one, const LocalBidMeaning& other) {
    return one.minPoints == other.minPoints && one.maxPoints == other.maxPoints &&
           one.minLengths == other.minLengths && one.maxLengths == other.maxLengths &&
           one.balanced == other.balanced;
}

} // namespace

Auction analyse(const QList<QVBid>& calls, qsizetype count) {
    Auction a;
    for (qsizetype i = 0; i < count && i < calls.size(); ++i) {
        const QVBid& call = calls.at(i);
        std::optional<LocalBidMeaning> found;
        const QList<Option> options = optionsFor(a);
        for (const Option& option : options) {
            if (!sameCall(option.call, call))
                continue;
            if (!found) {
                found = option.meaning;
                continue;
            }
            // One call with several meanings tells the widest of them.
            found->minPoints = qMin(found->minPoints, option.meaning.minPoints);
            found->maxPoints = qMax(found->maxPoints, option.meaning.maxPoints);
            for (qint64 s = 0; s < 4; ++s) {
                found->minLengths[s] = qMin(found->minLengths[s], option.meaning.minLengths[s]);
                found->maxLengths[s] = qMax(found->maxLengths[s], option.meaning.maxLengths[s]);
            }
            found->balanced = found->balanced && option.meaning.balanced;
        }
        // The words are those of a meaning as wide as all of them, so they agree with the figures.
        for (const Option& option : options)
            if (found && sameCall(option.call, call) && sameRanges(option.meaning, *found)) {
                found->text = option.meaning.text;
                found->suitTexts = option.meaning.suitTexts;
                break;
            }
        const LocalBidMeaning m = found ? *found : naturalMeaning(a, call);
        a.known[i % 4].learn(m);
        a.meanings.append(m);
        a.calls.append(call);
    }
    return a;
}

} // namespace bidding

using namespace bidding;

LocalHandShape LocalHandShape::fromHand(const Hand& hand) {
    LocalHandShape shape;
    for (const CardPtr& card : hand.cards()) {
        const qint64 strain = strainOfSuit(card->color());
        if (strain < 0)
            continue;
        ++shape.lengths[strain];
        shape.ranks[strain] |= quint16(1u << card->value());
        shape.points += card->value() >= 9 ? card->value() - 8 : 0; // J 1, Q 2, K 3, A 4
    }
    return shape;
}

bool LocalHandShape::isBalanced() const {
    qint64 doubletons = 0;
    for (qint64 length : lengths) {
        if (length < 2)
            return false;
        if (length == 2)
            ++doubletons;
    }
    return doubletons <= 1;
}

qint64 LocalHandShape::longestStrain() const {
    qint64 best = 3;
    for (qint64 strain = 2; strain >= 0; --strain)
        if (lengths[strain] > lengths[best])
            best = strain;
    return best;
}

qint64 LocalHandShape::totalPoints() const {
    qint64 total = points;
    for (qint64 length : lengths)
        total += qMax<qint64>(0, length - 4);
    return total;
}

qint64 LocalHandShape::supportPoints(qint64 strain) const {
    qint64 total = points;
    for (qint64 s = 0; s < 4; ++s)
        if (s != strain)
            total += qMax<qint64>(0, 3 - lengths[s]);
    return total;
}

qint64 LocalHandShape::aces() const {
    qint64 count = 0;
    for (quint16 r : ranks)
        count += (r >> 12) & 1;
    return count;
}

bool LocalHandShape::stops(qint64 strain) const {
    if (strain < 0 || strain > 3)
        return true;
    const quint16 r = ranks[strain];
    const qint64 n = lengths[strain];
    return (r & (1u << 12)) || ((r & (1u << 11)) && n >= 2) || ((r & (1u << 10)) && n >= 3) ||
           ((r & (1u << 9)) && n >= 4);
}

qint64 LocalHandShape::topHonours(qint64 strain) const {
    qint64 count = 0;
    for (int rank = 8; rank <= 12; ++rank)
        count += (ranks[strain] >> rank) & 1;
    return count;
}

LocalBidMeaning LocalBiddingSystem::meaningOf(const QList<QVBid>& calls, qsizetype index) {
    if (index < 0 || index >= calls.size())
        return LocalBidMeaning();
    return analyse(calls, index + 1).meanings.at(index);
}

namespace bidding {

namespace {

// The side's points known for sure before game is weighed: below it, layouts that find ten tricks
// on shape alone bid games a side of under 18 points has no business in.
constexpr qint64 kFewestForGame = 21;
// The IMPs a layout a minor's slam must gain on its game.
constexpr qint64 kMinorSlamMargin = 1;

// The choice at the edge of game or slam is weighed on layouts of the cards unseen, where the
// values lie telling the contracts apart more often than the points do. Slam against game in a
// major fit, once the opponents have only passed: the layouts, solved with every card seen, find
// twelve tricks a little more often than the table does, so only a slam that clearly pays on them
// is bid. In a minor fit, over their calls too, a small gain is enough: game and slam lie a trick
// apart there, the layouts' optimism lifting both alike. Game against passing a part score in a fit or no
// trump, undoubled: asked only whether game makes.
std::optional<QVBid> judged(const LocalHandShape& h, const Auction& a, const QVBid& usual, bool vulnerable) {
    const qsizetype last = a.lastContract();
    if (last < 0 || !a.isOurs(last) || usual.isAlert() || !(usual.isPass() || isContractCall(usual)))
        return std::nullopt;
    bool contested = false;
    for (qsizetype i = (a.next() + 1) % 2; i < a.calls.size(); i += 2)
        contested = contested || !a.calls.at(i).isPass();
    for (qsizetype i = last + 1; i < a.calls.size(); ++i)
        if (!a.calls.at(i).isPass())
            return std::nullopt;
    // Partner, who has declined, knows his hand better than layouts drawn from it.
    if (last == a.next() - 2 && a.meanings.at(last).kind == LocalBidMeaning::SignOff)
        return std::nullopt;
    const QVBid& current = a.calls.at(last);
    const qint64 strain = usual.isPass() ? current.color() : usual.color();
    if (strain > kNoTrump ||
        (strain < kNoTrump && h.lengths[strain] + a.known[a.partner()].minLengths[strain] < 8))
        return std::nullopt;
    const qint64 level = usual.isPass() ? current.value() + 1 : usual.value() + 1;
    const qint64 most = h.points + capOf(a.known[a.partner()]);
    // In a suit the long cards take tricks toward slam that the high cards do not show.
    const qint64 mostInSuit = h.totalPoints() + capOf(a.known[a.partner()]);
    QVBid other;
    Weighing weighing;
    if (strain < kNoTrump && level == gameLevel(strain) && mostInSuit >= kSlamPoints - 2 &&
        (!contested || !isMajor(strain))) {
        other = bid(6, strain);
        if (!isMajor(strain))
            weighing.margin = kMinorSlamMargin;
    } else if (usual.isPass() && level >= 2 && level < gameLevel(strain) && most >= kGamePoints - 2 &&
               h.points + a.known[a.partner()].minPoints >= kFewestForGame) {
        other = bid(gameLevel(strain), strain);
        // Over their calls, which leave the layouts less certain, game asks for a clearer gain.
        weighing = {contested ? 2 : 1, true};
    } else {
        return std::nullopt;
    }
    if (!LocalBiddingSystem::isLegalNextCall(a.calls, other))
        return std::nullopt;
    // The hand that first bid the strain plays it.
    qint64 declarer = a.me();
    for (qsizetype i = a.next() % 2; i < a.calls.size(); i += 2)
        if (isContractCall(a.calls.at(i)) && a.calls.at(i).color() == strain) {
            declarer = i % 4;
            break;
        }
    const std::optional<QVBid> best =
        bestByLayouts(h, a, strain, declarer, {usual, other}, usual, vulnerable, weighing);
    if (!best || sameCall(*best, usual))
        return std::nullopt;
    return best;
}

} // namespace

// Partner's 2NT invitation, the opponents silent, declined in the major fit the auction has shown:
// eight trumps play the part score better than no trump does.
std::optional<QVBid> declinedInFit(const LocalHandShape& h, const Auction& a) {
    const qsizetype last = a.lastContract();
    if (last < 0 || last != a.next() - 2 || !sameCall(a.calls.at(last), bid(2, kNoTrump)) ||
        a.meanings.at(last).kind != LocalBidMeaning::Other ||
        a.meanings.at(last).text != QStringLiteral("Invitation"))
        return std::nullopt;
    for (qsizetype i = (a.next() + 1) % 2; i < a.calls.size(); i += 2)
        if (!a.calls.at(i).isPass())
            return std::nullopt;
    const qint64 fit = a.fitWith(h);
    if (!isMajor(fit))
        return std::nullopt;
    return bid(3, fit);
}

QVBid callOf(const LocalHandShape& h, const Auction& a, const QList<Option>& options, bool layouts,
             bool vulnerable) {
    QVBid call = pass();
    bool found = false;
    for (const Option& option : options) {
        if (!LocalBiddingSystem::isLegalNextCall(a.calls, option.call) || !option.fits(h))
            continue;
        // Artificial calls and their answers keep the system's meaning, and a sign-off the judgement
        // it was made by.
        if (option.meaning.kind == LocalBidMeaning::AceAnswer ||
            option.meaning.kind == LocalBidMeaning::AceAsk || option.meaning.kind == LocalBidMeaning::SignOff)
            layouts = false;
        call = option.call;
        call.setIsAlert(option.meaning.alert);
        found = true;
        break;
    }
    if (!found)
        call = place(h, a);
    if (layouts)
        if (const std::optional<QVBid> better = judged(h, a, call, vulnerable))
            call = *better;
    if (!found && sameCall(call, bid(3, kNoTrump)) &&
        *std::min_element(h.lengths.begin(), h.lengths.end()) <= 1)
        if (const qint64 major = invitedOverTwoOverOne(a); major >= 0)
            return bid(4, major);
    if (!found && call.isPass())
        if (const std::optional<QVBid> fit = declinedInFit(h, a))
            return *fit;
    return call;
}

} // namespace bidding

QVBid LocalBiddingSystem::chooseCall(const LocalHandShape& hand, const QList<QVBid>& calls, bool vulnerable) {
    const Auction a = analyse(calls, calls.size());
    return callOf(hand, a, optionsFor(a), true, vulnerable);
}

bool LocalBiddingSystem::isLegalNextCall(const QList<QVBid>& calls, const QVBid& call) {
    const qsizetype next = calls.size();
    if (call.isPass())
        return true;
    if (isContractCall(call)) {
        for (const QVBid& earlier : calls)
            if (isContractCall(earlier) && rankOf(earlier) >= rankOf(call))
                return false;
        return true;
    }
    if (!call.isX1() && !call.isXX())
        return false;
    qsizetype last = next - 1;
    while (last >= 0 && calls.at(last).isPass())
        --last;
    if (last < 0 || (next - last) % 2 == 0)
        return false; // nothing to double, or partner's call
    return call.isX1() ? isContractCall(calls.at(last)) : calls.at(last).isX1();
}

std::optional<QList<QVBid>> LocalBiddingSystem::parseSequence(const QString& text) {
    // Both forms read alike: a code, then an optional seat, alert mark and dash, none of which
    // can start a code.
    QList<QVBid> calls;
    qsizetype i = 0;
    while (i < text.size()) {
        const QString code = text.mid(i, 2);
        const QVBid call(QVBid::valueFromWebBid(code), QVBid::colorFromWebBid(code), -1, false);
        if (code.size() != 2 || !(isContractCall(call) || call.isPass() || call.isX1() || call.isXX()))
            return std::nullopt;
        calls.append(call);
        i += 2;
        if (i < text.size() && QStringLiteral("NESW").contains(text.at(i)))
            ++i;
        if (i < text.size() && text.at(i) == u'A')
            ++i;
        if (i < text.size() && text.at(i) == u'-')
            ++i;
    }
    return calls;
}

QJsonObject LocalBiddingSystem::informationForSequence(const QString& text) {
    const auto calls = parseSequence(text);
    LocalBidMeaning m = calls ? meaningOf(*calls, calls->size() - 1) : LocalBidMeaning();
    // A bound of the range past what the seat has already shown is told within it: after a
    // minimum rebid, a call that could hold 18 on the side's count still holds no more than the
    // minimum. An open bound stays open.
    if (calls && !calls->isEmpty()) {
        const qsizetype last = calls->size() - 1;
        // A copy: the analysis is a temporary.
        const Known shown = analyse(*calls, last).known[last % 4];
        const qint64 low = m.minPoints > 0 ? qMax(m.minPoints, shown.minPoints) : m.minPoints;
        const qint64 high = m.maxPoints < kMaxPoints ? qMin(m.maxPoints, shown.maxPoints) : m.maxPoints;
        if (low <= high) {
            m.minPoints = low;
            m.maxPoints = high;
        }
    }
    std::array<QString, 4> suits = m.suitTexts;
    for (qint64 s = 0; s < 4; ++s) {
        if (!suits[s].isEmpty())
            continue;
        if (m.maxLengths[s] == m.minLengths[s] && m.minLengths[s] > 0)
            suits[s] = QString::number(m.minLengths[s]);
        else if (m.maxLengths[s] < 13 && m.minLengths[s] > 0)
            suits[s] = QStringLiteral("%1-%2").arg(m.minLengths[s]).arg(m.maxLengths[s]);
        else if (m.minLengths[s] > 0)
            suits[s] = QStringLiteral("%1+").arg(m.minLengths[s]);
    }
    return QJsonObject{
        {QStringLiteral("alert"), m.alert},
        {QStringLiteral("forcing"), m.forcing ? QStringLiteral("Forcing") : QString()},
        {QStringLiteral("text"), m.text},
        {QStringLiteral("clubText"), suits[0]},
        {QStringLiteral("diamondText"), suits[1]},
        {QStringLiteral("heartText"), suits[2]},
        {QStringLiteral("spadeText"), suits[3]},
        {QStringLiteral("numPointsText"), pointsText(m)},
    };
}

} // namespace qv::local
