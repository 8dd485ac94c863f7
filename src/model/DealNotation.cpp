// Deal: construction from server states, LIN and PBN, and the PBN text of a deal.
#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Clock.h"
#include "platform/QVLog.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <optional>
#include <span>

namespace qv {

namespace {
constexpr char16_t kRanks[] = u"23456789TJQKA";
// Card suits of the distribution blocks: clubs, diamonds, hearts, spades.
const qint64 kBlockSuits[4] = {2, 3, 1, 0};

bool isSeat(qint64 seat) {
    return seat >= 0 && seat < 4;
}

qint64 nextSeat(qint64 seat) {
    return isSeat(seat) ? (seat + 1) % 4 : -1;
}

// QChar::toUpper, without its call for the ASCII letters the notations are written in.
QChar upperCase(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return c.toUpper();
    return u >= u'a' && u <= u'z' ? QChar(u - u'a' + u'A') : c;
}

qint64 rankIndex(QChar c) {
    for (qint64 i = 0; i < 13; ++i)
        if (c == QChar(kRanks[i]))
            return i;
    return -1;
}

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

bool isAscii(QStringView text) {
    char16_t bits = 0; // no early exit: texts are short and mostly ASCII, and the loop vectorises
    for (QChar c : text)
        bits |= c.unicode();
    return bits < 0x80;
}

QChar letterOf(qint64 seat) {
    return isSeat(seat) ? QChar(u"NESW"[seat]) : QChar(u' ');
}

// The cards of each seat as bits: bit sortedSlot(suit, rank) for each card held, so that the cards
// come in the order of a sorted hand (suits S, H, C, D, each from the ace down) from the lowest bit.
using HeldCards = std::array<quint64, 4>;
// How many times each seat holds each card, by slot, for the hands that repeat cards.
using CardCopies = std::array<std::array<quint32, 52>, 4>;
constexpr quint64 kWholePack = (quint64(1) << 52) - 1;

constexpr int sortedSlot(qint64 suit, qint64 rank) {
    return int(13 * suit + 12 - rank);
}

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

// Gives each hand its cards in sorted order, without sorting, copiesOf(seat, slot) of each card
// held; every card of the deal lives in one allocation that its pointers share.
template <typename CopiesOf>
void fillHands(const QList<HandPtr>& hands, const HeldCards& held, CopiesOf copiesOf) {
    std::array<qsizetype, 4> sizes{};
    for (std::size_t seat = 0; seat < 4; ++seat)
        for (quint64 bits = held[seat]; bits != 0; bits &= bits - 1)
            sizes[seat] += copiesOf(seat, std::countr_zero(bits));
    const auto block =
        std::make_shared<Card[]>(std::size_t(std::accumulate(sizes.begin(), sizes.end(), qsizetype(0))));
    Card* card = block.get();
    for (std::size_t seat = 0; seat < 4; ++seat) {
        QList<CardPtr> cards(sizes[seat]);
        CardPtr* out = cards.data();
        qint32 points = 0;
        for (qint64 suit = 0; suit < 4; ++suit)
            for (quint64 bits = (held[seat] >> sortedSlot(suit, 12)) & 0x1fff; bits != 0; bits &= bits - 1) {
                const qint64 rank = 12 - std::countr_zero(bits);
                for (quint32 n = copiesOf(seat, sortedSlot(suit, rank)); n > 0; --n) {
                    *card = Card(rank, suit, qint64(seat));
                    *out++ = CardPtr(block, card++);
                    points += Hand::pointsOf(rank);
                }
            }
        const HandPtr& hand = hands.at(qsizetype(seat));
        hand->setCards(std::move(cards));
        hand->setPHNum(points);
    }
}

constexpr auto oneCopy = [](std::size_t, int) { return quint32(1); };

// The leading integer of a claim count as the server writes it, 0 when there is none; absent when
// it is negative or more than the 13 tricks of a deal. Reading stops there, before any overflow.
std::optional<qint64> claimCount(QStringView text) {
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 n = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        n = n * 10 + (text.at(i).unicode() - u'0');
        if (n > 13)
            return std::nullopt;
    }
    if (negative && n > 0)
        return std::nullopt;
    return n;
}

bool isCallToken(QStringView token) {
    const QString head = token.left(2).toString();
    const qint64 value = QVBid::valueFromWebBid(head);
    const qint64 color = QVBid::colorFromWebBid(head);
    if (color == QVBid::kSpecialColor)
        return value == QVBid::kPass || value == QVBid::kDouble || value == QVBid::kRedouble;
    return color >= 0 && color <= 4 && value >= 0 && value <= 6;
}
} // namespace

