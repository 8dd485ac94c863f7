#include "engine/LocalTrickTable.h"

#include <algorithm>
#include <bit>

namespace qv::local {

namespace {

// Slots at first: a robot's search of a few tricks keeps well inside them.
constexpr size_t kFirstSlots = 1024;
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

quint64 withBest(quint64 first, qint64 suit, qint64 order) {
    return (first & kFields) | quint64(suit + 1) << 52 | quint64(order) << 56;
}

size_t hashOf(quint64 key) {
    key ^= key >> 31;
    key *= 0x9e3779b97f4a7c15ull;
    return size_t(key ^ (key >> 29));
}

} // namespace

LocalTrickTable::LocalTrickTable(qint64 entries)
    : m_capacity(qMax<qint64>(64, entries))
    , m_slots(kFirstSlots) {}

void LocalTrickTable::clear() {
    m_slots.assign(kFirstSlots, Slot{});
    m_used = 0;
    m_entries.clear();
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
        slot->first = quint32(at);
        slot->size = slot->count;
        at += slot->count;
    }
    m_entries.resize(at);
}

LocalTrickTable::Found LocalTrickTable::find(quint64 key, const Pattern& pattern, qint64 need) const {
    Found found;
    const Slot* slot = slotOf(key);
    if (!slot)
        return found;
    // Newest first: the last bounds learnt are the likeliest to serve.
    const Entry* entries = m_entries.data() + slot->first;
    qint64 nearSuit = -1;
    qint64 nearOrder = 0;
    for (quint32 i = slot->count; i-- > 0;) {
        const Entry& entry = entries[i];
        if ((pattern.first & entry.tops) != (entry.first & kFields) ||
            (pattern.second & entry.tops) != entry.second) {
            if (nearSuit < 0 && entry.first >> 52 & 7) {
                nearSuit = qint64(entry.first >> 52 & 7) - 1;
                nearOrder = qint64(entry.first >> 56 & 15);
            }
            continue;
        }
        if (lowerOf(entry.tops) > found.lower) {
            found.lower = lowerOf(entry.tops);
            found.lowerTops = entry.tops & kFields;
        }
        if (upperOf(entry.tops) < found.upper) {
            found.upper = upperOf(entry.tops);
            found.upperTops = entry.tops & kFields;
        }
        if (found.bestSuit < 0 && entry.first >> 52 & 7) {
            found.bestSuit = qint64(entry.first >> 52 & 7) - 1;
            found.bestOrder = qint64(entry.first >> 56 & 15);
        }
        if (found.lower >= need || found.upper < need)
            break;
    }
    if (found.bestSuit < 0) {
        found.bestSuit = nearSuit;
        found.bestOrder = nearOrder;
    }
    return found;
}

void LocalTrickTable::keep(quint64 key, const Pattern& pattern, quint64 tops, qint64 bound, bool lower,
                           qint64 bestSuit, qint64 bestOrder) {
    const quint64 first = pattern.first & tops;
    const quint64 second = pattern.second & tops;
    if (const Slot* found = slotOf(key)) {
        Slot& slot = m_slots[size_t(found - m_slots.data())];
        Entry* entries = m_entries.data() + slot.first;
        for (quint32 i = slot.count; i-- > 0;) {
            Entry& entry = entries[i];
            const quint64 its = entry.tops & kFields;
            const qint64 low = lowerOf(entry.tops);
            const qint64 high = upperOf(entry.tops);
            if (its == tops && (entry.first & kFields) == first && entry.second == second) {
                entry.tops = lower ? withBounds(tops, qMax(low, bound), high)
                                   : withBounds(tops, low, qMin(high, bound));
                if (bestSuit >= 0)
                    entry.first = withBest(first, bestSuit, bestOrder);
                return;
            }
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
            m_entries.resize(at + size);
            std::copy(m_entries.begin() + slot.first, m_entries.begin() + slot.first + slot.count,
                      m_entries.begin() + qint64(at));
            slot.first = quint32(at);
            slot.size = size;
        }
    }
    Entry& entry = m_entries[slot.first + slot.count++];
    entry.tops = withBounds(tops, lower ? bound : 0, lower ? 13 : bound);
    entry.first = withBest(first, bestSuit, bestOrder);
    entry.second = second;
}

} // namespace qv::local
