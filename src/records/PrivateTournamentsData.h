#pragma once

#include <QJsonObject>

#include <memory>

namespace qv {

class PrivateTournamentsData;
using PrivateTournamentsDataPtr = std::shared_ptr<PrivateTournamentsData>;

// The player's private tournament summary.
// Holds the answer object as it came; its fields are read from it where they are used.
class PrivateTournamentsData {
public:
    static PrivateTournamentsDataPtr fromDictionary(const QJsonObject& dictionary);

    const QJsonObject& dictionary() const { return m_dictionary; }

private:
    QJsonObject m_dictionary;
};

} // namespace qv
