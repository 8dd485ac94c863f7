/*
 * Holds one page of duel rows, reads and writes it as JSON, and keeps it current between loads.
 * Rows are identified by the id of player2, the opponent, and both the replacing and the removing
 * method act on the first match. needsReload checks the rows for expired duels and remembers the
 * outcome in the dirty flag, which stays set until setDirty clears it.
 */
#include "records/DuelSummary.h"

#include "model/QVHelper.h"
#include "platform/JsonReader.h"
#include "records/JsonRecord.h"

#include <QJsonArray>

#include <cmath>

namespace qv {

namespace {

qint64 wholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // Not-finite and oversized values must be turned away before the cast below, which is
    // undefined for a double outside the range of qint64.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.007199254740992e15)
        return 0;
    return qint64(d);
}

// Lets the searches below run over null rows, for which it gives -1.
qint64 opponentID(const DuelHistoryPtr& history) {
    return history && history->player2() ? history->player2()->playerID() : -1;
}

} // namespace

DuelSummaryPtr DuelSummary::fromDictionary(const QJsonObject& dictionary) {
    auto record = std::make_shared<DuelSummary>();
    record->m_offset = wholeNumber(dictionary.value(QStringLiteral("offset")));
    record->m_totalSize = wholeNumber(dictionary.value(QStringLiteral("totalSize")));
    // A row that cannot be read is left out alone; the rest of the list stays.
    if (const auto rows = JsonReader(dictionary).objectArray(QStringLiteral("results")))
        for (const QJsonObject& row : *rows)
            record->m_duelHistories.append(DuelHistory::fromDictionnary(row));
    return record;
}

QJsonObject DuelSummary::toJson() const {
    QJsonArray rows;
    for (const DuelHistoryPtr& row : m_duelHistories)
        if (row)
            rows.append(row->toJson());
    return JsonRecord()
        .set(QStringLiteral("offset"), m_offset)
        .set(QStringLiteral("totalSize"), m_totalSize)
        .set(QStringLiteral("results"), rows)
        .toJson();
}

bool DuelSummary::needsReload() {
    for (const DuelHistoryPtr& row : m_duelHistories) {
        // The order of the tests matters: the row and its date are checked before they are
        // dereferenced. A noDuel row is skipped even if its date has passed, so setting that
        // status on an expired duel stops it from marking the page again.
        if (row && row->statusType() != DuelHistory::noDuel && row->expirationDate() &&
            QVHelper::dateHasPassed(*row->expirationDate(), true))
            m_dirty = true;
    }
    return m_dirty;
}

bool DuelSummary::updateDuelHistory(const DuelHistoryPtr& history) {
    if (!history)
        return false;
    const qint64 opponent = opponentID(history);
    // Taken by reference, so the assignment replaces the entry in the list itself. The row keeps
    // its position, and the page then shares the history object with the caller.
    for (DuelHistoryPtr& row : m_duelHistories) {
        if (opponentID(row) == opponent) {
            row = history;
            return true;
        }
    }
    return false;
}

void DuelSummary::removeDuelHistory(qint64 playerID) {
    for (qsizetype i = 0; i < m_duelHistories.size(); ++i) {
        if (opponentID(m_duelHistories.at(i)) == playerID) {
            // Returning at once also avoids going on with an index that the removal has shifted.
            // m_totalSize and m_offset keep their values, so the caller has to adjust them if they
            // should follow.
            m_duelHistories.removeAt(i);
            return;
        }
    }
}

} // namespace qv
