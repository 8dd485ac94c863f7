#include "engine/LocalPar.h"

#include "engine/LocalDoubleDummy.h"
#include "engine/LocalScoring.h"

#include <QJsonArray>

#include <algorithm>

namespace qv::local {

namespace {

constexpr qint64 kRanks = 7 * LocalPar::kStrains;
// The solver's suit of each strain in call order; no trump is -1.
constexpr std::array<qint64, LocalPar::kStrains> kTrumpOf{2, 3, 1, 0, -1};
const QString kSeats = QStringLiteral("NESW");

QString seatName(qint64 seat) {
    static const char* const kNames[] = {"North", "East", "South", "West"};
    return seat >= 0 && seat < 4 ? QString::fromLatin1(kNames[seat]) : QString();
}

// A side's best declarer in a strain and the contract of a rank (level * 5 + strain) by it, doubled
// when it goes down: a side that beats a contract always doubles it.
struct Bid {
    Contract contract;
    qint64 tricks = 0;
    qint64 score = 0; // for North-South
};

Bid bidOf(const LocalPar::Table& table, qint64 rank, qint64 side, bool vulnerable) {
    const qint64 level = rank / LocalPar::kStrains;
    const qint64 strain = rank % LocalPar::kStrains;
    const qint64 first = table[size_t(strain)][size_t(side)];
    const qint64 second = table[size_t(strain)][size_t(side + 2)];
    const qint64 declarer = second > first ? side + 2 : side;
    const qint64 tricks = std::max(first, second);
    const bool makes = tricks >= level + 7;
    Bid bid{Contract(level, strain, makes ? 0 : 1, declarer), tricks, 0};
    const qint64 score = LocalScoring::declarerScore(bid.contract, vulnerable, tricks);
    bid.score = side == 0 ? score : -score;
    return bid;
}

} // namespace

std::array<quint64, 4> LocalPar::handsOf(const QString& distribution) {
    // The board's suit order is clubs, diamonds, hearts, spades; the solver's S, H, C, D.
    constexpr std::array<qint64, 4> kSuit{2, 3, 1, 0};
    std::array<quint64, 4> hands{};
    for (qsizetype i = 0; i < distribution.size() && i < 52; ++i)
        if (const qsizetype seat = kSeats.indexOf(distribution.at(i)); seat >= 0)
            hands[size_t(seat)] |= quint64(1) << (kSuit[size_t(i / 13)] * 16 + i % 13);
    return hands;
}

std::optional<LocalPar::Table> LocalPar::tableOf(const std::array<quint64, 4>& hands, qint64& budget,
                                                 const std::atomic_bool* stop) {
    Table table{};
    for (qint64 strain = 0; strain < kStrains; ++strain) {
        LocalDoubleDummy search(hands, kTrumpOf[size_t(strain)]);
        search.setStop(stop);
        const std::optional<std::array<qint64, 4>> tricks = search.declarerTricks(budget);
        if (!tricks)
            return std::nullopt;
        table[size_t(strain)] = *tricks;
    }
    return table;
}

LocalPar::Par LocalPar::parOf(const Table& table, bool northSouthVulnerable, bool eastWestVulnerable,
                              qint64 dealer) {
    // The auction played out backwards from the highest contract: a side either passes or bids
    // higher, and the side that passes last keeps a final chance to bid. For a contract of `rank`
    // held by `side`: `open` is the value with the opponents to act, `after` with the holder to act
    // once they passed, `last` with the opponents to act for the last time. Values are North-South
    // scores; North-South take the highest, East-West the lowest, and a tie goes to passing, so
    // the cheapest of equal contracts stands. Index kRanks stands for no bid, score 0.
    struct Choice {
        qint64 value = 0;
        qint64 next = -1; // the rank bid, -1 when passing
    };
    std::array<std::array<Choice, 2>, kRanks + 1> open{};
    std::array<std::array<Choice, 2>, kRanks + 1> after{};
    std::array<std::array<Choice, 2>, kRanks + 1> last{};
    const auto better = [](qint64 side, qint64 candidate, qint64 current) {
        return side == 0 ? candidate > current : candidate < current;
    };
    const auto scoreOf = [&](qint64 rank, qint64 side) {
        return rank == kRanks
                   ? 0
                   : bidOf(table, rank, side, side == 0 ? northSouthVulnerable : eastWestVulnerable).score;
    };
    // The best bid above `rank` for `side`, from its value once the other side is to act; of bids
    // worth as much, the cheapest. Over the other side's contract, a side that gains nothing either
    // way still bids a contract it makes: the par is then the contract played, not a cheap
    // sacrifice the opponents only double because outbidding it gains them nothing more. Over its
    // own, a side never bids higher for nothing.
    const auto bestBid = [&](qint64 rank, qint64 side, Choice pass, bool own) {
        const bool vulnerable = side == 0 ? northSouthVulnerable : eastWestVulnerable;
        for (qint64 higher = rank == kRanks ? 0 : rank + 1; higher < kRanks; ++higher) {
            const qint64 value = open[size_t(higher)][size_t(side)].value;
            if (better(side, value, pass.value) ||
                (!own && value == pass.value && pass.next < 0 &&
                 bidOf(table, higher, side, vulnerable).contract.contreSurcontre() == 0))
                pass = {value, higher};
        }
        return pass;
    };
    const auto fill = [&](qint64 rank) {
        for (qint64 side = 0; side < 2; ++side) {
            const qint64 other = 1 - side;
            Choice& l = last[size_t(rank)][size_t(side)];
            Choice& a = after[size_t(rank)][size_t(side)];
            l = bestBid(rank, other, Choice{scoreOf(rank, side), -1}, false);
            a = bestBid(rank, side, Choice{l.value, -1}, rank != kRanks);
            open[size_t(rank)][size_t(side)] = bestBid(rank, other, Choice{a.value, -1}, false);
        }
    };
    for (qint64 rank = kRanks - 1; rank >= 0; --rank)
        fill(rank);
    // Nothing bid yet is taken as a contract of the dealer's opponents: the dealer's side acts first.
    fill(kRanks);
    // Follows the auction from the dealer's first call to the contract it ends in.
    qint64 rank = kRanks;
    qint64 holder = 1 - dealer % 2;
    for (qint64 guard = 0; guard <= kRanks + 1; ++guard) {
        const qint64 other = 1 - holder;
        qint64 next = open[size_t(rank)][size_t(holder)].next;
        qint64 bidder = other;
        if (next < 0) {
            next = after[size_t(rank)][size_t(holder)].next;
            bidder = holder;
        }
        if (next < 0) {
            next = last[size_t(rank)][size_t(holder)].next;
            bidder = other;
        }
        if (next < 0)
            break;
        rank = next;
        holder = bidder;
    }
    Par par;
    if (rank == kRanks) {
        par.contract = Contract(7, 5, 0, -1);
        return par;
    }
    const bool vulnerable = holder == 0 ? northSouthVulnerable : eastWestVulnerable;
    Bid bid = bidOf(table, rank, holder, vulnerable);
    // A contract made is named at the lowest level that scores as much and that the opponents
    // cannot outbid with a contract they make for a better score: a sacrifice that only loses
    // less does not push it higher, as a hand record reads.
    if (bid.contract.contreSurcontre() == 0) {
        const bool otherVulnerable = holder == 0 ? eastWestVulnerable : northSouthVulnerable;
        const auto stands = [&](qint64 lower) {
            for (qint64 higher = lower + 1; higher < kRanks; ++higher) {
                const Bid theirs = bidOf(table, higher, 1 - holder, otherVulnerable);
                if (theirs.contract.contreSurcontre() == 0 && better(1 - holder, theirs.score, bid.score))
                    return false;
            }
            return true;
        };
        for (qint64 lower = 0; lower < rank; ++lower) {
            const Bid candidate = bidOf(table, lower, holder, vulnerable);
            if (candidate.contract.contreSurcontre() == 0 && candidate.score == bid.score && stands(lower)) {
                rank = lower;
                bid = candidate;
                break;
            }
        }
    }
    par.contract = bid.contract;
    par.score = bid.score;
    par.tricks = bid.tricks;
    for (qint64 seat : {holder, holder + 2})
        if (table[size_t(rank % kStrains)][size_t(seat)] == bid.tricks)
            par.declarers.append(seat);
    return par;
}

QString LocalPar::text(const Par& par) {
    if (par.contract.isPass() || par.declarers.isEmpty())
        return QStringLiteral("{PA}");
    QStringList names;
    for (qint64 seat : par.declarers)
        names.append(seatName(seat));
    // As hand records write it: "=" made exactly, else the tricks over or under.
    const qint64 over = par.tricks - par.contract.requiredTrickNumber();
    const QString made = over == 0 ? QStringLiteral("=")
                                   : (over > 0 ? QStringLiteral("+") : QString()) + QString::number(over);
    return QStringLiteral("{%1}%2 by %3: North-South %4%5")
        .arg(par.contract.toServerString(), made, names.join(QStringLiteral(" or ")),
             par.score > 0 ? QStringLiteral("+") : QString())
        .arg(par.score);
}

QJsonObject LocalPar::compute(const QString& distribution, const QString& dealer,
                              const QString& vulnerability, qint64 budget, const std::atomic_bool* stop) {
    const std::optional<Table> table = tableOf(handsOf(distribution), budget, stop);
    if (!table)
        return QJsonObject{{"settled", false}};
    QJsonArray tricks;
    for (const auto& strain : *table)
        for (qint64 t : strain)
            tricks.append(t);
    const QChar v = vulnerability.isEmpty() ? u'L' : vulnerability.at(0);
    const Par par = parOf(*table, v == u'N' || v == u'A', v == u'E' || v == u'A',
                          std::max<qsizetype>(0, kSeats.indexOf(dealer.left(1))));
    QJsonArray declarers;
    for (qint64 seat : par.declarers)
        declarers.append(QString(kSeats.at(seat)));
    return QJsonObject{
        {"settled", true},
        {"tricks", tricks},
        {"contract", par.contract.isPass() ? QStringLiteral("PA") : par.contract.toServerString()},
        {"declarers", declarers},
        {"score", par.score}};
}

QString LocalPar::textOf(const QJsonObject& kept) {
    if (!kept.value(QLatin1String("settled")).toBool())
        return QString();
    const QString contract = kept.value(QLatin1String("contract")).toString();
    Par par;
    par.score = kept.value(QLatin1String("score")).toInteger();
    par.contract =
        contract == QLatin1String("PA") ? Contract(7, 5, 0, -1) : Contract::fromContract(contract, -1);
    for (const QJsonValue seat : kept.value(QLatin1String("declarers")).toArray())
        if (const qsizetype s = kSeats.indexOf(seat.toString()); s >= 0 && !seat.toString().isEmpty())
            par.declarers.append(s);
    // Every declarer named takes as many tricks: the first one's.
    const QJsonArray tricks = kept.value(QLatin1String("tricks")).toArray();
    if (!par.declarers.isEmpty() && par.contract.color() >= 0 && par.contract.color() < kStrains)
        par.tricks = tricks.at(par.contract.color() * 4 + par.declarers.first())
                         .toInteger(par.contract.requiredTrickNumber());
    return text(par);
}

} // namespace qv::local
