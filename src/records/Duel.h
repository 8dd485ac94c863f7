#pragma once

#include "model/GamePlayer.h"

#include <QJsonObject>

#include <memory>

namespace qv {

class Duel;
using DuelPtr = std::shared_ptr<Duel>;

// One duel tournament between the player (player1) and an opponent (player2).
// Holds the answer object as it came; fields other than the players are read from it where they
// are used.
class Duel {
public:
    // Never fails: a player that is not an object is an empty player (id -1); the players are
    // read in their dictionary form.
    static DuelPtr fromDictionary(const QJsonObject& dictionary);

    const QJsonObject& dictionary() const { return m_dictionary; }
    const GamePlayerPtr& player1() const { return m_player1; }
    const GamePlayerPtr& player2() const { return m_player2; }

private:
    QJsonObject m_dictionary;
    GamePlayerPtr m_player1 = std::make_shared<GamePlayer>();
    GamePlayerPtr m_player2 = std::make_shared<GamePlayer>();
};

} // namespace qv
