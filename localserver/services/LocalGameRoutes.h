#pragma once

#include "engine/LocalGame.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv::local {

class LocalServerState;
struct LocalGameRecord;
class GameServer;
struct RecordedRequest;
struct ScriptedAnswer;

// The game calls of the local server: every game start puts the user South at a table with three
// robots on the next deal of a tournament of that mode; the game's calls drive the engine and log
// its events on the session that started the game. Robots answer after the user, each after the
// robot delay (none by default). Finished games go to the state's game store, and so do the games
// left before their end, as forfeited. Each tournament's progress and the numbers that name games
// are kept in the state's data, so that a player who quits or signs in again goes on at the call
// or card of the deal left, never on a game id already taken; a server restarted finds each table
// at the call or card it was at.
class LocalGameRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kUserSeat = 2;
    // The deals of a tournament of a mode that has no count of its own.
    static constexpr qint64 kDealCount = 4;
    // The practice deals of the lesson course.
    static constexpr qint64 kLessonCategory = 22;
    // Both players of a duel get the same deals, and so does every player of a private tournament:
    // their tournament id seeds them.
    static constexpr qint64 kDuelCategory = 5;
    static constexpr qint64 kDayCategory = 6;
    // Partner training: the table shows the partner as a person, whom the robot North stands in for.
    static constexpr qint64 kPartnerCategory = 4;
    static constexpr qint64 kPrivateCategory = 15;
    static constexpr qint64 kTeamCategory = 12;
    // Tables one player keeps open; opening a further one closes the oldest (a replay goes, another
    // table's deal is dealt again when its tournament goes on).
    static constexpr qsizetype kMaxTablesPerPlayer = 16;
    // The longest free convention profile a play request may carry: it is kept with the game.
    static constexpr qsizetype kMaxConventionValue = 8192;
    // Withdrawals from a deal or a tournament one player makes in a day (held for the run): each
    // stores forfeited games that no play went into. A further one is refused; the deal waits.
    static constexpr int kMaxWithdrawalsPerDay = 50;

    LocalGameRoutes(GameServer& server, LocalServerState& state);
    ~LocalGameRoutes() override;

    // The end points that sit the player at a new table, with their category and the request's
    // key naming the tournament, if any.
    struct Start {
        const char* service;
        const char* endPoint;
        qint64 category;
        const char* idKey;
    };
    static QList<Start> starts();
    // A table of the start's category; the tournament from the request's key.
    ScriptedAnswer start(const RecordedRequest& request, const Start& start);

    ScriptedAnswer start(const RecordedRequest& request, qint64 category, const QString& tournamentID);
    // The caller's tournament of this start kept under no id of its own (as an earlier version kept
    // the series'), while it has deals left: its play goes on there, scored as it began. None
    // without one.
    std::optional<ScriptedAnswer> goOnUnnamed(const RecordedRequest& request, qint64 category);
    void setRobotDelay(int ms) { m_robotDelayMs = ms; }
    int robotDelay() const { return m_robotDelayMs; }

    // A number no game, table or tournament of this data file has had, on any run.
    qint64 takeNumber();
    // The running game, or null once it ended or was left.
    const LocalGame* game(const QString& gameID) const;
    // The 1-based index of the player's deal under way in the tournament; -1 when none is.
    qint64 runningIndex(qint64 playerID, const QString& tournamentID) const;
    // The player's tournament of that end point and id, begun and not played out, as a mode's list
    // names it, with his finished deals under "resultPlayer"; none when there is no such one.
    std::optional<QJsonObject> underWay(qint64 playerID, const QString& endPoint, qint64 category,
                                        const QString& tournamentID);
    // The player's tournaments of the category begun at a table and not played out, finished deals
    // there or not (a client that quit during the first deal has none): their ids and scoring.
    struct Begun {
        QString id;
        qint64 resultType = 1;
        qint64 begunAt = 0; // 0 when begun before it was kept
        qint64 dealCount = kDealCount;
    };
    QList<Begun> begun(qint64 playerID, qint64 category);
    // Test hook: the robot declarer of a running game spreads its cards; false when it cannot.
    bool spreadByRobotDeclarer(const QString& gameID);

    // A table on a finished game's deal for the caller, the user South again; with skipBids the
    // recorded auction is played before the table opens, unless it passed the deal out. A replay
    // is never stored as a result.
    ScriptedAnswer openReplay(const RecordedRequest& request, const QJsonObject& record, qint64 category,
                              bool skipBids);
    // The finished record of the player's replay that ended last, for its own result; held for the
    // run only.
    std::optional<QJsonObject> lastReplay(qint64 playerID) const;
    // The caller leaves a tournament in progress, named by its id or by the deal being played
    // there: the running deal and those not dealt yet are stored as forfeited and the tournament
    // is over. False when the caller has no such tournament.
    bool leaveTournament(const RecordedRequest& request, const QString& tournamentID, qint64 category,
                         const QString& dealID);
    // The caller's refusal once he has withdrawn kMaxWithdrawalsPerDay times today; none before.
    std::optional<ScriptedAnswer> withdrawalRefusal(const RecordedRequest& request) const;
    // How playOut plays a deal: by the robots, or passed out by all four seats (no play at all),
    // for a fixture that needs finished games by the hundred rather than their play.
    enum class PlayOut { Robots, PassedOut };
    // Plays the next `deals` deals of a tournament for the player with a robot in the player's seat,
    // as if the player had played them at a table from `playedAt` on, a minute each; the games are
    // stored finished.
    void playOut(qint64 playerID, const Start& start, const QString& tournamentID, qint64 resultType,
                 qint64 deals, const QDateTime& playedAt, PlayOut how = PlayOut::Robots);
    // The game the caller's session is playing; empty when none.
    QString runningGameOf(const RecordedRequest& request) const;
    // Logs an event of a running game on its session.
    void logEvent(const QString& gameID, const LocalGameEvent& event);
    // Told of each game stored, finished or forfeited (replays are never stored).
    void setStoredHook(std::function<void(const LocalGameRecord&)> hook) { m_stored = std::move(hook); }
    // Told of each deal dealt at a player's table, as the game starts.
    void setDealtHook(std::function<void(const LocalBoard&)> hook) { m_dealt = std::move(hook); }
    // The deal count and scoring of a tournament whose creator chose them (a private tournament's);
    // none for the others, which have kDealCount and the scoring their play request names. Stored
    // games keep them as "countDeal" and "resultType".
    struct Terms {
        qint64 dealCount = kDealCount;
        qint64 resultType = 1;
    };
    using TermsOf = std::function<std::optional<Terms>(qint64 category, const QString& tournamentID)>;
    void setTermsOf(TermsOf termsOf) { m_termsOf = std::move(termsOf); }
    // The count a stored game's record keeps; kDealCount for a game stored before it did.
    static qint64 dealCountOf(const QJsonObject& record);
    // How a finished game's tournament is scored: 1 match points, 2 IMPs.
    static qint64 resultTypeOf(const QJsonObject& record);
    // A player's tournaments of one category with the games he finished there, newest first, each
    // with its deal ids in the order of the deals.
    struct Played {
        QString id;
        qint64 lastPlay = 0;
        qint64 resultType = 1;
        qint64 dealCount = kDealCount;
        QJsonArray deals;
    };
    static QList<Played> playedTournaments(LocalServerState& state, qint64 playerID, qint64 category);

