#pragma once

// The robots' bidding system from the inside: what the table knows of each seat, the calls of each
// role with the hands they show, and the helpers the roles share. Only the bidding files include it.

#include "engine/LocalBiddingSystem.h"

#include <functional>

namespace qv::local::bidding {

inline constexpr qint64 kNoTrump = 4;
inline constexpr qint64 kMaxPoints = 37;
inline constexpr qint64 kGamePoints = 25;
inline constexpr qint64 kMinorGamePoints = 28;
inline constexpr qint64 kSlamPoints = 33;
inline constexpr qint64 kGrandPoints = 37;
inline constexpr const char* kStrainNames[5] = {"clubs", "diamonds", "hearts", "spades", "no trump"};

inline bool isContractCall(const QVBid& call) {
    return call.color() >= 0 && call.color() <= kNoTrump && call.value() >= 0 && call.value() <= 6;
}

inline qint64 rankOf(const QVBid& call) {
    return call.value() * 5 + call.color();
}

// Card suits S 0, H 1, C 2, D 3 to strains C 0, D 1, H 2, S 3.
inline qint64 strainOfSuit(qint64 suit) {
    static const qint64 kStrains[4] = {3, 2, 0, 1};
    return suit >= 0 && suit < 4 ? kStrains[suit] : -1;
}

inline bool isMajor(qint64 strain) {
    return strain == 2 || strain == 3;
}

inline qint64 gameLevel(qint64 strain) {
    return strain == kNoTrump ? 3 : isMajor(strain) ? 4 : 5;
}

inline QVBid bid(qint64 level, qint64 strain) {
    return QVBid(level - 1, strain, -1, false);
}

inline QVBid pass() {
    return QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
}

inline QVBid doubleCall() {
    return QVBid(QVBid::kDouble, QVBid::kSpecialColor, -1, false);
}

inline QVBid redoubleCall() {
    return QVBid(QVBid::kRedouble, QVBid::kSpecialColor, -1, false);
}

inline bool sameCall(const QVBid& a, const QVBid& b) {
    if (isContractCall(a) || isContractCall(b))
        return a.value() == b.value() && a.color() == b.color();
    return a.isPass() == b.isPass() && a.isX1() == b.isX1() && a.isXX() == b.isXX();
}

inline QString pointsText(const LocalBidMeaning& m) {
    if (m.minPoints <= 0 && m.maxPoints >= kMaxPoints)
        return QString();
    if (m.maxPoints >= kMaxPoints)
        return QStringLiteral("%1+").arg(m.minPoints);
    if (m.minPoints == m.maxPoints)
        return QString::number(m.minPoints);
    return QStringLiteral("%1-%2").arg(m.minPoints).arg(m.maxPoints);
}

// What the table has learnt of one seat's hand.
struct Known {
    qint64 minPoints = 0;
    qint64 maxPoints = kMaxPoints;
    std::array<qint64, 4> minLengths{};
    bool balanced = false;

    void learn(const LocalBidMeaning& m) {
        minPoints = qMin(qMax(minPoints, m.minPoints), maxPoints);
        maxPoints = qMax(qMin(maxPoints, m.maxPoints), minPoints);
        balanced = balanced || m.balanced;
        for (qint64 s = 0; s < 4; ++s)
            minLengths[s] =
                qMax(minLengths[s], balanced ? qMax<qint64>(2, m.minLengths[s]) : m.minLengths[s]);
    }
    // A fair guess within the range, kept near the bottom of a wide one; a range past eight points
    // wide, mostly open at the top, is guessed a point higher.
    qint64 likely() const {
        const qint64 span = maxPoints - minPoints > 8 ? 8 : 6;
        return minPoints + (qMin(maxPoints, minPoints + span) - minPoints) / 2;
    }
};

enum class Measure { Points, Total, Support };

// A call the system makes with the hands its meaning describes, and any further test of the hand.
struct Option {
    Option(const QVBid& call, const LocalBidMeaning& meaning, Measure measure = Measure::Points,
           qint64 strain = -1, std::function<bool(const LocalHandShape&)> test = {})
        : call(call)
        , meaning(meaning)
        , measure(measure)
        , strain(strain)
        , test(std::move(test)) {}

    QVBid call;
    LocalBidMeaning meaning;
    Measure measure = Measure::Points;
    qint64 strain = -1; // for support points
    std::function<bool(const LocalHandShape&)> test;

