#include "engine/LocalTrickTable.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::local {
inline namespace QV_SEARCH_KIND {

namespace {

// Slots at first: a robot's search of a few tricks keeps well inside them.
constexpr size_t kFirstSlots = 1024;
// Bounds beyond which the table takes all its room: a robot's search stays below.
constexpr size_t kRoomAtOnce = 65536;
// Bounds of one key: beyond, the older half is given up.
constexpr quint32 kMostOfAKey = 32768;

constexpr quint64 kFields = (quint64(1) << 52) - 1;

qint64 lowerOf(quint64 tops) {
    return qint64(tops >> 56 & 15);
}

qint64 upperOf(quint64 tops) {
    return qint64(tops >> 60);
}

quint64 withBounds(quint64 tops, qint64 lower, qint64 upper) {
    return (tops & kFields) | quint64(lower) << 56 | quint64(upper) << 60;
}

// The lead and the tricks of the question it settled.
quint64 withBest(quint64 first, qint64 suit, qint64 order, qint64 need) {
    return (first & kFields) | quint64(suit + 1) << 52 | quint64(order) << 56 | quint64(need) << 60;
}

// A lead kept with `first` for a question of `need` tricks.
bool leadsFor(quint64 first, qint64 need) {
    return (first >> 52 & 7) && qint64(first >> 60) == need;
}

#if QV_SEARCH_BMI2
// The four top fields of each suit's thirteen in a pattern's word.
constexpr quint64 kTopFours = quint64(15) << 9 | quint64(15) << 22 | quint64(15) << 35 | quint64(15) << 48;
#else
// The four top fields of a suit's thirteen in a pattern's word, as four bits.
quint32 topFour(quint64 word, qint64 suit) {
    return quint32(word >> (13 * suit + 9) & 15);
}
#endif

} // namespace

void* LocalTrickTable::roomFor(size_t bytes) {
    constexpr size_t kLargePage = size_t(2) << 20;
    void* room = nullptr;
    if (bytes >= kLargePage) {
        const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        room = std::aligned_alloc(kLargePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (room)
            madvise(room, rounded, MADV_HUGEPAGE);
#endif
    } else {
        room = std::malloc(bytes ? bytes : 1);
    }
    if (!room)
        throw std::bad_alloc();
    return room;
}

void LocalTrickTable::release(void* room) {
    std::free(room);
}

LocalTrickTable::LocalTrickTable(qint64 entries)
    : m_capacity(qMax<qint64>(64, entries))
    , m_slots(kFirstSlots) {}

void LocalTrickTable::clear() {
    ++m_generation;
    m_slots.assign(kFirstSlots, Slot{});
    m_used = 0;
    m_entries.clear();
    m_marks.clear();
    m_values.clear();
}

quint32 LocalTrickTable::signatureOf(const Pattern& pattern) {
#if QV_SEARCH_BMI2
    // Every suit's four at once, spread into the low and high halves of its byte.
    return quint32(_pdep_u64(_pext_u64(pattern.first, kTopFours), 0x0f0f0f0f) |
                   _pdep_u64(_pext_u64(pattern.second, kTopFours), 0xf0f0f0f0));
#else
    quint32 signature = 0;
    for (qint64 suit = 0; suit < 4; ++suit)
        signature |= (topFour(pattern.first, suit) | topFour(pattern.second, suit) << 4) << (8 * suit);
    return signature;
#endif
}

LocalTrickTable::Signature LocalTrickTable::signatureOf(quint64 tops, quint64 first, quint64 second) {
#if QV_SEARCH_BMI2
    const quint32 marks = quint32(_pdep_u64(_pext_u64(tops, kTopFours), 0x0f0f0f0f) * 17);
#else
    quint32 marks = 0;
    for (qint64 suit = 0; suit < 4; ++suit)
        marks |= (topFour(tops, suit) * 17) << (8 * suit);
#endif
    return {marks, signatureOf(Pattern{first, second})};
}

const LocalTrickTable::Slot* LocalTrickTable::slotOf(quint64 key) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.size)
            return nullptr;
        if (slot.key == key)
            return &slot;
    }
}

