#include "model/BridgeUtils.h"

#include "platform/Localization.h"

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

} // namespace qv
