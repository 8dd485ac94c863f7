#pragma once

#include "engine/LocalDoubleDummy.h"
#include "engine/LocalDoubleDummyKind.h"
#include "engine/LocalMoveOrder.h"
#include "engine/LocalTopTricks.h"
#include "engine/LocalTrickTable.h"

#include <QList>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace qv::local {
inline namespace QV_SEARCH_KIND {

// The search behind LocalDoubleDummy, built once for every set of instructions the processor may
// offer (QV_SEARCH_KIND).
class LocalDoubleDummySearch final : public LocalDoubleDummy::Search {
public:
    // Bounds kept by one search: some hundred megabytes at most.
    static constexpr qint64 kTableEntries = 3'000'000;
    // Cards that settled a position, kept by a hash of what they depend on.
    static constexpr qint64 kKillers = 1 << 16;

    // `trump` a suit, -1 at no trump.
    explicit LocalDoubleDummySearch(qint64 trump);

    std::optional<qint64> northSouthTricks(const std::array<quint64, 4>& hands, qint64 leader,
                                           const QList<qint64>& trick, qint64 hint, qint64& budget) override;
    std::optional<bool> northSouthTake(const std::array<quint64, 4>& hands, qint64 leader,
                                       const QList<qint64>& trick, qint64 tricks, qint64& budget) override;
    void setStop(const std::atomic_bool* stop) override { m_stop = stop; }
    qint64 positions() const override { return m_total; }

private:
    using Move = LocalMoveOrder::Move;

    bool setPosition(const std::array<quint64, 4>& hands, qint64 leader, const QList<qint64>& trick);
    void start(qint64 budget);
    qint64 finish(qint64& budget);
    // Whether North-South take `need` of the tricks left from the position set.
    bool reaches(qint64 need);
    // Counts a position; false, the search unwinding, past the budget or once stopped.
    bool counted();

    // Whether North-South take `need` of the tricks left from the start of a trick, or from a card
    // of the trick under way. `relevant` gets the cards the answer rests on: with the suit
    // lengths, the hands holding those and every card above them in their suits settle it.
    bool fromLead(qint64 need, quint64& relevant);
    bool fromCard(qint64 need, quint64& relevant);
    bool lastTrick(quint64& relevant) const;
    // Whether the side of `seat`, to play to the trick under way, takes it whatever the others
    // play; `relevant` gets the card that does. The partner's card counts only when it is winning.
    bool takesTrick(qint64 seat, quint64& relevant) const;
    // Whether the last hand takes the trick under way from the side of `seat`, third to play,
    // whatever it plays; `relevant` gets the cards that do.
    bool lastHandTakes(qint64 seat, quint64& relevant) const;
    // Tries `first` (unless -1), then the moves `order` writes but for the run of `first` it is
    // given, until a card gives the side to play what it needs (North-South `need` tricks,
    // East-West enough that they do not); that card, or -1 when none does. The moves are made
    // only when `first` does not settle it.
    template <typename Order> qint64 settle(qint64 first, qint64 need, quint64& relevant, Order order);
    // As settle for the leads of the position the search starts from, but in turns: each lead
    // searched until a budget of positions that doubles every turn, the table keeping what each
    // turn learned, so that a lead that works quickly is found before a costly refutation of
    // another has ended. A lead is given up once it is settled.
    qint64 settleInTurns(qint64 first, qint64 need, quint64& relevant);
    bool tryCard(qint64 seat, qint64 card, qint64 need, quint64& relevant);
    // The cards of `seat`'s hand that play alike with `card`: no card still out between them.
    quint64 runOf(qint64 seat, qint64 card) const;
    // The card that last settled a position like this one, tried first: its slot, by what it
    // depends on (for a follow the cards of the led suit and the trick's best card, for a discard
    // or a lead the hand and the tricks needed), part of it kept above the card's six bits: in half
    // the words the slots stay in the processor's nearer cache.
    struct Killer {
        quint32* slot;
        quint32 key;
        qint64 card() const { return (*slot & ~quint32(63)) == key ? qint64(*slot & 63) : -1; }
        void keep(qint64 card) const { *slot = key | quint32(card); }
    };
    Killer killerFor(qint64 seat, qint64 need);
    void play(qint64 seat, qint64 card);
    void unplay(qint64 seat, qint64 card);

    LocalTrickTable::Pattern patternOf() const;
    // The pattern at the start of a trick: made whole where a gather and a spread cost little,
    // else kept card by card as the cards are played.
    LocalTrickTable::Pattern patternNow() const;
#if !QV_SEARCH_BMI2
    // Takes the field of `card`, just played, out of the pattern kept: those below it in its suit
    // move up one.
    void takeField(qint64 card);
#endif
    quint64 keyOf() const;
    // The cards `relevant` stands for once every card above them in their suits is added, and a
    // run of one of the `failing` side's hands that the line crosses is taken whole (the search
    // tried only one card of it); `tops` gets them as a mask of the pattern's fields.
    quint64 widened(const LocalTrickTable::Pattern& pattern, quint64 relevant, qint64 failing,
                    quint64& tops) const;
    // The top cards of each suit marked in `tops`.
    quint64 cardsOf(quint64 tops) const;

    std::array<quint64, 4> m_hands{};
    qint64 m_trump;
    LocalTopTricks m_top;
    LocalMoveOrder m_order;
    quint64 m_lengths = 0; // four bits for each hand's length in each suit
#if QV_SEARCH_BMI2
    quint64 m_fields = 0; // the fields of a pattern the cards still out fill
#else
    LocalTrickTable::Pattern m_pattern; // of the cards still out
#endif
    qint64 m_leader = 0;
    qint64 m_count = 0;
    std::array<qint64, 4> m_trick{};
    std::array<qint64, 5> m_winner{}; // the index of the best card of the trick after each card
    qint64 m_nodes = 0;
    qint64 m_limit = 0;
    qint64 m_rootLeft = 0; // the cards each hand holds where the search starts from a lead
    qint64 m_total = 0;
    bool m_unwind = false;
    bool m_stopped = false;
    const std::atomic_bool* m_stop = nullptr;
    LocalTrickTable m_table;
    std::vector<quint32> m_killers;
    // By seat and card, how often a lead settled a search, the deeper ones counting more.
    std::array<std::array<quint32, 64>, 4> m_history{};
};

// The copy of this kind, for LocalDoubleDummy to choose.
std::unique_ptr<LocalDoubleDummy::Search> makeSearch(qint64 trump);

} // namespace QV_SEARCH_KIND
} // namespace qv::local
