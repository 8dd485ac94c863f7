#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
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
class LocalGameStore {
public:
    using GamePtr = std::shared_ptr<LocalGameRecord>;

    // Replaces a game of the same id.
    void add(const GamePtr& game);
    GamePtr find(const QString& gameID) const { return m_games.value(gameID); }
    QList<GamePtr> gamesOf(qint64 playerID) const;
    QList<GamePtr> finished() const;
    void remove(const QString& gameID) {
        m_games.remove(gameID);
        ++m_revision;
    }
    // Changes with every add and remove, so that what is worked out from the games knows when to
    // look again.
    quint64 revision() const { return m_revision; }

    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);

private:
    QHash<QString, GamePtr> m_games;
    quint64 m_revision = 0;
};

} // namespace qv::local
