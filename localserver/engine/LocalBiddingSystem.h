#pragma once

#include "model/Hand.h"
#include "model/QVBid.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace qv::local {

// What a hand holds for the robots' bidding: high-card points, lengths and the ranks held by
// strain (C, D, H, S; bit 0 the two, bit 12 the ace). A shape built from points and lengths alone
// holds no honours.
struct LocalHandShape {
    qint64 points = 0;
    std::array<qint64, 4> lengths{};
    std::array<quint16, 4> ranks{};

    static LocalHandShape fromHand(const Hand& hand);
    bool isBalanced() const;
    // Ties go to the higher-ranking suit.
    qint64 longestStrain() const;
    // Points with one for every card past the fourth of a suit.
    qint64 totalPoints() const;
    // Points as dummy for a fit in that strain: void 3, singleton 2, doubleton 1.
    qint64 supportPoints(qint64 strain) const;
    qint64 aces() const;
    // A, Kx, Qxx or Jxxx.
    bool stops(qint64 strain) const;
    // Ace, king, queen, jack and ten held.
    qint64 topHonours(qint64 strain) const;
};

// What a call says in the robots' system, and what the partner learns from it.
struct LocalBidMeaning {
    enum Kind {
        Other,
        Pass,
        Opening,
        NoTrumpOpening,
        StrongOpening,
        Waiting,
        Response,
        Raise,
        Rebid,
        Overcall,
        TakeoutDouble,
        PenaltyDouble,
        Redouble,
        Stayman,
        Transfer,
        AceAsk,
        AceAnswer,
        Quantitative,
        SignOff,
        Ask
    };
    Kind kind = Other;
    bool alert = false;
    bool forcing = false;
    QString text;
    std::array<QString, 4> suitTexts; // C, D, H, S
    qint64 minPoints = 0;
    qint64 maxPoints = 37;
    std::array<qint64, 4> minLengths{};
    std::array<qint64, 4> maxLengths{13, 13, 13, 13};
    bool balanced = false;
};

