#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class TeamPeriod;
using TeamPeriodPtr = std::shared_ptr<TeamPeriod>;

// One period of the championship: a month ("yyyyMM") or a single day ("yyyyMMdd").
class TeamPeriod {
public:
    // Never fails: a missing, null or mistyped key keeps its default.
    static TeamPeriodPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& periodID() const { return m_periodID; }
    void setPeriodID(std::optional<QString> v) { m_periodID = std::move(v); }
    qint64 month() const { return m_month; }
    void setMonth(qint64 v) { m_month = v; }
    qint64 year() const { return m_year; }
    void setYear(qint64 v) { m_year = v; }
    // 1 = Sunday to 7 = Saturday; 0 when the ID does not read.
    qint64 weekday() const { return m_weekday; }
    void setWeekday(qint64 v) { m_weekday = v; }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    void setStartDate(std::optional<QDateTime> v) { m_startDate = std::move(v); }
    const std::optional<QDateTime>& endDate() const { return m_endDate; }
    void setEndDate(std::optional<QDateTime> v) { m_endDate = std::move(v); }
    bool periodIsDay() const { return m_periodIsDay; }
    void setPeriodIsDay(bool v) { m_periodIsDay = v; }
    qint64 nbPlayedTours() const { return m_nbPlayedTours; }
    void setNbPlayedTours(qint64 v) { m_nbPlayedTours = v; }
    // None for -1.
    const std::optional<qint64>& currentTourID() const { return m_currentTourID; }
    void setCurrentTourID(std::optional<qint64> v) { m_currentTourID = std::move(v); }

    struct Decoded {
        qint64 year = 0;
        qint64 month = 0;
        qint64 weekday = 0;
        bool isDay = false;
        bool operator==(const Decoded&) const = default;
    };
    // More than 7 characters: the first 8 as a day, else a month; all 0 when it does not read.
    static Decoded decodePeriodID(const QString& periodID);
    // The locale's full weekday name of a day period, or month name of a month period; empty for 0.
    QString periodName() const { return periodName(m_year, m_month, m_weekday, m_periodIsDay); }
    static QString periodName(qint64 year, qint64 month, qint64 weekday, bool isDay);

private:
    std::optional<QString> m_periodID;
    qint64 m_month = 0;
    qint64 m_year = 0;
    qint64 m_weekday = 0;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    bool m_periodIsDay = false;
    qint64 m_nbPlayedTours = 0;
    std::optional<qint64> m_currentTourID;
};

} // namespace qv
