/*
 * Feeds errors to the main window controller's handleError and checks the popup, the screen and
 * the completion that follow. The error code decides the title, text and button, whether closing
 * the popup leads to the sign-in screen, and whether the caller's completion runs. Popups are
 * reached through the controller's current popup and closed by a real click, after which pending
 * events must be drained before the outcome is read. The popup manager is shared, so the tests
 * reset it at their start and end.
 */
#include "ShellFixture.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "server/Error.h"
#include "shell/URLManager.h"
#include "ui/shell/QVXPopupManager.h"

#include <QLabel>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {
// Runs pending events and deferred deletions by hand. processEvents alone does not carry out
// deleteLater requests, and one round can post work for the next, hence the three rounds.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Gives null both when no popup is up and when the current one is of another class, so callers can
// use it as a yes or no test.
QVXPopupBasic* shownPopup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

// Clicks the first button, so the popup must have at least one. The click can close and destroy
// the popup, and settle lets that happen: do not use the pointer after this returns.
void pressOnlyButton(QVXPopupBasic* popup) {
    QVXRoundedButton* b = popup->btnArray().first();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    settle();
}
} // namespace

class TestHandleError : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Keeps the tests out of the user's real defaults and gives the URL manager no host.
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        URLManager::shared().setHostProvider([] { return std::optional<QString>(); });
    }

    void rows_data() {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("completion");
        QTest::addColumn<QString>("screenAfter");
        // The sign-in road shows the error text again.
        QTest::addColumn<bool>("toldAgain");
        // The title and button columns hold localization keys that rows() passes through L. The
        // text column is compared as it stands, so a localized text has to be looked up here
        // already.
        const QString desc = QStringLiteral("Something went wrong");
        QTest::newRow("10006 update") << qint64(10006) << "Quavindel" << desc << "Ok" << false << "" << false;
        QTest::newRow("10116 update") << qint64(10116) << "Quavindel" << desc << "Ok" << false << "" << false;
        QTest::newRow("10104 maintenance")
            << qint64(10104) << "Warning" << desc << "Ok" << false << "QVXSignInViewController" << true;
        // The one row where the popup does not repeat the error's own text: the expired session
        // has its own message.
        QTest::newRow("10133 session") << qint64(10133) << "Warning" << L("The session has expired") << "Ok"
                                       << false << "QVXSignInViewController" << false;
        QTest::newRow("10217 team") << qint64(10217) << "Warning" << desc << "Close" << false << "" << false;
        // A code without special treatment. It is the only row in which the completion runs once
        // the button is pressed.
        QTest::newRow("404 other") << qint64(404) << "Quavindel" << desc << "Ok" << true << "" << false;
    }
    void rows() {
        QFETCH(qint64, code);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(bool, completion);
        QFETCH(QString, screenAfter);
        QFETCH(bool, toldAgain);
        ShellFixture f;
        QVXPopupManager::resetShared();
        FakeShellAccounts accounts;
        // One stored account is reported to the controller for the codes that lead to the sign-in
        // screen.
        accounts.count = 1;
        f.controller().setAccounts(&accounts);
        int completed = 0;
        f.controller().handleError(
            Error::make(QStringLiteral("ErrorDomainQuavindel"), code, QStringLiteral("Something went wrong")),
            [&] { ++completed; });
        QVXPopupBasic* p = shownPopup();
        QVERIFY(p);
        QCOMPARE(p->titleStr, L(title));
        QCOMPARE(p->explStr, text);
        QCOMPARE(p->btnArray().first()->title(), L(button));
        // The completion must wait for the button. Checking 0 here and the final count after the
        // press tells a late call from an early one.
        QCOMPARE(completed, 0);
        pressOnlyButton(p);
        QCOMPARE(completed, completion ? 1 : 0);
        // An empty screenAfter means the row makes no claim about the screen, so nothing is
        // checked.
        if (!screenAfter.isEmpty()) {
            QCOMPARE(f.controller().currentViewController()->screenClass(), screenAfter);
            // After 10104 the sign-in screen must come with a second popup holding the error text.
            // After 10133 it must come with none.
            if (toldAgain) {
                QVERIFY(shownPopup());
                QCOMPARE(shownPopup()->explStr, QStringLiteral("Something went wrong"));
            } else {
                QVERIFY(!shownPopup());
            }
        }
        QVXPopupManager::resetShared();
    }

    // Both calls share one counter. Code 10151 shows no popup, and the 1 at the end means that
    // only one of the two completions has run.
    void silentAndEmpty() {
        ShellFixture f;
        QVXPopupManager::resetShared();
        int completed = 0;
        f.controller().handleError(
            Error::make(QStringLiteral("ErrorDomainQuavindel"), 10151, QStringLiteral("x")),
            [&] { ++completed; });
        QVERIFY(!f.controller().popupShown());
        // No error at all: code 0, empty text, completion after the button.
        f.controller().handleError(nullptr, [&] { ++completed; });
        QVERIFY(shownPopup());
        QCOMPARE(shownPopup()->explStr, QString());
        pressOnlyButton(shownPopup());
        QCOMPARE(completed, 1);
        QVXPopupManager::resetShared();
    }

    // The calls and the event channel out when the session ended each report it: after the first
    // notice, the late ones show nothing until a new session.
    void sessionEndToldOnce() {
        ShellFixture f;
        QVXPopupManager::resetShared();
        FakeShellAccounts accounts;
        accounts.count = 1;
        f.controller().setAccounts(&accounts);
        // Makes a new error for each report, as separate callers would, so the silence after the
        // first notice cannot depend on seeing the same object twice.
        const auto expired = [] {
            return Error::make(QStringLiteral("ErrorDomainQuavindel"), 10133, QStringLiteral("expired"));
        };
        f.controller().handleError(expired());
        QVERIFY(shownPopup());
        QCOMPARE(shownPopup()->explStr, L("The session has expired"));
        pressOnlyButton(shownPopup());
        QCOMPARE(f.controller().currentViewController()->screenClass(),
                 QStringLiteral("QVXSignInViewController"));
        // May be null, when sign-in shows no notice of its own. Either way the late report must
        // leave the current popup as it was: not replaced, not closed, not added.
        const QPointer<QVXPopupBasic> signInNotice = shownPopup();
        f.controller().handleError(expired());
        settle();
        QCOMPARE(shownPopup(), signInNotice.data());
        QVERIFY(!shownPopup() || shownPopup()->explStr != L("The session has expired"));
        QVXPopupManager::resetShared();
    }

    void secondReplacesFirst() {
        ShellFixture f;
        QVXPopupManager::resetShared();
        QStringList done;
        f.controller().handleError(
            Error::make(QStringLiteral("ErrorDomainNetwork"), 1, QStringLiteral("first")),
            [&] { done << "first"; });
        // The guarded pointer turns null when the first popup is destroyed. settle has to run
        // before that is checked, since the deletion may be deferred.
        QPointer<QVXPopupBasic> first = shownPopup();
        f.controller().handleError(
            Error::make(QStringLiteral("ErrorDomainNetwork"), 2, QStringLiteral("second")),
            [&] { done << "second"; });
        settle();
        QVERIFY(!first);
        QCOMPARE(shownPopup()->explStr, QStringLiteral("second"));
        pressOnlyButton(shownPopup());
        // The replaced popup's completion is dropped: "first" never enters the list, neither on
        // replacement nor on the later press.
        QCOMPARE(done, QStringList{"second"});
        QVXPopupManager::resetShared();
    }
};

QTEST_MAIN(TestHandleError)
#include "tst_handleerror.moc"
