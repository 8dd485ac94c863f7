/*
 * Plain value holder for a standing in a series, handed around by shared pointer. A record is
 * default-built and filled through the setters, or produced by the dictionary factory, which
 * starts from the same member defaults. The setters store what they get without a range check, so
 * callers must keep to the codes noted at the getters.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class SeriesStatus;
using SeriesStatusPtr = std::shared_ptr<SeriesStatus>;

// A player's place in the series.
class SeriesStatus {
public:
    SeriesStatus() = default;

    static SeriesStatusPtr statusWithDictionary(const QJsonObject& dictionary);
    // Second name for the same factory; it only forwards, so both give equal records.
    static SeriesStatusPtr fromDictionary(const QJsonObject& dictionary) {
        return statusWithDictionary(dictionary);
    }

    const std::optional<QString>& serie() const { return m_serie; }
    void setSerie(std::optional<QString> v) { m_serie = std::move(v); }
    // -1: no rank.
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    qint64 numPlayerInSerie() const { return m_numPlayerInSerie; }
    void setNumPlayerInSerie(qint64 v) { m_numPlayerInSerie = v; }
    float result() const { return m_result; }
    void setResult(float v) { m_result = v; }
    // -1 down, 0 staying, 1 up.
    qint32 trend() const { return m_trend; }
    void setTrend(qint32 v) { m_trend = v; }
    qint64 nbTournamentPlayed() const { return m_nbTournamentPlayed; }
    void setNbTournamentPlayed(qint64 v) { m_nbTournamentPlayed = v; }
    // Items separated by ";", the parts of an item by "-".
    const QString& history() const { return m_history; }
    void setHistory(QString v) { m_history = std::move(v); }

private:
    // Has a state for none, while the numbers below start at 0.
    std::optional<QString> m_serie;
    qint64 m_rank = 0;
    qint64 m_numPlayerInSerie = 0;
    float m_result = 0.0f;
    qint32 m_trend = 0;
    qint64 m_nbTournamentPlayed = 0;
    QString m_history;
};

} // namespace qv
