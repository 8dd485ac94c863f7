#pragma once

#include <QtGlobal>

namespace qv {

// The window of a live broadcast room's messages by ID, and the broadcast event to keep in view.
struct ChatroomInterval {
    qint64 start = 0;
    qint64 end = 0;
    qint64 focus = 0;
};

} // namespace qv
