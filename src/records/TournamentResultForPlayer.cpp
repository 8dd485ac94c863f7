/*
 * Reads a player's ranking row from JSON and formats a short text of it. Values that cannot be
 * read fall back to the record's defaults, with the two point totals given a different default for
 * parsed rows.
 */
#include "records/TournamentResultForPlayer.h"

#include "platform/JsonReader.h"

namespace qv {

TournamentResultForPlayer TournamentResultForPlayer::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    TournamentResultForPlayer p;
    // Set before the reads below, which use the current field as fallback: a row without points
    // ends at -1, whereas a default-constructed record has 0.0.
    p.m_masterPoints = -1.0;
    p.m_quavindelPoints = -1.0;
    p.m_nbTotalPlayer = r.int64("nbTotalPlayer").value_or(p.m_nbTotalPlayer);
    p.m_nbDealPlayed = r.int64("nbDealPlayed").value_or(p.m_nbDealPlayed);
    p.m_playerID = r.int64("playerID").value_or(p.m_playerID);
    p.m_rank = r.int64("rank").value_or(p.m_rank);
    p.m_result = r.real("result").value_or(p.m_result);
    p.m_playerPseudo = r.text("playerPseudo");
    p.m_playerHasPhoto = r.boolean("avatarPresent").value_or(false);
    // A missing date becomes a null QDateTime, since this field is not optional.
    p.m_dateLastPlay = r.msDate("dateLastPlay").value_or(QDateTime());
    p.m_serie = r.text("playerSerie");
    p.m_countryCode = r.text("countryCode");
    p.m_connected = r.boolean("connected").value_or(false);
    p.m_masterPoints = r.real("masterPoints").value_or(p.m_masterPoints);
    p.m_quavindelPoints = r.real("qvPoints").value_or(p.m_quavindelPoints);
    p.m_teamPoints = r.int64("teamPoints").value_or(p.m_teamPoints);
    p.m_teamID = r.text("teamID");
    p.m_teamName = r.text("teamName");
    p.m_captain = r.boolean("captain").value_or(false);
    p.m_section = r.text("section");
    return p;
}

TournamentResultForPlayerPtr
TournamentResultForPlayer::resultForPlayerFromDictionary(const QJsonObject& dictionary) {
    return std::make_shared<TournamentResultForPlayer>(fromDictionary(dictionary));
}

QString TournamentResultForPlayer::description() const {
    // The casts match %lld whatever type qint64 is on the platform. Result 0.5, rank 3 of 120
    // gives "0.500000 3/120".
    return QString::asprintf("%f %lld/%lld", m_result, static_cast<long long>(m_rank),
                             static_cast<long long>(m_nbTotalPlayer));
}

} // namespace qv
