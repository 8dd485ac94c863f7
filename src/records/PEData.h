#pragma once

#include <QJsonObject>

#include <memory>

namespace qv {

class PEData;
using PEDataPtr = std::shared_ptr<PEData>;

// The player's summary of one federation (master-point tournaments).
// Holds the answer object as it came; its fields are read from it where they are used.
class PEData {
public:
    static PEDataPtr fromDictionary(const QJsonObject& dictionary);

    const QJsonObject& dictionary() const { return m_dictionary; }

private:
    QJsonObject m_dictionary;
};

} // namespace qv
