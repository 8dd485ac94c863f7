/*
 * Derives badge digits, titles and rankings of divisions from one ordered list, so a code's place
 * in it fixes both its number and its rank.
 */
#include "teams/DivisionCodes.h"

#include "platform/Localization.h"

namespace qv {

const QStringList& DivisionCodes::divisionOrder() {
    static const QStringList order{"D01", "D02", "D03", "D04", "D05", "D06", "DNO"};
    return order;
}

int DivisionCodes::imageDigit(const QString& division) {
    const qsizetype at = divisionOrder().indexOf(division);
    // "D03" is at index 2 and gives 3; "DNO" at index 6 and unknown codes at -1 give 0.
    return at >= 0 && at < 6 ? int(at + 1) : 0;
}

QString DivisionCodes::numberForDivision(const QString& division) {
    if (division == QLatin1String("DNO"))
        return QStringLiteral("-");
    const int digit = imageDigit(division);
    return digit > 0 ? QString::number(digit) : QString();
}

QString DivisionCodes::titleForDivision(const QString& division) {
    const QString number = numberForDivision(division);
    return number.isEmpty() ? L(QStringLiteral("Division"))
                            : L(QStringLiteral("Division")) + QLatin1Char(' ') + number;
}

int DivisionCodes::compareDivisions(const QString& a, const QString& b) {
    const qsizetype i = divisionOrder().indexOf(a);
    const qsizetype j = divisionOrder().indexOf(b);
    if (i < 0 || j < 0 || i == j)
        return 0;
    // The earlier code ranks higher: "D01" against "D03" is 0 < 2, hence 1. "DNO" is last and
    // ranks below the others.
    return i < j ? 1 : -1;
}

} // namespace qv
