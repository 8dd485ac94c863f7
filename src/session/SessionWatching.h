#pragma once

#include "platform/ActivityToken.h"

namespace qv {

// A live table being watched: while any hold is kept, by any screen, the session's inactivity
// checks count the moment as the user's activity.
class SessionWatching {
public:
    static ActivityToken hold();
    static int holds();
};

} // namespace qv
