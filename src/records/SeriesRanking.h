/*
 * Holds a list of ranking rows with the offset, sizes, period and series code that belong to it.
 * It copies as a value, rows included. The setters are independent of each other, so a caller who
 * replaces the rows must also update the numbers if they change.
 */
#pragma once

#include "records/SeriesRankingItem.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

// One page of a series ranking. Dates are UTC; a null QDateTime means none.
class SeriesRanking {
public:
    SeriesRanking() = default;

    static SeriesRanking fromDictionary(const QJsonObject& dictionary);

    // No list when the answer had none.
    const std::optional<QList<SeriesRankingItem>>& items() const { return m_items; }
    // Pass std::nullopt for no list at all; an empty list means a page without rows.
    void setItems(std::optional<QList<SeriesRankingItem>> v) { m_items = std::move(v); }
    qint32 offset() const { return m_offset; }
    void setOffset(qint32 v) { m_offset = v; }
    qint32 totalSize() const { return m_totalSize; }
    void setTotalSize(qint32 v) { m_totalSize = v; }
    qint32 numPlayerInSerie() const { return m_numPlayerInSerie; }
    void setNumPlayerInSerie(qint32 v) { m_numPlayerInSerie = v; }
    const QDateTime& periodStart() const { return m_periodStart; }
    void setPeriodStart(QDateTime v) { m_periodStart = std::move(v); }
    const QDateTime& periodEnd() const { return m_periodEnd; }
    void setPeriodEnd(QDateTime v) { m_periodEnd = std::move(v); }
    const std::optional<QString>& serie() const { return m_serie; }
    void setSerie(std::optional<QString> v) { m_serie = std::move(v); }

private:
    std::optional<QList<SeriesRankingItem>> m_items;
    // These zeros are also what fromDictionary leaves for missing numbers, so 0 doesn't prove the
    // ranking is empty.
    qint32 m_offset = 0;
    qint32 m_totalSize = 0;
    qint32 m_numPlayerInSerie = 0;
    QDateTime m_periodStart;
    QDateTime m_periodEnd;
    std::optional<QString> m_serie;
};

} // namespace qv
