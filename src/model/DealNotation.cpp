// Deal: construction from server states, LIN and PBN, and the PBN text of a deal.
#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Clock.h"
#include "platform/QVLog.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <numeric>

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

qint64 rankIndex(QChar c) {
    for (qint64 i = 0; i < 13; ++i)
        if (c == QChar(kRanks[i]))
            return i;
    return -1;
}

// What each ASCII character means in a LIN hand, either case: a rank 0..12, a suit, the comma
// between hands or nothing.
constexpr qint8 kLinNone = -1;
constexpr qint8 kLinComma = 13;
constexpr qint8 kLinSuit = 14; // kLinSuit + suit for each suit
constexpr std::array<qint8, 128> kLinSymbols = [] {
    std::array<qint8, 128> table{};
    table.fill(kLinNone);
    const auto eitherCase = [&table](char16_t upper, qint8 symbol) {
        table[upper] = symbol;
        if (upper >= u'A')
            table[upper - u'A' + u'a'] = symbol;
    };
    for (qint8 rank = 0; rank < 13; ++rank)
        eitherCase(kRanks[rank], rank);
    for (qint8 suit = 0; suit < 4; ++suit)
        eitherCase(u"SHCD"[suit], qint8(kLinSuit + suit));
    table[u','] = kLinComma;
    return table;
}();

QChar letterOf(qint64 seat) {
    const auto letter = BridgeUtils::letterForPlayer(seat);
    return letter ? letter->at(0) : QChar(u' ');
}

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
    const bool ascii = std::all_of(lin.cbegin(), lin.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QString value = ascii ? lin : lin.toUpper();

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

    // Parts are the hands of South, West, North and East; anything past the fourth is ignored.
    // One pass counts the cards of each hand; the hands are then filled straight in their sorted
    // order (suits S, H, C, D, each from the ace down), which is the order Hand::sort gives.
    const qint64 seats[4] = {2, 3, 0, 1};
    std::array<std::array<quint32, 52>, 4> count{}; // [part][13 × suit + rank]; a hand may repeat a card
    std::array<qsizetype, 4> dealt{};
    qsizetype part = 0;
    qint64 suit = 0;
    for (qsizetype i = 1; i < value.size() && part < 4; ++i) {
        const char16_t c = value.at(i).unicode();
        const qint8 symbol = c < kLinSymbols.size() ? kLinSymbols[c] : kLinNone;
        if (symbol == kLinComma) {
            ++part;
            suit = 0;
        } else if (symbol >= kLinSuit) {
            suit = symbol - kLinSuit;
        } else if (symbol != kLinNone) {
            ++count[std::size_t(part)][std::size_t(13 * suit + symbol)];
            ++dealt[std::size_t(part)];
        }
    }

    // An empty hand gets what nobody else holds; the others then hold everything.
    for (qint64 seat = 0; seat < 4; ++seat) {
        const std::size_t empty = std::size_t(std::find(seats, seats + 4, seat) - seats);
        if (dealt[empty] != 0)
            continue;
        for (std::size_t card = 0; card < 52; ++card) {
            const bool held =
                std::any_of(count.begin(), count.end(), [card](const auto& c) { return c[card] != 0; });
            count[empty][card] = held ? 0 : 1;
            dealt[empty] += held ? 0 : 1;
        }
        break;
    }

    // Every card of the deal lives in one allocation that its pointers share.
    const auto block =
        std::make_shared<Card[]>(std::size_t(std::accumulate(dealt.begin(), dealt.end(), qsizetype(0))));
    std::size_t next = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        QList<CardPtr> cards;
        cards.reserve(dealt[k]);
        for (qint64 s = 0; s < 4; ++s) {
            for (qint64 rank = 12; rank >= 0; --rank) {
                for (quint32 n = count[k][std::size_t(13 * s + rank)]; n > 0; --n) {
                    Card& card = block[next++];
                    card = Card(rank, s, seats[k]);
                    cards.emplaceBack(block, &card);
                }
            }
        }
        const HandPtr& hand = deal->m_players.at(seats[k]);
        hand->setCards(cards);
        hand->updatePHNum();
    }

    deal->m_currentPlayer = BridgeHelper::playerForLetter(deal->m_dealer);
    return deal;
}

// --- PBN reading ---

