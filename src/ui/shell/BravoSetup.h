#pragma once

#include <QString>

namespace qv {

// The opponent a won duel was won against.
struct BravoSetup {
    QString pseudo;
};

} // namespace qv
