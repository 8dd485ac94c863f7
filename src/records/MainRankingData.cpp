#include "records/MainRankingData.h"

#include "records/JsonRead.h"

namespace qv {

MainRankingDataPtr MainRankingData::fromDictionary(const QJsonObject& dictionary) {
    auto d = std::make_shared<MainRankingData>();
    d->m_offset = json::integer(dictionary.value("offset")).value_or(-1);
    d->m_totalSize = json::integer(dictionary.value("totalSize")).value_or(-1);
    d->m_nbRankedPlayers = json::integer(dictionary.value("nbRankedPlayers")).value_or(-1);
    const QJsonValue player = dictionary.value("rankingPlayer");
    if (player.isObject())
        d->m_rankingPlayer = MainRankingPlayer::fromDictionary(player.toObject());
    const QJsonValue rows = dictionary.value("ranking");
    if (rows.isArray()) {
        const QJsonArray array = rows.toArray();
        QList<MainRankingPlayerPtr> list;
        for (const QJsonValue& row : array) {
            if (!row.isObject())
                return d; // one stray element spoils the whole page
            list.append(MainRankingPlayer::fromDictionary(row.toObject()));
        }
        d->m_ranking = list;
    }
    return d;
}

} // namespace qv
