/*
 * Converts a private tournament's settings from JSON to a record and back. A text missing from the
 * answer stays unset, while a missing integer becomes 0, so writing back a record that was read
 * sends zeros for integers the answer never had. Both directions spell out the same keys, so a key
 * renamed in one has to be renamed in the other.
 */
#include "records/PrivateTournamentProperties.h"

#include "platform/JsonReader.h"
#include "records/JsonRead.h"
#include "records/JsonRecord.h"

namespace qv {

PrivateTournamentPropertiesPtr PrivateTournamentProperties::fromDictionary(const QJsonObject& d) {
    auto p = std::make_shared<PrivateTournamentProperties>();
    p->m_propertiesID = json::string(d.value("propertiesID"));
    p->m_name = json::string(d.value("name"));
    p->m_nbDeals = json::integer(d.value("nbDeals")).value_or(0);
    // A number that dateFromMSecs gives no date for ends as a null date, just like a missing key.
    if (const auto ms = json::number(d.value("startDate")))
        p->m_startDate = JsonReader::dateFromMSecs(*ms).value_or(QDateTime());
    p->m_rankingType = json::integer(d.value("rankingType")).value_or(0);
    p->m_duration = json::integer(d.value("duration")).value_or(0);
    p->m_recurrence = json::string(d.value("recurrence"));
    p->m_accessRule = json::string(d.value("accessRule"));
    p->m_descr = json::string(d.value("description"));
    p->m_nbPlayersFavorite = json::integer(d.value("nbPlayersFavorite")).value_or(0);
    p->m_nbFriendsFavorite = json::integer(d.value("nbFriendsFavorite")).value_or(0);
    p->m_password = json::string(d.value("password"));
    return p;
}

QJsonObject PrivateTournamentProperties::toJson() const {
    JsonRecord r;
    r.set("propertiesID", m_propertiesID).set("name", m_name).set("nbDeals", m_nbDeals);
    // The date is not an optional, so its absence shows only as an invalid QDateTime and has to be
    // tested here before it is set.
    if (m_startDate.isValid())
        r.set("startDate", m_startDate);
    return r.set("rankingType", m_rankingType)
        .set("duration", m_duration)
        .set("recurrence", m_recurrence)
        .set("accessRule", m_accessRule)
        .set("description", m_descr)
        .set("nbPlayersFavorite", m_nbPlayersFavorite)
        .set("nbFriendsFavorite", m_nbFriendsFavorite)
        .set("password", m_password)
        .toJson();
}

} // namespace qv
