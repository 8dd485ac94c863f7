#pragma once

#include "records/PrivateTournament.h"

class QWidget;

namespace qv {

// Opens a private tournament's page from a list: a public or granted one at once, any other after
// its password is asked for.
class PTAccess {
public:
    PTAccess() = delete;

    static void open(const PrivateTournamentPtr& tournament, const QWidget* from);
};

} // namespace qv
