/*
 * Teaches the screen factory to build the federation screens by name. The suggestion form is
 * registered with SuggestClubSetup, the argument its callers hand to ScreenFactory::create(), and
 * the master points screen registers itself; registration has to precede the first create().
 */
#include "ui/federations/FederationScreens.h"

#include "ui/federations/QVXFederationViewController.h"
#include "ui/federations/QVXMasterPointsViewController.h"
#include "ui/federations/QVXSuggestClubViewController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SuggestClubSetup.h"

namespace qv {

void FederationScreens::registerScreens() {
    ScreenFactory::registerScreen(QVXFederationViewController::kScreenClass,
                                  [] { return new QVXFederationViewController; });
    ScreenFactory::registerScreen<SuggestClubSetup>(
        QVXSuggestClubViewController::kScreenClass,
        [](const SuggestClubSetup& setup) { return new QVXSuggestClubViewController(setup); });
    QVXMasterPointsViewController::registerScreen();
}

} // namespace qv