namespace {
struct PBNTag {
    QString name;
    QString value;
    QStringList section; // the lines that follow the tag line
};

// The tags of the first game of a PBN text. Comments ("{...}", over several lines if need be, and
// ";" to the end of its line, both outside quotes) and "%" lines are dropped; only an empty line
// that held no comment ends the game.
QList<PBNTag> readPBNTags(const QString& text) {
    static const QRegularExpression tagLine(QStringLiteral("^\\[\\s*(\\w+)\\s+\"([^\"]*)\"\\s*\\]$"));
    QList<PBNTag> tags;
    bool inComment = false;
    for (const QString& raw : text.split(u'\n')) {
        if (!inComment && raw.trimmed().startsWith(u'%'))
            continue;
        QString kept;
        kept.reserve(raw.size());
        bool hadComment = inComment;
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
        const QString line = kept.trimmed();
        if (line.isEmpty()) {
            if (!hadComment && !tags.isEmpty())
                break;
            continue;
        }
        const QRegularExpressionMatch match = tagLine.match(line);
        if (match.hasMatch())
            tags.append({match.captured(1), match.captured(2), {}});
        else if (!tags.isEmpty())
            tags.last().section.append(line);
    }
    return tags;
}

const PBNTag* findTag(const QList<PBNTag>& tags, const char* name) {
    for (const PBNTag& tag : tags)
        if (tag.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return &tag;
    return nullptr;
}

// Call tokens of an auction, up to the first token beginning with ";" or "*".
QStringList sectionTokens(const PBNTag& tag) {
    QStringList tokens;
    const QString joined = Deal::trimUselessWhiteSpacesAndNewline(tag.section.join(u' '));
    for (const QString& token : joined.split(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u';') || token.startsWith(u'*'))
            break;
        tokens.append(token);
    }
    return tokens;
}

// Level value and strain of a PBN call; absent when the token is not a call.
std::optional<std::pair<qint64, qint64>> pbnCall(QString token) {
    while (token.endsWith(u'!') || token.endsWith(u'?'))
        token.chop(1);
    const QString upper = token.toUpper();
    if (upper == QLatin1String("PASS"))
        return std::pair<qint64, qint64>(QVBid::kPass, QVBid::kSpecialColor);
    if (upper == QLatin1String("X"))
        return std::pair<qint64, qint64>(QVBid::kDouble, QVBid::kSpecialColor);
    if (upper == QLatin1String("XX"))
        return std::pair<qint64, qint64>(QVBid::kRedouble, QVBid::kSpecialColor);
    if (upper.size() < 2 || (upper.size() > 2 && upper.mid(1) != QLatin1String("NT")))
        return std::nullopt;
    const qint64 value = Deal::bidValueFromPBN(upper.at(0));
    const qint64 color = Deal::bidColorFromPBN(upper.at(1));
    if (value == -1 || color == -1)
        return std::nullopt;
    return std::pair<qint64, qint64>(value, color);
}

std::optional<Contract> pbnContract(const QString& text, qint64 declarer) {
    QString value = text.trimmed().toUpper();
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
} // namespace

void Deal::playPBNTricks(const QList<QStringList>& tricks, qint64 leader) {
    m_currentPlayer = leader;
    for (const QStringList& columns : tricks)
        for (int i = 0; i < 4; ++i) {
            const qint64 seat = m_currentPlayer;
            if (!isSeat(seat))
                return;
            const qsizetype column = (seat - leader + 4) % 4;
            const QString token = column < columns.size() ? columns.at(column) : QString();
            if (token.size() < 2)
                return;
            const qint64 color = cardColorFromPBN(token.at(0));
            const qint64 value = cardValueFromPBN(token.at(1));
            if (color == -1 || value == -1 || !cardPlayedWithValue(value, color, seat))
                return;
        }
}

DealPtr Deal::fromPBNAtPath(const QString& path) {
    auto deal = std::make_shared<Deal>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QVLog::error(QStringLiteral("ERROR cannot read PBN file: %1").arg(file.errorString()));
        return deal;
    }
    const QList<PBNTag> tags = readPBNTags(QString::fromUtf8(file.readAll()));

    if (const PBNTag* tag = findTag(tags, "Dealer"); tag && tag->value.size() == 1)
        if (BridgeHelper::playerForLetter(tag->value.at(0).toUpper()) != -1)
            deal->m_dealer = tag->value.at(0).toUpper();

    if (const PBNTag* tag = findTag(tags, "Vulnerable")) {
        const QString v = tag->value.trimmed().toUpper();
        if (v == QLatin1String("ALL") || v == QLatin1String("BOTH"))
            deal->m_vulnerability = u'A';
        else if (v == QLatin1String("NS"))
            deal->m_vulnerability = u'N';
        else if (v == QLatin1String("EW"))
            deal->m_vulnerability = u'E';
        else if (v == QLatin1String("NONE") || v == QLatin1String("LOVE"))
            deal->m_vulnerability = u'L';
    }

