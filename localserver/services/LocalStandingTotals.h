#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
struct LocalGameRecord;

// Every player's totals over the deals he finished, each deal measured on its field (the first
// game of each player who finished it and, but for a duel's deal, the robots' table, as the deal
// results measure it), kept beside the games so that a ranking or a profile reads them without
// going through everyone's history. A game stored at a table changes the totals of its deal's
// players only; anything else that changes the games (a data file read, a game put in by hand) has
// them worked out again.
// Lesson practice deals do not count.
class LocalStandingTotals : public QObject {
    Q_OBJECT
public:
    // What one deal gives a player.
    struct Deal {
        double share = 0; // match points, a fraction
        double imps = 0;
        qint64 category = 0;
        int period = 0; // LocalPlayerStanding::periodOf its date
        QString tournamentID;
        qint64 tournamentDeals = 0; // how many deals its tournament has
    };
    // A player's series tournaments of one period, those whose deals he has all finished: one under
    // way is not played yet.
    struct Series {
        qint64 tournaments = 0;
        // The sum of each tournament's mean share.
        double results = 0;
    };
    struct Totals {
        qint64 deals = 0;
        double points = 0;
        double shares = 0;
        double imps = 0;
        // By deal id, so that the sums come out the same whatever the order the games came in.
        QMap<QString, Deal> byDeal;
        // By period (LocalPlayerStanding::periodOf).
        QMap<int, Series> series;
    };

    // The totals kept beside the state's games, made on first use.
    static LocalStandingTotals& of(const LocalServerState& state);

    // The player's totals as the games stand now; empty for one who finished nothing.
    const Totals& totalsOf(qint64 playerID);

    // A game just put in the store: only its deal's field is measured again.
    void noteStored(const LocalGameRecord& game);

private:
    explicit LocalStandingTotals(LocalServerState& state);

    struct Seat {
        qint64 playerID = 0;
        qint64 score = 0;
        qint64 category = 0;
        qint64 date = 0;
        QString tournamentID;
        qint64 tournamentDeals = 0;
    };
    struct Field {
        QList<Seat> seats;
        std::optional<qint64> robots;
    };

    void sync();
    void rebuild();
    // Adds the game to its deal's field; false when it does not count or its player is there.
    bool enter(const LocalGameRecord& game);
    // The field's players measured against each other again; their totals summed unless a rebuild
    // sums everyone once at its end.
    void measure(const QString& dealID, bool andSum);
    void sum(qint64 playerID);

    const LocalServerState& m_state;
    quint64 m_revision = 0;
    bool m_built = false;
    QHash<QString, Field> m_fields;
    QHash<qint64, Totals> m_players;
};

} // namespace qv::local
