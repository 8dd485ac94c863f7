#pragma once

#include <QJsonObject>

#include <memory>

namespace qv {

class Duel;
using DuelPtr = std::shared_ptr<Duel>;

// One duel tournament between the player and an opponent.
// Holds the answer object as it came; its fields are read from it where they are used.
class Duel {
public:
    static DuelPtr fromDictionary(const QJsonObject& dictionary);

    const QJsonObject& dictionary() const { return m_dictionary; }

private:
    QJsonObject m_dictionary;
};

} // namespace qv
