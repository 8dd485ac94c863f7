/*
 * Gives the screen factory, for each private tournament screen, the name it is opened by and a
 * function that makes a new one, so the names are usable only after registerScreens() has run.
 */
#include "ui/private/PrivateScreens.h"

#include "ui/private/PTScreens.h"
#include "ui/private/QVXPTCreateViewController.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/private/QVXPTManageViewController.h"
#include "ui/private/QVXPTSearchViewController.h"
#include "ui/private/QVXPTTournamentViewController.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void PrivateScreens::registerScreens() {
    ScreenFactory::registerScreen(PTScreens::kHome, [] { return new QVXPTHomeViewController; });
    // The type argument is the setup the opener has to supply; it is passed on to the constructor.
    ScreenFactory::registerScreen<PrivateTournamentSetup>(
        PTScreens::kTournament,
        [](const PrivateTournamentSetup& s) { return new QVXPTTournamentViewController(s); });
    ScreenFactory::registerScreen(PTScreens::kCreate, [] { return new QVXPTCreateViewController; });
    ScreenFactory::registerScreen(PTScreens::kSearch, [] { return new QVXPTSearchViewController; });
    ScreenFactory::registerScreen<PrivateTournamentsSetup>(
        PTScreens::kManage,
        [](const PrivateTournamentsSetup& s) { return new QVXPTManageViewController(s); });
}

} // namespace qv
