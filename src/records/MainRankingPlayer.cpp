#include "records/MainRankingPlayer.h"

#include "records/JsonRead.h"

namespace qv {

// A page holds thousands of rows: keys are looked up as Latin-1 views, without making a QString of
// each key for each row.
MainRankingPlayerPtr MainRankingPlayer::fromDictionary(const QJsonObject& dictionary) {
    const auto field = [&dictionary](const char* key) { return dictionary.value(QLatin1StringView(key)); };
    auto p = std::make_shared<MainRankingPlayer>();
    p->m_playerID = json::integer(field("playerID")).value_or(-1);
    p->m_rank = json::integer(field("rank")).value_or(-1);
    p->m_playerPseudo = json::string(field("playerPseudo"));
    p->m_countryCode = json::string(field("countryCode"));
    p->m_serie = json::string(field("serie"));
    p->m_avatarPresent = json::boolean(field("avatarPresent")).value_or(false);
    p->m_connected = json::boolean(field("connected")).value_or(false);
    p->m_value = json::number(field("value"));
    p->m_nbPlayer = json::integer(field("nbPlayer")).value_or(-1);
    return p;
}

} // namespace qv