// The robots' system, natural with five-card majors: 1NT 15-17 and 2NT 20-21 balanced, 2C strong
// and artificial (2D waiting), weak twos in D, H and S (raises to play, 2NT asks); raises by support
// points, splinters (a double jump in a new suit over a major: four trumps, a singleton or void
// there), over 1M passed by them 2NT a forcing raise (four trumps and 13 to 16 without a splinter),
// answered by a good second five-card suit at four, a singleton or void at three, 3M on 15 or more,
// else 4M, and the key cards asked on 15 with nothing wasted opposite the shortness, 14 with a fit
// for the second suit or 15 opposite 3M, new suits by responder forcing, opener's rebids by strength, a jump
// shift forcing to game, a five-card major bid again over the opener's no trump rebid, forcing at three, to
// play at two over 1NT short of game or over his suit bid again at two with a singleton or void of it, a
// preference to partner's first suit at the level of his second (two cards of his five-card major rather than
// a no trump invitation), the opener's splinter over a one-level major answer, new minor forcing after
// 1m-1M-1NT for three cards in the major or four spades, help-suit game tries over a single raise of
// a major, answered by the losers there; after a limit raise of a major the opener's slam try (17 or
// more with length, and shortness) in the one side suit without an ace, king, singleton or void, or
// 3NT with none missing, answered with key-card Blackwood on the control asked for and a good raise,
// else game;
// Stayman and transfers over 1NT and 2NT (4NT over the denial of a major inviting, as over the no trump),
// a transfer over 1NT accepted at three on 17 with four trumps;
// over 1NT a six-card major with game values and no slam interest transferred at four, so that game
// bid after the two-level transfer shows six cards and 11 or more, the key cards asked on 17;
// overcalls (over no trump a five-card suit on opening values, the
// penalty double balanced or 18 or more), 1NT and 2NT overcalls, takeout doubles (in the pass-out
// seat over a two-level bid with three cards of their suit too) answered at any
// level unless trump tricks leave them in (their suit with game values, no major and no stopper,
// forcing: the doubler bids game in a five-card major or no trump, else a four-card major or his
// longer minor; their redouble passed round taken out to the doubler's longest suit unless his
// trumps beat it), the doubler's raise of the forced answer in a major (16 to 18, a jump with 19 to
// 21, to game on 16 to 21 over an answer at three) or a five-card suit of his own (17 to 21), raises
// of an overcall (their suit for one with values; over their raise, without support, a double of the suits
// not bid, answered in a major of four), suit overcalls a king lighter in the pass-out seat, at the three
// level over their two-level bid with a good six-card suit (13 to 17), the cheapest bid of the side's suit
// over theirs competing, the opener's six-card suit bid again at two once their overcall is passed round
// to him (11 to 15), else a second suit of four short of a reverse (11 to 17), the opener's double on 18 to
// 21 short in their one- or two-level suit bid over his opening (passed round, in the pass-out seat or
// raised; not balanced with it stopped, nor with six of his own), answered at the cheapest level unless
// five of their trumps with two top honours leave it in; over their raise a six-card suit of his bid
// again at three (14 to 19), the opener's answer to a
// negative double in the major it asks for, Stayman and transfers over the 2NT rebid after 2C, negative
// doubles, redouble with 10+, penalty doubles of contracts the side cannot make; no trump only with their
// suits stopped; key-card Blackwood (1430, the king of the suit the side has shown most cards of as a fifth
// ace) once a fit and slam values are known (or a six-card suit with two of the top three honours
// and 14 or more, partner not in no trump), or on 29 in a major fit with the ace or king or shortness of
// every suit partner has not bid (a void beside the longer trumps two points more), or on 28 with 30
// likely in a minor fit with the same controls (six of the
// minor where 4NT would invite). Calls are indexed in auction order; seats do not matter, only who is partner
// of whom. Without a fit the aces are asked on 29 with 32 likely; a jump shift by responder shows 17 or more
// and five cards. Before 3NT the cheapest bid of a suit the side has not bid, over partner's suit from the
// side's third natural call (its second in their suit), asks for a stopper there: 3NT with one (and, from
// a hand that has raised partner's minor, no singleton or void), else the side's fit or the long suit
// again; a minor's game is played in 3NT with every other suit stopped.
// Straight over their one of a suit their suit bid again shows five-five on 8 to 13: both majors over a
// minor, the other major and a minor over a major; partner bids the better fit, game on values or with
// four trumps and a singleton or void, or 2NT to ask for the minor. Over their weak two or natural
// three-level opening 3NT is bid with their suit stopped on a balanced 19 or a six-card minor with two
// top honours, over the three-level opening a six-card suit with two top honours at three on 13 to 17;
// partner raises a suit overcall at three to game, bids 3NT with their suit stopped or a five-card
// major, forcing, on 8 or more.
// After 1m-1X-2m three of the minor shows support and slam interest, forcing: key-card Blackwood
// answers it with extra values and the controls, else 3NT to play. Over 1NT three of a minor shows
// five or more and 14 or 15 (13 with six), forcing: key-card Blackwood with three cards of it, or two
// and 16 or 17, else 3NT.
// After 1x-1M-(a new suit, or a major bid again, at two) uncontested, responder's 3M shows five and
// forces to game; a six-card invitation stays at two wherever three would force. A six-card major with
// two of the top three honours plays its game rather than partner's minor; partner's major bid three
// times, his stopper denied, plays opposite a singleton.
class LocalBiddingSystem {
public:
    static LocalBidMeaning meaningOf(const QList<QVBid>& calls, qsizetype index);
    // `vulnerable` is the side's to call, which weighs its games and slams.
    static QVBid chooseCall(const LocalHandShape& hand, const QList<QVBid>& calls, bool vulnerable = false);

    // Legality of the next call after the given ones: a contract bid above the highest one, a
    // double of the opponents' last contract bid, a redouble of the opponents' double.
    static bool isLegalNextCall(const QList<QVBid>& calls, const QVBid& call);

    // "1CN-PAE-1HS" (long form) or "1CPA1H" (short form); absent on a token that is no call.
    static std::optional<QList<QVBid>> parseSequence(const QString& text);
    // The answer to a bid-information request: the meaning of the sequence's last call.
    static QJsonObject informationForSequence(const QString& text);
};

} // namespace qv::local
