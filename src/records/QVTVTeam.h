#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace qv {

class QVTVTeam;
using QVTVTeamPtr = std::shared_ptr<QVTVTeam>;

// A team at a broadcast table, in a match or in a result.
class QVTVTeam {
public:
    QVTVTeam() = default;

    // An empty name takes the country's name in the user's language, when there is one.
    static QVTVTeamPtr fromDictionary(const QJsonObject& dictionary);

    const QString& name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    // "00" stands for no country.
    const QString& countryCode() const { return m_countryCode; }
    void setCountryCode(const QString& v) { m_countryCode = v; }
    // Running score in the match; IMP events set it.
    double totalScore() const { return m_totalScore; }
    void setTotalScore(double v) { m_totalScore = v; }

    // Copies the name and the country of another team; the score stays (also known as
    // copyNameAndCountry).
    void update(const QVTVTeam& from);
    bool hasCountry() const;

private:
    QString m_name;
    QString m_countryCode = QStringLiteral("00");
    double m_totalScore = 0;
};

} // namespace qv
