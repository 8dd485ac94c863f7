/*
 * Keeps one process-wide, shared avatar source in a function-local static; until install is
 * called, installed returns a null pointer.
 */
#include "ui/kit/AvatarSource.h"

namespace qv {

namespace {
std::shared_ptr<AvatarSource>& slot() {
    static std::shared_ptr<AvatarSource> source;
    return source;
}
} // namespace

void AvatarSource::install(std::shared_ptr<AvatarSource> source) {
    slot() = std::move(source);
}

std::shared_ptr<AvatarSource> AvatarSource::installed() {
    return slot();
}

} // namespace qv
