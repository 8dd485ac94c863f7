#include "engine/LocalBiddingRules.h"
#include "engine/LocalDoubleDummy.h"
#include "engine/LocalScoring.h"

#include <bit>
#include <memory>
#include <random>

namespace qv::local::bidding {

namespace {

// Strains C, D, H, S to the search's suits S 0, H 1, C 2, D 3.
constexpr qint64 kSuitOfStrain[4] = {2, 3, 1, 0};
constexpr qint64 kLayouts = 16;
constexpr qint64 kTries = 4000;
// Positions searched for one decision, every layout together: well inside a move's time.
constexpr qint64 kDecisionBudget = 160'000;
// One layout that would take a large share of it is left out.
constexpr qint64 kLayoutBudget = 40'000;
// Asked only the question that decides, a layout gets a smaller share and more of them are solved.
constexpr qint64 kDecisiveLayoutBudget = 20'000;
constexpr qint64 kFewestLayouts = 8;

quint64 cardsOf(const LocalHandShape& h) {
    quint64 cards = 0;
    for (qint64 s = 0; s < 4; ++s)
        cards |= quint64(h.ranks[s] & 0x1fff) << (kSuitOfStrain[s] * 16);
    return cards;
}

qint64 pointsOf(quint64 cards) {
    qint64 points = 0;
    for (qint64 suit = 0; suit < 4; ++suit)
        for (qint64 rank = 9; rank <= 12; ++rank)
            points += (cards >> (suit * 16 + rank) & 1) * (rank - 8);
    return points;
}

struct Limits {
    Known known;
    std::array<qint64, 4> maxLengths{13, 13, 13, 13};
    // The auction before each call of the seat, with its options (which may hold on to it): a hand
    // agrees when the system makes those calls with it.
    QList<std::pair<std::shared_ptr<const Auction>, QList<Option>>> before;
    QList<QVBid> made;
};

// What the table has learnt, a little widened: a call by judgement may say less than its figures,
// and a game raise of a long suit may rest on two cards of it.
bool roughlyAgrees(quint64 cards, const Limits& l) {
    const qint64 points = pointsOf(cards);
    if (points < l.known.minPoints - 2 || points > l.known.maxPoints)
        return false;
    for (qint64 s = 0; s < 4; ++s) {
        const qint64 n = std::popcount((cards >> (kSuitOfStrain[s] * 16)) & 0x1fff);
        if (n < l.known.minLengths[s] - 2 || n > l.maxLengths[s])
            return false;
    }
    return true;
}

bool agrees(quint64 cards, const Limits& l) {
    if (!roughlyAgrees(cards, l))
        return false;
    const LocalHandShape h = shapeOf(cards);
    for (qsizetype i = 0; i < l.before.size(); ++i)
        if (!sameCall(callOf(h, *l.before.at(i).first, l.before.at(i).second, false), l.made.at(i)))
            return false;
    return true;
}

} // namespace

LocalHandShape shapeOf(quint64 cards) {
    LocalHandShape h;
    for (qint64 s = 0; s < 4; ++s) {
        h.ranks[s] = quint16((cards >> (kSuitOfStrain[s] * 16)) & 0x1fff);
        h.lengths[s] = std::popcount(h.ranks[s]);
    }
    h.points = pointsOf(cards);
    return h;
}

QList<std::array<quint64, 4>> layoutsFor(const LocalHandShape& h, const Auction& a, qint64 count,
                                         qint64 tries) {
    const qint64 me = a.me();
    const quint64 mine = cardsOf(h);
    std::array<Limits, 4> limits;
    for (qint64 p = 0; p < 4; ++p) {
        limits[p].known = a.known[p];
        for (qsizetype i = p; i < a.meanings.size(); i += 4) {
            for (qint64 s = 0; s < 4; ++s)
                limits[p].maxLengths[s] = qMin(limits[p].maxLengths[s], a.meanings.at(i).maxLengths[s]);
            if (p == me)
                continue;
            const auto before = std::make_shared<const Auction>(analyse(a.calls, i));
            limits[p].before.append({before, optionsFor(*before)});
            limits[p].made.append(a.calls.at(i));
        }
    }
    QList<qint64> pool;
    for (qint64 suit = 0; suit < 4; ++suit)
        for (qint64 rank = 0; rank < 13; ++rank)
            if (!(mine >> (suit * 16 + rank) & 1))
                pool.append(suit * 16 + rank);
    QList<std::array<quint64, 4>> layouts;
    if (pool.size() != 39)
        return layouts;
    // Seeded by this hand and the calls alone, so that they always draw the same layouts.
    std::vector<quint64> seeds{mine};
    for (const QVBid& call : a.calls)
        seeds.push_back(quint64(call.value() + 8) * 8 + quint64(call.color() + 2));
    std::seed_seq seq(seeds.begin(), seeds.end());
    std::mt19937_64 random(seq);
    const qint64 partner = a.partner();
    const std::array<qint64, 2> them{(me + 1) % 4, (me + 3) % 4};
    const auto take = [&](qsizetype from) {
        quint64 cards = 0;
        for (qsizetype i = from; i < from + 13; ++i)
            cards |= quint64(1) << pool.at(i);
        return cards;
    };
    // Partner's hand is the narrowest: drawn first, the opponents' split of the rest after.
    for (qint64 attempt = 0; attempt < tries && layouts.size() < count; ++attempt) {
        std::shuffle(pool.begin(), pool.end(), random);
        const quint64 his = take(0);
        if (!agrees(his, limits[partner]))
            continue;
        // One split a hand, so that every layout that agrees is as likely as it is at the table.
        std::shuffle(pool.begin() + 13, pool.end(), random);
        const quint64 left = take(13);
        const quint64 right = take(26);
        if (!agrees(left, limits[them[0]]) || !agrees(right, limits[them[1]]))
            continue;
        std::array<quint64, 4> hands{};
        hands[me] = mine;
        hands[partner] = his;
        hands[them[0]] = left;
        hands[them[1]] = right;
        layouts.append(hands);
    }
    return layouts;
}

std::optional<QVBid> bestByLayouts(const LocalHandShape& h, const Auction& a, qint64 strain, qint64 declarer,
                                   const QList<QVBid>& calls, const QVBid& usual, bool vulnerable,
                                   const Weighing& weighing) {
    // The contract each call leaves: a pass the one partner or this hand holds.
    const qsizetype last = a.lastContract();
    QList<qint64> levels;
    for (const QVBid& call : calls) {
        if (call.isPass() && last >= 0 && a.calls.at(last).color() == strain)
            levels.append(a.calls.at(last).value() + 1);
        else if (isContractCall(call) && call.color() == strain)
            levels.append(call.value() + 1);
        else
            return std::nullopt;
    }
    qsizetype usualAt = -1;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (sameCall(calls.at(i), usual))
            usualAt = i;
    if (usualAt < 0 || calls.size() < 2)
        return std::nullopt;
    const QList<std::array<quint64, 4>> layouts = layoutsFor(h, a, kLayouts, kTries);
    if (layouts.size() < kFewestLayouts)
        return std::nullopt;
    QList<qint64> needs;
    for (qint64 level : levels)
        needs.append(level + 6);
    std::sort(needs.begin(), needs.end());
    needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
    if (weighing.decisive)
        needs = {needs.last()};
    const qint64 layoutCap = weighing.decisive ? kDecisiveLayoutBudget : kLayoutBudget;
    const qint64 trump = strain == kNoTrump ? -1 : kSuitOfStrain[strain];
    const qint64 leader = (declarer + 1) % 4;
    qint64 budget = kDecisionBudget;
    // IMPs each call gains on the usual one.
    QList<qint64> gain(calls.size(), 0);
    qint64 solved = 0;
    for (const std::array<quint64, 4>& hands : layouts) {
        if (budget < layoutCap / 4)
            break;
        LocalDoubleDummy search(hands, trump);
        qint64 layoutBudget = qMin(budget, layoutCap);
        const qint64 start = layoutBudget;
        // The declarer's tricks, asked at each level in view from the lowest: the most he is known
        // to take, or one fewer than the lowest when that fails.
        qint64 tricks = needs.first() - 1;
        bool complete = true;
        for (qint64 need : needs) {
            // The search answers for the seats at positions 0 and 2.
            const qint64 asked = declarer % 2 == 0 ? need : 14 - need;
            const std::optional<bool> take = search.northSouthTake(hands, leader, {}, asked, layoutBudget);
            if (!take) {
                complete = false;
                break;
            }
            if (*take != (declarer % 2 == 0))
                break;
            tricks = need;
        }
        budget -= start - layoutBudget;
        // A layout whose one question outruns its share lies on the line: half made, half one
        // short. Counted as either it misleads more.
        const bool onTheLine = !complete && weighing.decisive;
        if (!complete && !onTheLine)
            continue;
        ++solved;
        const std::array<qint64, 2> outcomes{onTheLine ? needs.first() : tricks,
                                             onTheLine ? needs.first() - 1 : tricks};
        for (qint64 taken : outcomes) {
            QList<qint64> scores;
            for (qint64 level : levels)
                scores.append(
                    LocalScoring::declarerScore(Contract(level - 1, strain, 0, declarer), vulnerable, taken));
            for (qsizetype i = 0; i < calls.size(); ++i)
                gain[i] += LocalScoring::imps(scores.at(i) - scores.at(usualAt));
        }
    }
    if (solved < kFewestLayouts)
        return std::nullopt;
    // Each layout counted twice above.
    qsizetype best = usualAt;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (gain.at(i) > gain.at(best) && gain.at(i) >= 2 * weighing.margin * solved)
            best = i;
    return calls.at(best);
}

} // namespace qv::local::bidding
