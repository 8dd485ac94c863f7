#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct RecordedRequest;

// The deal result calls of the local server, read from the games finished at its tables: the
// summary of a deal (the player's tournament with a result per deal, the most played contracts of
// a field made of the players of the deal, the robots' table on the same cards and one forfeit, and
// the three deal texts), and the federation lists the result screen registers from.
class LocalResultRoutes : public QObject {
    Q_OBJECT
public:
    // The field of a deal besides its players: the robots' table and one forfeited player.
    static constexpr qint64 kForfeitScore = -32000;

    LocalResultRoutes(GameServer& server, LocalServerState& state);

    // The "getDealResultSummary" answer for the player, or none when the player did not finish the
    // deal.
    std::optional<QJsonObject> dealResultSummary(qint64 playerID, const QString& dealID, qint64 category,
                                                 qint64 nbMax) const;

    // Match points (fraction of 1) or average IMPs of one score against the others. A forfeit scores
    // nothing; in match points everyone beats it, in IMPs it is left out.
    static double resultAgainst(qint64 score, const QList<qint64>& others, qint64 resultType);
    static qint64 imps(qint64 difference);
    // The robots' table of a played deal, played out; empty when it cannot be.
    QJsonObject robotsRecord(const QJsonObject& played) const;

private:
    struct Row {
        QJsonObject game; // the finished record, or the made-up row of the field
        qint64 playerID = 0;
        qint64 score = 0;
        double result = 0;
        qint64 rank = -1;
    };
    QList<Row> fieldOf(const QString& dealID, qint64 resultType) const;
    QJsonObject federationSummary(const QString& federation) const;

    LocalServerState& m_state;
};

} // namespace qv::local
