#pragma once

#include "records/Federation.h"

namespace qv {

// The suggest-a-club form: the federation the club is proposed to.
struct SuggestClubSetup {
    FederationPtr federation;
};

} // namespace qv
