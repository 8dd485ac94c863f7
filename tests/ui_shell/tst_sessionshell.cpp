/*
 * Builds a QVCore whose shell is a WindowSessionShell and checks that session requests come out in
 * the real main window. Requests enter by two roads, the CoreServer hooks and core.shell(), and
 * are read back from the controller as the current screen, the activity overlay and the current
 * popup. The core lives in an inner block because its lifetime is part of the test: the
 * openLoginView hook is set while the core exists and must be empty once it is destroyed.
 */
#include "ShellFixture.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "shell/QVTooltipManager.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/WindowSessionShell.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace qv::test;

class TestSessionShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    void sessionReachesTheWindow() {
        ShellFixture f;
        FakeShellAccounts accounts;
        accounts.count = 1;
        // With an account, no stored password, a false flag and a message, openLoginView picks the
        // reconnect screen; a stored password would lead to sign-in instead.
        accounts.hasPassword = false;
        f.controller().setAccounts(&accounts);
        f.controller().showMain();

        QTemporaryDir dir;
        QVCache cache(dir.path(), 7);
        CoreServer client;
        WindowSessionShell shell;
        // Parts takes plain pointers to the locals above, which are declared outside the inner
        // block and so outlive the core.
        QVCore::Parts parts;
        parts.shell = &shell;
        parts.cache = &cache;
        parts.coreServer = &client;
        {
            QVCore core(parts);
            // The server client's road to the sign-in screen.
            QVERIFY(CoreServer::hooks().shell.openLoginView);
            CoreServer::hooks().shell.openLoginView(false, QStringLiteral("Session expired"));
            QCOMPARE(f.controller().currentViewController()->screenClass(),
                     QStringLiteral("QVXReconnectViewController"));
            QVERIFY(f.controller().mainViewController());

            ActivityToken busy = core.shell()->holdActivity();
            QVERIFY(f.controller().activityWindow());
            busy.release();
            QVERIFY(!f.controller().activityWindow());

            f.controller().showPopup(f.screen("P"));
            core.shell()->closePopup();
            QVERIFY(!f.controller().popupShown());

            // The session's popups are the factory's.
            core.shell()->showInfoPopup(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("Ok"), {});
            auto* info = qobject_cast<QVXPopupBasic*>(f.controller().currentPopup());
            QVERIFY(info);
            QCOMPARE(info->btnArray().size(), 1);
            core.shell()->showChoicePopup(QStringLiteral("Q"), QStringLiteral("M"), QStringLiteral("Yes"),
                                          QStringLiteral("No"), {}, {});
            auto* choice = qobject_cast<QVXPopupBasic*>(f.controller().currentPopup());
            QVERIFY(choice && choice != info);
            QCOMPARE(choice->btnStaticArray().size(), 2);
            core.shell()->closePopup();
            QVERIFY(!f.controller().popupShown());

            // Marked as shown first, so that the check below proves resetTutos() cleared the mark.
            QVTooltipManager::sharedInstance().hasShownWithTooltip(QVTooltipManager::kTooltipLive);
            core.resetTutos();
            QVERIFY(QVTooltipManager::sharedInstance().canShowWithTooltip(QVTooltipManager::kTooltipLive));
        }
        QVERIFY(!CoreServer::hooks().shell.openLoginView);
        // The accounts object is destroyed before the fixture, so the controller's pointer to it
        // is cleared here.
        f.controller().setAccounts(nullptr);
    }
};

QTEST_MAIN(TestSessionShell)
#include "tst_sessionshell.moc"
