/*
 * Tells the screen factory how to build the lesson screens, each under its class key. Screens that
 * open on given data are registered with a setup type, which the factory's creator passes to the
 * constructor; the comment screen registers itself. This has to run before any of these screens is
 * asked for by key.
 */
#include "ui/lessons/LessonScreens.h"

#include "ui/lessons/QVXDealCommentViewController.h"
#include "ui/lessons/QVXLessonViewer.h"
#include "ui/lessons/QVXLinDealSelectorViewController.h"
#include "ui/lessons/QVXLinHomeViewController.h"
#include "ui/lessons/QVXLinPlayerViewController.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void LessonScreens::registerScreens() {
    QVXDealCommentViewController::registerScreen();
    ScreenFactory::registerScreen<LinPlayerSetup>(
        QVXLinPlayerViewController::kScreenClass,
        [](const LinPlayerSetup& setup) { return new QVXLinPlayerViewController(setup); });
    ScreenFactory::registerScreen<LessonViewerSetup>(
        QVXLessonViewer::kScreenClass,
        [](const LessonViewerSetup& setup) { return new QVXLessonViewer(setup); });
    // The home screen takes no setup, hence the plain form without a setup type.
    ScreenFactory::registerScreen(QVXLinHomeViewController::kScreenClass,
                                  [] { return new QVXLinHomeViewController; });
    ScreenFactory::registerScreen<LinDealSelectorSetup>(
        QVXLinDealSelectorViewController::kScreenClass,
        [](const LinDealSelectorSetup& setup) { return new QVXLinDealSelectorViewController(setup); });
}

} // namespace qv
