#include "records/TeamPlayer.h"

#include "records/JsonRead.h"

namespace qv {

TeamPlayerPtr TeamPlayer::fromDictionary(const QJsonObject& dictionary) {
    auto p = std::make_shared<TeamPlayer>();
    p->m_playerID = json::integer(dictionary.value("playerID"));
    p->m_pseudo = json::string(dictionary.value("pseudo")).value_or(QString());
    return p;
}

} // namespace qv