    bool fits(const LocalHandShape& hand) const {
        qint64 points = hand.points;
        if (measure == Measure::Total)
            points = hand.totalPoints();
        else if (measure == Measure::Support)
            points = hand.supportPoints(strain);
        if (points < meaning.minPoints || points > meaning.maxPoints)
            return false;
        for (qint64 s = 0; s < 4; ++s)
            if (hand.lengths[s] < meaning.minLengths[s] || hand.lengths[s] > meaning.maxLengths[s])
                return false;
        if (meaning.balanced && !hand.isBalanced())
            return false;
        return !test || test(hand);
    }
};

// A call the judgement makes beyond the options listed: never chosen itself, it widens what the
// call shows to the hands that make it, so that the meaning and what partner learns stay true.
inline Option byJudgement(const QVBid& call, const LocalBidMeaning& meaning) {
    return Option(call, meaning, Measure::Points, -1, [](const LocalHandShape&) { return false; });
}

inline LocalBidMeaning meaning(LocalBidMeaning::Kind kind, const QString& text, qint64 minPoints = 0,
                               qint64 maxPoints = kMaxPoints) {
    LocalBidMeaning m;
    m.kind = kind;
    m.text = text;
    m.minPoints = minPoints;
    m.maxPoints = maxPoints;
    return m;
}

inline LocalBidMeaning withLength(LocalBidMeaning m, qint64 strain, qint64 minLength, qint64 maxLength = 13) {
    if (strain >= 0 && strain < 4) {
        m.minLengths[strain] = minLength;
        m.maxLengths[strain] = maxLength;
    }
    return m;
}

inline LocalBidMeaning alerted(LocalBidMeaning m, bool forcing = false) {
    m.alert = true;
    m.forcing = forcing;
    return m;
}

inline LocalBidMeaning forcing(LocalBidMeaning m) {
    m.forcing = true;
    return m;
}

// An auction up to the call about to be made, with what every call said.
struct Auction {
    QList<QVBid> calls;
    QList<LocalBidMeaning> meanings;
    std::array<Known, 4> known; // by position from the dealer

    qsizetype next() const { return calls.size(); }
    qint64 me() const { return next() % 4; }
    qint64 partner() const { return (next() + 2) % 4; }
    bool isOurs(qsizetype index) const { return index % 2 == next() % 2; }

