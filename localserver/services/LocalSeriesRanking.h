#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qv::local {

class LocalServerState;

// The ranking of the local accounts' series over one period (a calendar month): the generated
// players of the series, and every account, each placed by the series tournaments his own games
// finished in the period (LocalPlayerStanding). An account that played none stands unranked at the
// end. Every page that shows an account's series figures reads them here: the series summary and
// ranking, the profile's series status and the friends' statuses.
class LocalSeriesRanking {
public:
    static constexpr qint64 kGeneratedPlayers = 300;
    // The generated rows at the end that the period did not rank.
    static constexpr qint64 kGeneratedUnranked = 6;

    struct Row {
        qint64 playerID = 0;
        QString pseudo;
        QString countryCode;
        bool avatar = false;
        bool connected = false;
        qint64 tournaments = 0;
        // A fraction; 0 when unranked.
        double result = 0;
        // -1 when unranked.
        qint64 rank = -1;
        int trend = 0;
    };

    // The ranking of the series in the period that holds `at`; only the accounts' series holds them.
    LocalSeriesRanking(LocalServerState& state, const QString& serie,
                       const QDateTime& at = QDateTime::currentDateTimeUtc());

    qint64 size() const { return m_rows.size(); }
    const Row& row(qint64 index) const { return m_rows.at(index); }
    // The index of the player's row, -1 when he is not in the series.
    qint64 indexOf(qint64 playerID) const;
    // The row as "getRankingSerie2" lists it.
    static QJsonObject toJson(const Row& row);
    // The player's series status as the profile and the friends' list give it.
    QJsonObject statusOf(qint64 playerID) const;

    // The series and the row of a generated player of a series ranking, whatever his rank; none for
    // any other id.
    static std::optional<std::pair<QString, Row>> generatedPlayer(qint64 playerID);
    // The series status of a player the rankings make up, as his profile and his friends' list give
    // it: a series ranking's player at his row, a main ranking's in his series without a rank; none
    // for any other id.
    static std::optional<QJsonObject> madeUpStatus(LocalServerState& state, qint64 playerID);
    // Every generated player of every series ranking, series by series.
    static QList<std::pair<QString, Row>> generatedPlayers();

    // The trend of a ranked player: up among the first fifth, else staying.
    static int trendOf(qint64 rank, qint64 players);
    // The period holding `at`, and the one before it.
    static QDateTime periodStart(const QDateTime& at);
    static QDateTime periodEnd(const QDateTime& at);

private:
    QString m_serie;
    QList<Row> m_rows;
};

} // namespace qv::local
