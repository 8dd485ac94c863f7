#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/NotationCards.h"
#include "platform/QVLog.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace qv {

using namespace notation;

namespace {

// What each ASCII character means in a LIN hand, either case. Ranks and suits follow each other in
// no set pattern, so the reader applies every character the same way rather than branch on it: a
// suit sets the first slot of the cards that follow, a rank adds its card from there.
struct LinSymbol {
    quint16 card = 0;  // a rank: its bit among the 13 slots of its suit, the ace first
    quint64 suit = 0;  // a suit: all ones, so that the first slot becomes its own
    quint64 first = 0; // a suit: its first slot
    bool comma = false;
};
constexpr std::array<LinSymbol, 128> kLinSymbols = [] {
    std::array<LinSymbol, 128> table{};
    const auto eitherCase = [&table](char16_t upper) -> LinSymbol& {
        if (upper >= u'A')
            return table[upper - u'A' + u'a'];
        return table[upper];
    };
    for (qint64 rank = 0; rank < 13; ++rank) {
        table[kRanks[rank]].card = quint16(1 << (12 - rank));
        eitherCase(kRanks[rank]).card = quint16(1 << (12 - rank));
    }
    for (qint64 suit = 0; suit < 4; ++suit) {
        const char16_t letter = u"SHCD"[suit];
        for (LinSymbol* symbol : {&table[letter], &eitherCase(letter)}) {
            symbol->suit = ~quint64(0);
            symbol->first = quint64(13 * suit);
        }
    }
    table[u','].comma = true;
    return table;
}();

// The cards of each seat in a LIN hand list, after the dealer digit: the hands of South, West,
// North and East, anything past the fourth ignored. Returns whether a hand holds a card more than
// once; copies, when given, then counts the cards of each seat.
bool readLinHands(QStringView text, HeldCards& held, CardCopies* copies) {
    constexpr std::size_t kSeats[4] = {2, 3, 0, 1};
    bool repeats = false;
    std::size_t part = 0;
    quint64 first = 0;
    quint64 cards = 0;
    qsizetype count = 0;
    const auto endPart = [&] {
        held[kSeats[part]] = cards;
        repeats = repeats || count != std::popcount(cards);
    };
    for (QChar ch : text) {
        const LinSymbol& symbol = kLinSymbols[ch.unicode() < kLinSymbols.size() ? ch.unicode() : 0];
        if (symbol.comma) {
            endPart();
            if (++part == 4)
                return repeats;
            first = cards = count = 0;
            continue;
        }
        first = (first & ~symbol.suit) | symbol.first;
        cards |= quint64(symbol.card) << first;
        count += symbol.card != 0;
        if (copies && symbol.card != 0)
            ++(*copies)[kSeats[part]][first + std::size_t(std::countr_zero(symbol.card))];
    }
    endPart();
    return repeats;
}

} // namespace

// --- LIN ---

DealPtr Deal::fromLin(const QString& lin) {
    auto deal = std::make_shared<Deal>();
    if (lin.isEmpty())
        return deal;
    // Upper-casing can turn a non-ASCII letter into card letters ("ﬆ" gives "ST"), so such a text is
    // upper-cased whole; plain ASCII has its letters folded as they are read.
    const QString value = isAscii(lin) ? lin : lin.toUpper();

    switch (value.at(0).unicode()) {
    case u'1':
        deal->m_dealer = u'S';
        break;
    case u'2':
        deal->m_dealer = u'W';
        break;
    case u'3':
        deal->m_dealer = u'N';
        break;
    case u'4':
        deal->m_dealer = u'E';
        break;
    default:
        QVLog::error(QStringLiteral("ERROR LIN dealer digit is not 1 to 4"));
        break;
    }

    HeldCards held{};
    std::optional<CardCopies> copies;
    if (readLinHands(QStringView(value).sliced(1), held, nullptr)) {
        copies.emplace();
        readLinHands(QStringView(value).sliced(1), held, &*copies);
    }

    // An empty hand gets what nobody else holds; the others then hold everything.
    if (const auto empty = std::find(held.begin(), held.end(), quint64(0)); empty != held.end()) {
        *empty = kWholePack & ~(held[0] | held[1] | held[2] | held[3]);
        if (copies)
            for (quint64 bits = *empty; bits != 0; bits &= bits - 1)
                (*copies)[std::size_t(empty - held.begin())][std::size_t(std::countr_zero(bits))] = 1;
    }
    if (copies)
        fillHands(deal->m_players, held,
                  [&copies](std::size_t seat, int slot) { return (*copies)[seat][std::size_t(slot)]; });
    else
        fillHands(deal->m_players, held, oneCopy);

    deal->m_currentPlayer = BridgeHelper::playerForLetter(deal->m_dealer);
    return deal;
}

} // namespace qv
