#pragma once

#include "server/StatDuration.h"

#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <optional>

namespace qv {

// The durations of one source (a service, the sign-in, the keep-alive) by function name. Fed from
// any thread.
class ServiceStat {
public:
    static constexpr double kLongRequestSeconds = 5.0;

    // Logs the value (a warning from 5 s on, except for the keep-alive "alive") and adds it.
    void updateWithValue(double seconds, const QString& function);
    // One "<name> <figures>\n" line per name, then "\n".
    QString getText() const;
    QJsonObject toDictionary() const;

    std::optional<StatDuration> duration(const QString& function) const;
    qsizetype size() const;

private:
    mutable QMutex m_lock;
    QHash<QString, StatDuration> m_dic;
};

} // namespace qv
