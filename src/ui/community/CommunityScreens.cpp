#include "ui/community/CommunityScreens.h"

#include "ui/community/QVXAdminDeepLinkingViewController.h"
#include "ui/community/QVXCommunityViewController.h"
#include "ui/community/QVXContactUsViewController.h"
#include "ui/community/QVXEditProfileViewController.h"
#include "ui/community/QVXFriendsViewController.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/community/QVXSearchPlayersViewController.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void CommunityScreens::registerScreens() {
    ScreenFactory::registerScreen(QVXFriendsViewController::kScreenClass,
                                  [] { return new QVXFriendsViewController; });
    ScreenFactory::registerScreen(QVXEditProfileViewController::kScreenClass,
                                  [] { return new QVXEditProfileViewController; });
    ScreenFactory::registerScreen(QVXSearchPlayersViewController::kScreenClass,
                                  [] { return new QVXSearchPlayersViewController; });
    ScreenFactory::registerScreen(QVXContactUsViewController::kScreenClass,
                                  [] { return new QVXContactUsViewController; });
    QVXAdminDeepLinkingViewController::registerScreen();
    ScreenFactory::registerScreen<PlayerProfileSetup>(
        QVXPlayerProfileViewController::kScreenClass,
        [](const PlayerProfileSetup& setup) { return new QVXPlayerProfileViewController(setup); });

    // The community menu and its lists.
    ScreenFactory::registerScreen(QVXCommunityViewController::kScreenClass,
                                  [] { return new QVXCommunityViewController; });
}

} // namespace qv
