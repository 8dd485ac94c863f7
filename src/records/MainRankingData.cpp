/*
 * Reads the page figures, the player's own row and the list of rows in that order. Anything
 * unreadable leaves its default, and the record is returned in every case.
 */
#include "records/MainRankingData.h"

#include "records/JsonRead.h"

namespace qv {

MainRankingDataPtr MainRankingData::fromDictionary(const QJsonObject& dictionary) {
    const auto field = [&dictionary](const char* key) { return dictionary.value(QLatin1StringView(key)); };
    auto d = std::make_shared<MainRankingData>();
    d->m_offset = json::integer(field("offset")).value_or(-1);
    d->m_totalSize = json::integer(field("totalSize")).value_or(-1);
    d->m_nbRankedPlayers = json::integer(field("nbRankedPlayers")).value_or(-1);
    const QJsonValue player = field("rankingPlayer");
    if (player.isObject())
        d->m_rankingPlayer = MainRankingPlayer::fromDictionary(player.toObject());
    const QJsonValue rows = field("ranking");
    if (rows.isArray()) {
        const QJsonArray array = rows.toArray();
        // Rows collect in a local list that is moved into the record only after the last one
        // passes. If the third of 50 rows is null, the two already built are dropped and the
        // ranking stays empty, while the offsets and the player's row are kept.
        QList<MainRankingPlayerPtr> list;
        list.reserve(array.size());
        for (const QJsonValue& row : array) {
            if (!row.isObject())
                return d; // one stray element spoils the whole page
            list.append(MainRankingPlayer::fromDictionary(row.toObject()));
        }
        d->m_ranking = std::move(list);
    }
    return d;
}

} // namespace qv
