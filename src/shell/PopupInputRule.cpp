/*
 * Decides whether typed text is acceptable by trimming it first and then checking its length in
 * visible characters and its difference from a placeholder.
 */
#include "shell/PopupInputRule.h"

#include <QTextBoundaryFinder>

namespace qv {

QString PopupInputRule::trimmed(const QString& text) {
    return text.trimmed();
}

qsizetype PopupInputRule::length(const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step moves at least one code unit, so the loop ends within the text's length.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool PopupInputRule::isValid(const QString& text, qint64 minChar, qint64 maxChar, bool optional,
                             const std::optional<QString>& textViewPlaceholder) {
    // Optional text passes before any check, so the maximum does not apply to it either.
    if (optional)
        return true;
    const QString t = trimmed(text);
    const qsizetype n = length(t);
    // A minimum of 0 accepts empty text, while a negative one still demands one character.
    if (n < (minChar >= 0 ? minChar : 1))
        return false;
    if (maxChar >= 0 && n > maxChar)
        return false;
    if (textViewPlaceholder && t == *textViewPlaceholder)
        return false;
    return true;
}

} // namespace qv
