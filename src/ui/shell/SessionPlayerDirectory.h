#pragma once

#include "ui/kit/PlayerDirectory.h"

namespace qv {

// The avatar views' view of the session: its current server, its players cache and the signed-in player.
class SessionPlayerDirectory : public PlayerDirectory {
public:
    std::optional<QString> currentServerHost() const override;
    std::optional<Record> playerRecord(qint64 playerID) const override;
    std::optional<qint64> signedInPlayerID() const override;
};

} // namespace qv
