#include "records/TeamChampionshipData.h"

#include "records/JsonRead.h"

namespace qv {

TeamChampionshipDataPtr TeamChampionshipData::fromDictionary(const QJsonObject& dictionary) {
    auto d = std::make_shared<TeamChampionshipData>();
    const QJsonValue team = dictionary.value("team");
    if (team.isObject())
        d->m_team = Team::fromDictionary(team.toObject());
    d->m_nbRequests = json::integer(dictionary.value("nbRequests")).value_or(0);
    d->m_nbMessages = json::integer(dictionary.value("nbMessages")).value_or(0);
    d->m_chatroomID = json::string(dictionary.value("chatroomID")).value_or(QString());
    return d;
}

} // namespace qv
