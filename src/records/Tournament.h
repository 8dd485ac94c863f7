#pragma once

#include "records/DealSettings.h"
#include "records/TournamentResultForPlayer.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qv {

class Tournament;
using TournamentPtr = std::shared_ptr<Tournament>;

// One tournament as the client knows it. The game table and the game-mode starters change its
// progress fields in place, so it is shared by reference. Dates are UTC; a null QDateTime means none.
class Tournament {
public:
    // The plain record: no deals, not played, engine version 0.
    Tournament() = default;

    // Numbers also accepted as numeric texts; never fails.
    static Tournament fromDictionary(const QJsonObject& dictionary);
    static TournamentPtr tournamentWithDictionary(const QJsonObject& dictionary);

    // Identity is the id text; a tournament without an id equals nothing.
    bool isEqual(const Tournament& other) const;
    friend bool operator==(const Tournament& a, const Tournament& b) { return a.isEqual(b); }
    size_t hash(size_t seed = 0) const;

    QString description() const;

    // The end date has passed on the server's clock. A tournament without an end date is open.
    bool isClosed() const;
    bool isClosedOrPlayed() const { return isClosed() || m_played; }
    bool isInstant() const;
    // By begin date, earlier first: -1, 0 or 1. A missing begin date comes before any date.
    int compare(const Tournament& other) const;

    // 1-based position of the deal in dealIds, -1 when absent.
    qint32 indexOfDeal(const QString& dealID) const;
    void incrementPlayedDeals();
    void finishTournament();
    std::optional<QString> lastPlayedDeal() const;

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(std::optional<QString> v) { m_ID = std::move(v); }
    qint64 currentDealIndex() const { return m_currentDealIndex; }
    void setCurrentDealIndex(qint64 v) { m_currentDealIndex = v; }
    qint64 dealCount() const { return m_dealCount; }
    void setDealCount(qint64 v) { m_dealCount = v; }
    // 1 match points, 2 IMP.
    qint64 RankingType() const { return m_RankingType; }
    void setRankingType(qint64 v) { m_RankingType = v; }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    const QDateTime& beginDate() const { return m_beginDate; }
    void setBeginDate(QDateTime v) { m_beginDate = std::move(v); }
    const QDateTime& endDate() const { return m_endDate; }
    void setEndDate(QDateTime v) { m_endDate = std::move(v); }
    qint64 categoryID() const { return m_categoryID; }
    void setCategoryID(qint64 v) { m_categoryID = v; }
    bool played() const { return m_played; }
    void setPlayed(bool v) { m_played = v; }
    const TournamentResultForPlayerPtr& result() const { return m_result; }
    void setResult(TournamentResultForPlayerPtr v) { m_result = std::move(v); }
    // Seconds.
    double remainingTime() const { return m_remainingTime; }
    void setRemainingTime(double v) { m_remainingTime = v; }
    const QStringList& dealIds() const { return m_dealIds; }
    void setDealIds(QStringList v) { m_dealIds = std::move(v); }
    qint64 nbDealPlayed() const { return m_nbDealPlayed; }
    void setNbDealPlayed(qint64 v) { m_nbDealPlayed = v; }
    qint64 nbTotalPlayer() const { return m_nbTotalPlayer; }
    void setNbTotalPlayer(qint64 v) { m_nbTotalPlayer = v; }
    // The partner-training deal criteria; null when the answer has none.
    const DealSettingsPtr& settings() const { return m_settings; }
    void setSettings(DealSettingsPtr v) { m_settings = std::move(v); }
    bool isReplay() const { return m_isReplay; }
    void setIsReplay(bool v) { m_isReplay = v; }
    qint64 engineVersion() const { return m_engineVersion; }
    void setEngineVersion(qint64 v) { m_engineVersion = v; }
    qint64 playerOffset() const { return m_playerOffset; }
    void setPlayerOffset(qint64 v) { m_playerOffset = v; }
    const QDateTime& periodStartDate() const { return m_periodStartDate; }
    void setPeriodStartDate(QDateTime v) { m_periodStartDate = std::move(v); }
    const QDateTime& periodEndDate() const { return m_periodEndDate; }
    void setPeriodEndDate(QDateTime v) { m_periodEndDate = std::move(v); }
    const std::optional<QString>& type() const { return m_type; }
    void setType(std::optional<QString> v) { m_type = std::move(v); }

private:
    std::optional<QString> m_ID;
    qint64 m_currentDealIndex = -1;
    qint64 m_dealCount = -1;
    qint64 m_RankingType = 0;
    std::optional<QString> m_name;
    QDateTime m_beginDate;
    QDateTime m_endDate;
    qint64 m_categoryID = -1;
    bool m_played = false;
    TournamentResultForPlayerPtr m_result;
    double m_remainingTime = 0;
    QStringList m_dealIds;
    qint64 m_nbDealPlayed = 0;
    qint64 m_nbTotalPlayer = 0;
    DealSettingsPtr m_settings;
    bool m_isReplay = false;
    qint64 m_engineVersion = 0;
    qint64 m_playerOffset = -1;
    QDateTime m_periodStartDate;
    QDateTime m_periodEndDate;
    std::optional<QString> m_type;
};

inline size_t qHash(const Tournament& t, size_t seed = 0) {
    return t.hash(seed);
}

} // namespace qv
