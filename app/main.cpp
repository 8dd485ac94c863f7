#include "TableWiring.h"
#include "platform/AppInfo.h"
#include "session/QVCore.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/QVXDealViewController.h"
#include "ui/results/QVXRankingsViewController.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/WindowSessionShell.h"
#include "ui/web/QVXWebViewController.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

int main(int argc, char** argv) {
    // The embedded web view shares its GL context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    qv::UIDefs::installApplicationFont();
    QApplication::setOrganizationName(QStringLiteral("Quavindel"));
    QApplication::setApplicationName(QStringLiteral("Quavindel"));
    QApplication::setApplicationVersion(qv::AppInfo::shortVersion());

    qv::QVXWebViewController::registerScreens();
    qv::GameViewControllerX::registerScreen();
    qv::QVXDealViewController::registerScreen();
    qv::QVXRankingsViewController::registerScreen();
    qv::installTableWiring();
    // The session reaches the window through this; it goes in before the session is first used.
    qv::WindowSessionShell shell;
    shell.setGameTableMaker(
        [](const qv::GameTableSetup& setup) { return qv::GameViewControllerX::fromSetup(setup); });
    qv::QVCore::Parts parts;
    parts.shell = &shell;
    qv::QVCore::installShared(std::make_unique<qv::QVCore>(parts));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quavindel"));
    window.resize(1024, 720);
    window.setMinimumSize(800, 600);
    qv::QVAppDelegate delegate(&window);
    delegate.applicationDidFinishLaunching();
    window.show();
    const int code = app.exec();
    // Screens held by the controller go while the application still exists.
    qv::QVXMainWindowController::resetShared();
    qv::QVCore::resetShared();
    return code;
}
