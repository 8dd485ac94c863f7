#pragma once

#include "state/LocalAccountStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace qv::local {

// The duel records between players, each player's side kept in that player's account (so they
// persist with the data file). A side holds the status as that player sees it, the expiry date,
// a reset request, the duel's ids and the duels counted from that side. The robot (-2) keeps no
// side of its own: its duels are read from its opponents' sides, its totals and opponents counted
// in the server's book as each duel ends.
class LocalDuelStore {
public:
    static constexpr qint64 kRobotID = -2;
    enum Status : qint64 { none = 0, toPlay, sent, received, waiting };

    struct Side {
        qint64 status = none;
        std::optional<QDateTime> expiration;
        qint64 resetRequest = 0;
        QString duelID;
        QString tournamentID;
        qint64 wins = 0;
        qint64 losses = 0;
        qint64 draws = 0;
        // The finished duels, oldest first: "tourIDstr", "dateFinish", "resultPlayer1" (this side's),
        // "outcome" (1 won, 0 drawn, -1 lost, from this side).
        QJsonArray results;
        // Taken off the player's list until the next duel between the two.
        bool removed = false;
        bool exists = false;

        QJsonObject toJson() const;
        static Side fromJson(const QJsonObject& o);
    };

    // Duels won, drawn and lost.
    struct Tally {
        qint64 wins = 0;
        qint64 draws = 0;
        qint64 losses = 0;
        qint64 total() const { return wins + draws + losses; }
        void add(int outcome) { (outcome > 0 ? wins : outcome < 0 ? losses : draws) += 1; }
    };

    explicit LocalDuelStore(LocalAccountStore& accounts)
        : m_accounts(accounts) {}

    // The side of `player` towards `opponent`; a pending or running duel past its expiry reads as
    // none (both sides are lowered when next written).
    Side side(qint64 player, qint64 opponent) const;
    void put(qint64 player, qint64 opponent, const Side& side);
    // The opponents with a side of the player's, not removed, in the order they were first met.
    QList<qint64> opponentsOf(qint64 player) const;
    // The opponent whose duel has that id, if the player has one.
    std::optional<qint64> opponentByDuelID(qint64 player, const QString& duelID) const;
    static QString duelIDFor(qint64 a, qint64 b);
    // The player's finished duels against the opponent, the robot's included. They are the
    // player's games, which a reset of the record between the two does not undo.
    static Tally finished(const LocalAccountStore& accounts, qint64 player, qint64 opponent);
    // The player's duels won that ended from `from` until before `until` (an invalid date bounds
    // nothing), those against the robot alone when asked: what the duels' rankings count.
    static qint64 winsBetween(const LocalAccountStore& accounts, qint64 player, const QDateTime& from,
                              const QDateTime& until, bool robotOnly);
    // The opponents the player finished a duel with: his list's order, without those he removed;
    // for the robot, in the order they first finished one with it.
    QList<qint64> finishedOpponents(QJsonObject& book, qint64 player) const;
    // The player's finished duels against everyone, removed opponents included, as the player
    // record's "nbDuelWin", "nbDuelDraw" and "nbDuelLost".
    static void addTotals(QJsonObject& book, const LocalAccountStore& accounts, qint64 player,
                          QJsonObject& record);
    // Counts a duel of the robot's ending against the opponent, before his side holds its result;
    // `outcome` is the opponent's.
    static void countRobotDuel(QJsonObject& book, const LocalAccountStore& accounts, qint64 opponent,
                               int outcome);
    // The duels being played on the installation, a pair's once, kept in the book as they start and
    // end (read once from the players' sides in a data file from before); one past its end no longer
    // counts.
    static void noteStarted(QJsonObject& book, const LocalAccountStore& accounts, qint64 a, qint64 b,
                            const QDateTime& end);
    static void noteEnded(QJsonObject& book, const LocalAccountStore& accounts, qint64 a, qint64 b);
    static qint64 underWay(QJsonObject& book, const LocalAccountStore& accounts);

private:
    QJsonObject sides(qint64 player) const;
    LocalAccountStore& m_accounts;
};

} // namespace qv::local