// --- From the server ---

DealPtr Deal::fromServerDealState(const ServerDealState& state, bool keepDistribution) {
    auto deal = std::make_shared<Deal>();
    deal->m_index = state.index();
    deal->m_dealer = state.dealer();
    deal->m_vulnerability = state.vulnerability();
    deal->m_distribution = state.distribution();
    deal->m_dealID = state.dealID();
    deal->m_step = state.step();
    deal->m_conventionProfil = state.conventionProfil();
    deal->m_conventionValue = state.conventionValue();
    deal->m_cardsConventionProfil = state.cardsConventionProfil();
    deal->m_cardsConventionValue = state.cardsConventionValue();
    deal->m_tricksWinner = state.tricksWinner();
    deal->m_engineVersion = state.engineVersion();
    deal->m_score = state.score();
    deal->m_nbTricks = state.nbTricks();
    deal->m_result = state.result();
    deal->m_currentPlayer = -1;
    deal->m_declarant = BridgeHelper::playerForLetter(state.declarant());
    deal->m_numClaimedTrick = -1;
    deal->m_ulvaneDeal = deal->dealAsServerFormat();

    if (state.currentPlayer() != u'?')
        deal->m_currentPlayer = BridgeHelper::playerForLetter(state.currentPlayer());

    if (state.contract() && !state.contract()->isEmpty()) {
        deal->m_contract = Contract::fromContract(*state.contract(), deal->m_declarant);
        deal->m_declarant = deal->m_contract->declarant();
    }

    deal->dealCardsFromDistribution();

    if (state.playedBids() && !state.playedBids()->isEmpty()) {
        for (const QString& token : state.playedBids()->split(u'-')) {
            const qint64 seat = token.size() >= 3 ? BridgeHelper::playerForLetter(token.at(2)) : -1;
            if (!isSeat(seat) || !isCallToken(token)) {
                QVLog::error(QStringLiteral("ERROR bad call token skipped: \"%1\"").arg(token));
                continue;
            }
            const bool alert = token.size() >= 4 && token.at(3) == u'A';
            deal->m_playedBids.append(std::make_shared<QVBid>(QVBid::valueFromWebBid(token),
                                                              QVBid::colorFromWebBid(token), seat, alert));
        }
    }

    if (state.playedCards() && !state.playedCards()->isEmpty()) {
        bool tooMany = false;
        for (const QString& token : state.playedCards()->split(u'-')) {
            if (token.startsWith(u'!')) {
                const std::optional<qint64> count =
                    token.size() >= 3 ? claimCount(QStringView(token).mid(2)) : std::optional<qint64>(-1);
                if (!count) {
                    QVLog::error(QStringLiteral("ERROR claim token refused: \"%1\"").arg(token.left(24)));
                    continue;
                }
                deal->m_claimed = true;
                if (token.size() >= 2)
                    deal->m_playerThatClaimed = BridgeHelper::playerForLetter(token.at(1));
                if (token.size() >= 3)
                    deal->m_numClaimedTrick = *count;
                continue;
            }
            if (deal->m_playedCards.size() >= 52) {
                if (!tooMany)
                    QVLog::error(QStringLiteral("ERROR more than 52 cards played; the rest is skipped"));
                tooMany = true;
                continue;
            }
            const qint64 seat = token.size() >= 3 ? BridgeHelper::playerForLetter(token.at(2)) : -1;
            const qint64 rank = token.isEmpty() ? -1 : rankIndex(token.at(0));
            const qint64 suit = Card::colorFromWebCard(token);
            if (!isSeat(seat) || rank == -1 || suit == -1) {
                QVLog::error(QStringLiteral("ERROR bad card token skipped: \"%1\"").arg(token));
                continue;
            }
            if (keepDistribution) {
                if (deal->cardAlreadyPlayedWithValue(rank, suit, seat)) {
                    QVLog::error(QStringLiteral("ERROR card played twice skipped: \"%1\"").arg(token));
                    continue;
                }
                deal->m_playedCards.append(std::make_shared<Card>(rank, suit, seat));
                continue;
            }
            const HandPtr hand = deal->playerCards(seat);
            const CardPtr card = hand->getCardWithValue(rank, suit);
            if (!card) {
                QVLog::error(QStringLiteral("ERROR card cannot be found in Hand"));
                continue;
            }
            deal->m_playedCards.append(card);
            hand->removeCard(card);
        }
    }

    if (state.currentPlayer() == u' ') {
        const qsizetype cards = deal->m_playedCards.size();
        if (deal->m_playedBids.isEmpty())
            deal->m_currentPlayer = BridgeHelper::playerForLetter(deal->m_dealer);
        else if (!deal->bidsFinished())
            deal->m_currentPlayer = nextSeat(deal->m_playedBids.last()->player());
        else if (cards == 0)
            deal->m_currentPlayer = nextSeat(deal->m_declarant);
        else if (cards % 4 != 0)
            deal->m_currentPlayer = nextSeat(deal->m_playedCards.last()->player());
        else
            deal->m_currentPlayer = deal->winnerofTrick(cards / 4 - 1);
    }
    if (deal->m_currentPlayer == -1 && deal->m_playedBids.isEmpty())
        deal->m_currentPlayer = BridgeHelper::playerForLetter(deal->m_dealer);
    return deal;
}

