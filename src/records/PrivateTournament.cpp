/*
 * Builds one tournament run from a JSON answer, key by key, so that a missing or mistyped value
 * leaves a default and does not fail the whole read. Nested objects go to the readers of their own
 * records, and scalars pass through the json helpers, whose empty result becomes the default here.
 */
#include "records/PrivateTournament.h"

#include "platform/JsonReader.h"
#include "records/JsonRead.h"

#include <QJsonArray>

namespace qv {

namespace {

// A null QDateTime comes back both for a value that is not a number and for a number that
// dateFromMSecs gives no date for.
QDateTime dateFrom(const QJsonValue& value) {
    if (const auto ms = json::number(value))
        return JsonReader::dateFromMSecs(*ms).value_or(QDateTime());
    return {};
}

} // namespace

PrivateTournamentPtr PrivateTournament::fromDictionary(const QJsonObject& d) {
    auto t = std::make_shared<PrivateTournament>();
    t->m_tournamentID = json::string(d.value("tournamentID")).value_or(QString());
    // Without an object here the pointer stays null, so callers must check it before following it.
    if (const QJsonValue p = d.value("properties"); p.isObject())
        t->m_properties = PrivateTournamentProperties::fromDictionary(p.toObject());
    t->m_nbPlayers = json::integer(d.value("nbPlayers")).value_or(0);
    t->m_nbFriends = json::integer(d.value("nbFriends")).value_or(0);
    t->m_startDate = dateFrom(d.value("startDate"));
    t->m_endDate = dateFrom(d.value("endDate"));
    t->m_nbUnreadMessage = json::integer(d.value("nbUnreadMessages")).value_or(0);
    if (const QJsonValue o = d.value("owner"); o.isObject())
        t->m_owner = QVPlayerLight::fromDictionary(o.toObject());
    t->m_accessGranted = json::boolean(d.value("accessGranted")).value_or(false);
    // Only texts are expected here; anything else in the list is skipped.
    if (const QJsonValue list = d.value("listPlayedDeals"); list.isArray()) {
        // Order is kept but positions are not: ["a", 3, "b"] becomes "a", "b".
        for (const QJsonValue& e : list.toArray())
            if (e.isString())
                t->m_listPlayedDeals.append(e.toString());
    }
    t->m_favorite = json::boolean(d.value("favorite")).value_or(false);
    t->m_playerStarted = json::boolean(d.value("playerStarted")).value_or(false);
    return t;
}

} // namespace qv
