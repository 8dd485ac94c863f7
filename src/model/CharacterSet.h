#pragma once

#include <QChar>
#include <QString>

namespace qv {

// A set of characters: whole Unicode general categories plus a few listed characters, or the
// inverse of such a set. contains(QChar) asks about one UTF-16 unit, so a surrogate half never
// belongs to a letter category; containsScalar asks about a whole Unicode scalar.
class CharacterSet {
public:
    CharacterSet(bool letters, bool marks, bool digits, QString extra)
        : m_letters(letters)
        , m_marks(marks)
        , m_digits(digits)
        , m_extra(std::move(extra)) {}

    // Letters, marks and digits with "-", "_", the space, "#" and ".": what a nickname may hold.
    static CharacterSet pseudoCharacters();
    // Letters, marks and digits.
    static CharacterSet alphanumericCharacters();

    bool contains(QChar unit) const;
    bool containsScalar(char32_t scalar) const;
    CharacterSet inverted() const;

    // The text without the scalars the set contains; surrogate pairs are judged whole.
    static QString removingCharacters(const QString& text, const CharacterSet& set);

private:
    bool baseContains(char32_t scalar) const;

    bool m_letters;
    bool m_marks;
    bool m_digits;
    QString m_extra;
    bool m_inverted = false;
};

} // namespace qv
