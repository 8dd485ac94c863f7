/*
 * Tells the screen factory how to make each screen of the team championship. The screen classes
 * are included here, so an opener needs just a name and, for some screens, a setup. Registration
 * has to run before the first of these screens is asked for.
 */
#include "ui/teams/TeamScreens.h"

#include "ui/shell/ScreenFactory.h"
#include "ui/teams/QVXCreateTeamViewController.h"
#include "ui/teams/QVXEditTeamDescriptionViewController.h"
#include "ui/teams/QVXTeamInvitesViewController.h"
#include "ui/teams/QVXTeamManageViewController.h"
#include "ui/teams/QVXTeamRankingViewController.h"
#include "ui/teams/QVXTeamSearchPlayerViewController.h"
#include "ui/teams/QVXTeamSearchViewController.h"
#include "ui/teams/QVXTeamTourViewController.h"
#include "ui/teams/QVXTeamViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"

namespace qv {

void TeamScreens::registerScreens() {
    // Screens registered without a setup type are made from nothing; each call of the maker
    // returns a new screen without a parent.
    ScreenFactory::registerScreen(kTeamsHome, [] { return new QVXTeamsHomeViewController; });
    // The type in angle brackets is the setup the maker receives, and the opener passes the same
    // one: TeamLink gives a TeamPageSetup with kTeamPage. Changing a type here means changing its
    // openers too.
    ScreenFactory::registerScreen<TeamTourSetup>(
        kTeamTour, [](const TeamTourSetup& setup) { return new QVXTeamTourViewController(setup); });
    ScreenFactory::registerScreen<TeamPageSetup>(
        kTeamPage, [](const TeamPageSetup& setup) { return new QVXTeamViewController(setup); });
    ScreenFactory::registerScreen<TeamRankingSetup>(
        kTeamRanking, [](const TeamRankingSetup& setup) { return new QVXTeamRankingViewController(setup); });
    // Searches, creation and the description.
    ScreenFactory::registerScreen<TeamSearchSetup>(
        kTeamSearch, [](const TeamSearchSetup& setup) { return new QVXTeamSearchViewController(setup); });
    ScreenFactory::registerScreen(kCreateTeam, [] { return new QVXCreateTeamViewController; });
    ScreenFactory::registerScreen(kSearchPlayer, [] { return new QVXTeamSearchPlayerViewController; });
    ScreenFactory::registerScreen(kEditDescription, [] { return new QVXEditTeamDescriptionViewController; });
    // Requests and the captain's screen.
    ScreenFactory::registerScreen<TeamInvitesSetup>(
        kTeamInvites, [](const TeamInvitesSetup& setup) { return new QVXTeamInvitesViewController(setup); });
    ScreenFactory::registerScreen<TeamManageSetup>(
        kTeamManage, [](const TeamManageSetup& setup) { return new QVXTeamManageViewController(setup); });
}

} // namespace qv
