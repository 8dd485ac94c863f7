#pragma once

// alice's real session, channel and window on the local server, with bob signed in as a second
// client of the same server: the other side of her duels.

#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "services/SessionRoutes.h"

#include "events/EventManager.h"
#include "ui/duels/DuelScreens.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowSessionShell.h"

#include <QtTest>

namespace qv::test {

class DuelSessionFixture : public QObject {
public:
    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    std::unique_ptr<LocalClient> bob;
    qint64 bobID = -1;

    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    static QVXMainViewController* main() {
        return qobject_cast<QVXMainViewController*>(wc().mainViewController());
    }
    static QVXViewController* content() { return main() ? main()->getCurrentViewController() : nullptr; }

    // Both signed in, the window on the main screen at that size.
    bool startSession(QSize size) {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        if (!f->installSession())
            return false;
        f->local->session().setFrequencies(0.05, 0.05, 0.05);
        EventManager* events = QVCore::sharedCore().eventManager();
        events->setMinimumPollingInterval(0.01);
        events->setReopenDelays(0.01, 0.05);
        events->setPollingIntervalsWithSlow(0.05, 0.05, 0.05);
        bobID = f->local->state()
                    .accounts()
                    .createOrReset(QStringLiteral("bob"), QStringLiteral("pw-b"))
                    ->playerID;
        if (!f->signIn(10000))
            return false;
        bob = LocalServerFixture::clientOf(f->local->server());
        if (!LocalServerFixture::signIn(*bob, QStringLiteral("bob"), QStringLiteral("pw-b")))
            return false;
        QVXMainViewController::registerScreens();
        DuelScreens::registerScreens();
        f->openWindow();
        f->window->resize(size);
        f->window->show();
        wc().showMain();
        return main() != nullptr;
    }
    void stopSession() {
        QVXPopupManager::resetShared();
        if (bob)
            bob->events->stop();
        bob.reset();
        if (f)
            f->stopSession();
        f.reset();
    }

    static QVXPopupBasic* popup() { return qobject_cast<QVXPopupBasic*>(wc().currentPopup()); }
    // False when no popup shows a button with that title.
    static bool clickPopupButton(const QString& title) {
        QVXPopupBasic* p = popup();
        if (!p)
            return false;
        for (QVXRoundedButton* b : p->btnArray() + p->btnStaticArray())
            if (b->title() == title) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    }
    void screenshot(const QString& name, QSize size) {
        // The home screen's first-use bubble would dim the shot.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        f->window->resize(size);
        QCoreApplication::processEvents();
        QTest::qWait(30);
        saveScreenshot(f->window.get(), name);
    }
};

} // namespace qv::test
