#pragma once

#include <QtGlobal>

#include <array>
#include <atomic>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qv::local {

// The tricks a side takes from the start of a trick with every hand seen and best play all round,
// for whole deals. What a search learns of a position is kept for every position with the same suit
// lengths in each hand and the same hands holding the cards its result rested on (the top cards of
// each suit down to the lowest that won a trick by its rank), so lines that differ in small cards
// meet again; and since North-South's tricks are kept, what one search learns serves the others of
// the strain, whoever leads. Cards as LocalTrickSolver holds them (suit * 16 + rank, S 0, H 1, C 2,
// D 3); every hand holds as many cards.
class LocalDoubleDummy {
public:
    LocalDoubleDummy(const std::array<quint64, 4>& hands, qint64 trump);

    // The tricks North-South take of those left with `leader` on lead, searched up or down from
    // `hint`; absent when `budget` positions searched are not enough, what it used taken off.
    std::optional<qint64> northSouthTricks(qint64 leader, qint64 hint, qint64& budget);
    // The tricks each declarer (N, E, S, W) takes, its left-hand opponent on lead; absent when
    // `budget` runs out, what it used taken off.
    std::optional<std::array<qint64, 4>> declarerTricks(qint64& budget);
    // A search under way gives up, as when out of budget, soon after `stop` is set.
    void setStop(const std::atomic_bool* stop) { m_stop = stop; }

private:
    // A bound on North-South's tricks that holds for every position with the same suit lengths in
    // each hand and the same hands holding the top `size` cards of each suit: the cards below played
    // no part in it.
    struct Entry {
        std::array<quint32, 4> code{}; // the hands holding those cards, two bits each from the highest
        std::array<qint8, 4> size{};
        qint8 bound = 0;
        bool lower = false; // North-South take at least `bound` tricks; else at most
        qint8 bestSuit = -1;
        qint8 bestAbove = 0; // the lead that settled it: its suit, the cards of it still out above it
    };
    // The cards still out at the start of a trick, by suit: their hands from the highest down.
    struct Shape {
        std::array<quint32, 4> code{};
        std::array<qint8, 4> count{};
        quint64 lengths = 0; // each hand's length in each suit, and the leader
    };

    // Counts a position; false, the search given up, when out of budget or stopped.
    bool counted();
    bool fromLead(qint64 need, quint64& relevant);
    bool fromCard(qint64 need, quint64& relevant);
    qint64 ordered(qint64 seat, qint64* cards, qint64 hintSuit, qint64 hintAbove) const;
    Shape shapeOf() const;
    // The top `size` cards of each suit of the cards still out.
    quint64 topCards(const std::array<qint8, 4>& size) const;
    // The cards a position's result rests on, widened to whole suits' tops (a run of one hand
    // either wholly in or wholly out).
    std::array<qint8, 4> sizesOf(const Shape& shape, quint64 relevant) const;
    // In a suit contract, the tricks the hand on lead cashes from the top before anyone can ruff:
    // side suits as long as both opponents and partner follow, then its trumps above the opponents'.
    qint64 cashedBeforeRuffs() const;
    // The cards the top tricks of the side on lead rest on.
    quint64 quickRelevant() const;
    void keep(const Shape& shape, const std::array<qint8, 4>& size, qint64 bound, bool lower, qint64 best);

    std::array<quint64, 4> m_hands;
    qint64 m_trump;
    qint64 m_leader = 0;
    std::array<qint64, 4> m_trick{};
    qint64 m_count = 0;
    qint64 m_nodes = 0;
    qint64 m_budget = 0;
    bool m_overrun = false;
    const std::atomic_bool* m_stop = nullptr;
    std::unordered_map<quint64, std::vector<Entry>> m_table;
    qint64 m_entries = 0;
};

} // namespace qv::local
