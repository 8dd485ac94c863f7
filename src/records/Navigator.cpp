/*
 * Keeps the single process-wide navigator pointer, null until one is installed.
 */
#include "records/Navigator.h"

namespace qv {

namespace {
Navigator* g_navigator = nullptr;
}

void Navigator::install(Navigator* navigator) {
    g_navigator = navigator;
}

Navigator* Navigator::current() {
    return g_navigator;
}

} // namespace qv
