/*
 * Decides whether characters belong to a set and strips those that do from a text. Both contains
 * functions rest on baseContains, which ignores inversion; they apply it themselves afterwards.
 * Filtering down to allowed characters means passing an inverted set to removingCharacters.
 */
#include "model/CharacterSet.h"

#include <QList>
#include <QStringView>

namespace qv {

CharacterSet CharacterSet::pseudoCharacters() {
    return CharacterSet(true, true, true, QStringLiteral("-_ #."));
}

CharacterSet CharacterSet::alphanumericCharacters() {
    return CharacterSet(true, true, true, QString());
}

bool CharacterSet::baseContains(char32_t scalar) const {
    // A scalar above 0xFFFF takes two UTF-16 units, so the listed characters must be decoded
    // before it can be found. A listed character belongs whatever the category flags say.
    const bool listed = scalar <= 0xFFFF ? m_extra.contains(QChar(char16_t(scalar)))
                                         : QStringView(m_extra).toUcs4().contains(scalar);
    if (listed)
        return true;
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return m_letters;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return m_marks;
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return m_digits;
    default:
        return false;
    }
}

bool CharacterSet::contains(QChar unit) const {
    // A lone surrogate half is in no category.
    const bool base = unit.isSurrogate() ? m_extra.contains(unit) : baseContains(unit.unicode());
    // Unequal flags act as an exclusive or: inversion flips the answer.
    return base != m_inverted;
}

bool CharacterSet::containsScalar(char32_t scalar) const {
    return baseContains(scalar) != m_inverted;
}

CharacterSet CharacterSet::inverted() const {
    CharacterSet set = *this;
    set.m_inverted = !m_inverted;
    return set;
}

QString CharacterSet::removingCharacters(const QString& text, const CharacterSet& set) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A valid pair is kept or dropped as a whole, and the extra step skips its low half. A
        // lone half falls through and is judged by itself.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QChar low = text.at(i + 1);
            if (!set.containsScalar(QChar::surrogateToUcs4(unit, low))) {
                kept.append(unit);
                kept.append(low);
            }
            ++i;
            continue;
        }
        if (!set.containsScalar(unit.unicode()))
            kept.append(unit);
    }
    return kept;
}

} // namespace qv
