#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <utility>

namespace qv {

// Emoji in colour. Inter and DejaVu hold monochrome glyphs for some emoji (the suits, the heart,
// the faces) and come before the colour font in the fallback, so emoji get that font explicitly.
class EmojiFont {
public:
    EmojiFont() = delete;

    // The installed colour emoji family; empty when there is none.
    static QString colourFamily();
    // The font with the colour family first, for a text that holds emoji only: its digits and
    // blanks would come from the colour font too.
    static QFont forEmoji(QFont font);
    // The ranges (start, length in UTF-16 units) that draw in emoji presentation: a character
    // shown as emoji by default or followed by U+FE0F, with its modifiers, keycap and the
    // characters it joins. A text-style character without U+FE0F (a bare suit) is not one.
    static QList<std::pair<qsizetype, qsizetype>> runs(QStringView text);
};

} // namespace qv
