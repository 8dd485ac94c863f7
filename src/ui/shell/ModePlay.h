#pragma once

#include "records/AuthorComments.h"
#include "session/GameStarters.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace qv {

// The road from an entrance screen to the card table: the window's overlay, the starter, then the
// table with the answer or the central error handler. An answer for a screen that has gone only
// hides the overlay.
class ModePlay {
public:
    using Starter = std::function<bool(GameStarters&, GameStarters::TableTournamentHandler)>;

    ModePlay() = delete;

    // False, with no overlay, when the starter made no call. The author goes to the table of a
    // commented tournament.
    static bool start(QWidget* screen, const Starter& starter, AuthorCommentsPtr author = {});
};

} // namespace qv