private:
    struct Tournament {
        QString id;
        qint64 number = 0; // seeds the deals and names them
        qint64 category = 0;
        qint64 resultType = 0;
        qint64 lastIndex = 0; // 1-based index of the newest deal dealt
        QString runningGameID;
        qint64 dealCount = kDealCount;
        qint64 begunAt = 0; // ms since the epoch its first deal was dealt; 0 when not known
    };
    struct Table {
        qint64 tableID = 0;
        QString gameID;
        QString sessionID;
        qint64 playerID = 0;
        QString tournamentKey;
        qint64 index = 0;
        QString dealID;
        QJsonObject conventions;
        bool begun = false;
        // Given back to a play request after it began: its robots wait for the table's start.
        bool waiting = false;
        bool robotPending = false;
        bool replay = false;
        std::unique_ptr<LocalGame> game;
    };

    QJsonObject tableTournament(const Table& table) const;
    // A start at the tournament under `at`, else under the request's own key.
    ScriptedAnswer startAt(const RecordedRequest& request, qint64 category, const QString& tournamentID,
                           const std::optional<QString>& at);
    static QString keyOf(qint64 playerID, const QString& endPoint, qint64 category,
                         const QString& tournamentID, qint64 resultType);
    // The tournament under the key, with a new one when none is running there.
    Tournament& tournamentAt(const QString& key, const QString& tournamentID, qint64 category,
                             qint64 resultType);
    // Opens the table, closing the player's oldest beyond kMaxTablesPerPlayer.
    void seat(const std::shared_ptr<Table>& table);
    // Progress and numbers are read from the state once, written back after each change.
    void loadProgress();
    void saveProgress();
    qint64 dealCountFor(qint64 category, const QString& tournamentID) const;
    std::optional<Terms> termsOf(qint64 category, const QString& tournamentID) const;
    static quint64 seedOf(const Tournament& tournament);
    // What a finished or forfeited game of the table keeps of its deal, seats and tournament.
    QJsonObject recordOf(const Table& table, const LocalGame& game) const;
    QJsonObject finishedRecord(const Table& table, const LocalGame& game) const;
    void store(const Table& table, const QJsonObject& record);
    // A withdrawal from the tournament is marked as such on each deal it forfeits.
    void storeForfeit(const Table& table, const LocalGame& game, bool withdrawn = false);
    // The caller's running game, or null when it is unknown or someone else's.
    Table* tableFor(const RecordedRequest& request);
    void log(const Table& table, const LocalGameEvents& events);
    // Logs the events of an action, then lets the robots go on or closes the game.
    void afterAction(Table& table, const LocalGameEvents& events);
    void runRobots(const QString& gameID);
    void finish(const QString& gameID);
    // Each table in play is a row of the state, written with every change to it, so that a restart
    // finds the deal where it was: its calls and cards are played again on the same board.
    QJsonObject rowOf(const Table& table) const;
    std::shared_ptr<Table> tableOf(const QJsonObject& row);
    void keepRow(const QString& gameID);
    // The tables as the state holds them, after it opened or went back to what it committed.
    void restoreTables();
    void noteWithdrawal(qint64 playerID);

    LocalServerState& m_state;
    QHash<QString, Tournament> m_tournaments;
    QHash<QString, std::shared_ptr<Table>> m_tables;
    // By player: his newest only.
    QHash<qint64, QJsonObject> m_lastReplays;
    struct Withdrawals {
        QDate day;
        int count = 0;
    };
    QHash<qint64, Withdrawals> m_withdrawals;
    qint64 m_nextNumber = 1;
    bool m_loaded = false;
    mutable qint64 m_lastDate = 0;
    int m_robotDelayMs = 0;
    std::function<void(const LocalGameRecord&)> m_stored;
    std::function<void(const LocalBoard&)> m_dealt;
    TermsOf m_termsOf;
};

} // namespace qv::local
