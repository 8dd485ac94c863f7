#pragma once

#include "engine/LocalBoard.h"
#include "engine/LocalPar.h"

#include "model/Contract.h"

#include <QList>

#include <array>
#include <optional>

namespace qv::local {

// What the contracts reached lose against the double-dummy par: the contract's score with best
// play against the par's, through the IMP scale, its absolute value a board. Beside it the same
// for a reference bidder that sees both hands of its side and picks only by points and fit length.
class ParLoss {
public:
    // Where a board's loss comes from, first that applies.
    enum Cause {
        Doubles,     // a doubled contract, or a sacrifice that fails
        SlamMissed,  // the par is a slam of the side that stayed lower
        FailingGame, // a game or slam that goes down
        GameMissed,  // the par is a game of the side that stayed in a part score
        WrongStrain, // as high as the par, in another strain
        Partscore,   // part scores and competitive decisions
        kCauses
    };

    struct Figures {
        qint64 boards = 0;
        std::array<qint64, kCauses> imps{};
        qint64 ruleImps = 0;

        void add(const Figures& other);
        qint64 total() const;
        double perBoard(qint64 imps) const { return boards ? double(imps) / boards : 0.0; }
    };

    // The tables of boards `first` on of a seed, searched on `threads` threads; a board whose
    // search gives up is absent.
    static QList<std::optional<LocalPar::Table>> tablesOf(quint64 seed, qint64 first, qint64 boards,
                                                          qint64 threads);
    // The same, read from the file `path` where it holds a board's deal, the rest searched and the
    // file written again with them.
    static QList<std::optional<LocalPar::Table>> cachedTablesOf(const QString& path, quint64 seed,
                                                                qint64 first, qint64 boards, qint64 threads);
    // The contract the robots reach on that board, bidding at all four seats.
    static Contract robotContract(const LocalBoard& board);
    // The reference bidder's contract.
    static Contract ruleContract(const LocalBoard& board);
    // One board: the robots' contract judged, and the reference's.
    static Figures judge(const LocalBoard& board, const LocalPar::Table& table, const Contract& reached);
    // North-South's score of a contract with the table's tricks.
    static qint64 score(const LocalBoard& board, const LocalPar::Table& table, const Contract& contract);
};

} // namespace qv::local
