#pragma once

// The assembled road of the application in steps: the local server with "alice" on it, the window
// with the main screens registered, and the session with the window's shell on a client of the
// server. Header-only.

#include "LocalServerFixture.h"

#include "session/QVCache.h"
#include "session/QVCore.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/WindowSessionShell.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <optional>

namespace qv::test {

struct MainSessionFixture {
    LocalServerFixture server;
    QMainWindow window;
    QTemporaryDir dir;
    std::unique_ptr<QVCache> cache;
    std::unique_ptr<CoreServer> client;
    WindowSessionShell shell;

    // The server listening with the account on it; none when it does not listen.
    LocalAccountStore::AccountPtr listen() {
        if (!server.start())
            return nullptr;
        return server.account(QStringLiteral("alice"), QStringLiteral("secret12"));
    }

    void showWindow(QSize size) {
        QVXMainWindowController::resetShared();
        window.resize(size);
        QVXMainWindowController::wController().setWindow(&window);
        window.show();
        QVXMainViewController::registerScreens();
    }

    void installSession() {
        cache = std::make_unique<QVCache>(dir.path(), 7);
        client = makeTestClient(server.server());
        QVCore::Parts parts;
        parts.coreServer = client.get();
        parts.shell = &shell;
        parts.cache = cache.get();
        QVCore::installShared(std::make_unique<QVCore>(parts));
    }

    // Whether the sign-in succeeded; none when it did not answer in time.
    std::optional<bool> signIn() {
        // Shared, so that an answer after the wait writes into nothing that is gone.
        auto answer = std::make_shared<std::optional<bool>>();
        QVCore::sharedCore().connect(QStringLiteral("alice"), QStringLiteral("secret12"), false,
                                     [answer](bool success, const ErrorPtr&) { *answer = success; });
        if (!qv::test::waitFor([&] { return answer->has_value(); }, 5000))
            return std::nullopt;
        return *answer;
    }
};

} // namespace qv::test
