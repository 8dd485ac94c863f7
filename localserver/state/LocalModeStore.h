#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace qv::local {

// The day tournaments of the four time zones and the elite and easy series of the local server,
// with the player's archives of each. The counts the tests script live here; the deals the player
// finishes at the tables come from `playedDeals`.
class LocalModeStore {
public:
    enum class SeriesState { Open, PeriodProcessing, Closed };

    static constexpr qint64 kDealCount = 6;
    static constexpr qint64 kZoneCount = 4;

    // Deals the player finished at the tables in a tournament.
    using PlayedDeals = std::function<qint64(qint64 playerID, const QString& tournamentID)>;

    LocalModeStore();

    void setPlayedDeals(PlayedDeals count) { m_playedDeals = std::move(count); }
    void setNow(const QDateTime& now) { m_now = now; }
    QDateTime now() const { return m_now.isValid() ? m_now : QDateTime::currentDateTimeUtc(); }

    // ---- Day tournaments ----
    // The lists end before this zone: fewer than four answers a short list.
    void setZoneCount(qint64 count) { m_zoneCount = count; }
    // Finished day tournaments the player has beside the ones running now.
    // Until a test sets them, the day archives are the tournament book's.
    void setOldDayArchives(qint64 count) {
        m_oldDayArchives = count;
        m_ownDayArchives = true;
    }
    bool ownsDayArchives() const { return m_ownDayArchives; }
    static QString dayTournamentID(qint64 list, qint64 zone);
    static QString zoneKey(qint64 zone);
    // Whether the id names a current day tournament.
    bool isDayTournament(const QString& id) const;
    QJsonArray timezoneTournaments(qint64 playerID) const;
    // Deals of the current day tournament the player has played; 0 for any other id.
    qint64 dayPlayed(qint64 playerID, const QString& id) const;
    QJsonObject dayArchives(qint64 playerID, qint64 offset, qint64 count) const;

    // ---- Elite (10) and easy (29) series ----
    void setSeriesState(qint64 category, SeriesState state) { series(category).state = state; }
    void setSeriesCounts(qint64 category, qint64 total, qint64 played, qint64 archives, bool running);
    // The exception type that keeps the series from being played, or empty.
    QString seriesException(qint64 category) const;
    QJsonObject seriesSummary(qint64 category, qint64 nbArchives) const;
    // The tournament a play goes on with: the running one, else a new one that now runs.
    QString seriesTournamentToPlay(qint64 category);

private:
    struct Series {
        SeriesState state = SeriesState::Open;
        qint64 total = 12;
        qint64 played = 5;
        qint64 archives = 25;
        bool running = true;
        qint64 nextNumber = 100;
    };
    Series& series(qint64 category) { return m_series[category]; }
    Series seriesOf(qint64 category) const { return m_series.value(category); }
    QJsonObject dayTournament(qint64 playerID, qint64 list, qint64 zone) const;
    // How many deals the player has played in the zone's tournament before any table.
    static qint64 basePlayed(qint64 zone);

    PlayedDeals m_playedDeals;
    QDateTime m_now;
    qint64 m_zoneCount = kZoneCount;
    qint64 m_oldDayArchives = 14;
    bool m_ownDayArchives = false;
    QHash<qint64, Series> m_series;
};

} // namespace qv::local
