#include "LocalSessionFixture.h"
#include "PopupRecorder.h"

#include "events/EventManager.h"
#include "platform/Localization.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ShellAccounts.h"
#include "ui/shell/WindowSessionShell.h"

#include <QPointer>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// One account kept on the device, with its password.
class OneShellAccount : public ShellAccounts {
public:
    int numberOfAccounts() const override { return 1; }
    bool currentHasPassword() const override { return true; }
};

} // namespace

// Alice's window, signed in, while the local server restarts under it: on its data file the server
// still knows her session and nothing is said; on a data file without it (a new one) she is told
// once that it has expired.
class TestSessionRestart : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    QTemporaryDir m_dir;
    OneShellAccount m_accounts;

private Q_SLOTS:
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        f->dataPath = m_dir.filePath(QStringLiteral("server.json"));
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        // The channel's waits shortened, so that it finds the server gone without seconds of back-off.
        EventManager* channel = f->core().eventManager();
        QVERIFY(channel);
        channel->setKeepAliveInterval(0.05);
        channel->setSocketCheckInterval(0.4);
        channel->setReopenDelays(0.01, 0.05);
        channel->setMinimumPollingInterval(0.01);
        channel->setPollingIntervalsWithSlow(0.1, 0.1, 0.05);
        f->openWindow();
        wc().setAccounts(&m_accounts);
        QVXMainViewController::registerScreens();
        f->window->resize(1280, 800);
        f->window->show();
        wc().showMain();
        QVERIFY(wc().mainViewController());
    }
    void cleanup() {
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
    }

    void restartKeepsTheSession() {
        PopupRecorder popups;
        const QString sessionID = f->core().coreServer().sessionID().value_or(QString());
        QVERIFY(!sessionID.isEmpty());
        const quint16 port = f->local->server().port();
        f->local.reset();
        f->local = std::make_unique<LocalServer>();
        QVERIFY(f->local->state().open(f->dataPath));
        QVERIFY(f->local->listen(port));
        // The event channel comes back on the same session.
        const std::optional<qint64> alice = f->local->state().playerForSession(sessionID);
        QVERIFY(alice);
        QTRY_VERIFY_WITH_TIMEOUT(f->local->state().isOnline(*alice), 30000);
        QVERIFY(f->core().coreServer().hasSession());
        QVERIFY(popups.titled.isEmpty());
    }

    void restartToldOnce() {
        PopupRecorder popups;
        const quint16 port = f->local->server().port();
        f->local.reset();
        f->local = std::make_unique<LocalServer>();
        QVERIFY(f->local->listen(port));
        QVERIFY(f->local->state().open(m_dir.filePath(QStringLiteral("new-server.json"))));

        // The event channel finds the session gone.
        QTRY_VERIFY_WITH_TIMEOUT(!popups.titled.isEmpty(), 30000);
        auto* told = qobject_cast<QVXPopupBasic*>(wc().currentPopup());
        QVERIFY(told);
        QCOMPARE(told->explStr, L(QStringLiteral("The session has expired")));
        QVERIFY(!f->core().coreServer().hasSession());
        QTest::mouseClick(told->btnArray().first(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(wc().currentViewController()->screenClass(),
                                  QStringLiteral("QVXSignInViewController"), 5000);
        // Whatever was under way when the session ended has its answer, and nothing more is said.
        QTRY_COMPARE_WITH_TIMEOUT(f->client->pendingSocketRequestCount(), 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!f->core().isInactivityTimerRunning() || !f->core().lastActivity(), 5000);
        for (int settle = 0; settle < 10; ++settle)
            QTest::qWait(50);
        QCOMPARE(popups.titled, QStringList{L(QStringLiteral("Warning")) + QStringLiteral(": ") +
                                            L(QStringLiteral("The session has expired"))});
    }
};

QTEST_MAIN(TestSessionRestart)
#include "tst_sessionrestart.moc"
