/*
 * Reads one page of archives from a JSON answer, stamping each row with the caller's category
 * because it is passed in separately from the rows.
 */
#include "records/Archives.h"

#include "platform/JsonReader.h"

namespace qv {

Archives Archives::fromDictionary(const QJsonObject& dictionary, qint64 categoryID) {
    const JsonReader r(dictionary);
    Archives page;
    page.m_offset = r.int64("offset").value_or(0);
    page.m_totalSize = r.int64("totalSize").value_or(0);
    // Without an array the member stays unset, so callers can tell a missing list from an empty
    // one.
    if (const auto rows = r.objectArray("archives")) {
        QList<TournamentArchivePtr> archives;
        archives.reserve(rows->size());
        for (const QJsonObject& row : *rows) {
            auto archive = TournamentArchive::dataWithDictionary(row);
            archive->setCategoryID(categoryID);
            archives.append(std::move(archive));
        }
        page.m_archives = std::move(archives);
    }
    return page;
}

} // namespace qv
