/*
 * Keeps one process-wide pointer to the sign-in, null until install sets it, and lets isAvailable
 * decide whether callers get it.
 */
#include "accounts/FacebookSignIn.h"

namespace qv {

namespace {
FacebookSignIn* g_installed = nullptr;
} // namespace

FacebookSignIn* FacebookSignIn::installed() {
    return g_installed;
}

void FacebookSignIn::install(FacebookSignIn* signIn) {
    g_installed = signIn;
}

FacebookSignIn* FacebookSignIn::available() {
    return g_installed && g_installed->isAvailable() ? g_installed : nullptr;
}

} // namespace qv
