#include "state/LocalGameStore.h"

#include <QJsonArray>

#include <algorithm>

namespace qv::local {

void LocalGameStore::add(const GamePtr& game) {
    if (game && !game->gameID.isEmpty()) {
        m_games.insert(game->gameID, game);
        ++m_revision;
    }
}

QList<LocalGameStore::GamePtr> LocalGameStore::gamesOf(qint64 playerID) const {
    QList<GamePtr> out;
    for (const GamePtr& g : m_games)
        if (g->playerID == playerID)
            out.append(g);
    std::sort(out.begin(), out.end(),
              [](const GamePtr& a, const GamePtr& b) { return a->gameID < b->gameID; });
    return out;
}

QList<LocalGameStore::GamePtr> LocalGameStore::finished() const {
    QList<GamePtr> out;
    for (const GamePtr& g : m_games)
        if (g->finished)
            out.append(g);
    std::sort(out.begin(), out.end(),
              [](const GamePtr& a, const GamePtr& b) { return a->gameID < b->gameID; });
    return out;
}

QJsonObject LocalGameStore::toJson() const {
    QJsonArray list;
    for (const GamePtr& g : finished())
        list.append(QJsonObject{{"gameID", g->gameID},
                                {"tournamentID", g->tournamentID},
                                {"playerID", g->playerID},
                                {"record", g->record}});
    return QJsonObject{{"finished", list}};
}

void LocalGameStore::fromJson(const QJsonObject& object) {
    m_games.clear();
    ++m_revision;
    for (const QJsonValue& v : object.value("finished").toArray()) {
        const QJsonObject o = v.toObject();
        auto game = std::make_shared<LocalGameRecord>();
        game->gameID = o.value("gameID").toString();
        game->tournamentID = o.value("tournamentID").toString();
        game->playerID = o.value("playerID").toInteger();
        game->finished = true;
        game->record = o.value("record").toObject();
        add(game);
    }
}

} // namespace qv::local
