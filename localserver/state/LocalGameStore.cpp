/*
 * Holds the games by id and keeps several lookups over them in step, so that a question about one
 * player, tournament, deal or set of cards reads only its own games. Changes pass through add()
 * and remove(), which update the lookups, mark the id as changed and raise the revision. The
 * engine may also mark a running game finished in place; takeChanged() notices this and moves the
 * game into the finished lookups. Until then only playedBy() counts it, as it reads the flag
 * itself.
 */
#include "state/LocalGameStore.h"

#include <QJsonArray>

namespace qv::local {

namespace {
QString dealOf(const LocalGameRecord& game) {
    return game.record.value(QLatin1String("dealIDstr")).toString();
}
QString cardsOf(const LocalGameRecord& game) {
    return game.record.value(QLatin1String("plainDistribution")).toString();
}
} // namespace

void LocalGameStore::add(const GamePtr& game) {
    if (!game || game->gameID.isEmpty())
        return;
    // The old game leaves the lookups first, by its own keys; otherwise it would stay listed under
    // any key the new one does not share.
    if (const GamePtr old = m_games.value(game->gameID))
        unindex(old);
    m_games.insert(game->gameID, game);
    index(game);
    m_changed.insert(game->gameID);
    ++m_revision;
}

void LocalGameStore::remove(const QString& gameID) {
    if (const GamePtr old = m_games.take(gameID)) {
        unindex(old);
        // The id is reported as changed though find() now returns null for it, which is how a
        // removal can be told from a write. An unknown id changes nothing, not even the revision.
        m_changed.insert(gameID);
        ++m_revision;
    }
}

void LocalGameStore::index(const GamePtr& game) {
    m_byPlayer[game->playerID].insert(game->gameID, game);
    // A running game is listed under its player alone, so its unfinished record stays out of the
    // finished lookups.
    if (!game->finished) {
        m_running.insert(game->gameID);
        return;
    }
    m_finished.insert(game->gameID, game);
    m_finishedByPlayer[game->playerID].insert(game->gameID, game);
    m_byTournament[game->tournamentID].insert(game->gameID, game);
    m_byDeal[dealOf(*game)].insert(game->gameID, game);
    m_byCards[cardsOf(*game)].insert(game->gameID, game);
}

// Tries every lookup without asking whether the game is finished, since the flag may have been set
// after index() ran. A key that is not there is passed over.
void LocalGameStore::unindex(const GamePtr& game) {
    const auto drop = [&game](auto& index, const auto& key) {
        const auto it = index.find(key);
        if (it == index.end())
            return;
        it->remove(game->gameID);
        // Emptied groups are erased so that the lookups do not gather keys without games.
        if (it->isEmpty())
            index.erase(it);
    };
    drop(m_byPlayer, game->playerID);
    m_running.remove(game->gameID);
    m_finished.remove(game->gameID);
    drop(m_finishedByPlayer, game->playerID);
    drop(m_byTournament, game->tournamentID);
    drop(m_byDeal, dealOf(*game));
    drop(m_byCards, cardsOf(*game));
}

QSet<QString> LocalGameStore::takeChanged() {
    QSet<QString> out = std::exchange(m_changed, {});
    // A running game marked finished in place joins the finished lookups here.
    for (const QString& id : QSet<QString>(m_running)) {
        out.insert(id);
        if (const GamePtr game = m_games.value(id); game && game->finished) {
            unindex(game);
            index(game);
        }
    }
    return out;
}

QList<LocalGameStore::GamePtr> LocalGameStore::gamesOf(qint64 playerID) const {
    return m_byPlayer.value(playerID).values();
}

qint64 LocalGameStore::playedBy(qint64 playerID) const {
    qint64 played = 0;
    for (const GamePtr& game : m_byPlayer.value(playerID))
        played += game->finished ? 1 : 0;
    return played;
}

QList<LocalGameStore::GamePtr> LocalGameStore::finished() const {
    return m_finished.values();
}

QList<LocalGameStore::GamePtr> LocalGameStore::finishedOf(qint64 playerID) const {
    return m_finishedByPlayer.value(playerID).values();
}

QList<LocalGameStore::GamePtr> LocalGameStore::listed(const QHash<QString, QMap<QString, GamePtr>>& index,
                                                      const QString& key) {
    return index.value(key).values();
}

QList<LocalGameStore::GamePtr> LocalGameStore::finishedIn(const QString& tournamentID) const {
    return listed(m_byTournament, tournamentID);
}

QList<LocalGameStore::GamePtr> LocalGameStore::finishedOfDeal(const QString& dealID) const {
    return listed(m_byDeal, dealID);
}

QList<LocalGameStore::GamePtr> LocalGameStore::finishedWithCards(const QString& distribution) const {
    return listed(m_byCards, distribution);
}

QJsonObject LocalGameStore::toJson() const {
    QJsonArray list;
    // Running games are not written, nor is the flag: fromJson() sets it for each game it reads.
    for (const GamePtr& g : finished())
        list.append(QJsonObject{{"gameID", g->gameID},
                                {"tournamentID", g->tournamentID},
                                {"playerID", g->playerID},
                                {"record", g->record}});
    return QJsonObject{{"finished", list}};
}

void LocalGameStore::fromJson(const QJsonObject& object) {
    m_games.clear();
    m_finished.clear();
    m_byPlayer.clear();
    m_finishedByPlayer.clear();
    m_byTournament.clear();
    m_byDeal.clear();
    m_byCards.clear();
    m_running.clear();
    ++m_revision;
    for (const QJsonValue& v : object.value("finished").toArray()) {
        const QJsonObject o = v.toObject();
        auto game = std::make_shared<LocalGameRecord>();
        game->gameID = o.value("gameID").toString();
        game->tournamentID = o.value("tournamentID").toString();
        game->playerID = o.value("playerID").toInteger();
        // Set before add(), which would otherwise file the game as running.
        game->finished = true;
        game->record = o.value("record").toObject();
        add(game);
    }
    // Comes last, as add() marked each game just read as changed and all of them would be written
    // again.
    m_changed.clear();
}

} // namespace qv::local
