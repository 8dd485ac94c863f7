#include "ui/duels/DuelScreens.h"

#include "ui/duels/QVXDuelPageViewController.h"
#include "ui/duels/QVXPlayerDuelsViewController.h"
#include "ui/shell/PlayerDuelsSetup.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void DuelScreens::registerScreens() {
    ScreenFactory::registerScreen(QStringLiteral("QVXDuelPageViewController"),
                                  [] { return new QVXDuelPageViewController; });
    ScreenFactory::registerScreen<PlayerDuelsSetup>(
        QStringLiteral("QVXPlayerDuelsViewController"),
        [](const PlayerDuelsSetup& setup) { return new QVXPlayerDuelsViewController(setup.player); });
}

} // namespace qv