    if (const PBNTag* tag = findTag(tags, "Deal")) {
        const QString value = tag->value.trimmed();
        qint64 seat = value.size() >= 2 && value.at(1) == u':'
                          ? BridgeHelper::playerForLetter(value.at(0).toUpper())
                          : -1;
        // Every card once and no hand above thirteen, or no card is dealt at all.
        QList<std::pair<qint64, qint64>> cards[4]; // rank and suit, by seat
        bool held[4][13] = {};
        bool refused = false;
        if (seat != -1) {
            // Holdings within a hand: spades, hearts, diamonds, clubs.
            const qint64 suits[4] = {0, 1, 3, 2};
            for (const QString& hand : value.mid(2).split(u' ', Qt::SkipEmptyParts)) {
                const QStringList holdings = hand.split(u'.');
                for (qsizetype h = 0; h < holdings.size() && h < 4 && !refused; ++h)
                    for (QChar c : holdings.at(h)) {
                        const qint64 rank = cardValueFromPBN(c);
                        if (rank == -1)
                            continue;
                        refused = held[suits[h]][rank] || cards[seat].size() == 13;
                        if (refused)
                            break;
                        held[suits[h]][rank] = true;
                        cards[seat].append({rank, suits[h]});
                    }
                seat = nextSeat(seat);
            }
            if (refused)
                QVLog::error(QStringLiteral("ERROR PBN deal holds a card twice or a hand of more than 13 "
                                            "cards; no card dealt"));
        }
        if (seat != -1 && !refused) {
            qint64 holder[4][13]; // seat by suit and rank, -1 for a card nobody holds
            std::fill(&holder[0][0], &holder[0][0] + 4 * 13, qint64(-1));
            for (qint64 s = 0; s < 4; ++s) {
                // No card repeats, so one sort at the end gives the order that sorting after
                // each card would.
                const HandPtr& hand = deal->m_players.at(s);
                QList<CardPtr> held;
                held.reserve(cards[s].size());
                for (const auto& [rank, suit] : cards[s]) {
                    held.append(std::make_shared<Card>(rank, suit, s));
                    holder[suit][rank] = s;
                }
                hand->setCards(held);
                hand->sort();
                hand->updatePHNum();
            }
            QString distribution;
            distribution.reserve(52);
            for (qint64 block = 0; block < 4; ++block)
                for (qint64 rank = 0; rank < 13; ++rank)
                    distribution += letterOf(holder[kBlockSuits[block]][rank]);
            if (isValidDistribution(distribution))
                deal->m_distribution = distribution;
        }
    }

    if (const PBNTag* tag = findTag(tags, "Declarer"); tag && tag->value.size() == 1)
        deal->m_declarant = BridgeHelper::playerForLetter(tag->value.at(0).toUpper());

    if (const PBNTag* tag = findTag(tags, "Auction")) {
        qint64 seat = tag->value.isEmpty() ? -1 : BridgeHelper::playerForLetter(tag->value.at(0).toUpper());
        for (const QString& token : sectionTokens(*tag)) {
            if (token.toUpper() == QLatin1String("AP")) {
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

    if (const PBNTag* tag = findTag(tags, "Contract")) {
        deal->m_contract = pbnContract(tag->value, deal->m_declarant);
    } else if ((deal->m_contract = deal->getContractFromBids())) {
        deal->m_declarant = deal->m_contract->declarant();
    }

    deal->m_currentPlayer = deal->computeCurrentPlayer();

    if (const PBNTag* tag = findTag(tags, "Play"); tag && deal->m_contract) {
        qint64 leader = tag->value.isEmpty() ? -1 : BridgeHelper::playerForLetter(tag->value.at(0).toUpper());
        if (leader == -1)
            leader = nextSeat(deal->m_declarant);
        QList<QStringList> tricks;
        for (const QString& line : tag->section) {
            const QStringList tokens = trimUselessWhiteSpacesAndNewline(line).split(u' ', Qt::SkipEmptyParts);
            if (tokens.isEmpty() || tokens.first().startsWith(u'*') || tokens.first().startsWith(u';'))
                break;
            tricks.append(tokens);
        }
        if (!tricks.isEmpty())
            deal->playPBNTricks(tricks, leader);
    }

    if (const PBNTag* tag = findTag(tags, "Solution")) {
        QStringList solution;
        const QString all = trimUselessWhiteSpacesAndNewline(tag->value + u' ' + tag->section.join(u' '));
        for (const QString& token : all.split(u' ', Qt::SkipEmptyParts)) {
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
    switch (c.toUpper().unicode()) {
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
    return rankIndex(c.toUpper());
}

qint64 Deal::cardColorFromPBN(QChar c) {
    switch (c.toUpper().unicode()) {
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
