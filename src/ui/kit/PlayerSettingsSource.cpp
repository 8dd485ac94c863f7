/*
 * Keeps the settings source in one static slot that install() replaces; a copy already handed out
 * keeps the earlier source alive.
 */
#include "ui/kit/PlayerSettingsSource.h"

namespace qv {

namespace {
std::shared_ptr<PlayerSettingsSource>& slot() {
    static std::shared_ptr<PlayerSettingsSource> source;
    return source;
}
} // namespace

void PlayerSettingsSource::install(std::shared_ptr<PlayerSettingsSource> source) {
    slot() = std::move(source);
}

std::shared_ptr<PlayerSettingsSource> PlayerSettingsSource::installed() {
    return slot();
}

} // namespace qv
