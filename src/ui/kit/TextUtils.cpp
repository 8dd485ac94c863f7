/*
 * Formats results, cuts and capitalises text, finds emoji and passes log lines on, keeping no
 * state between calls. Offsets and lengths count UTF-16 units, as QString does.
 */
#include "ui/kit/TextUtils.h"

#include "model/BridgeHelper.h"
#include "model/EnvInfo.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "ui/kit/CardArt.h"

namespace qv {

// The result is ignored when the count is 0, so a 0 score without deals reads "-" and not as a
// real score.
QString TextUtils::resultText(qint64 resultType, qint64 nbPlayedDeals, double result) {
    if (nbPlayedDeals == 0)
        return QStringLiteral("-");
    return BridgeHelper::stringForResult(result, resultType);
}

QString TextUtils::capitalizingFirstLetter(const QString& text) {
    if (text.isEmpty())
        return text;
    // A character beyond U+FFFF takes two units, which must be upper-cased together; a lone
    // surrogate counts as one. The text may grow, as "ß" becomes "SS".
    const qsizetype first =
        text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate() ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

bool TextUtils::containsEmoji(const QString& text) {
    // Decoding to UCS-4 joins surrogate pairs; single units would never reach the ranges above
    // U+FFFF. A plain U+2660 counts too, even without a selector.
    for (const char32_t u : text.toUcs4()) {
        if ((u >= 0x1F300 && u <= 0x1F5FF) || (u >= 0x1F600 && u <= 0x1F64F) ||
            (u >= 0x1F680 && u <= 0x1F6FF) || (u >= 0x2600 && u <= 0x27BF) || (u >= 0xFE00 && u <= 0xFE0F))
            return true;
    }
    return false;
}

QList<QTextLayout::FormatRange> TextUtils::suitEmojiColours(const QString& text) {
    QList<QTextLayout::FormatRange> ranges;
    // In "A♥" followed by U+FE0F, i = 1 matches and yields start 1, length 2, covering symbol and
    // selector. The bound i + 1 keeps the look-ahead inside the text, also when it is empty.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i + 1) != QChar(0xFE0F))
            continue;
        int suit = -1;
        switch (text.at(i).unicode()) {
        case 0x2660:
            suit = 0;
            break;
        case 0x2665:
            suit = 1;
            break;
        case 0x2663:
            suit = 2;
            break;
        case 0x2666:
            suit = 3;
            break;
        default:
            // Continues the for loop, so a selector after anything but a suit adds no range.
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = int(i);
        range.length = 2;
        range.format.setForeground(CardArt::suitColor(suit, CardArt::Variant::TwoColours));
        ranges << range;
    }
    return ranges;
}

QString TextUtils::substringInRange(const QString& text, qsizetype start, qsizetype end) {
    // Rejects bad offsets instead of clamping them as mid() would: on "abcd", 1 to 3 gives "bc",
    // but 1 to 9 gives nothing.
    if (start < 0 || end < start || end > text.size())
        return QString();
    return text.mid(start, end - start);
}

QString TextUtils::characterAtOffset(const QString& text, qsizetype offset) {
    if (offset < 0 || offset >= text.size())
        return QString();
    return QString(text.at(offset));
}

void TextUtils::appendString(QByteArray& buffer, const QString& text) {
    buffer.append(text.toUtf8());
}

void TextUtils::logVerbose(const QString& text) {
    QVLog::verbose(text);
}

void TextUtils::logDebug(const QString& text) {
    // The log prints warnings from level 1, which is where these lines start.
    QVLog::warning(text);
}

bool TextUtils::isMacOS1010OrLater() {
    return EnvInfo::isAtLeast1010();
}

} // namespace qv
