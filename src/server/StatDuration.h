#pragma once

#include <QJsonObject>
#include <QString>

namespace qv {

// Running figures of one function name; -1.0 marks a figure without a value yet.
class StatDuration {
public:
    // The average weighs each new value one half against the previous average.
    void updateWithValue(double value);
    QString getText() const;
    // "min", "max", "avg" as "%.02f" texts, "num" the count.
    QJsonObject toDictionary() const;

    double average() const { return m_average; }
    double min() const { return m_min; }
    double max() const { return m_max; }
    quint64 count() const { return m_count; }

private:
    double m_average = -1.0;
    double m_min = -1.0;
    double m_max = -1.0;
    quint64 m_count = 0;
};

} // namespace qv
