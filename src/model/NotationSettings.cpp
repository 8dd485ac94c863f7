/*
 * Keeps one settings object for the whole program in a static created on first use; the current
 * readers fall back to "fr" and false while it is null.
 */
#include "model/NotationSettings.h"

namespace qv {

namespace {
std::shared_ptr<NotationSettings>& slot() {
    static std::shared_ptr<NotationSettings> settings;
    return settings;
}
} // namespace

void NotationSettings::install(std::shared_ptr<NotationSettings> settings) {
    slot() = std::move(settings);
}

std::shared_ptr<NotationSettings> NotationSettings::installed() {
    return slot();
}

QString NotationSettings::currentCardGame() {
    return slot() ? slot()->cardGame() : QStringLiteral("fr");
}

bool NotationSettings::currentLevFrenchDisplay() {
    return slot() && slot()->levFrenchDisplay();
}

} // namespace qv
