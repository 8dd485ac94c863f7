/*
 * Holds one player's line in a ranking as a value type. SeriesRanking builds it per row through
 * itemWithDictionary, which just forwards to fromDictionary. Missing texts are unset optionals,
 * while a missing rank, result or player ID is -1, so callers test the two kinds differently.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// One row of a series ranking.
class SeriesRankingItem {
public:
    SeriesRankingItem() = default;

    static SeriesRankingItem fromDictionary(const QJsonObject& dictionary);
    static SeriesRankingItem itemWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    // The rank as a decimal number.
    QString description() const { return QString::number(m_rank); }

    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(std::optional<QString> v) { m_pseudo = std::move(v); }
    double result() const { return m_result; }
    void setResult(double v) { m_result = v; }
    // -1 moving down, 0 staying, 1 moving up.
    qint32 trend() const { return m_trend; }
    void setTrend(qint32 v) { m_trend = v; }
    qint64 numPlayedTournament() const { return m_numPlayedTournament; }
    void setNumPlayedTournament(qint64 v) { m_numPlayedTournament = v; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 v) { m_playerID = v; }
    bool hasPhoto() const { return m_hasPhoto; }
    void setHasPhoto(bool v) { m_hasPhoto = v; }
    bool connected() const { return m_connected; }
    void setConnected(bool v) { m_connected = v; }

private:
    // -1 means no rank; description() then gives "-1", so test the rank before printing it.
    qint64 m_rank = -1;
    std::optional<QString> m_pseudo;
    // Negative so that a real result of zero can be told from a missing one.
    double m_result = -1.0;
    qint32 m_trend = 0;
    // Here 0 covers both no tournaments played and no value sent.
    qint64 m_numPlayedTournament = 0;
    std::optional<QString> m_countryCode;
    qint64 m_playerID = -1;
    bool m_hasPhoto = false;
    bool m_connected = false;
};

} // namespace qv
