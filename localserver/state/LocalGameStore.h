#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

namespace qv::local {

// One game as the engine keeps it: the engine fills `record` (deal, bids, play, score) and marks
// the game finished; finished games are what results, rankings, archives and replays read.
struct LocalGameRecord {
    QString gameID;
    QString tournamentID;
    qint64 playerID = 0;
    bool finished = false;
    QJsonObject record;
};

// The running and finished games of the local server; finished ones persist with the data file.
// Finished games are also kept by player, tournament, deal and cards, so that an answer about one
// of them reads only its own games however long the others' history grows.
class LocalGameStore {
public:
    using GamePtr = std::shared_ptr<LocalGameRecord>;

    // Replaces a game of the same id. The lookups take the game's player, tournament, deal and
    // cards as they are now: those never change once it is added.
    void add(const GamePtr& game);
    GamePtr find(const QString& gameID) const { return m_games.value(gameID); }
    QList<GamePtr> gamesOf(qint64 playerID) const;
    // In the order of their ids.
    QList<GamePtr> finished() const;
    QList<GamePtr> finishedOf(qint64 playerID) const;
    // The deals the player has played: his finished games, those marked in place too.
    qint64 playedBy(qint64 playerID) const;
    QList<GamePtr> finishedIn(const QString& tournamentID) const;
    QList<GamePtr> finishedOfDeal(const QString& dealID) const;
    QList<GamePtr> finishedWithCards(const QString& distribution) const;
    void remove(const QString& gameID);
    // Changes with every add and remove, so that what is worked out from the games knows when to
    // look again.
    quint64 revision() const { return m_revision; }
    // A finished game's record was changed in place: it is written again.
    void touch(const QString& gameID) { m_changed.insert(gameID); }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

    // The games added, removed or touched since the last call, and those still running: the
    // rows a commit may have to write.
    QSet<QString> takeChanged();

private:
    static QList<GamePtr> listed(const QHash<QString, QMap<QString, GamePtr>>& index, const QString& key);
    void index(const GamePtr& game);
    void unindex(const GamePtr& game);

    QHash<QString, GamePtr> m_games;
    QMap<QString, GamePtr> m_finished;
    QHash<qint64, QMap<QString, GamePtr>> m_byPlayer; // running and finished
    QHash<qint64, QMap<QString, GamePtr>> m_finishedByPlayer;
    QHash<QString, QMap<QString, GamePtr>> m_byTournament;
    QHash<QString, QMap<QString, GamePtr>> m_byDeal;
    QHash<QString, QMap<QString, GamePtr>> m_byCards;
    QSet<QString> m_changed;
    QSet<QString> m_running;
    quint64 m_revision = 0;
};

} // namespace qv::local
