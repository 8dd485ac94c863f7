#include "ui/teams/TeamScreens.h"

#include "ui/shell/ScreenFactory.h"
#include "ui/teams/QVXTeamsHomeViewController.h"

namespace qv {

void TeamScreens::registerScreens() {
    ScreenFactory::registerScreen(kTeamsHome, [] { return new QVXTeamsHomeViewController; });
    // Opened by name before its screen lands.
    if (!ScreenFactory::isKnown(kTeamTour))
        ScreenFactory::registerPlaceholder<TeamTourSetup>(kTeamTour);
}

} // namespace qv
