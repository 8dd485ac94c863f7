/*
 * Keeps one process-wide shell in a function-local static; current() falls back to a static
 * do-nothing shell, so callers need no null check.
 */
#include "ui/table/TableShell.h"

namespace qv {

namespace {
std::shared_ptr<TableShell>& slot() {
    static std::shared_ptr<TableShell> shell;
    return shell;
}
} // namespace

void TableShell::install(std::shared_ptr<TableShell> shell) {
    slot() = std::move(shell);
}

std::shared_ptr<TableShell> TableShell::installed() {
    return slot();
}

TableShell& TableShell::current() {
    static TableShell idle;
    return slot() ? *slot() : idle;
}

} // namespace qv
