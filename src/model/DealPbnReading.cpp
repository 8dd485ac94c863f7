#include "model/Deal.h"

#include "model/BridgeHelper.h"
#include "model/NotationCards.h"
#include "platform/QVLog.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <span>

namespace qv {

using namespace notation;

// --- PBN reading ---

namespace {
// Card suits of the distribution blocks: clubs, diamonds, hearts, spades.
const qint64 kBlockSuits[4] = {2, 3, 1, 0};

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

} // namespace qv
