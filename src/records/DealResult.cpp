/*
 * Fills a deal result from one flat JSON object, field by field, without failing on a missing key.
 */
#include "records/DealResult.h"

#include "platform/JsonReader.h"
#include "records/TournamentResult.h"

namespace qv {

DealResult DealResult::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    DealResult d;
    // Takes the whole dictionary because the contract is built from more than one key.
    d.m_contract = TournamentResult::contractFromDictionary(dictionary);
    d.m_dealID = r.text("dealIDstr");
    // The fallback is the field's own initial value, so the numeric defaults are set in the header
    // alone, here -1.
    d.m_nbPlayerSameGame = r.int64("nbPlayerSameGame").value_or(d.m_nbPlayerSameGame);
    d.m_nbTotalPlayer = r.int64("nbTotalPlayer").value_or(d.m_nbTotalPlayer);
    d.m_nbTricks = r.int64("nbTricks").value_or(d.m_nbTricks);
    d.m_rank = r.int64("rank").value_or(d.m_rank);
    d.m_result = r.real("result").value_or(d.m_result);
    d.m_score = r.int64("score").value_or(d.m_score);
    d.m_resultType = r.int64("resultType").value_or(d.m_resultType);
    d.m_dealIndex = r.int64("dealIndex").value_or(d.m_dealIndex);
    d.m_played = r.boolean("played").value_or(false);
    d.m_nbUnreadMessages = r.int64("nbUnreadMessages").value_or(d.m_nbUnreadMessages);
    return d;
}

} // namespace qv
