/*
 * Reads each setting through one helper that finds the signed-in player's settings at the time of
 * the call. Nothing is kept between calls, so a change of player shows at the next read. Some
 * fallbacks are written here, the others come from the base class.
 */
#include "ui/shell/SignedInPlayerSettings.h"

#include "records/PlayerInfo.h"
#include "records/PlayerSettings.h"
#include "session/QVCore.h"

namespace qv {

namespace {

// Null covers both a missing player and a player without settings, so callers test one pointer.
PlayerSettingsPtr current() {
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    return player ? player->settings() : nullptr;
}

} // namespace

QString SignedInPlayerSettings::cardGame() const {
    const PlayerSettingsPtr s = current();
    return s ? s->cardGame() : QString();
}

quint64 SignedInPlayerSettings::cardBackIndex() const {
    const PlayerSettingsPtr s = current();
    return s ? s->cardBackIndex() : 0;
}

float SignedInPlayerSettings::animationSpeed() const {
    const PlayerSettingsPtr s = current();
    return s ? s->animationSpeed() : 1.0f;
}

bool SignedInPlayerSettings::alert() const {
    const PlayerSettingsPtr s = current();
    // The qualified name reaches the base class's default; a plain alert() would call this
    // override again without end.
    return s ? s->alert() : PlayerSettingsSource::alert();
}

bool SignedInPlayerSettings::playerBlink() const {
    const PlayerSettingsPtr s = current();
    return s ? s->playerBlink() : PlayerSettingsSource::playerBlink();
}

double SignedInPlayerSettings::tableBrightness() const {
    const PlayerSettingsPtr s = current();
    return s ? s->tableBrightness() : PlayerSettingsSource::tableBrightness();
}

bool SignedInPlayerSettings::displayBidsAdvices() const {
    const PlayerSettingsPtr s = current();
    return s ? s->displayBidsAdvices() : PlayerSettingsSource::displayBidsAdvices();
}

} // namespace qv
