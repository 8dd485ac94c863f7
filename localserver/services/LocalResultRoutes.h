#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class LocalParSolver;
class LocalServerState;
class GameServer;
struct RecordedRequest;

// The deal result calls of the local server, read from the games finished at its tables: the
// summary of a deal (the player's tournament with a result per deal, the most played contracts of
// a field made of the players of the deal and the robots' table on the same cards, and
// the three deal texts), and the federation lists the result screen registers from.
// Ranks, counts and percentages are all measured on that one field, so that they agree.
class LocalResultRoutes : public QObject {
    Q_OBJECT
public:
    // The score a forfeited deal is stored with.
    static constexpr qint64 kForfeitScore = -32000;
    // The robots' table's seat ids in the field.
    static constexpr qint64 kRobotsID = -2;

    LocalResultRoutes(GameServer& server, LocalServerState& state, LocalParSolver& pars);

    // The "getDealResultSummary" answer for the player, or none when the player did not finish the
    // deal.
    std::optional<QJsonObject> dealResultSummary(qint64 playerID, const QString& dealID, qint64 category,
                                                 qint64 nbMax) const;
    // When a tournament of the player ends (ms since 1970), for those that end at a set time.
    using TournamentEnd = std::function<std::optional<qint64>(qint64 playerID, const QString& tournamentID)>;
    void setTournamentEnd(TournamentEnd end) { m_tournamentEnd = std::move(end); }
    // The name of a tournament that has one of its own, as a private run.
    using TournamentName = std::function<std::optional<QString>(const QString& tournamentID)>;
    void setTournamentName(TournamentName name) { m_tournamentName = std::move(name); }
    // The index of the player's deal of the tournament under way, or -1.
    using RunningDeal = std::function<qint64(qint64 playerID, const QString& tournamentID)>;
    void setRunningDeal(RunningDeal running) { m_runningDeal = std::move(running); }

    // Match points (fraction of 1) or average IMPs of one score against the others. A forfeit scores
    // nothing; in match points everyone beats it, in IMPs it is left out.
    static double resultAgainst(qint64 score, const QList<qint64>& others, qint64 resultType);
    // Whether the robots' table is of the field of the played deal's.
    static bool robotsTableJoins(const QJsonObject& played);
    // The robots' table of a played deal, played out; empty when it cannot be.
    static QJsonObject robotsRecord(const QJsonObject& played);
    // The robots' tables kept played out, the most recently looked at.
    static constexpr qsizetype kRobotsRecordsKept = 1024;
    static qsizetype robotsRecordsHeld();

    struct Row {
        QJsonObject game; // the finished record
        qint64 playerID = 0;
        qint64 score = 0;
        double result = 0;
        qint64 rank = -1;
    };
    // The players' first games of the deal and the robots' table when it joins, each measured
    // against the rest.
    static QList<Row> fieldOf(const LocalServerState& state, const QString& dealID, qint64 resultType);
    // The field's results grouped by contract, declarer and score, the most played first and level
    // ones by rank; a group is shown by the player's own row when he is in it.
    struct ContractGroup {
        const Row* row = nullptr;
        qint64 count = 0;
    };
    static QList<ContractGroup> mostPlayed(const QList<Row>& field, qint64 playerID);

    // A player's place in a tournament over the deals played: the mean match points or the IMP
    // total, ranked among everyone who played one of its deals.
    struct Standing {
        qint64 played = 0;
        double result = 0;
        qint64 rank = -1;
        qint64 players = 0;
    };
    // robotsApart (a private tournament's): ranked and counted among the people only.
    static Standing standing(const LocalServerState& state, qint64 playerID, const QString& tournamentID,
                             qint64 resultType, bool robotsApart = false);
    // Everyone's place in the tournament, by player id.
    static QHash<qint64, Standing> standings(const LocalServerState& state, const QString& tournamentID,
                                             qint64 resultType);
    // The people ranked among themselves, the robots' table they are measured against unranked.
    static void rankRobotsApart(QHash<qint64, Standing>& places);

private:
    // The par of the deal a finished record holds, as the solver found it and kept it with every
    // game of the deal. While not found yet it is searched for a later request and the text says
    // so; a deal the search could not settle says it has none.
    QString parOf(const QJsonObject& played) const;

    LocalServerState& m_state;
    LocalParSolver& m_pars;
    TournamentEnd m_tournamentEnd;
    TournamentName m_tournamentName;
    RunningDeal m_runningDeal;
};

} // namespace qv::local
