/*
 * Translates between seat codes 0..3 and their letters or names, and turns series codes and
 * timestamps into values for display. Seat lookups go through two tables indexed by seat code and
 * guarded by isSeat, which keeps -1 (no seat) from reaching an array.
 */
#include "model/BridgeUtils.h"

#include "platform/JsonReader.h"
#include "platform/Localization.h"

#include <QRegularExpression>

namespace qv {

namespace {
const char* const kLetters[4] = {"N", "E", "S", "W"};
const char* const kFullNames[4] = {"North", "East", "South", "West"};

bool isSeat(qint64 player) {
    return player >= 0 && player < 4;
}
} // namespace

qint64 BridgeUtils::playerForLetter(const QString& letter) {
    for (qint64 p = 0; p < 4; ++p)
        if (letter == QLatin1String(kLetters[p]))
            return p;
    return -1;
}

// Gives the raw letter, as used in server texts; stringForPlayer passes the same letter through L
// for display.
std::optional<QString> BridgeUtils::letterForPlayer(qint64 player) {
    if (!isSeat(player))
        return std::nullopt;
    return QString::fromLatin1(kLetters[player]);
}

QString BridgeUtils::stringForPlayer(qint64 player) {
    return isSeat(player) ? L(QString::fromLatin1(kLetters[player])) : QString();
}

QString BridgeUtils::fullStringForPlayer(qint64 player) {
    return isSeat(player) ? L(QString::fromLatin1(kFullNames[player])) : QString();
}

std::optional<QString> BridgeUtils::localizedSerieName(const QString& serie) {
    if (serie == QLatin1String("TOP"))
        return L(QStringLiteral("serieElite"));
    if (serie == QLatin1String("SNC") || serie == QLatin1String("SNO"))
        return L(QStringLiteral("serieSNC"));
    // The anchored pattern must match the whole code with two digits from 01 to 11, so "S5" and
    // "S12" are refused. "S05R" yields the number 5, without its zero, and a filled second group
    // that selects the reserve wording.
    static const QRegularExpression numbered(
        QRegularExpression::anchoredPattern(QStringLiteral("S(0[1-9]|1[01])(R?)")));
    const QRegularExpressionMatch match = numbered.match(serie);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 number = match.captured(1).toLongLong();
    const bool reserve = !match.captured(2).isEmpty();
    return LF(reserve ? QStringLiteral("serieReserveFormatter") : QStringLiteral("serieFormatter"), number);
}

std::optional<QDateTime> BridgeUtils::dateForTimestamp(std::optional<double> timestamp) {
    return timestamp ? JsonReader::dateFromMSecs(*timestamp) : std::nullopt;
}

} // namespace qv
