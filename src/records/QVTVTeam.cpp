/*
 * Reads a team from JSON, refreshes its name and country from another team, and tests for a
 * country, with "00" as the code for none.
 */
#include "records/QVTVTeam.h"

#include "model/LocaleText.h"
#include "records/LiveReading.h"

namespace qv {

QVTVTeamPtr QVTVTeam::fromDictionary(const QJsonObject& dictionary) {
    auto team = std::make_shared<QVTVTeam>();
    team->m_name = live::text(dictionary, "name").value_or(team->m_name);
    team->m_countryCode = live::text(dictionary, "countryCode").value_or(team->m_countryCode);
    team->m_totalScore = live::number(dictionary, "totalScore").value_or(team->m_totalScore);
    // Needs the final name and code, so it runs after both are read: an empty name with "FR" takes
    // that country's name, while "00" leaves it empty.
    if (team->m_name.isEmpty() && team->m_countryCode != QLatin1String("00"))
        team->m_name = LocaleText::localizedCountryName(team->m_countryCode).value_or(QString());
    return team;
}

void QVTVTeam::update(const QVTVTeam& from) {
    m_name = from.m_name;
    m_countryCode = from.m_countryCode;
}

// An empty code counts as no country too, although the default is "00".
bool QVTVTeam::hasCountry() const {
    return !m_countryCode.isEmpty() && m_countryCode != QLatin1String("00");
}

} // namespace qv
