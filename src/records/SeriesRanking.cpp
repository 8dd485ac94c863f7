/*
 * Reads one page of a series ranking from JSON: paging numbers, period and series code, then one
 * item per row in the order received.
 */
#include "records/SeriesRanking.h"

#include "platform/JsonReader.h"

namespace qv {

SeriesRanking SeriesRanking::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    SeriesRanking page;
    page.m_offset = r.int32("offset").value_or(page.m_offset);
    page.m_totalSize = r.int32("totalSize").value_or(page.m_totalSize);
    page.m_numPlayerInSerie = r.int32("nbPlayerSerie").value_or(page.m_numPlayerInSerie);
    page.m_periodStart = r.msDate("periodStart").value_or(QDateTime());
    page.m_periodEnd = r.msDate("periodEnd").value_or(QDateTime());
    page.m_serie = r.text("serie");
    // The list is set only when the array is there, so a page with 0 rows differs from an answer
    // without a list.
    if (const auto rows = r.objectArray("listRankingPlayer")) {
        QList<SeriesRankingItem> items;
        items.reserve(rows->size());
        for (const QJsonObject& row : *rows)
            items.append(SeriesRankingItem::itemWithDictionary(row));
        page.m_items = std::move(items);
    }
    return page;
}

} // namespace qv
