#pragma once

#include "engine/LocalDoubleDummyKind.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <vector>

namespace qv::local {
inline namespace QV_SEARCH_KIND {

// Bounds on North-South's tricks from the start of a trick, for the double-dummy search. A bound is
// kept for every position with the same leader, the same suit lengths in each hand and the same
// hands holding the top cards of each suit that it rested on; cards are counted by their order
// among those still out, so lines that differ in the cards played, or in low cards that won
// nothing, meet again.
class LocalTrickTable {
public:
    // Who holds each card still out, by suit from its highest: of each pair of words, the first
    // marks East's and West's cards, the second South's and West's; thirteen bits a suit, the
    // highest card at the top of its field.
    struct Pattern {
        quint64 first = 0;
        quint64 second = 0;
    };
    // What the kept bounds tell of a position.
    struct Found {
        qint64 lower = 0;      // North-South take at least this many tricks
        qint64 upper = 13;     // and at most this many
        quint64 lowerTops = 0; // the top cards of each suit the lower bound rested on, as a mask
        quint64 upperTops = 0; // of the fields of a pattern; likewise the upper bound's
        // The lead that last settled the same question, whether North-South take `need`: its suit,
        // and its order there among the cards still out, from the highest. A lead that settled
        // another question misleads more often than it helps.
        qint64 bestSuit = -1;
        qint64 bestOrder = 0;
        // Where the bounds that served the position lie among their key's, when there were few:
        // a keep of the same position learns from them whether it holds its bound already. No
        // bound of the key moves before that keep, as the search between sees fewer cards.
        std::array<quint32, 4> served{};
        qint32 servedCount = -1;
        quint64 generation = 0;
    };

    // At most `entries` bounds, with the room a key's run leaves behind when it moves; once full it
    // starts again from nothing.
    explicit LocalTrickTable(qint64 entries);

    // `key` holds the leader and the lengths of each hand's suits. The search ends at the first
    // bound that tells whether North-South take `need` tricks.
    // A bound that settles it moves towards the newest, where the next search finds it sooner.
    Found find(quint64 key, const Pattern& pattern, qint64 need);
    // A bound on North-South's tricks (at least `bound` when `lower`, else at most) that holds
    // wherever the cards marked in `tops` are held as in `pattern`. `seen`, if given, is what the
    // last find of the same position answered.
    void keep(quint64 key, const Pattern& pattern, quint64 tops, qint64 bound, bool lower, qint64 bestSuit,
              qint64 bestOrder, const Found* seen = nullptr);
    // Asks the memory for the room of `key`'s bounds ahead of a find.
    void prefetch(quint64 key) const { __builtin_prefetch(&m_slots[hashOf(key) & (m_slots.size() - 1)]); }
    void clear();
    qint64 size() const { return qint64(m_entries.size()); }

private:
    // A key's entries: `count` of room for `size` from `first`; an empty slot has no room.
    struct Slot {
        quint64 key = 0;
        quint32 first = 0;
        quint16 count = 0;
        quint16 size = 0;
        qint32 lead = -1; // the newest entry with a lead that settled it, if any
    };
    // The fields of the pattern below bit 52 of each word; above, in `tops` the bounds, in
    // `first` the lead that settled it and the tricks of its question.
    struct Entry {
        quint64 tops = 0;
        quint64 first = 0;
        quint64 second = 0;
    };

    // The owners of the four top cards of each suit, as two patterns' fields hold them: which of
    // them a bound rests on, and how they lie there. Most bounds that do not serve a position are
    // told by it alone, from a third of the memory.
    struct Signature {
        quint32 marks = 0;
        quint32 values = 0;
    };
    static quint32 signatureOf(const Pattern& pattern);
    static Signature signatureOf(quint64 tops, quint64 first, quint64 second);
    struct Serves;
    struct Same;

    // Calls `visit` with the index of each signature that `fits`, the newest first, until it
    // answers true; whether one did.
    template <typename Fits, typename Visit>
    static bool newestFirst(const quint32* marks, const quint32* values, quint32 count, Fits fits,
                            Visit visit);

    static size_t hashOf(quint64 key) {
        key ^= key >> 31;
        key *= 0x9e3779b97f4a7c15ull;
        return size_t(key ^ (key >> 29));
    }
    const Slot* slotOf(quint64 key) const;
    Slot& claim(quint64 key);
    void grow();
    // Gives up the room runs left behind when they moved.
    void compact();

    // Memory for the bounds: a long search reads them all over, so large blocks come in the
    // system's large pages, with fewer misses of its address cache.
    static void* roomFor(size_t bytes);
    static void release(void* room);
    template <typename T> struct Room {
        using value_type = T;
        Room() = default;
        template <typename U> Room(const Room<U>&) {}
        T* allocate(size_t n) { return static_cast<T*>(roomFor(n * sizeof(T))); }
        void deallocate(T* p, size_t) { release(p); }
        bool operator==(const Room&) const { return true; }
    };

    qint64 m_capacity;
    quint64 m_generation = 0; // counts the clears: a find's note of its bounds holds within one
    std::vector<Slot> m_slots;
    qint64 m_used = 0;
    std::vector<Entry, Room<Entry>> m_entries;
    // Beside each entry its signature, marks and values in arrays of their own: a lookup loads four
    // of each at once and compares them with no shuffling.
    std::vector<quint32, Room<quint32>> m_marks;
    std::vector<quint32, Room<quint32>> m_values;
};

} // namespace QV_SEARCH_KIND
} // namespace qv::local
