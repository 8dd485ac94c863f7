/*
 * Reads the player's series summary from JSON. Two things are adjusted on the way: the current and
 * previous series codes pass through serieCode, and a missing player offset is replaced by the
 * rank, so the rank has to be read before that step.
 */
#include "records/SerieRankingForPlayer2.h"

#include "platform/JsonReader.h"

namespace qv {

namespace {

// Hands back anything other than "NC" unchanged, an unset code included.
std::optional<QString> serieCode(std::optional<QString> code) {
    if (code && *code == QLatin1String("NC"))
        return QStringLiteral("SNC");
    return code;
}

} // namespace

SerieRankingForPlayer2 SerieRankingForPlayer2::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    SerieRankingForPlayer2 s;
    s.m_datePeriodStart = r.msDate("datePeriodStart").value_or(QDateTime());
    s.m_datePeriodEnd = r.msDate("datePeriodEnd").value_or(QDateTime());
    s.m_playerSerie = serieCode(r.text("playerSerie"));
    s.m_previousPlayerSerie = serieCode(r.text("previousPlayerSerie"));
    if (const auto tournament = r.object("currentTournament"))
        s.m_currentTournament = Tournament::tournamentWithDictionary(*tournament);
    // Using the member itself as the fallback leaves the default to be set in the header alone.
    s.m_nbTournamentPlayed = r.int64("nbTournamentPlayed").value_or(s.m_nbTournamentPlayed);
    s.m_nbPlayerSerie = r.int64("nbPlayerSerie").value_or(s.m_nbPlayerSerie);
    s.m_rank = r.int64("rank").value_or(s.m_rank);
    s.m_resultPlayer = r.real("resultPlayer").value_or(s.m_resultPlayer);
    s.m_trend = r.int32("trend").value_or(s.m_trend);
    s.m_trendText = r.text("trendText");
    s.m_trendSerie = r.text("trendSerie");
    s.m_bonusText = r.text("bonusText");
    s.m_bonusDescriptionText = r.text("bonusDescriptionText");
    s.m_playerOffset = r.int32("playerOffset").value_or(s.m_playerOffset);
    // With rank 57 and no offset, the offset becomes 57. A sent -1 is treated the same way, and
    // without a rank it stays -1.
    if (s.m_playerOffset == -1)
        s.m_playerOffset = s.m_rank;
    return s;
}

} // namespace qv
