#include "ui/teams/TeamScreens.h"

namespace qv {

void TeamScreens::registerScreens() {
    // The panels and cells of this folder are parts of the team screens, not screens of their own.
}

} // namespace qv
