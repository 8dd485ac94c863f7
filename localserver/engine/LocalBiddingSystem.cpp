#include "engine/LocalBiddingSystem.h"

#include <QJsonValue>

#include <functional>

namespace qv::local {

namespace {
constexpr qint64 kNoTrump = 4;
constexpr qint64 kMaxPoints = 37;
constexpr qint64 kGamePoints = 25;
constexpr qint64 kMinorGamePoints = 28;
constexpr qint64 kSlamPoints = 33;
constexpr qint64 kGrandPoints = 37;
const char* const kStrainNames[5] = {"clubs", "diamonds", "hearts", "spades", "no trump"};

bool isContractCall(const QVBid& call) {
    return call.color() >= 0 && call.color() <= kNoTrump && call.value() >= 0 && call.value() <= 6;
}

qint64 rankOf(const QVBid& call) {
    return call.value() * 5 + call.color();
}

// Card suits S 0, H 1, C 2, D 3 to strains C 0, D 1, H 2, S 3.
qint64 strainOfSuit(qint64 suit) {
    static const qint64 kStrains[4] = {3, 2, 0, 1};
    return suit >= 0 && suit < 4 ? kStrains[suit] : -1;
}

bool isMajor(qint64 strain) {
    return strain == 2 || strain == 3;
}

qint64 gameLevel(qint64 strain) {
    return strain == kNoTrump ? 3 : isMajor(strain) ? 4 : 5;
}

QVBid bid(qint64 level, qint64 strain) {
    return QVBid(level - 1, strain, -1, false);
}

QVBid pass() {
    return QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
}

QVBid doubleCall() {
    return QVBid(QVBid::kDouble, QVBid::kSpecialColor, -1, false);
}

QVBid redoubleCall() {
    return QVBid(QVBid::kRedouble, QVBid::kSpecialColor, -1, false);
}

bool sameCall(const QVBid& a, const QVBid& b) {
    if (isContractCall(a) || isContractCall(b))
        return a.value() == b.value() && a.color() == b.color();
    return a.isPass() == b.isPass() && a.isX1() == b.isX1() && a.isXX() == b.isXX();
}

QString pointsText(const LocalBidMeaning& m) {
    if (m.minPoints <= 0 && m.maxPoints >= kMaxPoints)
        return QString();
    if (m.maxPoints >= kMaxPoints)
        return QStringLiteral("%1+").arg(m.minPoints);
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
        for (qint64 s = 0; s < 4; ++s)
            minLengths[s] = qMax(minLengths[s], m.minLengths[s]);
        balanced = balanced || m.balanced;
    }
    // A fair guess within the range, kept near the bottom of a wide one.
    qint64 likely() const { return minPoints + (qMin(maxPoints, minPoints + 6) - minPoints) / 2; }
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

LocalBidMeaning meaning(LocalBidMeaning::Kind kind, const QString& text, qint64 minPoints = 0,
                        qint64 maxPoints = kMaxPoints) {
    LocalBidMeaning m;
    m.kind = kind;
    m.text = text;
    m.minPoints = minPoints;
    m.maxPoints = maxPoints;
    return m;
}

LocalBidMeaning withLength(LocalBidMeaning m, qint64 strain, qint64 minLength, qint64 maxLength = 13) {
    if (strain >= 0 && strain < 4) {
        m.minLengths[strain] = minLength;
        m.maxLengths[strain] = maxLength;
    }
    return m;
}

LocalBidMeaning alerted(LocalBidMeaning m, bool forcing = false) {
    m.alert = true;
    m.forcing = forcing;
    return m;
}

LocalBidMeaning forcing(LocalBidMeaning m) {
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

bool openingStrength(const LocalHandShape& h) {
    std::array<qint64, 4> sorted = h.lengths;
    std::sort(sorted.begin(), sorted.end());
    return h.points >= 12 || (h.points >= 10 && h.points + sorted[3] + sorted[2] >= 20);
}

qint64 longestAmong(const LocalHandShape& h, const QList<qint64>& strains) {
    qint64 best = -1;
    for (qint64 s : strains)
        if (best < 0 || h.lengths[s] > h.lengths[best] || (h.lengths[s] == h.lengths[best] && s > best))
            best = s;
    return best;
}

QList<Option> openingOptions() {
    using M = LocalBidMeaning;
    QList<Option> o;
    o.append(
        {bid(2, 0), alerted(meaning(M::StrongOpening, QStringLiteral("Strong hand, artificial"), 22), true)});
    LocalBidMeaning twoNoTrump = meaning(M::NoTrumpOpening, QStringLiteral("Balanced hand, strong"), 20, 21);
    twoNoTrump.balanced = true;
    for (qint64 s = 0; s < 4; ++s)
        twoNoTrump = withLength(twoNoTrump, s, 2, 5);
    o.append({bid(2, kNoTrump), twoNoTrump});
    LocalBidMeaning oneNoTrump = twoNoTrump;
    oneNoTrump.text = QStringLiteral("Balanced hand");
    oneNoTrump.minPoints = 15;
    oneNoTrump.maxPoints = 17;
    o.append({bid(1, kNoTrump), oneNoTrump});
    const auto opening = [](const LocalHandShape& h) { return openingStrength(h); };
    o.append({bid(1, 3), withLength(meaning(M::Opening, QStringLiteral("Five or more spades"), 11, 21), 3, 5),
              Measure::Points, -1,
              [=](const LocalHandShape& h) { return opening(h) && h.lengths[3] >= h.lengths[2]; }});
    o.append({bid(1, 2), withLength(meaning(M::Opening, QStringLiteral("Five or more hearts"), 11, 21), 2, 5),
              Measure::Points, -1, opening});
    const auto noMajor = [](const LocalHandShape& h) { return h.lengths[2] < 5 && h.lengths[3] < 5; };
    o.append({bid(1, 1),
              withLength(meaning(M::Opening, QStringLiteral("Three or more diamonds"), 11, 21), 1, 3),
              Measure::Points, -1, [=](const LocalHandShape& h) {
                  const qint64 c = h.lengths[0], d = h.lengths[1];
                  return opening(h) && noMajor(h) && (d > c || (d == c && d >= 4) || c < 3);
              }});
    o.append({bid(1, 0), withLength(meaning(M::Opening, QStringLiteral("Three or more clubs"), 11, 21), 0, 2),
              Measure::Points, -1, [=](const LocalHandShape& h) { return opening(h) && noMajor(h); }});
    for (qint64 s : {3, 2, 1})
        o.append({bid(2, s),
                  withLength(meaning(M::Opening, QStringLiteral("Weak, six %1").arg(kStrainNames[s]), 6, 10),
                             s, 6, 6),
                  Measure::Points, -1, [s](const LocalHandShape& h) { return h.topHonours(s) >= 2; }});
    LocalBidMeaning none = meaning(M::Pass, QStringLiteral("No opening"), 0, 11);
    o.append({pass(), none});
    return o;
}

QList<Option> noTrumpResponses(const Auction& a, qint64 level) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    const qint64 opener = level == 1 ? 15 : 20;
    if (level == 1) {
        o.append({bid(2, 2),
                  alerted(withLength(meaning(M::Transfer, QStringLiteral("Transfer to spades")), 3, 5), true),
                  Measure::Points, -1, [](const LocalHandShape& h) { return h.lengths[3] >= h.lengths[2]; }});
        o.append(
            {bid(2, 1),
             alerted(withLength(meaning(M::Transfer, QStringLiteral("Transfer to hearts")), 2, 5), true)});
        o.append(
            {bid(2, 0),
             alerted(meaning(M::Stayman, QStringLiteral("Stayman, asks for a four-card major"), 8), true),
             Measure::Points, -1,
             [](const LocalHandShape& h) { return h.lengths[2] == 4 || h.lengths[3] == 4; }});
        o.append({bid(2, kNoTrump), meaning(M::Raise, QStringLiteral("Invitation"), 8, 9)});
    }
    o.append({bid(3, kNoTrump),
              meaning(M::Raise, QStringLiteral("To play"), kGamePoints - opener, 31 - opener - 1)});
    LocalBidMeaning quantitative =
        meaning(M::Quantitative, QStringLiteral("Quantitative, invites slam"), 31 - opener, 32 - opener);
    o.append({bid(4, kNoTrump), quantitative});
    o.append({bid(6, kNoTrump), meaning(M::Raise, QStringLiteral("To play"), 33 - opener, 36 - opener)});
    o.append({bid(7, kNoTrump), meaning(M::Raise, QStringLiteral("To play"), 37 - opener)});
    o.append({pass(), meaning(M::Pass, QStringLiteral("Too weak for game"), 0, kGamePoints - opener - 3)});
    return o;
}

// Responses to a one-level opening in a suit, also over an overcall or a double.
QList<Option> suitResponses(const Auction& a, qint64 opened) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const QVBid& rho = *a.rho();
    const bool overcall = isContractCall(rho);
    const qint64 theirs = overcall ? rho.color() : -1;
    if (rho.isX1())
        o.append({redoubleCall(), meaning(M::Redouble, QStringLiteral("Ten or more points"), 10)});
    const qint64 support = isMajor(opened) ? 3 : opened == 1 ? 4 : 5;
    const auto raiseTo = [&](qint64 level, qint64 from, qint64 to, const QString& text) {
        o.append({bid(level, opened), withLength(meaning(M::Raise, text, from, to), opened, support),
                  Measure::Support, opened, [opened](const LocalHandShape& h) {
                      return isMajor(opened) || (h.lengths[2] < 4 && h.lengths[3] < 4);
                  }});
    };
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
                      return h.lengths[s] > h.lengths[other] || (s == 2 && h.lengths[2] == 4) ||
                             h.lengths[other] < 4;
                  }});
    }
    if (overcall && a.cheapestLevel(theirs) <= 3 && theirs < 4) {
        o.append({doubleCall(), meaning(M::TakeoutDouble, QStringLiteral("Negative, the unbid major"), 7),
                  Measure::Points, -1, [&a, theirs](const LocalHandShape& h) {
                      for (qint64 s : {2, 3})
                          if (s != theirs && !a.strainBidBy(a.next() % 2, s) && h.lengths[s] >= 4)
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
    LocalBidMeaning two = meaning(M::Response, QStringLiteral("Balanced, game values"), 13, 15);
    two.balanced = true;
    two.forcing = true;
    o.append({bid(2, kNoTrump), two, Measure::Points, -1, stopped});
    LocalBidMeaning three = two;
    three.text = QStringLiteral("Balanced, to play");
    three.minPoints = 16;
    three.maxPoints = 18;
    three.forcing = false;
    o.append({bid(3, kNoTrump), three, Measure::Points, -1, stopped});
    // Two over one: the longest other suit, forcing.
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == opened || s == theirs)
            continue;
        const qint64 length = s == 2 && opened == 3 ? 5 : 4;
        o.append({bid(2, s),
                  forcing(withLength(meaning(M::Response, QStringLiteral("New suit"), 10), s, length)),
                  Measure::Points, -1, [s, opened, theirs](const LocalHandShape& h) {
                      QList<qint64> others;
                      for (qint64 t = 0; t < 4; ++t)
                          if (t != opened && t != theirs)
                              others.append(t);
                      return longestAmong(h, others) == s;
                  }});
    }
    o.append({bid(1, kNoTrump),
              meaning(M::Response, QStringLiteral("No fit, not forcing"), overcall ? 8 : 6, 10),
              Measure::Points, -1, stopped});
    o.append({pass(), meaning(M::Pass, QStringLiteral("Fewer than six points"), 0, overcall ? 9 : 5)});
    return o;
}

// The opener's second call once partner has answered a one-level suit opening.
QList<Option> openerRebids(const Auction& a, qint64 own, const QVBid& answer, const LocalBidMeaning& said) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (said.kind != M::Response || !isContractCall(answer))
        return o;
    const qint64 theirs = answer.color();
    const bool oneLevel = answer.value() == 0;
    if (theirs < 4 && (isMajor(theirs) || oneLevel)) {
        const qint64 low = a.cheapestLevel(theirs);
        const auto raise = [&](qint64 level, qint64 from, qint64 to) {
            if (level <= 4)
                o.append(
                    {bid(level, theirs),
                     withLength(meaning(M::Raise, QStringLiteral("Four-card support"), from, to), theirs, 4),
                     Measure::Support, theirs});
        };
        raise(low, 12, 15);
        raise(low + 1, 16, 18);
        if (isMajor(theirs))
            raise(4, 19, 21);
    }
    LocalBidMeaning nt = meaning(M::Rebid, QStringLiteral("Balanced, minimum"), 12, 14);
    nt.balanced = true;
    if (theirs == kNoTrump) {
        o.append({pass(), nt});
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
    o.append({bid(rebid, own),
              withLength(meaning(M::Rebid, QStringLiteral("Six or more, minimum"), 12, 15), own, 6)});
    if (rebid + 1 <= 3)
        o.append(
            {bid(rebid + 1, own),
             withLength(meaning(M::Rebid, QStringLiteral("Six or more, extra values"), 16, 18), own, 6)});
    LocalBidMeaning strong = meaning(M::Rebid, QStringLiteral("Balanced, 18-19"), 18, 19);
    strong.balanced = true;
    if (oneLevel || theirs == kNoTrump)
        o.append({bid(theirs == kNoTrump ? 2 : 2, kNoTrump), strong});
    for (qint64 s : {3, 2, 1, 0}) {
        if (s == own || s == theirs || a.cheapestLevel(s) != 2)
            continue;
        const bool reverse = s > own;
        o.append(
            {bid(2, s),
             withLength(meaning(M::Rebid, reverse ? QStringLiteral("Reverse") : QStringLiteral("New suit"),
                                reverse ? 17 : 12, reverse ? 21 : 18),
                        s, 4)});
    }
    if (theirs != kNoTrump)
        o.append({bid(rebid, own), withLength(meaning(M::Rebid, QStringLiteral("Minimum"), 11, 15), own, 5)});
    return o;
}

QList<Option> overcalls(const Auction& a) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const qsizetype last = a.lastContract();
    const QVBid& theirs = a.calls.at(last);
    const qint64 side = a.next() % 2;
    if (theirs.color() == kNoTrump) {
        o.append({doubleCall(), meaning(M::PenaltyDouble, QStringLiteral("Penalty"), 15)});
    } else if (theirs.value() == 0) {
        LocalBidMeaning nt = meaning(M::Overcall, QStringLiteral("Balanced, a stopper"), 15, 18);
        nt.balanced = true;
        const qint64 t = theirs.color();
        o.append(
            {bid(1, kNoTrump), nt, Measure::Points, -1, [t](const LocalHandShape& h) { return h.stops(t); }});
    }
    if (theirs.color() < 4 && theirs.value() <= 2) {
        const qint64 t = theirs.color();
        o.append({doubleCall(), meaning(M::TakeoutDouble, QStringLiteral("Takeout"), 12), Measure::Points, -1,
                  [&a, t, side](const LocalHandShape& h) {
                      if (h.points >= 18)
                          return true;
                      if (h.lengths[t] > 2)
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
        if (level > 2)
            continue;
        o.append({bid(level, s),
                  withLength(meaning(M::Overcall, QStringLiteral("Overcall"), level == 1 ? 8 : 10, 17), s, 5),
                  Measure::Points, -1, [s, level](const LocalHandShape& h) {
                      if (level == 2 && h.lengths[s] < 6 && h.topHonours(s) < 2)
                          return false;
                      return longestAmong(h, {0, 1, 2, 3}) == s || h.lengths[s] >= 5;
                  }});
    }
    return o;
}

// The answer to partner's takeout double: the best suit they have not bid, by strength.
QList<Option> doubleAnswers(const Auction& a, qint64 their) {
    using M = LocalBidMeaning;
    QList<Option> o;
    const bool free = !a.rho()->isPass();
    const qint64 side = a.next() % 2;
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
        const auto isBest = [best, s](const LocalHandShape& h) { return best(h) == s; };
        if (isMajor(s))
            o.append({bid(4, s), withLength(meaning(M::Response, QStringLiteral("To play"), 12), s, 4),
                      Measure::Points, -1, isBest});
        if (low + 1 <= 3)
            o.append({bid(low + 1, s),
                      withLength(meaning(M::Response, QStringLiteral("Invitation"), 9, 11), s, 4),
                      Measure::Points, -1, isBest});
        o.append({bid(low, s),
                  withLength(meaning(M::Response, QStringLiteral("Best suit"), free ? 6 : 0, 8), s, 3),
                  Measure::Points, -1, isBest});
        if (isMajor(s))
            continue;
        LocalBidMeaning nt = meaning(M::Response, QStringLiteral("A stopper"), 6, 10);
        if (their < 4 && a.cheapestLevel(kNoTrump) == 1 && s == 0)
            o.insert(0, {bid(1, kNoTrump), nt, Measure::Points, -1, [their](const LocalHandShape& h) {
                             return h.stops(their) && h.lengths[2] < 4 && h.lengths[3] < 4;
                         }});
    }
    return o;
}

QList<Option> overcallAnswers(const Auction& a, qint64 theirs) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (theirs >= 4)
        return o;
    const qint64 low = a.cheapestLevel(theirs);
    if (isMajor(theirs))
        o.append({bid(4, theirs), withLength(meaning(M::Raise, QStringLiteral("Game raise"), 15), theirs, 3),
                  Measure::Support, theirs});
    if (low + 1 <= 3)
        o.append({bid(low + 1, theirs),
                  withLength(meaning(M::Raise, QStringLiteral("Invitation"), 11, 14), theirs, 3)});
    if (low <= 2)
        o.append({bid(low, theirs), withLength(meaning(M::Raise, QStringLiteral("Raise"), 7, 10), theirs, 3),
                  Measure::Support, theirs});
    const qint64 opened = a.calls.at(a.opening()).color();
    if (opened < 4 && a.cheapestLevel(kNoTrump) <= 2)
        o.append({a.cheapest(kNoTrump), meaning(M::Response, QStringLiteral("A stopper"), 9, 13),
                  Measure::Points, -1, [opened](const LocalHandShape& h) { return h.stops(opened); }});
    o.append({pass(), meaning(M::Pass, QStringLiteral("No fit"))});
    return o;
}

// Answers to Stayman and transfers, and responder's next call.
QList<Option> noTrumpConventions(const Auction& a, const LocalBidMeaning& partner, const QVBid& partnerCall) {
    using M = LocalBidMeaning;
    QList<Option> o;
    if (!a.rho()->isPass())
        return o;
    if (partner.kind == M::Stayman) {
        o.append({bid(2, 2), withLength(meaning(M::Response, QStringLiteral("Four hearts")), 2, 4)});
        o.append({bid(2, 3), withLength(meaning(M::Response, QStringLiteral("Four spades")), 3, 4)});
        o.append({bid(2, 1), alerted(meaning(M::Response, QStringLiteral("No four-card major")))});
    } else if (partner.kind == M::Transfer) {
        const qint64 target = partnerCall.color() + 1;
        o.append({bid(2, target), meaning(M::Response, QStringLiteral("Transfer accepted"))});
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

QList<Option> optionsFor(const Auction& a) {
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
    if (justActed && said.kind == M::AceAsk && a.rho()->isPass())
        return aceAnswers();
    if (justActed && said.kind == M::SignOff)
        return {{pass(), meaning(M::Pass, QStringLiteral("Accepts"))}};
    if (justActed && said.kind == M::Quantitative)
        return {{bid(6, kNoTrump), meaning(M::Raise, QStringLiteral("Accepts"), kSlamPoints - partnerPoints)},
                {pass(), meaning(M::Pass, QStringLiteral("Minimum"))}};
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
                return {{bid(4, opening.color()),
                         withLength(meaning(M::Raise, QStringLiteral("To play"), 16), opening.color(), 3)}};
        }
        if (justActed && mine.size() == 1 && partners.size() == 1 &&
            (said.kind == M::Stayman || said.kind == M::Transfer))
            return noTrumpConventions(a, said, a.calls.at(last));
        if (open % 4 == a.me() && mine.size() == 1 && partners.size() == 1 && justActed) {
            if (a.meanings.at(open).kind == M::Opening && opening.value() == 0)
                return openerRebids(a, opening.color(), a.calls.at(last), said);
            if (a.meanings.at(open).kind == M::StrongOpening && said.kind == M::Waiting) {
                LocalBidMeaning nt = meaning(M::Rebid, QStringLiteral("Balanced, strong"), 22, 24);
                nt.balanced = true;
                QList<Option> o{{bid(2, kNoTrump), nt}};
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
        return overcalls(a);
    if (mine.isEmpty() && partners.size() == 1 && said.kind == M::TakeoutDouble) {
        qint64 theirs = -1;
        for (qsizetype i = last - 1; i >= 0 && theirs < 0; --i)
            if (isContractCall(a.calls.at(i)))
                theirs = a.calls.at(i).color();
        return doubleAnswers(a, theirs);
    }
    if (mine.isEmpty() && partners.size() == 1 && said.kind == M::Overcall && justActed && a.rho()->isPass())
        return overcallAnswers(a, a.calls.at(last).color());
    return {};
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

// A call outside the options: natural, its strength read from how far it goes.
LocalBidMeaning naturalMeaning(const Auction& a, const QVBid& call) {
    using M = LocalBidMeaning;
    const Known& partner = a.known[a.partner()];
    const qsizetype last = a.lastActionOf(a.partner());
    const LocalBidMeaning said = last >= 0 ? a.meanings.at(last) : LocalBidMeaning();
    if (call.isPass())
        return meaning(M::Pass, QStringLiteral("Nothing to add"));
    if (call.isX1())
        return meaning(M::PenaltyDouble, QStringLiteral("Penalty"));
    if (call.isXX())
        return meaning(M::Redouble, QStringLiteral("Redouble"));
    if (!isContractCall(call))
        return LocalBidMeaning();
    const qint64 level = call.value() + 1;
    const qint64 strain = call.color();
    if (level == 4 && strain == kNoTrump) {
        qsizetype partnerContract = -1;
        for (qsizetype i = a.partner(); i < a.calls.size(); i += 4)
            if (isContractCall(a.calls.at(i)))
                partnerContract = i;
        const bool quantitative = partnerContract >= 0 && a.calls.at(partnerContract).color() == kNoTrump;
        if (quantitative)
            return meaning(M::Quantitative, QStringLiteral("Quantitative, invites slam"),
                           qMax<qint64>(0, 31 - capOf(partner)));
        return meaning(M::AceAsk, QStringLiteral("Blackwood, asks for aces"),
                       qMax<qint64>(0, kSlamPoints - capOf(partner)));
    }
    const qsizetype mine = a.lastActionOf(a.me());
    if (said.kind == M::AceAnswer && mine >= 0 && a.meanings.at(mine).kind == M::AceAsk)
        return meaning(M::SignOff, QStringLiteral("To play"));
    LocalBidMeaning m = meaning(M::Other, QStringLiteral("Natural"));
    if (strain < 4)
        m.minLengths[strain] =
            qMax<qint64>(4, partner.minLengths[strain] >= 4 ? 8 - partner.minLengths[strain] : 4);
    switch (reachOf(a, call)) {
    case Reach::Slam:
        m.text = QStringLiteral("Slam, to play");
        m.minPoints = qMax<qint64>(0, kSlamPoints - capOf(partner));
        break;
    case Reach::Game:
        m.text = QStringLiteral("Game, to play");
        m.minPoints = qMax<qint64>(0, kGamePoints - capOf(partner));
        break;
    case Reach::Invitation:
        m.text = QStringLiteral("Invitation");
        m.minPoints = qMax<qint64>(0, kGamePoints - capOf(partner));
        m.maxPoints = qMax(m.minPoints, kGamePoints - 1 - partner.minPoints);
        break;
    case Reach::Partscore:
        break;
    }
    if (strain < 4 && a.strainBidBy(a.next() % 2, strain) && m.minLengths[strain] == 4 &&
        a.known[a.me()].minLengths[strain] >= 4)
        m.minLengths[strain] = 5; // a suit bid again
    return m;
}

Auction analyse(const QList<QVBid>& calls, qsizetype count);

// The asker's decision once partner has shown aces.
QVBid afterAces(const LocalHandShape& h, const Auction& a, qint64 trump, qint64 combined) {
    const QVBid& answer = a.calls.at(a.lastActionOf(a.partner()));
    qint64 shown = answer.color();
    if (shown == 0 && h.aces() == 0)
        shown = 4;
    const qint64 missing = 4 - h.aces() - shown;
    qint64 level = missing >= 2 ? 5 : missing == 1 ? 6 : combined >= kGrandPoints ? 7 : 6;
    QVBid call = bid(level, trump);
    if (!LocalBiddingSystem::isLegalNextCall(a.calls, call))
        call = bid(6, trump);
    return LocalBiddingSystem::isLegalNextCall(a.calls, call) ? call : pass();
}

QVBid place(const LocalHandShape& h, const Auction& a) {
    using M = LocalBidMeaning;
    const Known& partner = a.known[a.partner()];
    const qsizetype partnerLast = a.lastActionOf(a.partner());
    const qsizetype mineLast = a.lastActionOf(a.me());
    const LocalBidMeaning said = partnerLast >= 0 ? a.meanings.at(partnerLast) : LocalBidMeaning();
    const bool justActed = partnerLast >= 0 && partnerLast == a.next() - 2;
    const bool forced = justActed && said.forcing && a.rho()->isPass();
    const qsizetype contract = a.lastContract();
    const bool ours = contract >= 0 && a.isOurs(contract);
    const QVBid current = contract >= 0 ? a.calls.at(contract) : pass();

    const qint64 fit = a.fitWith(h);
    const qint64 longest = h.longestStrain();
    qint64 strain = kNoTrump;
    if (fit >= 0 && isMajor(fit))
        strain = fit;
    else if (fit < 0 && h.lengths[longest] >= 6 && (isMajor(longest) || !h.isBalanced()))
        strain = longest;
    else if (fit >= 0 && !h.isBalanced() && !partner.balanced)
        strain = fit;
    const auto pointsFor = [&](qint64 s) {
        if (s == kNoTrump)
            return h.points;
        if (s == fit && h.lengths[s] <= partner.minLengths[s])
            return qMax(h.totalPoints(), h.supportPoints(s));
        return h.totalPoints();
    };
    qint64 mine = pointsFor(strain);
    qint64 low = mine + partner.minPoints;
    qint64 likely = mine + partner.likely();
    qint64 high = mine + capOf(partner);
    if (!isMajor(strain) && strain != kNoTrump && low < kMinorGamePoints && high >= kGamePoints - 2) {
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

    // Penalty doubles of contracts the opponents will not make.
    if (!ours && contract >= 0 && legal(doubleCall())) {
        const qint64 theirs = current.color();
        const qint64 level = current.value() + 1;
        const bool trumpStack = theirs < 4 && h.lengths[theirs] >= 4 && h.topHonours(theirs) >= 2;
        if (level >= 2 && ((trumpStack && low >= 20) || (low >= 23 && level + 6 + 2 > 13 - (low - 20) / 3)))
            return doubleCall();
    }

    if (low >= kSlamPoints && (strain == kNoTrump || fit >= 0)) {
        if (strain != kNoTrump) {
            bool asked = false;
            for (qsizetype i = a.next() % 2; i < a.calls.size(); i += 2)
                asked = asked || a.meanings.at(i).kind == M::AceAsk;
            qsizetype partnerContract = -1;
            for (qsizetype i = a.partner(); i < a.calls.size(); i += 4)
                if (isContractCall(a.calls.at(i)))
                    partnerContract = i;
            const bool quantitative = partnerContract >= 0 && a.calls.at(partnerContract).color() == kNoTrump;
            if (!asked && !quantitative && legal(bid(4, kNoTrump)))
                return bid(4, kNoTrump);
            if (ours && current.value() >= 5)
                return pass();
            return fallback(bid(6, strain));
        }
        if (ours && current.value() >= 5)
            return pass();
        return fallback(bid(low >= kGrandPoints ? 7 : 6, kNoTrump));
    }

    const qint64 need = strain == kNoTrump || isMajor(strain) ? kGamePoints : kMinorGamePoints;
    const qint64 game = gameLevel(strain);
    // Partner's invitation is answered on a fair guess of his strength.
    const bool invited = justActed && ours && partnerLast == contract &&
                         reachOf(analyse(a.calls, partnerLast), current) == Reach::Invitation;
    // Strength counted in high cards alone keeps a weak side low whatever its shape.
    const qint64 honours = h.points + partner.minPoints;
    qint64 target = 0;
    if (likely >= need && honours >= 20)
        target = game;
    else if (high >= need && honours >= 19 && !invited && !(ours && current.value() + 1 >= game - 1))
        target = game - 1;
    if (target > 0) {
        if (ours && current.value() + 1 >= target &&
            (strain == current.color() || current.value() + 1 >= game))
            return pass();
        if (legal(bid(target, strain)))
            return bid(target, strain);
        if (target == game - 1 && ours)
            return fallback(pass());
        return fallback(pass());
    }
    // A part score: the side keeps the contract it holds, and competes only as high as its
    // strength allows.
    if (ours)
        return fallback(pass());
    const qint64 level = a.cheapestLevel(strain);
    const qint64 fitLength = strain < 4 ? h.lengths[strain] + partner.minLengths[strain] : 0;
    const bool compete =
        (level == 1 && mine >= 12) ||
        (level == 2 && honours >= 18 && (fitLength >= 8 || strain == kNoTrump || h.lengths[strain] >= 6)) ||
        (level == 3 && honours >= 22 && fitLength >= 9);
    if (compete && strain < 4)
        return fallback(a.cheapest(strain));
    return fallback(pass());
}

Auction analyse(const QList<QVBid>& calls, qsizetype count) {
    Auction a;
    for (qsizetype i = 0; i < count && i < calls.size(); ++i) {
        const QVBid& call = calls.at(i);
        std::optional<LocalBidMeaning> found;
        for (const Option& option : optionsFor(a)) {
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
        const LocalBidMeaning m = found ? *found : naturalMeaning(a, call);
        a.known[i % 4].learn(m);
        a.meanings.append(m);
        a.calls.append(call);
    }
    return a;
}
} // namespace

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

QVBid LocalBiddingSystem::chooseCall(const LocalHandShape& hand, const QList<QVBid>& calls) {
    const Auction a = analyse(calls, calls.size());
    for (const Option& option : optionsFor(a)) {
        if (!isLegalNextCall(calls, option.call) || !option.fits(hand))
            continue;
        QVBid call = option.call;
        call.setIsAlert(option.meaning.alert);
        return call;
    }
    return place(hand, a);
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
    const LocalBidMeaning m = calls ? meaningOf(*calls, calls->size() - 1) : LocalBidMeaning();
    std::array<QString, 4> suits = m.suitTexts;
    for (qint64 s = 0; s < 4; ++s) {
        if (!suits[s].isEmpty())
            continue;
        if (m.maxLengths[s] < 13 && m.minLengths[s] > 0)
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
