#pragma once

#include "session/SessionNotices.h"
#include "session/SessionPopups.h"
#include "session/SessionWindow.h"

namespace qv {

// What the session shows through the application shell, by role. The shell installs its
// implementation; every member must be written, so that a missing one shows when building.
class SessionShell : public SessionWindow, public SessionPopups, public SessionNotices {};

} // namespace qv
