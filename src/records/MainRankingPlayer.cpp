#include "records/MainRankingPlayer.h"

#include "records/JsonRead.h"

namespace qv {

MainRankingPlayerPtr MainRankingPlayer::fromDictionary(const QJsonObject& dictionary) {
    auto p = std::make_shared<MainRankingPlayer>();
    p->m_playerID = json::integer(dictionary.value("playerID")).value_or(-1);
    p->m_rank = json::integer(dictionary.value("rank")).value_or(-1);
    p->m_playerPseudo = json::string(dictionary.value("playerPseudo"));
    p->m_countryCode = json::string(dictionary.value("countryCode"));
    p->m_serie = json::string(dictionary.value("serie"));
    p->m_avatarPresent = json::boolean(dictionary.value("avatarPresent")).value_or(false);
    p->m_connected = json::boolean(dictionary.value("connected")).value_or(false);
    p->m_value = json::number(dictionary.value("value"));
    p->m_nbPlayer = json::integer(dictionary.value("nbPlayer")).value_or(-1);
    return p;
}

} // namespace qv
