/*
 * Fetches the shared core's convention manager and saves the player's settings as text, sending
 * nothing when the player or the settings are null.
 */
#include "settings/ConventionSettings.h"

#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "session/QVCore.h"

namespace qv {

ConventionManager& ConventionSettings::sharedManager() {
    return QVCore::sharedCore().conventions();
}

bool ConventionSettings::save() {
    QVCore& core = QVCore::sharedCore();
    const PlayerInfoPtr player = core.player();
    if (!player || !player->settings())
        return false;
    core.saveSettings(player->settings()->toString());
    return true;
}

} // namespace qv
