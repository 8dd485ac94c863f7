/*
 * Gathers what is shown about one played deal: the player's result, the most played contracts, the
 * analysis texts and the chat room. Nested objects go to their own classes' readers, and a part
 * that is absent is left at its default.
 */
#include "records/DealResultSummary.h"

#include "platform/JsonReader.h"

namespace qv {

DealResultSummary DealResultSummary::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    DealResultSummary s;
    if (const auto result = r.object("result"))
        s.m_result = ResultDealTournament::resultWithDictionary(*result);
    if (const auto rows = r.objectArray("mostPlayedContracts")) {
        // Filled aside and moved in whole; without a readable list the member is not touched.
        QList<TournamentResultPtr> contracts;
        contracts.reserve(rows->size());
        for (const QJsonObject& row : *rows)
            contracts.append(TournamentResult::resultWithDictionary(row));
        s.m_mostPlayedContracts = std::move(contracts);
    }
    s.m_cardPlay = r.text("cardPlay").value_or(QString());
    s.m_par = r.text("par").value_or(QString());
    s.m_analysis = r.text("analysis").value_or(QString());
    s.m_gameID = r.text("gameID");
    // Falls back to -1 because 0 could be a real index.
    s.m_indexPlayerResult = r.int64("indexPlayerResult").value_or(-1);
    s.m_nbPlayers = r.int64("nbPlayers").value_or(0);
    s.m_nbContracts = r.int64("nbContracts").value_or(0);
    if (const auto room = r.object("chatroom"))
        s.m_chatroom = ChatRoom::fromDictionary(*room);
    return s;
}

} // namespace qv
