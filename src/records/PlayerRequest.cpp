#include "records/PlayerRequest.h"

#include "records/JsonRead.h"

namespace qv {

PlayerRequestPtr PlayerRequest::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<PlayerRequest>();
    r->m_ID = json::string(dictionary.value("ID"));
    r->m_teamID = json::string(dictionary.value("teamID"));
    return r;
}

} // namespace qv
