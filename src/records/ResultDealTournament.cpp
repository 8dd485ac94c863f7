/*
 * Reads a tournament and its list of deal results from one JSON answer, each part independently of
 * the other.
 */
#include "records/ResultDealTournament.h"

#include "platform/JsonReader.h"

namespace qv {

ResultDealTournament ResultDealTournament::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    ResultDealTournament result;
    if (const auto rows = r.objectArray("listResultDeal")) {
        // Filled locally and then moved in: an empty array gives an empty list, while a missing
        // one leaves the optional unset.
        QList<DealResult> details;
        details.reserve(rows->size());
        for (const QJsonObject& row : *rows)
            details.append(DealResult::resultWithDictionary(row));
        result.m_dealDetails = std::move(details);
    }
    if (const auto tournament = r.object("tournament"))
        result.m_tournament = Tournament::tournamentWithDictionary(*tournament);
    return result;
}

} // namespace qv
