#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv::local {

// The day tournaments of the four time zones and the elite and easy series of the local server.
// What a player has done in a day tournament is read from the games finished at the tables (the
// standings); the store only names the tournaments and the older ones a player has played.
class LocalModeStore {
public:
    enum class SeriesState { Open, PeriodProcessing, Closed };

    // As many as the tables deal in any tournament.
    static constexpr qint64 kDealCount = 4;
    static constexpr qint64 kZoneCount = 4;

    // A player's place in a tournament, from its games.
    struct Standing {
        qint64 played = 0;
        double result = 0;
        qint64 rank = -1;
        qint64 players = 0;
        qint64 lastPlay = 0; // ms since the epoch; 0 when nothing was played
        qint64 current = -1; // the deal under way, 1-based; -1 when none is
    };
    using Standings =
        std::function<Standing(qint64 playerID, const QString& tournamentID, qint64 resultType)>;
    // A tournament the player has begun: how many deals he finished there (none while the first is
    // under way), when the last, and how its games were scored.
    struct TournamentPlayed {
        QString id;
        qint64 played = 0;
        qint64 lastPlay = 0;
        qint64 resultType = 1;
    };
    using DayPlayed = TournamentPlayed;
    using SeriesPlayed = TournamentPlayed;
    // The player's day tournaments, current or not, read from his games in one pass, and those he
    // has begun at a table.
    using PlayedDays = std::function<QList<DayPlayed>(qint64 playerID)>;
    // When the server's first day tournaments began, kept with its data.
    using Anchor = std::function<QDateTime()>;
    // The player's series tournaments of a category, read from his games in one pass and from the
    // tables he has begun: those of its ids and those an earlier version kept under other ids.
    using PlayedSeries = std::function<QList<SeriesPlayed>(qint64 playerID, qint64 category)>;

    LocalModeStore();

    // The rank a result earns among that many players, so that a better result never has a worse
    // rank in the seeded lists: match points as a share, IMPs around an even score.
    static qint64 rankFor(double result, qint64 resultType, qint64 players);

    // A day tournament's standing reads its whole field: the archives ask for it only for the rows
    // they show.
    void setStandings(Standings standings) { m_standings = std::move(standings); }
    void setPlayedDays(PlayedDays played) { m_playedDays = std::move(played); }
    void setAnchor(Anchor anchor) { m_anchor = std::move(anchor); }
    // A series tournament's standings rank the players only, not the robots' table. They read the
    // tournament's whole field, so they are asked only for the rows an answer shows.
    void setSeriesStandings(Standings standings) { m_seriesStandings = std::move(standings); }
    void setPlayedSeries(PlayedSeries played) { m_playedSeries = std::move(played); }
    void setNow(const QDateTime& now) { m_now = now; }
    QDateTime now() const { return m_now.isValid() ? m_now : QDateTime::currentDateTimeUtc(); }

    // ---- Day tournaments ----
    // The lists end before this zone: fewer than four answers a short list.
    void setZoneCount(qint64 count) { m_zoneCount = count; }
    qint64 zoneCount() const { return m_zoneCount; }
    // How many finished day tournaments of earlier days a new player is given, played out by the
    // robots in the player's seat; with passedOut, each has one deal, passed out, so that hundreds of
    // them cost no play.
    void setOldDayArchives(qint64 count, bool passedOut = false) {
        m_oldDayArchives = count;
        m_oldDayArchivesPassedOut = passedOut;
    }
    qint64 oldDayArchives() const { return m_oldDayArchives; }
    // A zone's tournament closes every day at its local midnight; the next day's opens then. The
    // first day's keeps the plain id, the n-th day after it has "-n" added.
    static QString dayTournamentID(qint64 list, qint64 zone, qint64 day = 0);
    QString currentDayTournamentID(qint64 list, qint64 zone) const;
    // When the zone's running tournament closes.
    QDateTime dayEnd(qint64 zone) const;
    // When the day tournament of this id closes, or closed; none for any other id.
    std::optional<QDateTime> dayTournamentEnd(const QString& id) const;
    bool oldDayArchivesPassedOut() const { return m_oldDayArchivesPassedOut; }
    static QString oldDayTournamentID(qint64 index);
    static qint64 oldDayResultType(qint64 index) { return index % 2 == 0 ? 1 : 2; }
    // How a day tournament of this id is scored, current or old; none for any other id.
    static std::optional<qint64> dayResultType(const QString& id);
    static QString zoneKey(qint64 zone);
    // Whether the id names a day tournament running now.
    bool isDayTournament(const QString& id) const;
    QJsonArray timezoneTournaments(qint64 playerID) const;
    // Deals of the current day tournament the player has played; 0 for any other id.
    qint64 dayPlayed(qint64 playerID, const QString& id) const;
    QJsonObject dayArchives(qint64 playerID, qint64 offset, qint64 count) const;
    // The running day tournaments the player began and has deals left to play in: those of his
    // archives that are not finished, read without them.
    qint64 unfinishedDayTournaments(qint64 playerID) const;

