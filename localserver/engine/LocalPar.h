#pragma once

#include "model/Contract.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <optional>

namespace qv::local {

// The par of a deal: the tricks each declarer takes in each strain with every hand seen, and the
// contract both sides reach from them when each bids and doubles at its best.
class LocalPar {
public:
    static constexpr qint64 kStrains = 5;
    // Tricks the declarer takes, by strain in call order (clubs, diamonds, hearts, spades, no trump)
    // and by declarer (N, E, S, W).
    using Table = std::array<std::array<qint64, 4>, kStrains>;

    struct Par {
        Contract contract;       // passed out when neither side gains by bidding
        QList<qint64> declarers; // the seats that take the contract's tricks
        qint64 score = 0;        // for North-South
        qint64 tricks = 0;       // the declarer's
    };

    // Positions of a deal's whole table at most: a guard against a fault, some minutes of search,
    // far beyond what a deal takes (under two million positions at the median, some forty million
    // at the slowest of 300 seeded boards).
    static constexpr qint64 kBudget = 1'000'000'000;

    // Hands as the solver holds them (suit * 16 + rank, S 0, H 1, C 2, D 3); absent when the
    // search would use more than `budget` positions, what it used taken off.
    // A search given up when `stop` is set is absent too.
    static std::optional<Table> tableOf(const std::array<quint64, 4>& hands, qint64& budget,
                                        const std::atomic_bool* stop = nullptr);
    // A board's 52 seat letters: clubs, diamonds, hearts, spades, each from the two up.
    static std::array<quint64, 4> handsOf(const QString& distribution);
    static Par parOf(const Table& table, bool northSouthVulnerable, bool eastWestVulnerable, qint64 dealer);
    // "{4S}= by South: North-South +620", "{3C}+1 ...", "{5DX1}-2 ..."; "{PA}" when passed out.
    static QString text(const Par& par);

    // The par a board keeps, from its distribution, dealer ("N"...) and vulnerability ("L", "N",
    // "E", "A"): the table, the contract and its score; "settled" false when the search gave up.
    static QJsonObject compute(const QString& distribution, const QString& dealer,
                               const QString& vulnerability, qint64 budget = kBudget,
                               const std::atomic_bool* stop = nullptr);
    // The text of what compute() kept; empty when it holds no par.
    static QString textOf(const QJsonObject& kept);
};

} // namespace qv::local
