/*
 * Holds the one bubble queue that the tables share; installing another replaces it, and an empty
 * pointer removes it.
 */
#include "ui/game/TableBubbles.h"

namespace qv {

namespace {

std::shared_ptr<TableBubbles>& current() {
    static std::shared_ptr<TableBubbles> bubbles;
    return bubbles;
}

} // namespace

TableBubbles* TableBubbles::installed() {
    return current().get();
}

void TableBubbles::install(std::shared_ptr<TableBubbles> bubbles) {
    current() = std::move(bubbles);
}

} // namespace qv