LocalTrickTable::Slot& LocalTrickTable::claim(quint64 key) {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (!slot.size || slot.key == key) {
            slot.key = key;
            return slot;
        }
    }
}

void LocalTrickTable::grow() {
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.size)
            claim(slot.key) = slot;
}

void LocalTrickTable::compact() {
    // Runs moved down in the order they lie, each to just its bounds.
    std::vector<Slot*> order;
    order.reserve(size_t(m_used));
    for (Slot& slot : m_slots)
        if (slot.size)
            order.push_back(&slot);
    std::sort(order.begin(), order.end(), [](const Slot* a, const Slot* b) { return a->first < b->first; });
    size_t at = 0;
    for (Slot* slot : order) {
        std::copy(m_entries.begin() + slot->first, m_entries.begin() + slot->first + slot->count,
                  m_entries.begin() + qint64(at));
        std::copy(m_marks.begin() + slot->first, m_marks.begin() + slot->first + slot->count,
                  m_marks.begin() + qint64(at));
        std::copy(m_values.begin() + slot->first, m_values.begin() + slot->first + slot->count,
                  m_values.begin() + qint64(at));
        slot->first = quint32(at);
        slot->size = slot->count;
        at += slot->count;
    }
    m_entries.resize(at);
    m_marks.resize(at);
    m_values.resize(at);
}

// Signatures of bounds that may serve a pattern of `signature`.
struct LocalTrickTable::Serves {
    quint32 signature;
    bool operator()(const Signature& one) const { return (signature & one.marks) == one.values; }
#if defined(__SSE2__)
    __m128i operator()(__m128i marks, __m128i values) const {
        return _mm_cmpeq_epi32(_mm_and_si128(marks, _mm_set1_epi32(qint32(signature))), values);
    }
#endif
};

// Signatures equal to `signature`.
struct LocalTrickTable::Same {
    Signature signature;
    bool operator()(const Signature& one) const {
        return one.marks == signature.marks && one.values == signature.values;
    }
#if defined(__SSE2__)
    __m128i operator()(__m128i marks, __m128i values) const {
        return _mm_and_si128(_mm_cmpeq_epi32(marks, _mm_set1_epi32(qint32(signature.marks))),
                             _mm_cmpeq_epi32(values, _mm_set1_epi32(qint32(signature.values))));
    }
#endif
};

