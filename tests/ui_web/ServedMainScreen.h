#pragma once

#include "../ui_shell/MainScreenFixture.h"
#include "LocalServerFixture.h"

#include "ui/shell/QVXMainViewController.h"
#include "ui/web/QVXWebViewController.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>

namespace qv::test {

// The main screen of a window of that size over a session with the local server, as a user sees it
// before signing in. Check started() before use.
struct ServedMainScreen {
    explicit ServedMainScreen(QSize size) {
        if (!server.start())
            return;
        client = makeTestClient(server.server());
        QVXMainWindowController::resetShared();
        QVXMainViewController::registerScreens();
        QVXWebViewController::registerScreens();
        QVCore::Parts parts;
        parts.coreServer = client.get();
        parts.cache = &cache;
        QVCore::installShared(std::make_unique<QVCore>(parts));
        window.resize(size);
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.setWindow(&window);
        window.show();
        wc.showMain();
        QVXPopupManager::resetShared();
        main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
    }
    bool started() const { return main != nullptr; }

    LocalServerFixture server;
    std::unique_ptr<CoreServer> client;
    QTemporaryDir dir;
    QVCache cache{dir.path(), 7};
    QMainWindow window;
    SessionTeardown teardown; // after what the session uses, so that it goes first
    QVXMainViewController* main = nullptr;
};

} // namespace qv::test
