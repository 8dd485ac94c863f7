/*
 * Carries a player's series standing as a value type: period, series codes, tournament, figures
 * and display texts. fromDictionary fills it and does the derived work. The setters store just
 * what they are given, so changing the rank later doesn't move the player offset.
 */
#pragma once

#include "records/Tournament.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// The player's series summary for the current period. Dates are UTC; a null QDateTime means none.
class SerieRankingForPlayer2 {
public:
    SerieRankingForPlayer2() = default;

    static SerieRankingForPlayer2 fromDictionary(const QJsonObject& dictionary);

    // Test isNull() before showing it, since a missing date raises no error.
    const QDateTime& datePeriodStart() const { return m_datePeriodStart; }
    void setDatePeriodStart(QDateTime v) { m_datePeriodStart = std::move(v); }
    const QDateTime& datePeriodEnd() const { return m_datePeriodEnd; }
    void setDatePeriodEnd(QDateTime v) { m_datePeriodEnd = std::move(v); }
    // "NC" (unclassified) is held as "SNC", the code the series badge draws.
    const std::optional<QString>& playerSerie() const { return m_playerSerie; }
    // Stores the code as given; the change from "NC" to "SNC" happens in fromDictionary, so pass
    // "SNC" here.
    void setPlayerSerie(std::optional<QString> v) { m_playerSerie = std::move(v); }
    const std::optional<QString>& previousPlayerSerie() const { return m_previousPlayerSerie; }
    void setPreviousPlayerSerie(std::optional<QString> v) { m_previousPlayerSerie = std::move(v); }
    const TournamentPtr& currentTournament() const { return m_currentTournament; }
    void setCurrentTournament(TournamentPtr v) { m_currentTournament = std::move(v); }
    qint64 nbTournamentPlayed() const { return m_nbTournamentPlayed; }
    void setNbTournamentPlayed(qint64 v) { m_nbTournamentPlayed = v; }
    qint64 nbPlayerSerie() const { return m_nbPlayerSerie; }
    void setNbPlayerSerie(qint64 v) { m_nbPlayerSerie = v; }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    // Reads 0.0 both for a real zero and for a missing result.
    double resultPlayer() const { return m_resultPlayer; }
    void setResultPlayer(double v) { m_resultPlayer = v; }
    // -1 moving down, 0 staying, 1 moving up.
    qint32 trend() const { return m_trend; }
    void setTrend(qint32 v) { m_trend = v; }
    const std::optional<QString>& trendText() const { return m_trendText; }
    void setTrendText(std::optional<QString> v) { m_trendText = std::move(v); }
    const std::optional<QString>& trendSerie() const { return m_trendSerie; }
    void setTrendSerie(std::optional<QString> v) { m_trendSerie = std::move(v); }
    const std::optional<QString>& bonusText() const { return m_bonusText; }
    void setBonusText(std::optional<QString> v) { m_bonusText = std::move(v); }
    const std::optional<QString>& bonusDescriptionText() const { return m_bonusDescriptionText; }
    void setBonusDescriptionText(std::optional<QString> v) { m_bonusDescriptionText = std::move(v); }
    qint64 playerOffset() const { return m_playerOffset; }
    void setPlayerOffset(qint64 v) { m_playerOffset = v; }

private:
    QDateTime m_datePeriodStart;
    QDateTime m_datePeriodEnd;
    std::optional<QString> m_playerSerie;
    std::optional<QString> m_previousPlayerSerie;
    TournamentPtr m_currentTournament;
    qint64 m_nbTournamentPlayed = 0;
    qint64 m_nbPlayerSerie = 0;
    // -1 means no rank is known. The counts above default to 0 instead, so for them a missing
    // value looks like a real zero.
    qint64 m_rank = -1;
    double m_resultPlayer = 0.0;
    // A missing trend therefore reads as staying.
    qint32 m_trend = 0;
    // Optional, so that a text that was not sent stays distinct from an empty one.
    std::optional<QString> m_trendText;
    std::optional<QString> m_trendSerie;
    std::optional<QString> m_bonusText;
    std::optional<QString> m_bonusDescriptionText;
    // -1 makes fromDictionary use the rank instead. The field is 64 bits wide, though it is read
    // as 32, because it may take over the 64-bit rank.
    qint64 m_playerOffset = -1;
};

} // namespace qv
