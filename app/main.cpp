#include "AppScreens.h"
#include "GLWindowPrimer.h"
#include "TableWiring.h"
#include "accounts/AccountsManager.h"
#include "chat/QVChatController.h"
#include "platform/AppInfo.h"
#include "platform/ModuleLocation.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "session/QVCore.h"
#include "sound/LazySoundOutput.h"
#include "sound/QVXSoundManager.h"
#include "sound/SoundOutputMaker.h"
#include "ui/account/ShellAccountsLink.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/WindowPlacement.h"
#include "ui/shell/WindowSessionShell.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <memory>

#include <unistd.h>

namespace {

enum class DisplayGL { none, software, hardware };

// A GL widget draws only where the platform composes the window with GL, which a window manager's
// platforms do when a GL context can be made; elsewhere (offscreen, minimal, a display without GL
// drivers) it takes the window down at its first paint.
DisplayGL displayGL() {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return DisplayGL::none;
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return DisplayGL::none;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = QByteArray(name ? name : "").toLower();
    context.doneCurrent();
    // Mesa's rasterizers on the processor (a virtual machine, a remote display).
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (renderer.contains(software))
            return DisplayGL::software;
    return DisplayGL::hardware;
}

// Without the module the web views' first GL drawing re-creates the window; the log says why.
void primeWindowForGL(QWidget* window) {
    auto* primer = qobject_cast<qv::GLWindowPrimer*>(
        qv::loadModule(QStringLiteral(QV_GLWINDOW_MODULE), QStringLiteral("GL window")));
    if (primer)
        primer->prime(window);
}

// The web engine's GPU process leaves its pages blank without a graphics card to draw on; its own
// software drawing shows them. Without GL at all, the web views' scene draws without it too.
void drawWebPagesWithoutGPU(DisplayGL gl) {
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray(flags + " --disable-gpu").trimmed());
    if (gl == DisplayGL::none && !qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

} // namespace

int main(int argc, char** argv) {
    // The web engine's sandbox refuses to start for the superuser, and its pages would take the
    // client down with them.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The embedded web view shares its GL context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine describes its whole set-up at its first page; its warnings still show, and
    // QT_LOGGING_RULES brings the description back.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication app(argc, argv);
    qv::UIDefs::installApplicationFont();
    QApplication::setOrganizationName(QStringLiteral("Quavindel"));
    QApplication::setApplicationName(QStringLiteral("Quavindel"));
    QApplication::setApplicationVersion(qv::AppInfo::shortVersion());

    qv::registerAppScreens();
    qv::installTableWiring();
    qv::QVXSoundManager::installShared(
        std::make_unique<qv::QVXSoundManager>(std::make_unique<qv::LazySoundOutput>(qv::loadSoundOutput)));
    // The session reaches the window through this; it goes in before the session is first used.
    qv::WindowSessionShell shell;
    shell.setGameTableMaker([](const qv::GameTableSetup& setup) {
        return qv::GameViewControllerX::fromSetup(setup, qv::TableServices(qv::QVCore::sharedCore()));
    });
    // The stored accounts load their secrets from the keyring before the start-up screen reads them.
    qv::AccountsManager& accounts = qv::AccountsManager::sharedInstance();
    qv::QVCore::Parts parts;
    parts.shell = &shell;
    parts.accounts = &accounts;
    // Made before the session, so that it observes the first chat message.
    parts.chat = &qv::QVChatController::shared();
    qv::QVCore::installShared(std::make_unique<qv::QVCore>(parts));
    // The server was chosen before the session existed.
    accounts.setServerWithServer(qv::QVCore::sharedCore().coreServer().server().host());
    qv::ShellAccountsLink accountsLink(accounts);
    qv::QVXMainWindowController::wController().setAccounts(&accountsLink);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quavindel"));
    // The web views (pages, the live video) draw through GL; the first of them would make Qt
    // re-create the native window, which loses its place and its maximized state. A hidden GL
    // widget has the window made for them from the start: before the placement, which it would
    // otherwise drop on its own (a first run on a small screen came up unmaximized, past the
    // screen's bottom edge). Without GL the web views draw without it and nothing is re-created.
    const DisplayGL gl = displayGL();
    if (gl != DisplayGL::none)
        primeWindowForGL(&window);
    if (gl != DisplayGL::hardware)
        drawWebPagesWithoutGPU(gl);
    qv::WindowPlacement::restore(&window, qv::UserDefaults::standard());
    qv::QVAppDelegate delegate(&window);
    delegate.applicationDidFinishLaunching();
    window.show();
    const int code = app.exec();
    // Screens held by the controller go while the application still exists.
    qv::QVXMainWindowController::resetShared();
    qv::QVCore::resetShared();
    qv::QVChatController::resetShared();
    qv::AccountsManager::resetShared();
    return code;
}
