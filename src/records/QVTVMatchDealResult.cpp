/*
 * Builds one match's result for a deal from JSON, with both teams and the table results as nested
 * records.
 */
#include "records/QVTVMatchDealResult.h"

#include "records/LiveReading.h"

namespace qv {

QVTVMatchDealResultPtr QVTVMatchDealResult::fromDictionary(const QJsonObject& dictionary) {
    auto result = std::make_shared<QVTVMatchDealResult>();
    result->m_matchID = live::text(dictionary, "matchID").value_or(QString());
    result->m_teamHome = live::record<QVTVTeam>(dictionary, "teamHome");
    result->m_teamAway = live::record<QVTVTeam>(dictionary, "teamAway");
    // The number is narrowed from double to float: 12.5 stays exact, while 0.1 is rounded to the
    // nearest float.
    result->m_resultHome = float(live::number(dictionary, "resultHome").value_or(0));
    result->m_resultAway = float(live::number(dictionary, "resultAway").value_or(0));
    result->m_tablesDealResult = live::records<QVTVTableDealResult>(dictionary, "tablesDealResult");
    return result;
}

} // namespace qv
