/*
 * Collects request durations by function name and reports them as text, JSON or single entries.
 * One mutex guards the table, and every method takes it for its whole run, so none may call
 * another on the same object.
 */
#include "server/ServiceStat.h"

#include "platform/QVLog.h"

#include <QStringList>

namespace qv {

void ServiceStat::updateWithValue(double seconds, const QString& function) {
    QMutexLocker locker(&m_lock);
    // Creates an empty entry on a function's first value.
    StatDuration& entry = m_dic[function];
    // The limit is inclusive: 5.0 warns and 4.99 does not. Either way the value is added below.
    if (seconds >= kLongRequestSeconds && function != QLatin1String("alive"))
        QVLog::warning(
            QStringLiteral("WARNING LONG REQUEST:%1 %2").arg(function, QString::asprintf("%.02f", seconds)));
    else
        QVLog::info(QStringLiteral("Request END %1 : %2").arg(function, QString::asprintf("%f", seconds)));
    entry.updateWithValue(seconds);
}

QString ServiceStat::getText() const {
    QMutexLocker locker(&m_lock);
    // By name, so that the report reads the same from one refresh to the next.
    QStringList names = m_dic.keys();
    names.sort();
    QString text;
    for (const QString& name : std::as_const(names))
        text += name + QLatin1Char(' ') + m_dic.value(name).getText() + QLatin1Char('\n');
    // With no entries the report is a single newline.
    return text + QLatin1Char('\n');
}

QJsonObject ServiceStat::toDictionary() const {
    QMutexLocker locker(&m_lock);
    QJsonObject out;
    for (auto it = m_dic.constBegin(); it != m_dic.constEnd(); ++it)
        out.insert(it.key(), it->toDictionary());
    return out;
}

std::optional<StatDuration> ServiceStat::duration(const QString& function) const {
    QMutexLocker locker(&m_lock);
    const auto it = m_dic.constFind(function);
    if (it == m_dic.constEnd())
        return std::nullopt;
    // Returns a copy, which later updates do not change.
    return *it;
}

qsizetype ServiceStat::size() const {
    QMutexLocker locker(&m_lock);
    return m_dic.size();
}

} // namespace qv
