#pragma once

// What the broadcast's files share: the steps' types and statuses, the seeds of the fixed matches
// and the helpers the book, the publishing and the answers all use. Only those files include it.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace qv::local::broadcast {

inline const QString kStatus = QStringLiteral("STATUS");
inline const QString kTable = QStringLiteral("TABLE");
inline const QString kScore = QStringLiteral("SCORE");
inline const QString kOngoing = QStringLiteral("ONGOING");
inline const QString kWaiting = QStringLiteral("WAITING");
inline const QString kFinished = QStringLiteral("FINISHED");

// The live match's first live deal has an alerted opening.
inline constexpr quint64 kOpenSeed = 2072;
inline constexpr quint64 kPastSeed = 7;

inline constexpr qint64 kDayMs = 24 * 3600 * 1000;

inline qint64 msecs(const QDateTime& t) {
    return t.toMSecsSinceEpoch();
}

inline QJsonObject team(const char* name, const char* country) {
    return {{"name", QString::fromUtf8(name)}, {"countryCode", QLatin1String(country)}};
}

} // namespace qv::local::broadcast
