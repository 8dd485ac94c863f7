/*
 * Parses a dotted version text into three numbers and packs them into one integer that sorts like
 * the version.
 */
#include "session/AppVersion.h"

#include "platform/AppInfo.h"

#include <QStringList>

#include <algorithm>

namespace qv {

std::optional<AppVersion> AppVersion::fromString(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() < 3)
        return std::nullopt;
    // Like a C integer read: leading digits count, anything else reads 0.
    const auto part = [](const QString& p) -> qint64 {
        const QString trimmed = p.trimmed();
        qsizetype end = 0;
        while (end < trimmed.size() && trimmed.at(end).isDigit())
            ++end;
        // toLongLong gives 0 for an empty text, so "12b" reads 12 and "b12" reads 0.
        return trimmed.left(end).toLongLong();
    };
    return AppVersion{part(parts.at(0)), part(parts.at(1)), part(parts.at(2))};
}

AppVersion AppVersion::current() {
    return fromString(AppInfo::shortVersion()).value_or(AppVersion{});
}

qint64 AppVersion::number() const {
    const auto clamp = [](qint64 v) { return std::clamp<qint64>(v, 0, kPartLimit - 1); };
    // 5.12.3 packs to 5000012000003, below 6.2.3 at 6000002000003. The largest result is 10^18 -
    // 1, which fits a qint64.
    return clamp(major) * kPartLimit * kPartLimit + clamp(minor) * kPartLimit + clamp(patch);
}

} // namespace qv
