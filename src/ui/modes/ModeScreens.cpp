#include "ui/modes/ModeScreens.h"

#include "ui/modes/QVXArchiveViewController.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/modes/QVXTrainingViewController.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void ModeScreens::registerScreens() {
    ScreenFactory::registerScreen(QVXGameModeViewController::kScreenClass,
                                  [] { return new QVXGameModeViewController; });
    ScreenFactory::registerScreen(QVXArchiveViewController::kScreenClass,
                                  [] { return new QVXArchiveViewController; });
    ScreenFactory::registerScreen(QVXTrainingViewController::kScreenClass,
                                  [] { return new QVXTrainingViewController; });
}

} // namespace qv
