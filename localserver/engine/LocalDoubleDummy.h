#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace qv::local {

// The exact search of the play that remains, every hand seen and best play all round: the tricks
// North-South take, of a whole deal (the par) or from any point of the play (the robots, claims).
// Each question is a zero-window search (do North-South take n tricks?), asked from a guess
// towards the answer. What a search learns at the start of a trick is kept as a bound for every
// position with the same suit lengths and the same hands holding the cards the bound rested on,
// and serves every later question of the same trump suit, whoever leads. Cards are bits,
// suit * 16 + rank (S 0, H 1, C 2, D 3).
//
// One build runs on any x86-64 processor: the search is compiled four times, once for any of them,
// once with POPCNT (its card sets counted in one instruction), once with BMI1 and LZCNT as well
// (a set's highest or lowest card found in one instruction, and a card taken off in one), and once
// with BMI2 too (gathered and spread in one instruction), and the processor the server runs on
// chooses, once, which copy every search uses.
class LocalDoubleDummy {
public:
    // `trump` a suit, -1 at no trump.
    explicit LocalDoubleDummy(qint64 trump);
    // A whole deal: every hand holds as many cards.
    LocalDoubleDummy(const std::array<quint64, 4>& hands, qint64 trump);
    ~LocalDoubleDummy();

    // The tricks North-South take of those left with `leader` on lead, searched up or down from
    // `hint`; absent when `budget` positions searched are not enough, what it used taken off.
    std::optional<qint64> northSouthTricks(qint64 leader, qint64 hint, qint64& budget);
    // The tricks each declarer (N, E, S, W) takes, its left-hand opponent on lead; absent when
    // `budget` runs out, what it used taken off.
    std::optional<std::array<qint64, 4>> declarerTricks(qint64& budget);

    // From any point of the play: `hands` the cards not played yet, `trick` the cards of the trick
    // under way in the order played from `leader`. The tricks North-South take of those left, the
    // one under way included; absent as above, or when the cards are not a position of the play.
    std::optional<qint64> northSouthTricks(const std::array<quint64, 4>& hands, qint64 leader,
                                           const QList<qint64>& trick, qint64 hint, qint64& budget) {
        return m_search->northSouthTricks(hands, leader, trick, hint, budget);
    }
    // Whether North-South take at least `tricks` of them.
    std::optional<bool> northSouthTake(const std::array<quint64, 4>& hands, qint64 leader,
                                       const QList<qint64>& trick, qint64 tricks, qint64& budget) {
        return m_search->northSouthTake(hands, leader, trick, tricks, budget);
    }

    // A search under way gives up, as when out of budget, soon after `stop` is set.
    void setStop(const std::atomic_bool* stop) { m_search->setStop(stop); }
    // Positions searched since this was made.
    qint64 positions() const { return m_search->positions(); }

    // The copies of the search, each with the instructions of the one before and more.
    enum class Instructions { Portable, Popcnt, Bmi1, Bmi2 };
    // The copy the searches made from now on use: by default BMI2 where the processor runs it fast,
    // else BMI1, else POPCNT where it has it. Asking for a copy whose instructions it lacks gives
    // the next below that it has; returns the choice.
    static Instructions instructions();
    static Instructions setInstructions(Instructions copy);
    // The copy's name, as figures and tests print it: "portable", "POPCNT", "BMI1" or "BMI2".
    static QString nameOf(Instructions copy);

    // One copy of the search.
    class Search {
    public:
        virtual ~Search() = default;
        virtual std::optional<qint64> northSouthTricks(const std::array<quint64, 4>& hands, qint64 leader,
                                                       const QList<qint64>& trick, qint64 hint,
                                                       qint64& budget) = 0;
        virtual std::optional<bool> northSouthTake(const std::array<quint64, 4>& hands, qint64 leader,
                                                   const QList<qint64>& trick, qint64 tricks,
                                                   qint64& budget) = 0;
        virtual void setStop(const std::atomic_bool* stop) = 0;
        virtual qint64 positions() const = 0;
    };

private:
    std::unique_ptr<Search> m_search;
    std::array<quint64, 4> m_start{};
};

} // namespace qv::local
