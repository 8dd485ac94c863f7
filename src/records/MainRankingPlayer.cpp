#include "records/MainRankingPlayer.h"

#include "records/JsonRead.h"

namespace qv {

MainRankingPlayerPtr MainRankingPlayer::fromDictionary(const QJsonObject& dictionary) {
    auto p = std::make_shared<MainRankingPlayer>();
    p->m_playerID = json::integer(dictionary.value("playerID")).value_or(-1);
    p->m_countryCode = json::string(dictionary.value("countryCode"));
    return p;
}

} // namespace qv
