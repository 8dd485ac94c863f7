/*
 * Turns one page of ranking rows, plus the player's own row, into a record and works out whether
 * further pages exist.
 */
#include "records/TournamentRanking.h"

#include "platform/JsonReader.h"

namespace qv {

TournamentRanking TournamentRanking::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    TournamentRanking page;
    page.m_offset = 0;
    page.m_totalSize = 0;
    if (const auto player = r.object("resultPlayer"))
        page.m_playerRanking = TournamentResultForPlayer::resultForPlayerFromDictionary(*player);
    if (const auto rows = r.objectArray("listResultPlayer")) {
        QList<TournamentResultForPlayerPtr> items;
        items.reserve(rows->size());
        for (const QJsonObject& row : *rows)
            items.append(TournamentResultForPlayer::resultForPlayerFromDictionary(row));
        page.m_items = std::move(items);
    }
    page.m_totalSize = r.int32("totalSize").value_or(0);
    page.m_offset = r.int32("offset").value_or(0);
    // With offset 50, 25 rows and a total of 100, 75 < 100 means more to load; at offset 75 the
    // sum reaches 100 and loading stops. The sum is widened to 64 bits so it cannot overflow.
    page.m_moreResultsToLoad =
        page.m_items && qint64(page.m_items->size()) + qint64(page.m_offset) < qint64(page.m_totalSize);
    return page;
}

} // namespace qv
