/*
 * Holds the installed directory in a function-local static; installed() returns a shared pointer
 * copy, null until install() has set one.
 */
#include "ui/kit/PlayerDirectory.h"

namespace qv {

namespace {
std::shared_ptr<PlayerDirectory>& slot() {
    static std::shared_ptr<PlayerDirectory> directory;
    return directory;
}
} // namespace

void PlayerDirectory::install(std::shared_ptr<PlayerDirectory> directory) {
    slot() = std::move(directory);
}

std::shared_ptr<PlayerDirectory> PlayerDirectory::installed() {
    return slot();
}

} // namespace qv
