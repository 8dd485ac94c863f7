#pragma once

#include "records/JsonRecord.h"

#include <QJsonObject>

namespace qv {

// One entry of the composition the captain sends: a member and whether they are a substitute.
class TeamPlayerComposition {
public:
    TeamPlayerComposition(qint64 playerID, bool substitute)
        : m_playerID(playerID)
        , m_substitute(substitute) {}

    qint64 playerID() const { return m_playerID; }
    bool substitute() const { return m_substitute; }

    QJsonObject toJson() const {
        return JsonRecord().set("playerID", m_playerID).set("substitute", m_substitute).toJson();
    }

private:
    qint64 m_playerID;
    bool m_substitute;
};

} // namespace qv
