#pragma once

#include <QChar>
#include <QString>

namespace qv {

// A set of UTF-16 code units: whole Unicode general categories plus a few listed characters.
// Membership is per code unit, so a surrogate half never belongs to a letter category.
class CharacterSet {
public:
    CharacterSet(bool letters, bool marks, bool digits, QString extra)
        : m_letters(letters)
        , m_marks(marks)
        , m_digits(digits)
        , m_extra(std::move(extra)) {}

    bool contains(QChar unit) const;

private:
    bool m_letters;
    bool m_marks;
    bool m_digits;
    QString m_extra;
};

} // namespace qv
