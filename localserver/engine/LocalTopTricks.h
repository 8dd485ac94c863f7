#pragma once

#include "engine/LocalDoubleDummyKind.h"

#include <QtGlobal>

#include <array>

namespace qv::local {
inline namespace QV_SEARCH_KIND {

// Tricks a side takes from the top cards alone at the start of a trick, whatever the others do,
// for the double-dummy search: each with the cards it rests on (`relevant`), which with the suit
// lengths settle it for every position that has them in the same hands. Cards as the search holds
// them (suit * 16 + rank).
class LocalTopTricks {
public:
    // `trump` a suit, -1 at no trump.
    explicit LocalTopTricks(qint64 trump);

    // The tricks the side of `seat`, on lead, takes at once, looked for until `need` are found:
    // the leader's cards from the top, or partner's after a card over to him or a ruff. `relevant` gets the
    // cards `need` of them rest on.
    qint64 quick(const std::array<quint64, 4>& hands, qint64 seat, qint64 need, quint64& relevant) const;
    // The cards of the side of `seat` above every card of their suit in an opponent's hand of two or
    // more (a card over to partner draws a singleton first): quick() finds no more tricks than these.
    static qint64 masters(const std::array<quint64, 4>& hands, qint64 seat);
    // The trick partner of `seat` may take by a ruff, which quick() counts beside the masters:
    // one when the leader holds a side suit partner is void in and partner holds a trump.
    qint64 ruffs(const std::array<quint64, 4>& hands, qint64 seat) const;
    // The tricks a side's trumps take however the others play, looked for until `need` are found
    // (none when no hand of the side holds that many trumps): the side's trumps above all the
    // opponents', or one hand's trumps but those the other side's higher trumps beat.
    qint64 sureTrumps(const std::array<quint64, 4>& hands, qint64 side, qint64 need, quint64& relevant) const;

private:
    // The tricks `lead`, on lead, cashes from the top and keeps the lead.
    qint64 cashOf(quint64 lead, quint64 partner, quint64 left, quint64 right, qint64 need,
                  quint64& relevant) const;

    qint64 m_trump;
    quint64 m_trumps; // the trump suit's cards
};

} // namespace QV_SEARCH_KIND
} // namespace qv::local