    // ---- Elite (10) and easy (29) series ----
    static bool isSeriesCategory(qint64 category) { return category == 10 || category == 29; }
    // The elite series is scored in IMPs, the easy one in match points.
    static qint64 seriesResultType(qint64 category) { return category == 29 ? 1 : 2; }
    // Every player plays the same tournaments in the same order: "S10-1", "S10-2"...
    static QString seriesTournamentID(qint64 category, qint64 number);
    // The number of a tournament of the category's series; none for any other id.
    static std::optional<qint64> seriesNumber(qint64 category, const QString& id);
    void setSeriesState(qint64 category, SeriesState state) { series(category).state = state; }
    // How many tournaments the period holds.
    void setSeriesTotal(qint64 category, qint64 total) { series(category).total = total; }
    // The exception type that keeps the series from being played, or empty.
    QString seriesException(qint64 category) const;
    // The player's figures, read from his games: a new player has played nothing. The tournaments
    // played count those finished in this calendar month, the period of the series.
    QJsonObject seriesSummary(qint64 playerID, qint64 category, qint64 nbArchives) const;
    // The same tournaments as the archives list them.
    QJsonObject seriesArchives(qint64 playerID, qint64 category, qint64 offset, qint64 count) const;
    // The tournament the player's play goes on with: the one he has deals left in, else the first
    // he has not played.
    QString seriesTournamentToPlay(qint64 playerID, qint64 category) const;
    // The player's tournaments of the series he has deals left to play in.
    qint64 unfinishedSeriesTournaments(qint64 playerID, qint64 category) const;

private:
    struct Series {
        SeriesState state = SeriesState::Open;
        qint64 total = 12;
    };
    struct SeriesPlay {
        SeriesPlayed played;
        qint64 number = 0; // 0 for an earlier version's
    };
    // The player's tournaments of the series, newest first, those of an earlier version last.
    QList<SeriesPlay> seriesPlays(qint64 playerID, qint64 category) const;
    QJsonObject seriesRow(qint64 playerID, const SeriesPlay& play) const;
    qint64 dateOf(const SeriesPlay& play) const;
    Series& series(qint64 category) { return m_series[category]; }
    Series seriesOf(qint64 category) const { return m_series.value(category); }
    QJsonObject dayTournament(qint64 playerID, qint64 list, qint64 zone) const;
    Standing standingOf(qint64 playerID, const QString& id, qint64 resultType) const;
    QJsonObject archiveRow(const QString& id, qint64 zone, qint64 resultType, const Standing& standing,
                           bool finished, qint64 date) const;

    struct DayOf {
        qint64 list = 0;
        qint64 zone = 0;
        qint64 day = 0;
    };
    static std::optional<DayOf> dayOf(const QString& id);
    static QDateTime endAfter(qint64 zone, const QDateTime& at);
    qint64 dayNumber(qint64 zone) const;

    Standings m_standings;
    PlayedDays m_playedDays;
    Anchor m_anchor;
    Standings m_seriesStandings;
    PlayedSeries m_playedSeries;
    QDateTime m_now;
    qint64 m_zoneCount = kZoneCount;
    qint64 m_oldDayArchives = 0;
    bool m_oldDayArchivesPassedOut = false;
    QHash<qint64, Series> m_series;
};

} // namespace qv::local
