#pragma once

#include "records/QVMessage.h"

namespace qv {

// The popup of one message.
struct MessagePopupSetup {
    QVMessagePtr message;
};

} // namespace qv
