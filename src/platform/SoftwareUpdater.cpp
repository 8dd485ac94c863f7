/*
 * Hands out the single updater, built when shared() first runs.
 */
#include "platform/SoftwareUpdater.h"

namespace qv {

SoftwareUpdater& SoftwareUpdater::shared() {
    static SoftwareUpdater updater;
    return updater;
}

} // namespace qv
