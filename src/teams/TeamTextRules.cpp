/*
 * Measures, cuts and checks typed text. characterCount and leftCharacters share endOfCharacters,
 * which walks the grapheme boundaries and so does not cut inside a character, while nameAllowed
 * judges single code points.
 */
#include "teams/TeamTextRules.h"

#include <QTextBoundaryFinder>

namespace qv {

namespace {

// Ends of the characters, in UTF-16 units, up to count of them.
qsizetype endOfCharacters(const QString& text, int count, int* counted) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    int n = 0;
    while (n < count) {
        const qsizetype next = finder.toNextBoundary();
        // A negative value means the text has run out; end keeps the last boundary, so a count
        // beyond the text covers all of it.
        if (next < 0)
            break;
        end = next;
        ++n;
    }
    if (counted)
        *counted = n;
    return end;
}

} // namespace

int TeamTextRules::characterCount(const QString& text) {
    int n = 0;
    // A character takes at least one UTF-16 unit, so the size is a sufficient upper limit.
    endOfCharacters(text, int(text.size()), &n);
    return n;
}

QString TeamTextRules::leftCharacters(const QString& text, int count) {
    return text.left(endOfCharacters(text, count, nullptr));
}

bool TeamTextRules::nameAllowed(const QString& name) {
    static const QString kExtra = QStringLiteral(" '-_&");
    for (auto it = name.cbegin(); it != name.cend(); ++it) {
        char32_t c = it->unicode();
        // A surrogate pair is joined into one code point and stepped over together; an unpaired
        // surrogate is neither letter, number nor mark and is refused.
        if (it->isHighSurrogate() && it + 1 != name.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c) || (c < 0x10000 && kExtra.contains(QChar(c))))
            continue;
        return false;
    }
    return true;
}

QString TeamTextRules::performanceText(double averagePerformance) {
    return QString::asprintf("%0.2f%%", averagePerformance);
}

} // namespace qv
