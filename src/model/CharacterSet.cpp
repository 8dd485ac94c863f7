#include "model/CharacterSet.h"

namespace qv {

bool CharacterSet::contains(QChar unit) const {
    if (m_extra.contains(unit))
        return true;
    if (unit.isSurrogate())
        return false;
    switch (unit.category()) {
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

} // namespace qv
