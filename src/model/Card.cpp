/*
 * Reads cards from three token styles and writes them back as tokens, diagram text or sort
 * results. The rank and suit tables work both ways: a character's position is the stored number,
 * and the number indexes the character. Suit numbers here follow S, H, C, D and differ from the
 * strain numbers of Contract, so the two must not be mixed.
 */
#include "model/Card.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "platform/Localization.h"

namespace qv {

namespace {
const char16_t kRanks[] = u"23456789TJQKA";
const char16_t kSuits[] = u"SHCD";

// Out-of-range indices never come from callers; show them as "?" rather than read past a table.
QChar rankLetter(qint64 value) {
    return value >= 0 && value < 13 ? QChar(kRanks[value]) : QChar(u'?');
}
QChar suitLetter(qint64 color) {
    return color >= 0 && color < 4 ? QChar(kSuits[color]) : QChar(u'?');
}

qint32 rankIndex(QChar c) {
    for (qint32 i = 0; i < 13; ++i)
        if (c == QChar(kRanks[i]))
            return i;
    return -1;
}

qint32 suitIndex(QChar c) {
    for (qint32 i = 0; i < 4; ++i)
        if (c == QChar(kSuits[i]))
            return i;
    return -1;
}
} // namespace

CardPtr Card::fromServerString(const QString& text) {
    auto card = std::make_shared<Card>(valueFromWebCard(text), colorFromWebCard(text), 0);
    // Without a third character the seat stays 0, which is North; a third character that is no
    // seat letter gives -1.
    if (text.size() >= 3)
        card->m_player = BridgeHelper::playerForLetter(text.at(2));
    return card;
}

CardPtr Card::fromQVTVString(const QString& text, qint64 player) {
    return std::make_shared<Card>(valueFromWebCard(text), colorFromWebCard(text), player);
}

CardPtr Card::fromLinString(const QString& text, qint64 player) {
    // Starts as the two of spades, so a text of the wrong length, or a character that is neither
    // rank nor suit, leaves those defaults in place.
    auto card = std::make_shared<Card>(0, 0, player);
    if (text.size() != 2)
        return card;
    for (QChar c : text) {
        const QChar upper = c.toUpper();
        // No letter is both a rank and a suit, so either order works: "hQ" sets suit 1 from H and
        // rank 10 from Q.
        if (const qint32 rank = rankIndex(upper); rank >= 0)
            card->m_value = rank;
        else if (const qint32 suit = suitIndex(upper); suit >= 0)
            card->m_color = suit;
    }
    return card;
}

qint32 Card::valueFromWebCard(const QString& text) {
    // Only an upper-case rank letter counts; "10" and anything else read as the ace.
    const qint32 rank = text.isEmpty() ? -1 : rankIndex(text.at(0));
    return rank >= 0 ? rank : 12;
}

// A missing or unknown suit is -1, which toString later shows as "?".
qint32 Card::colorFromWebCard(const QString& text) {
    return text.size() < 2 ? -1 : suitIndex(text.at(1));
}

QString Card::stringForCardWithValue(qint64 value, qint64 color) {
    return QString(rankLetter(value)) + suitLetter(color);
}

QString Card::PBNStringForCardWithValue(qint64 value, qint64 color) {
    return QString(suitLetter(color)) + rankLetter(value);
}

QString Card::toString() const {
    return stringForCardWithValue(m_value, m_color);
}

QString Card::toStringWithPlayer() const {
    return toString() + BridgeUtils::letterForPlayer(m_player).value_or(QString());
}

QString Card::toDiagramString() const {
    // Ranks start at two, hence the added 2: rank 8 gives "10".
    if (m_value >= 0 && m_value <= 8)
        return QString::number(m_value + 2);
    switch (m_value) {
    case 9:
        return L(QStringLiteral("cardJ"));
    case 10:
        return L(QStringLiteral("cardQ"));
    case 11:
        return L(QStringLiteral("cardK"));
    case 12:
        return L(QStringLiteral("cardA"));
    default:
        return QString();
    }
}

QString Card::description() const {
    return toString() + QString::number(m_player);
}

// Two cards of the same rank and suit give 1 whichever is asked. A sort predicate that tests for a
// negative result is therefore false for equals, as std::sort requires.
int Card::compare(const Card& other) const {
    if (m_color != other.m_color)
        return m_color < other.m_color ? -1 : 1;
    return m_value > other.m_value ? -1 : 1;
}

int Card::compareBackward(const Card& other) const {
    if (m_color != other.m_color)
        return m_color > other.m_color ? 1 : -1;
    return m_value > other.m_value ? 1 : -1;
}

} // namespace qv