template <typename Fits, typename Visit>
bool LocalTrickTable::newestFirst(const quint32* marks, const quint32* values, quint32 count, Fits fits,
                                  Visit visit) {
    quint32 end = count;
#if defined(__SSE2__)
    const auto load = [](const quint32* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    // Eight at a time: most fit nothing.
    for (; end >= 8; end -= 8) {
        const __m128i fit = _mm_packs_epi32(fits(load(marks + end - 8), load(values + end - 8)),
                                            fits(load(marks + end - 4), load(values + end - 4)));
        for (quint32 fitting = quint32(_mm_movemask_epi8(fit)); fitting;) {
            const quint32 j = quint32(31 - std::countl_zero(fitting)) / 2;
            fitting &= (1u << (2 * j)) - 1;
            if (visit(end - 8 + j))
                return true;
        }
    }
    if (end >= 4) {
        end -= 4;
        const __m128i fit = fits(load(marks + end), load(values + end));
        for (quint32 fitting = quint32(_mm_movemask_ps(_mm_castsi128_ps(fit))); fitting;) {
            const quint32 j = quint32(31 - std::countl_zero(fitting));
            fitting &= ~(1u << j);
            if (visit(end + j))
                return true;
        }
    }
#endif
    while (end > 0) {
        const quint32 i = --end;
        if (fits(Signature{marks[i], values[i]}) && visit(i))
            return true;
    }
    return false;
}

LocalTrickTable::Found LocalTrickTable::find(quint64 key, const Pattern& pattern, qint64 need) {
    Found found;
    found.generation = m_generation;
    found.servedCount = 0;
    const Slot* kept = slotOf(key);
    if (!kept)
        return found;
    Slot* slot = &m_slots[size_t(kept - m_slots.data())];
    // Newest first: the last bounds learnt are the likeliest to serve.
    Entry* entries = m_entries.data() + slot->first;
    quint32* marks = m_marks.data() + slot->first;
    quint32* values = m_values.data() + slot->first;
    // The newest bound settles more lookups than any other: its memory is asked for alongside the
    // signatures'.
    __builtin_prefetch(entries + slot->count - 1);
    if (slot->count > 3)
        __builtin_prefetch(entries + slot->count - 4);
    const quint32 signature = signatureOf(pattern);
    // Whether the bound at `i` settles the question.
    const auto settles = [&](quint32 i) {
        const Entry& entry = entries[i];
        if ((pattern.first & entry.tops) != (entry.first & kFields) ||
            (pattern.second & entry.tops) != entry.second)
            return false;
        if (found.servedCount >= 0)
            found.servedCount = found.servedCount < qint32(found.served.size())
                                    ? (found.served[size_t(found.servedCount)] = i, found.servedCount + 1)
                                    : -1;
        if (lowerOf(entry.tops) > found.lower) {
            found.lower = lowerOf(entry.tops);
            found.lowerTops = entry.tops & kFields;
        }
        if (upperOf(entry.tops) < found.upper) {
            found.upper = upperOf(entry.tops);
            found.upperTops = entry.tops & kFields;
        }
        if (found.bestSuit < 0 && leadsFor(entry.first, need)) {
            found.bestSuit = qint64(entry.first >> 52 & 7) - 1;
            found.bestOrder = qint64(entry.first >> 56 & 15);
        }
        return found.lower >= need || found.upper < need;
    };
    // A bound its signature rules out has nothing to give.
    quint32 at = 0;
    if (newestFirst(marks, values, slot->count, Serves{signature},
                    [&](quint32 i) { return settles(at = i); })) {
        // Three quarters of the way to the newest: a bound that keeps serving reaches it soon, and
        // one that served once does not push the newest back.
        const quint32 to = at + (slot->count - 1 - at) * 3 / 4;
        if (to != at) {
            std::swap(entries[at], entries[to]);
            std::swap(marks[at], marks[to]);
            std::swap(values[at], values[to]);
            if (slot->lead == qint32(at) || slot->lead == qint32(to))
                slot->lead = slot->lead == qint32(at) ? qint32(to) : qint32(at);
        }
        return found;
    }
    // No bound that serves gave a lead: the newest one of the key that has one, if it is for the
    // same question.
    if (found.bestSuit < 0 && slot->lead >= 0 && leadsFor(entries[slot->lead].first, need)) {
        const quint64 first = entries[slot->lead].first;
        found.bestSuit = qint64(first >> 52 & 7) - 1;
        found.bestOrder = qint64(first >> 56 & 15);
    }
    return found;
}

void LocalTrickTable::keep(quint64 key, const Pattern& pattern, quint64 tops, qint64 bound, bool lower,
                           qint64 bestSuit, qint64 bestOrder, const Found* seen) {
    const quint64 first = pattern.first & tops;
    const quint64 second = pattern.second & tops;
    const Signature signature = signatureOf(tops, first, second);
    // The lead settled the question of the tricks the bound answers.
    const qint64 need = lower ? bound : bound + 1;
    if (const Slot* found = slotOf(key)) {
        Slot& slot = m_slots[size_t(found - m_slots.data())];
        Entry* entries = m_entries.data() + slot.first;
        const auto update = [&](quint32 i) {
            Entry& entry = entries[i];
            const qint64 low = lowerOf(entry.tops);
            const qint64 high = upperOf(entry.tops);
            if ((entry.tops & kFields) != tops || (entry.first & kFields) != first || entry.second != second)
                return false;
            entry.tops =
                lower ? withBounds(tops, qMax(low, bound), high) : withBounds(tops, low, qMin(high, bound));
            if (bestSuit >= 0) {
                entry.first = withBest(first, bestSuit, bestOrder, need);
                slot.lead = qMax(slot.lead, qint32(i));
            }
            return true;
        };
        // A bound the same as this one serves the position: the find just made saw every one.
        const bool noted = seen && seen->generation == m_generation && seen->servedCount >= 0;
        if (noted) {
            for (qint32 i = 0; i < seen->servedCount; ++i)
                if (update(seen->served[size_t(i)]))
                    return;
        } else if (newestFirst(m_marks.data() + slot.first, m_values.data() + slot.first, slot.count,
                               Same{signature}, update)) {
            return;
        }
    }
    // Slots stay at most half full, so a probe ends soon.
    if (size_t(m_used + 1) * 2 > m_slots.size())
        grow();
    Slot& slot = claim(key);
    if (!slot.size)
        ++m_used;
    if (slot.count == slot.size) {
        // A key's bounds lie side by side: a full run moves to the end, twice as long.
        if (slot.count >= kMostOfAKey) {
            std::copy(m_entries.begin() + slot.first + slot.count / 2,
                      m_entries.begin() + slot.first + slot.count, m_entries.begin() + slot.first);
            std::copy(m_marks.begin() + slot.first + slot.count / 2,
                      m_marks.begin() + slot.first + slot.count, m_marks.begin() + slot.first);
            std::copy(m_values.begin() + slot.first + slot.count / 2,
                      m_values.begin() + slot.first + slot.count, m_values.begin() + slot.first);
            slot.lead = slot.lead >= qint32(slot.count / 2) ? slot.lead - qint32(slot.count / 2) : -1;
            slot.count /= 2;
        } else {
            const quint32 size = qMax<quint32>(4, slot.size * 2);
            if (qint64(m_entries.size() + size) > m_capacity) {
                compact();
                // Nearly full of live bounds: start again.
                if (qint64(m_entries.size() + size) * 4 > m_capacity * 3) {
                    clear();
                    keep(key, pattern, tops, bound, lower, bestSuit, bestOrder);
                    return;
                }
            }
            const size_t at = m_entries.size();
            if (m_entries.capacity() < at + size && at + size > kRoomAtOnce) {
                // A long search takes room for the whole table at once: grown by copies, its
                // bounds would move many times over.
                m_entries.reserve(size_t(m_capacity));
                m_marks.reserve(size_t(m_capacity));
                m_values.reserve(size_t(m_capacity));
            }
            m_entries.resize(at + size);
            m_marks.resize(at + size);
            m_values.resize(at + size);
            std::copy(m_entries.begin() + slot.first, m_entries.begin() + slot.first + slot.count,
                      m_entries.begin() + qint64(at));
            std::copy(m_marks.begin() + slot.first, m_marks.begin() + slot.first + slot.count,
                      m_marks.begin() + qint64(at));
            std::copy(m_values.begin() + slot.first, m_values.begin() + slot.first + slot.count,
                      m_values.begin() + qint64(at));
            slot.first = quint32(at);
            slot.size = size;
        }
    }
    if (bestSuit >= 0)
        slot.lead = slot.count;
    m_marks[slot.first + slot.count] = signature.marks;
    m_values[slot.first + slot.count] = signature.values;
    Entry& entry = m_entries[slot.first + slot.count++];
    entry.tops = withBounds(tops, lower ? bound : 0, lower ? 13 : bound);
    entry.first = withBest(first, bestSuit, bestOrder, need);
    entry.second = second;
}

} // namespace QV_SEARCH_KIND
} // namespace qv::local
