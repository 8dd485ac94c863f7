/*
 * Ties the names of the duel screens to the code that builds them. Each registration gives
 * ScreenFactory a name and a lambda that allocates a new screen and returns the bare pointer,
 * keeping no hold on it. Where a screen needs arguments, they travel in a setup struct whose type
 * is the template argument, and the lambda unpacks it for the constructor. The names are plain
 * strings, so the compiler can't catch one that differs from the name asked for.
 */
#include "ui/duels/DuelScreens.h"

#include "ui/duels/QVXBravoViewController.h"
#include "ui/duels/QVXDuelPageViewController.h"
#include "ui/duels/QVXDuelViewController.h"
#include "ui/duels/QVXPairInvitationPopup.h"
#include "ui/duels/QVXPerPairEndDealPopup.h"
#include "ui/duels/QVXPerPairSettingViewController.h"
#include "ui/duels/QVXPlayerDuelsViewController.h"
#include "ui/duels/QVXPopupDuelViewController.h"
#include "ui/shell/BravoSetup.h"
#include "ui/shell/DuelSetup.h"
#include "ui/shell/PairInvitationSetup.h"
#include "ui/shell/PerPairEndDealSetup.h"
#include "ui/shell/PerPairSettingSetup.h"
#include "ui/shell/PlayerDuelsSetup.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

// The lambdas capture nothing, so they stay valid after this call returns.
void DuelScreens::registerScreens() {
    // This page takes no arguments, hence the overload without a setup type.
    ScreenFactory::registerScreen(QStringLiteral("QVXDuelPageViewController"),
                                  [] { return new QVXDuelPageViewController; });
    ScreenFactory::registerScreen<PlayerDuelsSetup>(
        QStringLiteral("QVXPlayerDuelsViewController"),
        [](const PlayerDuelsSetup& setup) { return new QVXPlayerDuelsViewController(setup.player); });
    // DuelSetup serves two screens: this one takes only the duel history out of it, the popup
    // below takes the whole setup.
    ScreenFactory::registerScreen<DuelSetup>(
        QStringLiteral("QVXDuelViewController"),
        [](const DuelSetup& setup) { return new QVXDuelViewController(setup.duelHistory); });
    ScreenFactory::registerScreen<DuelSetup>(
        QStringLiteral("QVXPopupDuelViewController"),
        [](const DuelSetup& setup) { return new QVXPopupDuelViewController(setup); });
    ScreenFactory::registerScreen<BravoSetup>(
        QStringLiteral("QVXBravoViewController"),
        [](const BravoSetup& setup) { return new QVXBravoViewController(setup.pseudo); });
    ScreenFactory::registerScreen<PerPairSettingSetup>(
        QStringLiteral("QVXPerPairSettingViewController"),
        [](const PerPairSettingSetup& setup) { return new QVXPerPairSettingViewController(setup); });
    ScreenFactory::registerScreen<PairInvitationSetup>(QStringLiteral("QVXPairInvitationPopup"),
                                                       [](const PairInvitationSetup& setup) {
                                                           // Unlike the other screens this popup gets its
                                                           // values through setters after construction. Keep
                                                           // initialize() last, so that it runs with the data
                                                           // and the invitation flag already set.
                                                           auto* popup = new QVXPairInvitationPopup;
                                                           popup->setDatas(setup.datas);
                                                           popup->setIsInvitation(setup.isInvitation);
                                                           popup->initialize();
                                                           return popup;
                                                       });
    ScreenFactory::registerScreen<PerPairEndDealSetup>(
        QStringLiteral("QVXPerPairEndDealPopup"),
        [](const PerPairEndDealSetup& setup) { return new QVXPerPairEndDealPopup(setup); });
}

} // namespace qv
