/*
 * Keeps the one shell for the whole process; installed returns null until install has supplied
 * one.
 */
#include "ui/kit/KitShell.h"

namespace qv {

namespace {
std::shared_ptr<KitShell>& slot() {
    static std::shared_ptr<KitShell> shell;
    return shell;
}
} // namespace

void KitShell::install(std::shared_ptr<KitShell> shell) {
    slot() = std::move(shell);
}

std::shared_ptr<KitShell> KitShell::installed() {
    return slot();
}

} // namespace qv
