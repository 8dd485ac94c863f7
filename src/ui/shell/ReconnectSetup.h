#pragma once

#include <QString>

namespace qv {

// The screen shown while the session is lost.
struct ReconnectSetup {
    QString message;
};

} // namespace qv
