/*
 * Makes the application's screens known by name, calling a static registration method on each
 * screen class or on a class that registers a group of them. main calls it before
 * installTableWiring and before the session is installed, so a registration that needs the session
 * has to fetch it later, through a callback. A new screen class needs its include and its call
 * here, unless a group's registerScreens covers it.
 */
#include "AppScreens.h"

#include "session/QVCore.h"
#include "ui/account/AccountScreens.h"
#include "ui/chat/ChatScreens.h"
#include "ui/community/CommunityScreens.h"
#include "ui/duels/DuelScreens.h"
#include "ui/federations/FederationScreens.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/lessons/LessonScreens.h"
#include "ui/live/LiveScreens.h"
#include "ui/modes/ModeScreens.h"
#include "ui/modes/QVXAuthorViewController.h"
#include "ui/modes/QVXChallengeElitesViewController.h"
#include "ui/modes/QVXCommentedDealsViewController.h"
#include "ui/modes/QVXSerieRankingViewController.h"
#include "ui/modes/QVXTimezoneViewController.h"
#include "ui/private/PrivateScreens.h"
#include "ui/results/QVXDealRankingViewController.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/results/QVXRankingsViewController.h"
#include "ui/results/QVXReplayResultViewController.h"
#include "ui/results/QVXReportDealViewController.h"
#include "ui/results/QVXSeriesArchivesViewController.h"
#include "ui/results/QVXSeriesTournamentViewController.h"
#include "ui/results/QVXTournamentRankingViewController.h"
#include "ui/settings/SettingsScreens.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/teams/TeamScreens.h"
#include "ui/web/QVXWebViewController.h"

namespace qv {

void registerAppScreens() {
    QVXWebViewController::registerScreens();
    AccountScreens::registerScreens();
    QVXMainViewController::registerScreens();
    // The only registration here that takes a factory: QVCore::sharedCore() is looked up when the
    // lambda runs, not now, because main installs the shared core further on. Passing a finished
    // TableServices instead would ask for a session that is not there yet.
    GameViewControllerX::registerScreen([] { return TableServices(QVCore::sharedCore()); });
    QVXDealViewController::registerScreen();
    QVXRankingsViewController::registerScreen();
    QVXReplayResultViewController::registerScreen();
    QVXSeriesArchivesViewController::registerScreen();
    QVXSeriesTournamentViewController::registerScreen();
    QVXCommentedDealsViewController::registerScreen();
    QVXAuthorViewController::registerScreen();
    QVXSerieRankingViewController::registerScreen();
    QVXDealRankingViewController::registerScreen();
    QVXTournamentRankingViewController::registerScreen();
    QVXReportDealViewController::registerScreen();
    ModeScreens::registerScreens();
    QVXTimezoneViewController::registerScreen();
    SettingsScreens::registerScreens();
    QVXChallengeElitesViewController::registerScreen();
    LessonScreens::registerScreens();
    FederationScreens::registerScreens();
    TeamScreens::registerScreens();
    LiveScreens::registerScreens();
    ChatScreens::registerScreens();
    CommunityScreens::registerScreens();
    DuelScreens::registerScreens();
    PrivateScreens::registerScreens();
}

} // namespace qv