ServerDealState Deal::serverDealState() const {
    ServerDealState state;
    state.setIndex(m_index);
    state.setDealer(m_dealer);
    state.setDistribution(m_distribution);
    state.setVulnerability(m_vulnerability);
    state.setDeclarant(letterOf(m_declarant));
    state.setDealID(m_dealID);
    state.setStep(m_step);
    state.setCurrentPlayer(letterOf(m_currentPlayer));
    state.setConventionProfil(m_conventionProfil);
    QStringList bids;
    for (const QVBidPtr& bid : m_playedBids)
        bids.append(bid->toString().value_or(QString()));
    state.setPlayedBids(bids.join(u'-'));
    QStringList cards;
    for (const CardPtr& card : m_playedCards)
        cards.append(card->toStringWithPlayer());
    state.setPlayedCards(cards.join(u'-'));
    if (m_contract)
        state.setContract(m_contract->toServerString());
    return state;
}

void Deal::setupDistributionFromDealForViewer(const Deal& deal) {
    m_index = deal.m_index;
    m_dealer = deal.m_dealer;
    m_vulnerability = deal.m_vulnerability;
    m_distribution = deal.m_distribution;
    m_conventionProfil = deal.m_conventionProfil;
    m_conventionValue = deal.m_conventionValue;
    m_cardsConventionProfil = deal.m_cardsConventionProfil;
    m_cardsConventionValue = deal.m_cardsConventionValue;
    m_dealID = deal.m_dealID;
    m_claimed = deal.m_claimed;
    m_playerThatClaimed = deal.m_playerThatClaimed;
    m_numClaimedTrick = deal.m_numClaimedTrick;
    dealCardsFromDistribution();
    m_playedBids = deal.m_playedBids;
    m_declarant = deal.m_declarant;
    m_contract = deal.m_contract;
    m_step = m_playedBids.size();
    m_currentPlayer = nextSeat(m_declarant);
}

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

// --- PBN reading ---

