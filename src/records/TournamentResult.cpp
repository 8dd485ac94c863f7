#include "records/TournamentResult.h"

#include "model/BridgeHelper.h"
#include "platform/JsonReader.h"

namespace qv {

std::optional<Contract> TournamentResult::contractFromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    const auto text = r.text("contract");
    const auto declarer = r.text("declarer");
    if (!text || !declarer)
        return std::nullopt;
    const QChar letter = declarer->isEmpty() ? QLatin1Char(' ') : declarer->at(0);
    return Contract::fromContract(*text, BridgeHelper::playerForLetter(letter));
}

TournamentResult TournamentResult::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    TournamentResult row;
    row.m_contract = contractFromDictionary(dictionary);
    row.m_nbPlayerSameGame = r.int64("nbPlayerSameGame").value_or(row.m_nbPlayerSameGame);
    row.m_nbTricks = r.int64("nbTricks").value_or(row.m_nbTricks);
    row.m_rank = r.int64("rank").value_or(row.m_rank);
    row.m_nbTotalPlayer = r.int32("nbTotalPlayer").value_or(row.m_nbTotalPlayer);
    row.m_result = r.real("result").value_or(row.m_result);
    row.m_score = r.int64("score").value_or(row.m_score);
    row.m_resultType = r.int32("resultType").value_or(row.m_resultType);
    row.m_played = r.boolean("played").value_or(false);
    row.m_pseudo = r.text("playerPseudo");
    row.m_gameID = r.text("gameIDstr");
    row.m_playerID = r.int64("playerID").value_or(row.m_playerID);
    row.m_hasAvatar = r.boolean("avatarPresent").value_or(false);
    row.m_countryCode = r.text("countryCode");
    row.m_lead = r.text("lead");
    row.m_connected = r.boolean("connected").value_or(false);
    return row;
}

TournamentResultPtr TournamentResult::resultWithDictionary(const QJsonObject& dictionary) {
    return std::make_shared<TournamentResult>(fromDictionary(dictionary));
}

} // namespace qv
