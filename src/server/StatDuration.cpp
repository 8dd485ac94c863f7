/*
 * Folds a stream of values into an average, a minimum, a maximum and a count, and prints them with
 * two decimals.
 */
#include "server/StatDuration.h"

namespace qv {

void StatDuration::updateWithValue(double value) {
    // The first value replaces the -1.0 marker. After that 10, 20, 40 give 10, 15, 27.5: recent
    // values dominate, unlike in an arithmetic mean.
    m_average = m_average == -1.0 ? value : (m_average + value) * 0.5;
    if (m_min == -1.0)
        m_min = value;
    if (m_max == -1.0)
        m_max = value;
    if (value < m_min)
        m_min = value;
    if (value > m_max)
        m_max = value;
    ++m_count;
}

QString StatDuration::getText() const {
    return QString::asprintf("avg: %.02f min: %.02f max: %.02f count: %llu", m_average, m_min, m_max,
                             static_cast<unsigned long long>(m_count));
}

QJsonObject StatDuration::toDictionary() const {
    return QJsonObject{{QStringLiteral("min"), QString::asprintf("%.02f", m_min)},
                       {QStringLiteral("max"), QString::asprintf("%.02f", m_max)},
                       {QStringLiteral("avg"), QString::asprintf("%.02f", m_average)},
                       {QStringLiteral("num"), qint64(m_count)}};
}

} // namespace qv
