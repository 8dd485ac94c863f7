/*
 * Registers the game mode, archive and training screens with ScreenFactory, so other code can open
 * them by name without including their classes. Registration has to come before the first request
 * for one of these names.
 */
#include "ui/modes/ModeScreens.h"

#include "ui/modes/QVXArchiveViewController.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/modes/QVXTrainingViewController.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/GameModeSetup.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void ModeScreens::registerScreens() {
    // The type is set before the screen is handed back, so the caller receives it already
    // configured.
    ScreenFactory::registerScreen<GameModeSetup>(QVXGameModeViewController::kScreenClass,
                                                 [](const GameModeSetup& setup) {
                                                     auto* screen = new QVXGameModeViewController;
                                                     screen->setType(setup.type);
                                                     return screen;
                                                 });
    // One archive class serves different categories and authors; both come from the set-up and are
    // applied to a new screen on each call.
    ScreenFactory::registerScreen<CategorySetup>(QVXArchiveViewController::kScreenClass,
                                                 [](const CategorySetup& setup) {
                                                     auto* screen = new QVXArchiveViewController;
                                                     screen->setCategoryID(setup.categoryID);
                                                     screen->setAuthor(setup.author);
                                                     return screen;
                                                 });
    // Takes no set-up value, so its maker has no argument.
    ScreenFactory::registerScreen(QVXTrainingViewController::kScreenClass,
                                  [] { return new QVXTrainingViewController; });
}

} // namespace qv
