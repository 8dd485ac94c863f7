/*
 * Holds the number of played deals and the cumulated result, separately for IMP and MP. An object
 * starts with zeros and is filled through the setters, or comes ready from fromDictionary. The
 * setters check nothing, and changing a count leaves its cumulated result untouched.
 */
#pragma once

#include <QJsonObject>

namespace qv {

// The free training totals.
class TrainingSummary {
public:
    TrainingSummary() = default;

    static TrainingSummary fromDictionary(const QJsonObject& dictionary);

    qint64 nbPlayedDealIMP() const { return m_nbPlayedDealIMP; }
    void setNbPlayedDealIMP(qint64 v) { m_nbPlayedDealIMP = v; }
    double cumulResultIMP() const { return m_cumulResultIMP; }
    void setCumulResultIMP(double v) { m_cumulResultIMP = v; }
    qint64 nbPlayedDealMP() const { return m_nbPlayedDealMP; }
    void setNbPlayedDealMP(qint64 v) { m_nbPlayedDealMP = v; }
    double cumulResultMP() const { return m_cumulResultMP; }
    void setCumulResultMP(double v) { m_cumulResultMP = v; }

private:
    qint64 m_nbPlayedDealIMP = 0;
    double m_cumulResultIMP = 0.0;
    qint64 m_nbPlayedDealMP = 0;
    double m_cumulResultMP = 0.0;
};

} // namespace qv
