/*
 * Converts a finished duel between its JSON form and a shared record, with both directions using
 * the same four keys.
 */
#include "records/TournamentDuelResult.h"

#include "platform/JsonReader.h"
#include "records/JsonRecord.h"

namespace qv {

TournamentDuelResultPtr TournamentDuelResult::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto record = std::make_shared<TournamentDuelResult>();
    record->m_tournamentID = r.text(QStringLiteral("tourIDstr"));
    // The end date stays without a value when no number can be read, so a missing date is not
    // mistaken for the epoch, which 0 ms would give.
    if (const auto ms = r.real(QStringLiteral("dateFinish")))
        record->m_endDate = JsonReader::dateFromMSecs(*ms);
    record->m_resultPlayer1 = r.real(QStringLiteral("resultPlayer1")).value_or(0.0);
    record->m_resultPlayer2 = r.real(QStringLiteral("resultPlayer2")).value_or(0.0);
    return record;
}

QJsonObject TournamentDuelResult::toJson() const {
    return JsonRecord()
        .set(QStringLiteral("tourIDstr"), m_tournamentID)
        .set(QStringLiteral("dateFinish"), m_endDate)
        .set(QStringLiteral("resultPlayer1"), m_resultPlayer1)
        .set(QStringLiteral("resultPlayer2"), m_resultPlayer2)
        .toJson();
}

} // namespace qv
