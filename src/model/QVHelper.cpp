/*
 * Stateless helpers that check typed text, compare dates with a clock that can be shifted to
 * server time, and convert angles and zone codes.
 */
#include "model/QVHelper.h"

#include "platform/Clock.h"
#include "platform/Localization.h"

#include <QRegularExpression>

#include <numbers>

namespace qv {

bool QVHelper::stringIsAValidEmailAddress(const QString& text) {
    // Anchoring makes the whole text match, so an address inside a longer text fails. The pattern
    // is built once, at the first call.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}")));
    return pattern.match(text).hasMatch();
}

bool QVHelper::stringIsAValidPassword(const QString& text, bool ignoreSize) {
    // Lengths 4 and 32 are both accepted. With ignoreSize an empty text passes too, as the pattern
    // allows zero characters.
    if (!ignoreSize && (text.size() < 4 || text.size() > 32))
        return false;
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9]*")));
    return pattern.match(text).hasMatch();
}

CharacterSet QVHelper::pseudoCharacterSet() {
    return CharacterSet(true, true, true, QStringLiteral("-_ #. "));
}

CharacterSet QVHelper::passwordCharacterSet() {
    return CharacterSet(true, true, true, QString());
}

CharacterSet QVHelper::nameFirstNameCharacterSet() {
    return CharacterSet(true, true, false, QStringLiteral("- "));
}

bool QVHelper::string(const QString& text, const CharacterSet& containsOnlyCharactersFrom) {
    for (const QChar unit : text)
        if (!containsOnlyCharactersFrom.contains(unit))
            return false;
    return true;
}

bool QVHelper::dateHasPassed(const QDateTime& date, bool considerServerOffset) {
    QDateTime now = Clock::now();
    if (considerServerOffset) {
        const double offset = Clock::serverTimeOffset();
        // The offset is in seconds: 1.5 moves now 1500 ms later, so dates pass sooner.
        if (offset != 0)
            now = now.addMSecs(qRound64(offset * 1000.0));
    }
    return now >= date;
}

float QVHelper::degreeToRadian(qint32 degrees) {
    // Computed in double and narrowed once at the end; 180 gives pi as a float.
    return float(double(float(degrees)) * std::numbers::pi / 180.0);
}

QString QVHelper::stringForZone(const QString& zone) {
    if (zone == u"AMERICA_WEST")
        return L(QStringLiteral("timezone1"));
    if (zone == u"AMERICA_EAST")
        return L(QStringLiteral("timezone2"));
    if (zone == u"EUROPE")
        return L(QStringLiteral("timezone3"));
    if (zone == u"ASIA")
        return L(QStringLiteral("timezone4"));
    // Codes match exactly, case included; others, even an empty one, end here.
    return QStringLiteral("?");
}

} // namespace qv