    qsizetype opening() const {
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (isContractCall(calls.at(i)))
                return i;
        return -1;
    }
    qsizetype lastContract() const {
        for (qsizetype i = calls.size() - 1; i >= 0; --i)
            if (isContractCall(calls.at(i)))
                return i;
        return -1;
    }
    // The opening when the calls before `at` are its side's first three and the opponents passed
    // throughout, else -1.
    qsizetype uncontestedOpening(qsizetype at) const {
        const qsizetype open = opening();
        if (open < 0 || at != open + 6 || at > next() || meanings.at(open).kind != LocalBidMeaning::Opening)
            return -1;
        for (qsizetype i = open + 1; i < at; i += 2)
            if (!calls.at(i).isPass())
                return -1;
        return open;
    }
    // Calls other than pass by the seat at `position`.
    QList<qsizetype> actionsOf(qint64 position) const {
        QList<qsizetype> list;
        for (qsizetype i = position; i < calls.size(); i += 4)
            if (!calls.at(i).isPass())
                list.append(i);
        return list;
    }
    qsizetype lastActionOf(qint64 position) const {
        const QList<qsizetype> list = actionsOf(position);
        return list.isEmpty() ? -1 : list.last();
    }
    const QVBid* rho() const { return calls.isEmpty() ? nullptr : &calls.last(); }
    bool strainBidBy(qint64 side, qint64 strain) const {
        for (qsizetype i = 0; i < calls.size(); ++i)
            if (i % 2 == side && isContractCall(calls.at(i)) && calls.at(i).color() == strain)
                return true;
        return false;
    }
    // The partnership's trump suit: the longest known fit of eight, majors first.
    qint64 fitWith(const LocalHandShape& hand) const {
        qint64 best = -1;
        for (qint64 s : {3, 2, 1, 0}) {
            const qint64 length = hand.lengths[s] + known[partner()].minLengths[s];
            if (length >= 8 && (best < 0 || (!isMajor(best) && isMajor(s)) ||
                                (isMajor(best) == isMajor(s) &&
                                 length > hand.lengths[best] + known[partner()].minLengths[best])))
                best = s;
        }
        return best;
    }
    QVBid cheapest(qint64 strain) const {
        for (qint64 level = 1; level <= 7; ++level)
            if (LocalBiddingSystem::isLegalNextCall(calls, bid(level, strain)))
                return bid(level, strain);
        return pass();
    }
    qint64 cheapestLevel(qint64 strain) const {
        const QVBid call = cheapest(strain);
        return isContractCall(call) ? call.value() + 1 : 8;
    }
};

// Openings.
bool openingStrength(const LocalHandShape& h);
qint64 longestAmong(const LocalHandShape& h, const QList<qint64>& strains);
QList<Option> openingOptions();

// Responses and the opener's rebids.
QList<Option> noTrumpResponses(const Auction& a, qint64 level);
QList<Option> suitResponses(const Auction& a, qint64 opened);
// Over a weak two in a major, the strength that asks for key cards.
inline constexpr qint64 kWeakTwoAskPoints = 20;
QList<Option> weakTwoResponses(const Auction& a, qint64 opened);
QList<Option> weakTwoAnswers(const Auction& a, qint64 own);
// Where the opener's call stands when the calls before `at` are 1M-(M raised to `level`)-(a new call
// below M a level above the raise), uncontested, else -1.
qsizetype tryOverRaise(const Auction& a, qsizetype at, qint64 level);
qint64 gameTrySuit(const Auction& a, qsizetype at);
QList<Option> gameTries(const Auction& a, qint64 own);
QList<Option> gameTryAnswers(const Auction& a, qint64 own, qint64 asked);
QList<Option> openerRebids(const Auction& a, qint64 own, const QVBid& answer, const LocalBidMeaning& said);

// Competitive calls.
QList<Option> overcalls(const Auction& a);
// The side's one-level contract doubled and the double left to stand: the way out to a long suit.
QList<Option> rescues(const Auction& a);
QList<Option> doubleAnswers(const Auction& a, qint64 their);
QList<Option> doublerRebids(const Auction& a, qint64 answered);
// Their suit by the doubler's partner, game values and forcing: whether the call at `at` is one; the
// doubler's answers; the cue bidder's game over them.
bool isCueBidAnswer(const Auction& a, qsizetype at);
QList<Option> cueBidAnswers(const Auction& a, qint64 their);
QList<Option> cueBidGames(const Auction& a, qint64 their, const QVBid& answer);
// Their redouble of the takeout double passed round to the doubler.
QList<Option> redoubleEscapes(const Auction& a, qint64 their);
QList<Option> overcallAnswers(const Auction& a, qint64 theirs);
// Their raise of their suit over partner's overcall: the double of the suits not bid; partner's
// answers to it.
QList<Option> responsiveDoubles(const Auction& a, qint64 overcall);
QList<Option> responsiveAnswers(const Auction& a, qint64 own);
// The most the opener holds for the cheapest bid of the major partner's negative double showed.
inline constexpr qint64 kNegativeAnswerMinimum = 15;
QList<Option> negativeDoubleAnswers(const Auction& a, qint64 own);
QList<Option> reopenings(const Auction& a, qint64 own);
QList<Option> strongDoubleAnswers(const Auction& a, qint64 own, qint64 theirs);
// Two-suited cue bids straight over their one of a suit: the suits the call at `at` showed, the
// lower first (-1 for a minor left unnamed), else both -1; the calls; partner's answers; the minor
// partner asks for.
std::array<qint64, 2> twoSuitedShown(const Auction& a, qsizetype at);
QList<Option> twoSuitedOvercalls(const Auction& a);
QList<Option> twoSuitedAnswers(const Auction& a, const std::array<qint64, 2>& suits);
QList<Option> twoSuitedMinor(const Auction& a);
// Over their weak two or three-level opening, straight over it or in the pass-out seat.
QList<Option> overPreempts(const Auction& a);
// Whether the call at `at` is a suit bid at three over their weak two or three-level opening;
// partner's answers to it.
bool overPreemptAt(const Auction& a, qsizetype at);
QList<Option> overPreemptAnswers(const Auction& a, qint64 own);

// Conventions.
QList<Option> noTrumpConventions(const Auction& a, const LocalBidMeaning& partner, const QVBid& partnerCall);
// Responder's game over the answer to his Stayman over 2NT, `answer` the strain shown.
QList<Option> staymanGames(const Auction& a, qint64 answer);
// Over 1NT and Stayman denied, or overcalled in diamonds and passed by the opener: the five-card
// major with four of the other (spades with five of each), at two on the invitation's values, at
// three on game values short of slam interest, which transfers instead; the opener's answers to the
// major `shown`.
inline constexpr qint64 kStaymanInvitePoints = 8;
inline constexpr qint64 kStaymanGamePoints = 13;
QList<Option> staymanDenied();
QList<Option> staymanDeniedAnswers(const Auction& a, const QVBid& shown);
QList<Option> strongNoTrumpResponses(const Auction& a);
// Responder's next call over the strong 2C opener's suit after the waiting 2D: the raises and the
// no trump calls by his strength.
inline constexpr qint64 kStrongValues = 8;
QList<Option> strongSuitResponses(const Auction& a, qint64 suit);
// The suit whose king counts as a fifth ace: the one the partnership at `position` has shown most
// cards of, -1 before any.
qint64 keySuit(const Auction& a, qint64 position);
// The aces, and the king of the key suit.
qint64 keyCards(const LocalHandShape& h, qint64 key);
QList<Option> keyCardAnswers(const Auction& a);
// The kings outside the key suit.
qint64 sideKings(const LocalHandShape& h, qint64 key);
// The key suit when `call` at `at` is 5NT over the key cards' answer, that answer no higher than
// five of the key suit: it asks for the kings outside it. Else -1.
qint64 kingsAsked(const Auction& a, qsizetype at, const QVBid& call);
QList<Option> kingAnswers(qint64 key);
// The key suit when `call` at `at` is the step over a key-card answer of 5C or 5D, five of the key
// suit aside: it asks for the queen of the key suit. Else -1.
qint64 queenAsked(const Auction& a, qsizetype at, const QVBid& call);
QList<Option> queenAnswers(const Auction& a, qint64 key);
// Whether the answer to the queen ask in `step` shows the king of `suit`, the key suit's queen held.
bool queenAnswerShowsKing(qint64 step, qint64 key, qint64 suit);
// Over 1NT: the four-level transfer's values; responder's major when the calls before `at` are
// 1NT and a two-level transfer accepted at two, uncontested, else -1; his game in it then, a slam try;
// the major of that try when it is the call before `at`, else -1; the opener's answers.
inline constexpr qint64 kTexasPoints = 5;
inline constexpr qint64 kTexasTotal = 9;
inline constexpr qint64 kTransferSlamTryPoints = 11;
qint64 transferredMajor(const Auction& a, qsizetype at);
QList<Option> transferSlamTries(const Auction& a, qint64 major);
qint64 transferSlamTried(const Auction& a, qsizetype at);
QList<Option> transferSlamTryAnswers(const Auction& a, qint64 major);
// The major of responder's transfer over partner's no trump, accepted at the cheapest level
// uncontested, when `call` at `at` is his 3NT next, else -1.
qint64 transferThenNoTrump(const Auction& a, qsizetype at, const QVBid& call);
// Responder's major when the calls before `at` are 1m-1M-1NT uncontested, else -1.
qint64 checkBackMajor(const Auction& a, qsizetype at);
QList<Option> checkBack(const Auction& a, qint64 major);
QList<Option> checkBackAnswers(const Auction& a, qint64 major);

// Slam bidding.
// After 1x-1M uncontested, the opener's double jump in a new suit: four cards of partner's major, a
// singleton or void in the suit bid and the values of a raise to game, so that partner weighs slam
// by what his hand wastes opposite the shortness.
QList<Option> openerSplinters(const Auction& a, qint64 own, const QVBid& answer);
// The double jumps in a new suit (other than `own`) that show four of `major`, a singleton or void
// there and `values`, at the points given.
QList<std::pair<QVBid, LocalBidMeaning>> splinters(const Auction& a, qint64 major, qint64 own,
                                                   const QString& values, qint64 minPoints, qint64 maxPoints);
// Partner's major when the call at `at` answers the opener's splinter straight over it, else -1; the
// meaning of the answers the system makes there, absent for any other call.
qint64 openerSplinterAnswered(const Auction& a, qsizetype at);
std::optional<LocalBidMeaning> openerSplinterAnswer(const Auction& a, const QVBid& call);
// The short suit of responder's splinter when the calls before `at` are 1M and the splinter,
// uncontested, else -1; the opener's key-card ask over it.
qint64 splinterShortness(const Auction& a, qsizetype at);
inline constexpr qint64 kSplinterAskPoints = 15;
QList<Option> splinterAnswers(const Auction& a, qint64 major, qint64 shortness);
// Responder's 2NT over 1M, uncontested: four or more trumps and a raise to game's values, forcing.
LocalBidMeaning forcingRaiseMeaning(qint64 major);
inline constexpr qint64 kForcingRaiseExtraPoints = 15;
// Responder's points that ask for key cards over each description: extra values, a shortness with
// nothing wasted opposite it, a second suit he fits.
inline constexpr qint64 kForcingRaiseExtraAskPoints = 15;
inline constexpr qint64 kForcingRaiseShortnessAskPoints = 15;
inline constexpr qint64 kForcingRaiseSecondSuitAskPoints = 14;
// Partner's major when the calls before `at` are 1M and the forcing 2NT raise, uncontested, else -1;
// the opener's descriptions of his hand there.
qint64 forcingRaised(const Auction& a, qsizetype at);
QList<Option> forcingRaiseRebids(const Auction& a, qint64 major);
// The opener's major when the call before `at` is his description over the forcing 2NT raise,
// uncontested, else -1; responder's key-card ask over it.
qint64 forcingRaiseDescribed(const Auction& a, qsizetype at);
QList<Option> forcingRaiseAsks(const Auction& a, qint64 major, const QVBid& described);
// Losers in the top three cards of each suit: a missing ace, king (with two cards or more) or queen
// (with three or more) each.
qint64 losers(const LocalHandShape& h);
// The tricks a suit fit takes by the losers of this hand and those partner's strength suggests.
qint64 fitTricks(const LocalHandShape& h, const Known& partner);
QVBid afterAces(const LocalHandShape& h, const Auction& a, qint64 trump, qint64 combined);
// The partnership's strength as the seat to act sees it, for the strain in view.
struct Estimate {
    qint64 strain = kNoTrump;
    qint64 low = 0;
    qint64 likely = 0;
    qint64 high = 0;
    qint64 likelyHonours = 0; // high cards alone, shape left out
    bool controls = false;    // a major fit, and an ace, king or shortness in every suit partner has not bid
    bool ours = false;        // the last contract bid is the partnership's
    QVBid current;
    // A minor fit with an ace, king or shortness in every suit partner has not bid, and the
    // strength counted for play in it; -1 without.
    qint64 minor = -1;
    qint64 minorLow = 0;
    qint64 minorLikely = 0;
    // A minor fit short of those controls, with the same strength; -1 without.
    qint64 minorUncontrolled = -1;
};
// Whether 4NT as the next call invites in no trump rather than asks for aces: after partner's no
// trump, and after his denial of a major over our Stayman, which leaves no suit agreed.
bool fourNoTrumpInvites(const Auction& a);
// A slam, or a try for one, when the values are there or likely; absent when slam is not in view.
std::optional<QVBid> slamCall(const Auction& a, const Estimate& e);
// After 1M-3M uncontested, the opener's slam try: the one side suit without an ace, king,
// singleton or void, asking partner for one there, or 3NT with every side suit controlled. The
// tries; the suit of the try at `at` (4 for 3NT), else -1; responder's answers, the key cards asked
// with the control and a good raise.
inline constexpr qint64 kLimitRaiseTryTotal = 17;
inline constexpr qint64 kLimitRaiseTryPoints = 14;
inline constexpr qint64 kLimitRaiseAcceptPoints = 12;
inline constexpr qint64 kLimitRaiseAcceptControls = 4;
QList<Option> limitRaiseSlamTries(const Auction& a, qint64 major);
qint64 limitRaiseSlamTry(const Auction& a, qsizetype at);
QList<Option> limitRaiseSlamTryAnswers(const Auction& a, qint64 major, qint64 asked);
// Over 1NT, three of a minor: five or more cards and slam interest, on fewer points with seven. The
// responses; whether the call at `at` is one; the opener's answers.
inline constexpr qint64 kNoTrumpMinorTryLongPoints = 10;
QList<Option> noTrumpMinorTries();
bool isNoTrumpMinorTry(const Auction& a, qsizetype at);
QList<Option> noTrumpMinorTryAnswers(qint64 minor);
// After 1m-1X-2m uncontested, three of the minor: the fit and slam interest below 3NT. Whether
// `call` at `at` is one; the meaning; the opener's answers.
bool isMinorRebidRaise(const Auction& a, qsizetype at, const QVBid& call);
LocalBidMeaning minorRebidRaiseMeaning(qint64 minor);
QList<Option> minorRebidRaiseAnswers(const Auction& a, qint64 minor);

// After a major agreed at three by partner, the opponents silent (his raise of this hand's major
// other than the limit raise of its opening, his six-card major bid again with extras over a two
// over one, or his four-card major over Stayman at three), four of a cheaper suit this hand has not
// bid shows slam interest and the cheapest ace, king, singleton or void. The major when `call` at
// `at` is one, else -1; its meaning; partner's answers; the call, from the side's likely strength in
// the major.
qint64 controlBidAgreed(const Auction& a, qsizetype at, const QVBid& call);
LocalBidMeaning controlBidMeaning(const Auction& a, qint64 major, qint64 suit);
QList<Option> controlBidAnswers(const Auction& a, qint64 major, qint64 suit);
std::optional<QVBid> controlBid(const LocalHandShape& h, const Auction& a, qint64 fit, qint64 likely);

// Stoppers before no trump: the suit a bid at `at` asks partner to stop for 3NT (the cheapest bid
// below 3NT of a suit the side has not bid, over partner's suit, on the side's third natural call or
// later, or its second in a suit of theirs), else -1; the question this hand asks before 3NT,
// absent with every such suit stopped; the answers.
qint64 stopperAsked(const Auction& a, qsizetype at, const QVBid& call);
std::optional<QVBid> stopperAsk(const LocalHandShape& h, const Auction& a);
QList<Option> stopperAnswers(const Auction& a, qint64 asked);
// A minor's game played in 3NT: with every suit the side has not bid stopped, else the question
// for the one that is not; absent when 3NT is out of reach.
std::optional<QVBid> minorGameInNoTrump(const LocalHandShape& h, const Auction& a);

// Layouts of the cards this hand does not see that agree with what the auction has shown of every
// other seat, drawn from this hand and the calls alone; hands by position from the dealer, cards as
// the exact search holds them. Fewer than `count` when `tries` deals are not enough.
QList<std::array<quint64, 4>> layoutsFor(const LocalHandShape& h, const Auction& a, qint64 count,
                                         qint64 tries);
// How a choice is weighed on layouts: the IMPs a layout another call must gain on the usual one on
// average; whether only the highest contract's tricks are asked.
struct Weighing {
    qint64 margin = 6;
    bool decisive = false;
};
// Of `calls`, each leaving a contract in `strain` played by the seat at `declarer` (a pass the one
// bid last), the one that gains most IMPs on `usual`, one of them, over such layouts solved with
// every hand seen, and clearly; else `usual`. Absent when too few are solved in a move's time.
std::optional<QVBid> bestByLayouts(const LocalHandShape& h, const Auction& a, qint64 strain, qint64 declarer,
                                   const QList<QVBid>& calls, const QVBid& usual, bool vulnerable,
                                   const Weighing& weighing);

// The most a seat can hold that the table would still believe.
qint64 capOf(const Known& k);

// The calls of the system for the seat to act, and what a call outside them says.
QList<Option> optionsFor(const Auction& a);
LocalBidMeaning naturalMeaning(const Auction& a, const QVBid& call);
Auction analyse(const QList<QVBid>& calls, qsizetype count);
// The call by judgement once no option of the system fits.
QVBid place(const LocalHandShape& h, const Auction& a);
// The system's call for the seat to act of `a`, whose options are `options`; `layouts` lets the
// level be judged on layouts of the unseen cards.
QVBid callOf(const LocalHandShape& h, const Auction& a, const QList<Option>& options, bool layouts,
             bool vulnerable = false);
// The shape of a hand held as the exact search holds cards.
LocalHandShape shapeOf(quint64 cards);

} // namespace qv::local::bidding
