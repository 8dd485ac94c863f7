#pragma once

#include <QString>

namespace qv {

// Object: the posting record (or the session); user info "playerID", "player" or "playerLight", and
// the changed value under "connected", "relationMask", "perPairTrainingItem", "duelHistory" or
// "numUnreadMessage".
inline const QString kNotifPlayerChanged = QStringLiteral("kNotifPlayerChanged");
// No object; user info "playerID" (number) and "connected" (boolean).
inline const QString kNotifPlayerConnectionStatusChanged =
    QStringLiteral("kNotifPlayerConnectionStatusChanged");

} // namespace qv
