#pragma once

#include "session/QVCore.h"

namespace qv {

// The session as it was when a call was made (QVCore::Ref), for the screens that call through it.
using SessionRef = QVCore::Ref;

} // namespace qv
