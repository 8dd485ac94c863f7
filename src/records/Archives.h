#pragma once

#include "records/TournamentArchive.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace qv {

// One page of archived tournaments of one category.
class Archives {
public:
    Archives() = default;

    // Every archive of the page takes the category of the request.
    static Archives fromDictionary(const QJsonObject& dictionary, qint64 categoryID);

    // No list when the answer had none.
    const std::optional<QList<TournamentArchivePtr>>& archives() const { return m_archives; }
    void setArchives(std::optional<QList<TournamentArchivePtr>> v) { m_archives = std::move(v); }
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 v) { m_offset = v; }
    qint64 totalSize() const { return m_totalSize; }
    void setTotalSize(qint64 v) { m_totalSize = v; }

private:
    std::optional<QList<TournamentArchivePtr>> m_archives;
    qint64 m_offset = 0;
    qint64 m_totalSize = 0;
};

} // namespace qv