namespace {
struct PBNTag {
    QStringView name;
    QStringView value;
    qsizetype firstLine = 0; // the lines that follow the tag line: firstLine..endLine - 1
    qsizetype endLine = 0;
};

// The tag pattern's \s and \w, ASCII only as the format has them.
bool isPatternSpace(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// A line of the form [Name "value"], spaces allowed around the parts; absent for any other line.
std::optional<PBNTag> tagOfLine(QStringView line) {
    qsizetype i = 0;
    const auto skip = [&line, &i](auto accepts) {
        const qsizetype from = i;
        while (i < line.size() && accepts(line.at(i)))
            ++i;
        return line.sliced(from, i - from);
    };
    if (!line.startsWith(u'['))
        return std::nullopt;
    ++i;
    skip(isPatternSpace);
    PBNTag tag;
    tag.name = skip(isWordCharacter);
    if (tag.name.isEmpty() || skip(isPatternSpace).isEmpty() || i == line.size() || line.at(i) != u'"')
        return std::nullopt;
    ++i;
    tag.value = skip([](QChar c) { return c != u'"'; });
    if (i == line.size())
        return std::nullopt;
    ++i;
    skip(isPatternSpace);
    if (i != line.size() - 1 || line.at(i) != u']')
        return std::nullopt;
    return tag;
}

// The line without its comments; inComment carries a "{" comment on to the next lines.
QString withoutComments(QStringView raw, bool& inComment, bool& hadComment) {
    QString kept;
    kept.reserve(raw.size());
    bool inQuotes = false;
    for (QChar c : raw) {
        if (inComment) {
            inComment = c != u'}';
            continue;
        }
        if (!inQuotes && c == u'{') {
            inComment = hadComment = true;
            continue;
        }
        if (!inQuotes && c == u';') {
            hadComment = true;
            break;
        }
        if (c == u'"')
            inQuotes = !inQuotes;
        kept += c;
    }
    return kept;
}

// The tags of the first game of a PBN text, as views of that text, which must outlive them.
// Comments ("{...}", over several lines if need be, and ";" to the end of its line, both outside
// quotes) and "%" lines are dropped; only an empty line that held no comment ends the game.
class PBNGame {
public:
    explicit PBNGame(QStringView text) {
        bool inComment = false;
        for (qsizetype from = 0; from <= text.size();) {
            qsizetype to = text.indexOf(u'\n', from);
            if (to < 0)
                to = text.size();
            const QStringView raw = text.sliced(from, to - from);
            from = to + 1;
            if (!inComment && raw.trimmed().startsWith(u'%'))
                continue;
            bool hadComment = inComment;
            QStringView kept = raw;
            if (inComment ||
                std::any_of(raw.begin(), raw.end(), [](QChar c) { return c == u'{' || c == u';'; })) {
                m_stripped.append(withoutComments(raw, inComment, hadComment));
                kept = m_stripped.last();
            }
            const QStringView line = kept.trimmed();
            if (line.isEmpty()) {
                if (!hadComment && !m_tags.isEmpty())
                    break;
                continue;
            }
            if (std::optional<PBNTag> tag = tagOfLine(line)) {
                tag->firstLine = tag->endLine = m_lines.size();
                m_tags.append(*tag);
            } else if (!m_tags.isEmpty()) {
                m_lines.append(line);
                m_tags.last().endLine = m_lines.size();
            }
        }
    }

    const PBNTag* find(const char* name) const {
        for (const PBNTag& tag : m_tags)
            if (tag.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return &tag;
        return nullptr;
    }

    std::span<const QStringView> section(const PBNTag& tag) const {
        return {m_lines.constData() + tag.firstLine, std::size_t(tag.endLine - tag.firstLine)};
    }

private:
    QList<PBNTag> m_tags;
    QList<QStringView> m_lines; // trimmed, never empty
    // Lines that held comments, without them. Views of a QString stay valid when the list grows:
    // the text does not move with the string.
    QStringList m_stripped;
};

// The words of some lines, as simplifying the joined lines and splitting them at spaces gives them.
class Words {
public:
    explicit Words(std::span<const QStringView> lines)
        : m_lines(lines) {}

    // Empty after the last word.
    QStringView next() {
        for (; !m_lines.empty(); m_lines = m_lines.subspan(1), m_at = 0) {
            const QStringView line = m_lines.front();
            while (m_at < line.size() && line.at(m_at).isSpace())
                ++m_at;
            if (m_at == line.size())
                continue;
            const qsizetype from = m_at;
            while (m_at < line.size() && !line.at(m_at).isSpace())
                ++m_at;
            return line.sliced(from, m_at - from);
        }
        return {};
    }

private:
    std::span<const QStringView> m_lines;
    qsizetype m_at = 0;
};

// Whether the token upper-cased is that text; upper-casing may change the length of a text that is
// not ASCII ("ß" gives "SS"), so only ASCII is compared letter by letter.
bool upperEquals(QStringView token, QLatin1String upper) {
    return isAscii(token) ? token.compare(upper, Qt::CaseInsensitive) == 0
                          : token.toString().toUpper() == upper;
}

// Level value and strain of a call, the text either upper-cased (cs case-sensitive) or ASCII.
std::optional<std::pair<qint64, qint64>> callOf(QStringView text, Qt::CaseSensitivity cs) {
    if (text.compare(QLatin1String("PASS"), cs) == 0)
        return std::pair<qint64, qint64>(QVBid::kPass, QVBid::kSpecialColor);
    if (text.compare(QLatin1String("X"), cs) == 0)
        return std::pair<qint64, qint64>(QVBid::kDouble, QVBid::kSpecialColor);
    if (text.compare(QLatin1String("XX"), cs) == 0)
        return std::pair<qint64, qint64>(QVBid::kRedouble, QVBid::kSpecialColor);
    if (text.size() < 2 || (text.size() > 2 && text.sliced(1).compare(QLatin1String("NT"), cs) != 0))
        return std::nullopt;
    const qint64 value = Deal::bidValueFromPBN(text.at(0));
    const qint64 color = Deal::bidColorFromPBN(text.at(1));
    if (value == -1 || color == -1)
        return std::nullopt;
    return std::pair<qint64, qint64>(value, color);
}

// Level value and strain of a PBN call; absent when the token is not a call.
std::optional<std::pair<qint64, qint64>> pbnCall(QStringView token) {
    while (token.endsWith(u'!') || token.endsWith(u'?'))
        token.chop(1);
    if (isAscii(token))
        return callOf(token, Qt::CaseInsensitive);
    return callOf(token.toString().toUpper(), Qt::CaseSensitive);
}

std::optional<Contract> pbnContract(QStringView text, qint64 declarer) {
    QString value = text.trimmed().toString().toUpper();
    if (value == QLatin1String("PASS"))
        return Contract(QVBid::kPass, QVBid::kSpecialColor, 0, -1);
    qint64 doubling = 0;
    if (value.endsWith(QLatin1String("XX"))) {
        doubling = 2;
        value.chop(2);
    } else if (value.endsWith(u'X')) {
        doubling = 1;
        value.chop(1);
    }
    const auto call = pbnCall(value);
    if (!call || call->second == QVBid::kSpecialColor)
        return std::nullopt;
    return Contract(call->first, call->second, doubling, declarer);
}

// Plays the tricks of a Play section, a line each with the cards in seat order from the leader, up
// to a line that begins with "*" or ";" and as long as every card can be played.
void playPBNTricks(Deal& deal, std::span<const QStringView> lines, qint64 leader) {
    for (std::size_t trick = 0; trick < lines.size(); ++trick) {
        Words words(lines.subspan(trick, 1));
        std::array<QStringView, 4> columns;
        for (QStringView& column : columns)
            column = words.next();
        if (columns[0].startsWith(u'*') || columns[0].startsWith(u';'))
            return;
        if (trick == 0)
            deal.setCurrentPlayer(leader);
        for (int i = 0; i < 4; ++i) {
            const qint64 seat = deal.currentPlayer();
            if (!isSeat(seat))
                return;
            const QStringView token = columns[std::size_t((seat - leader + 4) % 4)];
            if (token.size() < 2)
                return;
            const qint64 color = Deal::cardColorFromPBN(token.at(0));
            const qint64 value = Deal::cardValueFromPBN(token.at(1));
            if (color == -1 || value == -1 || !deal.cardPlayedWithValue(value, color, seat))
                return;
        }
    }
}
} // namespace

DealPtr Deal::fromPBNAtPath(const QString& path) {
    auto deal = std::make_shared<Deal>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QVLog::error(QStringLiteral("ERROR cannot read PBN file: %1").arg(file.errorString()));
        return deal;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const PBNGame game(text);

    if (const PBNTag* tag = game.find("Dealer"); tag && tag->value.size() == 1)
        if (BridgeHelper::playerForLetter(tag->value.at(0).toUpper()) != -1)
            deal->m_dealer = tag->value.at(0).toUpper();

    if (const PBNTag* tag = game.find("Vulnerable")) {
        const QString v = tag->value.trimmed().toString().toUpper();
        if (v == QLatin1String("ALL") || v == QLatin1String("BOTH"))
            deal->m_vulnerability = u'A';
        else if (v == QLatin1String("NS"))
            deal->m_vulnerability = u'N';
        else if (v == QLatin1String("EW"))
            deal->m_vulnerability = u'E';
        else if (v == QLatin1String("NONE") || v == QLatin1String("LOVE"))
            deal->m_vulnerability = u'L';
    }

    if (const PBNTag* tag = game.find("Deal")) {
        const QStringView value = tag->value.trimmed();
        qint64 seat = value.size() >= 2 && value.at(1) == u':'
                          ? BridgeHelper::playerForLetter(value.at(0).toUpper())
                          : -1;
        // Every card once and no hand above thirteen, or no card is dealt at all.
        HeldCards held{};
        bool refused = false;
        if (seat != -1) {
            // Holdings within a hand: spades, hearts, diamonds, clubs.
            const qint64 suits[4] = {0, 1, 3, 2};
            for (const QStringView hand : value.sliced(2).tokenize(u' ', Qt::SkipEmptyParts)) {
                std::size_t h = 0;
                for (const QStringView holding : hand.tokenize(u'.')) {
                    if (h == 4 || refused)
                        break;
                    for (QChar c : holding) {
                        const qint64 rank = cardValueFromPBN(c);
                        if (rank == -1)
                            continue;
                        const quint64 card = quint64(1) << sortedSlot(suits[h], rank);
                        refused = ((held[0] | held[1] | held[2] | held[3]) & card) != 0 ||
                                  std::popcount(held[std::size_t(seat)]) == 13;
                        if (refused)
                            break;
                        held[std::size_t(seat)] |= card;
                    }
                    ++h;
                }
                seat = nextSeat(seat);
            }
            if (refused)
                QVLog::error(QStringLiteral("ERROR PBN deal holds a card twice or a hand of more than 13 "
                                            "cards; no card dealt"));
        }
        if (seat != -1 && !refused) {
            fillHands(deal->m_players, held, oneCopy);
            QString distribution;
            distribution.reserve(52);
            for (qint64 block = 0; block < 4; ++block)
                for (qint64 rank = 0; rank < 13; ++rank) {
                    const quint64 card = quint64(1) << sortedSlot(kBlockSuits[block], rank);
                    const auto holder = std::find_if(held.begin(), held.end(),
                                                     [card](quint64 cards) { return (cards & card) != 0; });
                    distribution += letterOf(holder - held.begin());
                }
            if (isValidDistribution(distribution))
                deal->m_distribution = distribution;
        }
    }

    if (const PBNTag* tag = game.find("Declarer"); tag && tag->value.size() == 1)
        deal->m_declarant = BridgeHelper::playerForLetter(tag->value.at(0).toUpper());

    if (const PBNTag* tag = game.find("Auction")) {
        qint64 seat = tag->value.isEmpty() ? -1 : BridgeHelper::playerForLetter(tag->value.at(0).toUpper());
        Words words(game.section(*tag));
        for (QStringView token = words.next(); !token.isEmpty(); token = words.next()) {
            if (token.startsWith(u';') || token.startsWith(u'*'))
                break;
            if (upperEquals(token, QLatin1String("AP"))) {
                // Just the passes that end the auction: four on a board nobody opened.
                for (int i = 0; i < 4 && !deal->bidsFinished(); ++i, seat = nextSeat(seat))
                    deal->m_playedBids.append(
                        std::make_shared<QVBid>(QVBid::kPass, QVBid::kSpecialColor, seat, false));
                break;
            }
            const auto call = pbnCall(token);
            if (!call)
                continue; // notes, annotations and "-"
            deal->m_playedBids.append(std::make_shared<QVBid>(call->first, call->second, seat, false));
            seat = nextSeat(seat);
        }
    }

    if (const PBNTag* tag = game.find("Contract")) {
        deal->m_contract = pbnContract(tag->value, deal->m_declarant);
    } else if ((deal->m_contract = deal->getContractFromBids())) {
        deal->m_declarant = deal->m_contract->declarant();
    }

    deal->m_currentPlayer = deal->computeCurrentPlayer();

    if (const PBNTag* tag = game.find("Play"); tag && deal->m_contract) {
        qint64 leader = tag->value.isEmpty() ? -1 : BridgeHelper::playerForLetter(tag->value.at(0).toUpper());
        if (leader == -1)
            leader = nextSeat(deal->m_declarant);
        playPBNTricks(*deal, game.section(*tag), leader);
    }

    if (const PBNTag* tag = game.find("Solution")) {
        QStringList solution;
        // The words of the value, then those of the section.
        for (Words words : {Words({&tag->value, 1}), Words(game.section(*tag))})
            for (QStringView token = words.next(); !token.isEmpty(); token = words.next()) {
                if (const auto call = pbnCall(token)) {
                    if (const auto text = QVBid::stringForBidWithValue(call->first, call->second))
                        solution.append(*text);
                } else if (token.size() == 2 && cardColorFromPBN(token.at(0)) != -1 &&
                           cardValueFromPBN(token.at(1)) != -1) {
                    solution.append(Card::stringForCardWithValue(cardValueFromPBN(token.at(1)),
                                                                 cardColorFromPBN(token.at(0))));
                }
            }
        deal->m_solution = solution;
    }
    return deal;
}

// --- PBN writing ---

QString Deal::getPBNVulnerability() const {
    switch (m_vulnerability.unicode()) {
    case u'A':
        return QStringLiteral("All");
    case u'N':
        return QStringLiteral("NS");
    case u'E':
        return QStringLiteral("EW");
    case u'L':
        return QStringLiteral("None");
    default:
        return QString();
    }
}

QString Deal::getPBNDistribution() const {
    const bool valid = isValidDistribution(m_distribution);
    QStringList hands;
    for (qint64 seat = 0; seat < 4; ++seat) {
        const QChar letter = letterOf(seat);
        QStringList holdings;
        for (const qint64 suit : {0, 1, 3, 2}) {
            QString holding;
            const qint64 block = convertColorIndex(suit);
            for (qint64 rank = 12; valid && rank >= 0; --rank)
                if (m_distribution->at(13 * block + rank) == letter)
                    holding += letterForCard(rank);
            holdings.append(holding);
        }
        hands.append(holdings.join(u'.'));
    }
    return QStringLiteral("N:") + hands.join(u' ');
}

QString Deal::toPBNWithRankingType(qint64 rankingType, const TablePtr& table) const {
    QString text;
    text.reserve(256);
    const auto tag = [&text](const char* name, const QString& value) {
        text += u'[' + QLatin1String(name) + QStringLiteral(" \"") + value + QStringLiteral("\"]\n");
    };
    const auto pseudo = [&table](qint64 seat) {
        const GamePlayerPtr player = table ? table->getPlayer(seat) : nullptr;
        return player ? player->pseudo().value_or(QString()) : QString();
    };

    tag("Event", QStringLiteral("Quavindel"));
    tag("Site", QStringLiteral("Tessel"));
    // Always the Gregorian year, month and day, whatever the user's locale would write.
    const QDate today = Clock::now().toLocalTime().date();
    tag("Date", QString::asprintf("%04d.%02d.%02d", today.year(), today.month(), today.day()));
    tag("Board", QStringLiteral("1"));
    tag("West", pseudo(3));
    tag("North", pseudo(0));
    tag("East", pseudo(1));
    tag("South", pseudo(2));
    tag("Dealer", QString(m_dealer));
    tag("Vulnerable", getPBNVulnerability());
    tag("Deal", getPBNDistribution());
    if (m_contract) {
        tag("Declarer", BridgeUtils::letterForPlayer(m_contract->declarant()).value_or(QString()));
        tag("Contract", m_contract->toPBN());
    }

    if (!m_playedBids.isEmpty()) {
        tag("Auction", QString(m_dealer));
        for (qsizetype i = 0; i < m_playedBids.size(); ++i) {
            if (i > 0)
                text += i % 4 == 0 ? u'\n' : u' ';
            text += m_playedBids.at(i)->toPBNString();
        }
        text += u'\n';
    }

    if (!m_playedCards.isEmpty()) {
        const qint64 declarer = m_contract ? m_contract->declarant() : m_declarant;
        const qint64 leader = nextSeat(declarer);
        tag("Play", BridgeUtils::letterForPlayer(leader).value_or(QString()));
        for (qint64 trick = 0; trick < totalNumberOfTrick(); ++trick) {
            QStringList columns;
            for (qint64 i = 0; i < 4; ++i) {
                const CardPtr card = isSeat(leader) ? getCardForPlayer((leader + i) % 4, trick) : nullptr;
                columns.append(card ? Card::PBNStringForCardWithValue(card->value(), card->color())
                                    : QStringLiteral("-"));
            }
            text += columns.join(u' ') + u'\n';
        }
        // An empty line would end the PBN game before its Scoring tag.
        if (m_playedCards.size() == 52)
            text += QStringLiteral("*\n");
    }

    text += QStringLiteral("[Scoring \"") +
            (rankingType == 2 ? QStringLiteral("IMP") : QStringLiteral("MP")) + QStringLiteral("\"]");
    return text;
}

// --- Notation helpers ---

qint64 Deal::convertColorIndex(qint64 color) {
    switch (color) {
    case 0:
        return 3;
    case 1:
        return 2;
    case 2:
        return 0;
    case 3:
        return 1;
    default:
        return 0;
    }
}

QChar Deal::letterForCard(qint64 value) {
    return value >= 0 && value < 13 ? QChar(kRanks[value]) : QChar(u' ');
}

qint64 Deal::getTricksIndexForCard(const QString& text, qint64 index, const QStringList& tabCard) {
    if (index < 0 || index >= tabCard.size())
        return 0;
    const qsizetype position = text.indexOf(tabCard.at(index));
    return position < 0 ? 0 : position / 8 + 1;
}

qint64 Deal::tuyauConvertPosition(QChar letter) {
    return BridgeHelper::playerForLetter(letter);
}

qint64 Deal::tuyauConvertVulnerabilite(QChar letter) {
    switch (letter.unicode()) {
    case u'L':
        return 0;
    case u'N':
        return 1;
    case u'E':
        return 2;
    case u'A':
        return 3;
    default:
        return -1;
    }
}

qint64 Deal::bidValueFromPBN(QChar c) {
    return c >= u'1' && c <= u'7' ? c.unicode() - u'1' : -1;
}

qint64 Deal::bidColorFromPBN(QChar c) {
    switch (upperCase(c).unicode()) {
    case u'C':
        return 0;
    case u'D':
        return 1;
    case u'H':
        return 2;
    case u'S':
        return 3;
    case u'N':
        return 4;
    default:
        return -1;
    }
}

qint64 Deal::cardValueFromPBN(QChar c) {
    return rankIndex(upperCase(c));
}

qint64 Deal::cardColorFromPBN(QChar c) {
    switch (upperCase(c).unicode()) {
    case u'S':
        return 0;
    case u'H':
        return 1;
    case u'C':
        return 2;
    case u'D':
        return 3;
    default:
        return -1;
    }
}

QString Deal::trimUselessWhiteSpacesAndNewline(const QString& text) {
    QString flat = text;
    flat.replace(u'\n', u' ').replace(u'\r', u' ');
    return flat.simplified();
}

} // namespace qv
