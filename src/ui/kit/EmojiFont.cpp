/*
 * Finds the stretches of a text that draw as emoji and builds a font that prefers the colour
 * family for them. The scan decodes UTF-16 one code point at a time, asks ICU for its properties,
 * and extends each emoji over what belongs to it. Positions and lengths count UTF-16 units
 * throughout, so they can index the QString directly.
 */
#include "ui/kit/EmojiFont.h"

#include <QFontDatabase>

#include <unicode/uchar.h>

namespace qv {

namespace {

constexpr char32_t kPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;
constexpr char32_t kJoiner = 0x200D;

char32_t at(QStringView text, qsizetype i, qsizetype* length = nullptr) {
    // Past the end the result is 0 with length 0, which lets callers look ahead without a check. A
    // lone surrogate counts as one unit, so a scan always moves on.
    if (i >= text.size()) {
        if (length)
            *length = 0;
        return 0;
    }
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    if (length)
        *length = pair ? 2 : 1;
    return pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
}

bool has(char32_t c, UProperty property) {
    return u_hasBinaryProperty(UChar32(c), property);
}

bool isRegional(char32_t c) {
    return has(c, UCHAR_REGIONAL_INDICATOR);
}

// What stays in the run of the emoji before it: the selector, a keycap, a skin tone, a tag.
bool extends(char32_t c) {
    return c == kPresentation || c == kKeycap || has(c, UCHAR_EMOJI_MODIFIER) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

} // namespace

QString EmojiFont::colourFamily() {
    // Looked up once, at the first call, which needs the GUI application to exist; a font
    // installed later isn't noticed.
    static const QString family = [] {
        const QString noto = QStringLiteral("Noto Color Emoji");
        return QFontDatabase::hasFamily(noto) ? noto : QString();
    }();
    return family;
}

QFont EmojiFont::forEmoji(QFont font) {
    const QString colour = colourFamily();
    if (colour.isEmpty())
        return font;
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    // Removing the family first avoids listing it twice when the font already names it.
    families.removeAll(colour);
    families.prepend(colour);
    font.setFamilies(families);
    return font;
}

QList<std::pair<qsizetype, qsizetype>> EmojiFont::runs(QStringView text) {
    QList<std::pair<qsizetype, qsizetype>> out;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 0;
        const char32_t c = at(text, i, &length);
        qsizetype nextLength = 0;
        const char32_t next = at(text, i + length, &nextLength);
        // ICU's emoji property also covers plain digits, so those need a selector or keycap after
        // them: a bare "5" is skipped, while "5" with U+FE0F and U+20E3 makes a run of 3.
        const bool starts = has(c, UCHAR_EMOJI_PRESENTATION) || isRegional(c) ||
                            (has(c, UCHAR_EMOJI) && (next == kPresentation || next == kKeycap));
        if (!starts) {
            i += length;
            continue;
        }
        qsizetype end = i + length;
        // A flag is a pair of regional indicators, so one more may join and a third starts the
        // next flag.
        bool flagOpen = isRegional(c);
        while (end < text.size()) {
            qsizetype l = 0;
            const char32_t d = at(text, end, &l);
            if (extends(d)) {
                end += l;
            } else if (d == kJoiner && end + 1 < text.size()) {
                // Takes the joiner and the character after it: 2 + 1 + 2 units for two joined
                // emoji. A joiner that ends the text stays outside the run.
                qsizetype joined = 0;
                at(text, end + 1, &joined);
                end += 1 + joined;
            } else if (flagOpen && isRegional(d)) {
                end += l;
                flagOpen = false;
            } else {
                break;
            }
        }
        // Touching runs merge, so the ranges come out in order with a gap between them: two flags
        // in a row give {0, 8}, not {0, 4} and {4, 4}.
        if (!out.isEmpty() && out.last().first + out.last().second == i)
            out.last().second = end - out.last().first;
        else
            out.append({i, end - i});
        i = end;
    }
    return out;
}

} // namespace qv
