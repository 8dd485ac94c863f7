/*
 * Takes the local server away during a deal, withdraws from that deal and brings a server back on
 * the same data and port. init signs in to a real session and shortens the event channel's
 * intervals, so that loss and return are noticed within the test's waits. The test then follows
 * the popups, the return to the home screen and the loading of its notices. The data file and the
 * port number link the two servers, so both must outlive the first.
 */
#include "LocalSessionFixture.h"
#include "PopupRecorder.h"
#include "TableOpening.h"

#include "LocalServer.h"

#include "events/EventManager.h"
#include "platform/Localization.h"
#include "server/QVErrors.h"
#include "session/ConnectionWatch.h"
#include "session/QVMessageManager.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowSessionShell.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// A new player's first deal, straight from the intro, while the local server goes away and comes
// back on its data: the real session, event channel, window and home screen.
class TestWithdrawOutage : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    QTemporaryDir m_dir;

    static QVXMainWindowController& wc() { return QVXMainWindowController::wController(); }
    // Null when no popup is up and also when the one shown is of another class, so it can be
    // polled while popups change.
    static QVXPopupBasic* currentPopup() { return qobject_cast<QVXPopupBasic*>(wc().currentPopup()); }
    // Compares the whole visible text, so the title must be given in the same translation as the
    // button.
    static QVXRoundedButton* buttonTitled(QWidget* popup, const QString& title) {
        for (QVXRoundedButton* b : popup->findChildren<QVXRoundedButton*>())
            if (b->text() == title)
                return b;
        return nullptr;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        // The data is kept in a file so that a second LocalServer can open it after the first one
        // is destroyed.
        f->dataPath = m_dir.filePath(QStringLiteral("server.json"));
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        EventManager* channel = f->core().eventManager();
        // Short intervals let the channel find the loss and retry quickly. The grace of 200 ms
        // delays the moment the connection counts as lost.
        channel->setKeepAliveInterval(0.05);
        channel->setSocketCheckInterval(0.4);
        channel->setReopenDelays(0.01, 0.05);
        channel->setMinimumPollingInterval(0.01);
        channel->setPollingIntervalsWithSlow(0.1, 0.1, 0.05);
        f->core().connectionWatch().setGrace(std::chrono::milliseconds(200));
        f->openWindow();
        QVXMainViewController::registerScreens();
        GameViewControllerX::registerScreen([] { return TableServices(QVCore::sharedCore()); });
        f->window->resize(800, 600);
        f->window->show();
    }
    // The shared popups go first, while the session still exists, and the fixture is freed after
    // the session has stopped.
    void cleanup() {
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    // The withdrawal refused for the server away says so once; the home screen the table closes
    // to does not say it again, and loads its notices once the server is back.
    void withdrawalRefusedToldOnce() {
        const std::optional<TableTournament> answer = startTraining(10000);
        QVERIFY(answer);
        QPointer<GameViewControllerX> table = tableFromAnswer(*answer);
        table->setAnimationsEnabled(false);
        wc().showViewController(table);
        QTRY_VERIFY_WITH_TIMEOUT(table->touchesEnabled(), 10000);
        QVERIFY(!QVMessageManager::sharedManager().notifications());

        // Created once the table is up, so the record starts with the question about the
        // withdrawal.
        PopupRecorder popups;
        const quint16 port = f->local->server().port();
        // Closed first, so the port stays ours while the client retries.
        f->local->server().close();
        f->local.reset();
        // The withdrawal must start after the loss has been noticed, or it would not test the
        // refusal for a server known to be away.
        QTRY_VERIFY_WITH_TIMEOUT(f->core().connectionWatch().isLost(), 10000);
        table->forfaitDeal();
        QTest::mouseClick(buttonTitled(currentPopup(), L(QStringLiteral("Yes"))), Qt::LeftButton);
        // The question goes and the error comes through the event loop, with perhaps no popup in
        // between, so the pointer is tested before its title is read.
        QTRY_VERIFY_WITH_TIMEOUT(currentPopup() && currentPopup()->titleStr == L(QStringLiteral("Error")),
                                 10000);
        QTest::mouseClick(buttonTitled(currentPopup(), L(QStringLiteral("Ok"))), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            qobject_cast<QVXHomeViewController*>(
                wc().mainViewController() ? mainScreen()->getCurrentViewController() : nullptr),
            10000);

        f->local = std::make_unique<LocalServer>();
        // The data is opened before the server listens, so a client that reconnects at once finds
        // its player. The port must be the old one, since that is where the client keeps trying.
        QVERIFY(f->local->state().open(f->dataPath));
        QVERIFY(f->local->listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(!f->core().connectionWatch().isLost(), 30000);
        // There were no notifications before the outage, so their presence now shows that the home
        // screen loaded them after the return.
        QTRY_VERIFY_WITH_TIMEOUT(QVMessageManager::sharedManager().notifications(), 10000);
        // Compares the full list in order: the question, then one error. A second report from the
        // home screen would be a third entry and fail here.
        QCOMPARE(popups.texts, (QStringList{L(QStringLiteral("Do you really want to withdraw on this deal?")),
                                            QVErrors::stringForError(QVErrors::kServerNotResponding)}));
        QVERIFY(!wc().popupShown());
    }
};

QTEST_MAIN(TestWithdrawOutage)
#include "tst_withdrawoutage.moc"
