#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The championship's division codes: "D01" to "D06", "DNO" for none; compared exactly.
class DivisionCodes {
public:
    DivisionCodes() = delete;

    static const QStringList& divisionOrder();
    // 1 to 6 for "D01" to "D06", 0 for "DNO" and any other code: the digit of the badge's picture.
    static int imageDigit(const QString& division);
    // "1" to "6", "-" for "DNO", empty otherwise.
    static QString numberForDivision(const QString& division);
    // The localised "Division" followed by " " and the number; nothing after it for other codes.
    static QString titleForDivision(const QString& division);
    // 1 when a ranks above b, -1 below, 0 when equal or either is unknown.
    static int compareDivisions(const QString& a, const QString& b);
};

} // namespace qv
