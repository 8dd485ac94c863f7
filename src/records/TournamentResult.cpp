/*
 * Builds one result row on a deal from a JSON object. Small file-local helpers fetch and
 * type-check each value, and a value they cannot read leaves the field at its default from the
 * class. The link to the owning page is not part of the JSON, so whoever builds the page sets it
 * with setGlobal.
 */
#include "records/TournamentResult.h"

#include "model/BridgeHelper.h"
#include "platform/JsonReader.h"

namespace qv {

namespace {
// A ranking page holds thousands of rows: keys are looked up as Latin-1 views, without making a
// QString of each key for each row.
QJsonValue field(const QJsonObject& row, const char* key) {
    // An absent key gives an undefined value rather than an error, which the callers below turn
    // into no value.
    return row.value(QLatin1StringView(key));
}

std::optional<QString> text(const QJsonObject& row, const char* key) {
    const QJsonValue v = field(row, key);
    // Numbers, null and absent keys yield no value; an empty string is kept as a text.
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<qint64> int64(const QJsonObject& row, const char* key) {
    return JsonReader::toInt64(field(row, key), JsonReader::Mode::Strict);
}

std::optional<bool> boolean(const QJsonObject& row, const char* key) {
    return JsonReader::toBool(field(row, key), JsonReader::Mode::Strict);
}
} // namespace

std::optional<Contract> TournamentResult::contractFromDictionary(const QJsonObject& dictionary) {
    const auto contract = text(dictionary, "contract");
    const auto declarer = text(dictionary, "declarer");
    if (!contract || !declarer)
        return std::nullopt;
    // Calling at(0) on an empty text would read out of range, so a space stands in and leads to no
    // seat. For "S" the letter is S.
    const QChar letter = declarer->isEmpty() ? QLatin1Char(' ') : declarer->at(0);
    return Contract::fromContract(*contract, BridgeHelper::playerForLetter(letter));
}

TournamentResult TournamentResult::fromDictionary(const QJsonObject& dictionary) {
    const QJsonObject& d = dictionary;
    TournamentResult row;
    row.m_contract = contractFromDictionary(d);
    // The fallback is the field's own initial value, so a missing count here reads -1 while a
    // missing nbTotalPlayer reads 0. Changing a default in the header therefore changes what
    // parsing yields.
    row.m_nbPlayerSameGame = int64(d, "nbPlayerSameGame").value_or(row.m_nbPlayerSameGame);
    row.m_nbTricks = int64(d, "nbTricks").value_or(row.m_nbTricks);
    row.m_rank = int64(d, "rank").value_or(row.m_rank);
    row.m_nbTotalPlayer = qint32(int64(d, "nbTotalPlayer").value_or(row.m_nbTotalPlayer));
    row.m_result = JsonReader::toReal(field(d, "result"), JsonReader::Mode::Strict).value_or(row.m_result);
    row.m_score = int64(d, "score").value_or(row.m_score);
    row.m_resultType = qint32(int64(d, "resultType").value_or(row.m_resultType));
    row.m_played = boolean(d, "played").value_or(false);
    row.m_pseudo = text(d, "playerPseudo");
    row.m_gameID = text(d, "gameIDstr");
    row.m_playerID = int64(d, "playerID").value_or(row.m_playerID);
    row.m_hasAvatar = boolean(d, "avatarPresent").value_or(false);
    row.m_countryCode = text(d, "countryCode");
    row.m_lead = text(d, "lead");
    row.m_connected = boolean(d, "connected").value_or(false);
    return row;
}

TournamentResultPtr TournamentResult::resultWithDictionary(const QJsonObject& dictionary) {
    return std::make_shared<TournamentResult>(fromDictionary(dictionary));
}

} // namespace qv
