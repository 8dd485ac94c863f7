#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace qv {

// Small text helpers shared by screens: result texts, capitals, emoji, offsets, byte buffers and
// conditional log lines.
class TextUtils {
public:
    TextUtils() = delete;

    // "-" when no deal was played, else the result's text for its type.
    static QString resultText(qint64 resultType, qint64 nbPlayedDeals, double result);
    // The first character upper-cased, the rest unchanged.
    static QString capitalizingFirstLetter(const QString& text);
    // A scalar in the emoji and symbol blocks (U+1F300–1F64F, U+1F680–1F6FF, U+2600–27BF) or a
    // variation selector.
    static bool containsEmoji(const QString& text);
    // A foreground over each suit symbol in emoji presentation (the suit and U+FE0F): red hearts
    // and diamonds, black spades and clubs, as an emoji font draws them. The fonts here have no
    // such glyphs and would draw them all in the text's colour.
    static QList<QTextLayout::FormatRange> suitEmojiColours(const QString& text);
    // Units [start, end) of the text; empty when the offsets do not fit it.
    static QString substringInRange(const QString& text, qsizetype start, qsizetype end);
    // The unit at offset; empty outside the text.
    static QString characterAtOffset(const QString& text, qsizetype offset);
    // The text's UTF-8 bytes appended.
    static void appendString(QByteArray& buffer, const QString& text);
    // Printed from log level 2, and from level 1.
    static void logVerbose(const QString& text);
    static void logDebug(const QString& text);
    static bool isMacOS1010OrLater();
};

} // namespace qv
