#include "records/Team.h"

#include "records/JsonRead.h"

namespace qv {

TeamPtr Team::fromDictionary(const QJsonObject& dictionary) {
    auto t = std::make_shared<Team>();
    t->m_ID = json::string(dictionary.value("ID")).value_or(QString());
    t->m_name = json::string(dictionary.value("name")).value_or(QString());
    return t;
}

} // namespace qv
