/*
 * Builds one page of a deal's ranking from JSON: attributes, tournament, rows, then the paging
 * numbers. The page is created shared at the start because each row is given a link back to it,
 * and the total size is read at the end because it can fall back on the row count.
 */
#include "records/ResultsForDeal.h"

#include "platform/JsonReader.h"

namespace qv {

namespace {
constexpr qint64 kSouth = 2;
}

ResultsForDealPtr ResultsForDeal::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto page = std::make_shared<ResultsForDeal>();

    // Attribute values come in whatever JSON type the server chose, so numbers are read leniently.
    for (const auto& [name, value] : r.keyValuePairs("attributes")) {
        if (name == QLatin1String("IndexResultPlayer")) {
            page->m_IndexResultPlayer =
                JsonReader::toInt64(value, JsonReader::Mode::Lenient).value_or(page->m_IndexResultPlayer);
        } else if (name == QLatin1String("PlayerContract")) {
            // Text that is empty or not a string leaves the contract unset.
            if (value.isString() && !value.toString().isEmpty())
                page->m_playerContract = Contract::fromContract(value.toString(), kSouth);
        }
    }

    if (const auto tournament = r.object("tournament"))
        page->m_tournament = Tournament::tournamentWithDictionary(*tournament);

    if (const auto rows = r.objectArray("listResultDeal")) {
        // A page holds thousands of rows: they share one allocation rather than one each.
        const auto block = std::make_shared<TournamentResult[]>(std::size_t(rows->size()));
        QList<TournamentResultPtr> results;
        results.reserve(rows->size());
        for (qsizetype i = 0; i < rows->size(); ++i) {
            TournamentResult& result = block[std::size_t(i)];
            result = TournamentResult::fromDictionary(rows->at(i));
            result.setGlobal(page);
            // This pointer refers to one row but shares ownership of the whole block, so holding a
            // single row keeps all of them in memory.
            results.append(TournamentResultPtr(block, &result));
        }
        page->m_results = std::move(results);
    }

    page->m_offset = r.int64("offset").value_or(0);
    // Without a total, a page of 40 rows reports 40, and a page with no list reports 0.
    page->m_totalSize = r.int64("totalSize").value_or(page->m_results ? page->m_results->size() : 0);
    return page;
}

} // namespace qv
