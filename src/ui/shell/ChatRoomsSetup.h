#pragma once

#include <QString>

namespace qv {

// A tournament's chat rooms.
struct ChatRoomsSetup {
    QString initialChatRoom;
    QString tournamentID;
    bool canModerate = false;
};

} // namespace qv
