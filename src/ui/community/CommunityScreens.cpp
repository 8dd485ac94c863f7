/*
 * Ties the community screens and the profile page's blocks to the functions that create them. Full
 * screens go to ScreenFactory under their kScreenClass, and blocks go to
 * ProfileBlockViewController under their kClassName. The lambdas build an object only when they
 * are called, so registering creates none of these pages. A new page of either kind needs its own
 * entry here or an equivalent registration.
 */
#include "ui/community/CommunityScreens.h"

#include "ui/community/ProfileChallengesViewController.h"
#include "ui/community/ProfileConventionViewController.h"
#include "ui/community/ProfileFederationViewController.h"
#include "ui/community/ProfileInformationsViewController.h"
#include "ui/community/ProfilePairTrainingViewController.h"
#include "ui/community/ProfileRankingViewController.h"
#include "ui/community/ProfileSeriesViewController.h"
#include "ui/community/QVXAdminDeepLinkingViewController.h"
#include "ui/community/QVXCommunityViewController.h"
#include "ui/community/QVXContactUsViewController.h"
#include "ui/community/QVXEditProfileViewController.h"
#include "ui/community/QVXFriendsViewController.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/community/QVXSearchPlayersViewController.h"
#include "ui/community/QVXSeriesHistoryViewController.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void CommunityScreens::registerScreens() {
    // The key and the class constructed must belong together, since the key is all that links a
    // request to this lambda. The lambda captures nothing, so it can be kept and called at any
    // later time.
    ScreenFactory::registerScreen(QVXFriendsViewController::kScreenClass,
                                  [] { return new QVXFriendsViewController; });
    ScreenFactory::registerScreen(QVXEditProfileViewController::kScreenClass,
                                  [] { return new QVXEditProfileViewController; });
    ScreenFactory::registerScreen(QVXSearchPlayersViewController::kScreenClass,
                                  [] { return new QVXSearchPlayersViewController; });
    ScreenFactory::registerScreen(QVXContactUsViewController::kScreenClass,
                                  [] { return new QVXContactUsViewController; });
    // This screen registers through its own static method, so its key and its factory are changed
    // there and not here.
    QVXAdminDeepLinkingViewController::registerScreen();
    // The template argument names the setup type that the lambda receives and passes to the
    // constructor. The page needs those values to be built, unlike the screens above, which are
    // made without arguments.
    ScreenFactory::registerScreen<PlayerProfileSetup>(
        QVXPlayerProfileViewController::kScreenClass,
        [](const PlayerProfileSetup& setup) { return new QVXPlayerProfileViewController(setup); });

    // The profile page's display blocks and the history they open.
    ScreenFactory::registerScreen<SeriesHistorySetup>(
        QVXSeriesHistoryViewController::kScreenClass,
        [](const SeriesHistorySetup& setup) { return new QVXSeriesHistoryViewController(setup); });
    // Blocks are parts of the profile page and not screens, hence the separate registry and the
    // other key constant. They are built without a setup, so whatever they show has to reach them
    // after construction.
    ProfileBlockViewController::registerBlock(ProfileRankingViewController::kClassName,
                                              [] { return new ProfileRankingViewController; });
    ProfileBlockViewController::registerBlock(ProfileSeriesViewController::kClassName,
                                              [] { return new ProfileSeriesViewController; });
    ProfileBlockViewController::registerBlock(ProfileInformationsViewController::kClassName,
                                              [] { return new ProfileInformationsViewController; });
    ProfileBlockViewController::registerBlock(ProfileFederationViewController::kClassName,
                                              [] { return new ProfileFederationViewController; });
    ProfileBlockViewController::registerBlock(ProfileConventionViewController::kClassName,
                                              [] { return new ProfileConventionViewController; });
    // Its action blocks.
    ProfileBlockViewController::registerBlock(ProfileChallengesViewController::kClassName,
                                              [] { return new ProfileChallengesViewController; });
    // Each call returns a new object created without a parent, so whoever asked for it has to give
    // it an owner.
    ProfileBlockViewController::registerBlock(ProfilePairTrainingViewController::kClassName,
                                              [] { return new ProfilePairTrainingViewController; });
    // The community menu and its lists.
    ScreenFactory::registerScreen(QVXCommunityViewController::kScreenClass,
                                  [] { return new QVXCommunityViewController; });
}

} // namespace qv
