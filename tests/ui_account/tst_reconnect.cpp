/*
 * Checks where the reconnect screen leads when its button is pressed, depending on which accounts
 * are stored. One data-driven test fills the account store, brings up the screen, presses the
 * button and compares the resulting screen and the number of login requests with the row's
 * expectation. An account of another server is stored in every row, so each one also checks that
 * it is passed over.
 */
#include "PromptFixture.h"
#include "Screenshot.h"

#include "server/QVErrors.h"
#include "ui/account/QVXReconnectViewController.h"

using namespace qv;
using namespace qv::test;

class TestReconnect : public QObject {
    Q_OBJECT

    std::unique_ptr<PromptFixture> f;

    // A guest of this server stored without a password of its own, with the given stored one.
    void storeGuest(const QString& storedPassword) {
        // The server's password is fixed, whatever is stored. Storing "guestpass1" therefore lets
        // the sign-in succeed, and "otherpass1" makes the server refuse it.
        auto guest = f->local.account(QStringLiteral("Guest42"), QStringLiteral("guestpass1"));
        f->accounts().registerQuavindelAccount(QStringLiteral("Guest42"), storedPassword, guest->playerID,
                                               f->host(), false);
    }

private Q_SLOTS:
    void init() {
        // A new fixture for each data row keeps accounts stored by one row out of the next.
        f = std::make_unique<PromptFixture>();
        QVERIFY(f->start());
    }
    void cleanup() { f.reset(); }

    // The sign-in road with a message shows this screen; Sign in goes by the first stored account
    // of this server only.
    void signInAgain_data() {
        QTest::addColumn<QString>("stored"); // "guest", "wrong", "other server", "apple"
        QTest::addColumn<QString>("screen");
        QTest::newRow("guest") << "guest"
                               << "QVXMainViewController";
        QTest::newRow("wrong stored password") << "wrong"
                                               << "QVXReconnectViewController";
        // The start-up screen goes on to the intro without an account of this server.
        QTest::newRow("only another server's") << "other server"
                                               << "QVXIntroViewController";
        QTest::newRow("apple") << "apple"
                               << "QVXSignInViewController";
    }
    void signInAgain() {
        QFETCH(QString, stored);
        QFETCH(QString, screen);
        if (stored == QLatin1String("guest"))
            storeGuest(QStringLiteral("guestpass1"));
        else if (stored == QLatin1String("wrong"))
            storeGuest(QStringLiteral("otherpass1"));
        else if (stored == QLatin1String("apple"))
            f->accounts().registerAppleAccount(QStringLiteral("apple-1"), QStringLiteral("Ap"), 9, f->host());
        // Its password must never reach this server.
        f->accounts().registerQuavindelAccount(QStringLiteral("Guest42"), QStringLiteral("guestpass1"), 5,
                                               QStringLiteral("other.example"), false);
        // Here the screen is shown directly and without a message; the other rows reach it through
        // openLoginView().
        if (stored == QLatin1String("other server")) {
            auto* reconnect = new QVXReconnectViewController();
            f->controller().showViewController(reconnect);
        } else {
            f->controller().openLoginView(false, QStringLiteral("<b>Session</b> ended"));
        }
        auto* reconnect = f->current<QVXReconnectViewController>();
        QVERIFY(reconnect);
        if (stored == QLatin1String("guest")) {
            // The tags stay in the label's text and the format is plain, so the message is
            // displayed letter for letter and not as bold type.
            QCOMPARE(reconnect->label()->text(), QStringLiteral("<b>Session</b> ended"));
            QCOMPARE(reconnect->label()->textFormat(), Qt::PlainText);
            for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
                f->window->resize(size);
                QCoreApplication::processEvents();
                saveScreenshot(f->window.get(), QStringLiteral("reconnect-%1").arg(size.width()));
            }
        }
        if (stored == QLatin1String("other server"))
            QCOMPARE(reconnect->btnCenterY(), 0);
        // Logins are counted before the click so that just the one caused by the button is
        // measured.
        const int logins = int(f->local.server().requestsTo("presence", "login").size());
        QTest::mouseClick(reconnect->btn(), Qt::LeftButton);
        // In the "wrong" row the class is the same before and after the click, so this can hold
        // before the answer is in. The wait for the overlay below then matters.
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), screen, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!f->controller().activityWindow(), 5000);
        // Just these two rows have a password account of this server. An Apple account leads to
        // the sign-in screen and another server's to the intro, both without a login request.
        const bool sent = stored == QLatin1String("guest") || stored == QLatin1String("wrong");
        QCOMPARE(int(f->local.server().requestsTo("presence", "login").size()), logins + (sent ? 1 : 0));
        // The screen is fetched again because the one shown after the refusal need not be the
        // object that was clicked.
        if (stored == QLatin1String("wrong"))
            QCOMPARE(f->current<QVXReconnectViewController>()->label()->text(),
                     QVErrors::stringForError(10126));
        if (stored == QLatin1String("guest"))
            QCOMPARE(QVCore::sharedCore().player()->pseudo(),
                     std::optional<QString>(QStringLiteral("Guest42")));
    }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
