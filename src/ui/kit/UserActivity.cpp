/*
 * Keeps one handler for the whole program; setting another replaces it, and an empty one silences
 * the reports.
 */
#include "ui/kit/UserActivity.h"

namespace qv {

namespace {
std::function<void()>& slot() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void UserActivity::setHandler(std::function<void()> handler) {
    slot() = std::move(handler);
}

void UserActivity::pop() {
    if (slot())
        slot()();
}

} // namespace qv
