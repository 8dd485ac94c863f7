#pragma once

#include <QJsonObject>

#include <memory>

namespace qv {

class TournamentDuelResult;
using TournamentDuelResultPtr = std::shared_ptr<TournamentDuelResult>;

// The result of one duel tournament in a duel record's history.
// Holds the answer object as it came; its fields are read from it where they are used.
class TournamentDuelResult {
public:
    static TournamentDuelResultPtr fromDictionary(const QJsonObject& dictionary);

    const QJsonObject& dictionary() const { return m_dictionary; }

private:
    QJsonObject m_dictionary;
};

} // namespace qv
