#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct LocalAccount;
struct RecordedRequest;
struct ScriptedAnswer;

// Each account's book of past tournaments, kept in the account's record of the data file: the
// archives per category (newest first, answered by offset and count). A fresh book holds no
// tournament. Free training and the federations' archives are read from the games
// (LocalTrainingRoutes, LocalFederationRoutes).
// The start calls of categories without a tournament id resume the book's unfinished tournament;
// a deal started there counts as played once its game has finished.
//
// Other route files add their tournaments through addSeeder (every new book) or addTournament
// (one account); a route file reaches the book with server.findChild<LocalTournamentBook*>().
class LocalTournamentBook : public QObject {
    Q_OBJECT
public:
    // Adds to a new book: called once per account, after the built-in seeds.
    using Seeder = std::function<void(LocalTournamentBook& book, qint64 playerID)>;

    LocalTournamentBook(GameServer& server, LocalServerState& state);

    static void addSeeder(Seeder seeder);

    // "getTournamentArchives" from the player's book.
    ScriptedAnswer archives(const RecordedRequest& request);
    // A start of a category without a tournament id goes on with the book's unfinished tournament.
    ScriptedAnswer resume(const RecordedRequest& request, ScriptedAnswer start, qint64 category);
    // The deal the caller is playing at the book's tournament; empty when none.
    QString runningDealOf(const RecordedRequest& request, const QString& tournamentID);
    // The caller left the book's tournament: it is finished, played or not.
    void finishTournament(const RecordedRequest& request, const QString& tournamentID);

    // An archive as "getTournamentArchives" lists it ("tournamentID", "date" in ms, "finished",
    // "rank", "nbPlayers", "result", "resultType", "listPlayedDeals", "masterPoints", "name",
    // "nbUnreadMessages"...), put first (newest) in the category's list. Category 9 lists are kept
    // per author: pass the author's id.
    void addTournament(qint64 playerID, qint64 category, const QJsonObject& archive,
                       const QString& authorID = QString());
    QJsonArray tournaments(qint64 playerID, qint64 category, const QString& authorID = QString());
    // The category's list replaced, newest first.
    void replaceTournaments(qint64 playerID, qint64 category, const QJsonArray& list);
    // The player's tournament of that id is finished, played or not.
    void finish(qint64 playerID, const QString& tournamentID);

    // The archive object with the dates of a seed: i days before now. A rank above 0 stands for
    // "ranked": the rank itself follows from the result.
    static QJsonObject archive(const QString& tournamentID, qint64 daysAgo, bool finished, qint64 rank,
                               qint64 nbPlayers, double result, qint64 resultType, qint64 playedDeals);

private:
    QJsonObject& bookOf(LocalAccount& account);
    void seed(LocalAccount& account);
    static QString listKey(qint64 category, const QString& authorID);
    QJsonArray listOf(QJsonObject& book, qint64 category, const QString& authorID);
    // Deals started at the book's tournaments become played once their games have finished.
    void settle(QJsonObject& book, qint64 playerID);

    LocalServerState& m_state;
};

} // namespace qv::local
