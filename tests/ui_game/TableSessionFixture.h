#pragma once

// "alice" signed in on the local server through the real session and event channel, with a main
// window for the table to show in. Header-only.

#include "../ui_shell/DealResultStub.h"
#include "LocalSessionFixture.h"

#include "events/EventManager.h"
#include "session/QVCore.h"
#include "ui/game/GameViewControllerX.h"

namespace qv::test {

class TableSessionFixture : public LocalSessionFixture {
public:
    bool startSession() {
        if (!installSession())
            return false;
        // Short channel intervals keep the table's events prompt.
        EventManager* events = core().eventManager();
        events->setMinimumPollingInterval(0.01);
        events->setReopenDelays(0.01, 0.05);
        events->setPollingIntervalsWithSlow(0.05, 0.05, 0.05);
        return signIn(10000);
    }

    // The window at the application's minimum size, the table's screen registered.
    void openWindow() {
        LocalSessionFixture::openWindow();
        GameViewControllerX::registerScreen([] { return TableServices(QVCore::sharedCore()); });
    }

    void stopSession() {
        DealResultStub::uninstall();
        LocalSessionFixture::stopSession();
    }
};

} // namespace qv::test
