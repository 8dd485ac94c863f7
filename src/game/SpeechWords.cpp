/*
 * Builds the spoken text of a call or a card. The key functions turn an index into a French key,
 * word localises it, and bidText and cardText join the results, leaving a trailing space.
 */
#include "game/SpeechWords.h"

#include "platform/Localization.h"

#include <array>

namespace qv {

namespace {

QString word(const QString& key) {
    // An empty key skips the lookup, so an index out of range adds no word.
    return key.isEmpty() ? QString() : L(key);
}

template <size_t N> QString pick(const std::array<const char*, N>& keys, qint64 index) {
    // The range is tested on the signed index, before the cast could turn a negative one into a
    // huge position.
    return index >= 0 && index < qint64(N) ? QString::fromUtf8(keys[size_t(index)]) : QString();
}

} // namespace

QString SpeechWords::levelKey(qint64 valueIndex) {
    static const std::array<const char*, 7> kLevels{"un", "deux", "trois", "quatre", "cinq", "six", "sept"};
    return pick(kLevels, valueIndex);
}

QString SpeechWords::strainKey(qint64 color) {
    static const std::array<const char*, 5> kStrains{"trefle", "carreau", "coeur", "pique", "sans atout"};
    return pick(kStrains, color);
}

QString SpeechWords::rankKey(qint64 value) {
    static const std::array<const char*, 13> kRanks{"deux", "trois", "quatre", "cinq", "six", "sept", "huit",
                                                    "neuf", "dix",   "valet",  "dame", "roi", "as"};
    return pick(kRanks, value);
}

QString SpeechWords::suitKey(qint64 color) {
    // The order differs from strainKey: 0 is spades here but clubs there, so the two must not be
    // exchanged.
    static const std::array<const char*, 4> kSuits{"pique", "coeur", "trefle", "carreau"};
    return pick(kSuits, color);
}

QString SpeechWords::bidText(const QVBid& bid, bool isStop) {
    const auto add = [](QString& text, const QString& w) { text += w + QLatin1Char(' '); };
    QString text;
    if (isStop && !bid.isAlert())
        add(text, L(QStringLiteral("stop")));
    if (bid.isAlert())
        add(text, L(QStringLiteral("Alert")));
    if (bid.color() == QVBid::kSpecialColor) {
        // Stays empty for an unknown special value, which then adds only spaces.
        QString special;
        if (bid.value() == QVBid::kPass)
            special = QStringLiteral("passe");
        else if (bid.value() == QVBid::kDouble)
            special = QStringLiteral("contre");
        else if (bid.value() == QVBid::kRedouble)
            special = QStringLiteral("surcontre");
        // An empty word still adds its space, so a plain pass gives " passe " in keys.
        add(text, QString());
        add(text, word(special));
    } else {
        // Value 1 with colour 3 gives "deux pique " in keys.
        add(text, word(levelKey(bid.value())));
        add(text, word(strainKey(bid.color())));
    }
    return text;
}

QString SpeechWords::cardText(const Card& card, bool isLead) {
    QString text;
    if (isLead)
        text += L(QStringLiteral("entame")) + QStringLiteral(": ");
    // Rank 12 of suit 1 gives "as de coeur " in keys.
    text += word(rankKey(card.value())) + QLatin1Char(' ') + L(QStringLiteral("de")) + QLatin1Char(' ');
    text += word(suitKey(card.color())) + QLatin1Char(' ');
    return text;
}

} // namespace qv
