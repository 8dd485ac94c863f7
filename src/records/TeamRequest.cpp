#include "records/TeamRequest.h"

#include "records/JsonRead.h"

namespace qv {

TeamRequestPtr TeamRequest::fromDictionary(const QJsonObject& dictionary) {
    auto r = std::make_shared<TeamRequest>();
    r->m_ID = json::string(dictionary.value("ID"));
    r->m_playerID = json::integer(dictionary.value("playerID"));
    return r;
}

} // namespace qv
