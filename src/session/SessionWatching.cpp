/*
 * Keeps one process-wide count: hold() adds one, and the token's callback takes it back.
 */
#include "session/SessionWatching.h"

namespace qv {

namespace {

int& count() {
    static int holds = 0;
    return holds;
}

} // namespace

ActivityToken SessionWatching::hold() {
    ++count();
    return ActivityToken([] { --count(); });
}

int SessionWatching::holds() {
    return count();
}

} // namespace qv
