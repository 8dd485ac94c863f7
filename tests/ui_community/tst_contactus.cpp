/*
 * Drives the support screen through a real web view, from sign-in to a message and its attached
 * file, and checks what reached the server as well as what the player sees. After init the tests
 * follow one of two roads. Those that keep site script the answers of the support service; those
 * that call site.reset() and remove the salt setting use the local server's own support routes.
 * Page work is asynchronous, so the helpers wait for script results, and the tests wait for a
 * path, a popup or a counter before they read on.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "ScriptedFileOpenPanel.h"
#include "StdoutCapture.h"
#include "SupportScript.h"

#include "accounts/AccountsManager.h"
#include "community/SupportRequests.h"
#include "model/Crypto.h"
#include "platform/Config.h"
#include "platform/MemorySecretStore.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "session/QVCore.h"
#include "ui/community/QVXContactUsViewController.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {
// The slash and the question mark mean something in a URL. An address put unescaped into a request
// would be cut or split there and would not come back equal in attachment().
const QString kEmail = QStringLiteral("alice/support?@example.org");
// A recognisable value, so that the tests can search the printed output for it.
const QString kSalt = QStringLiteral("test-salt-of-twenty!");
} // namespace

// The support screen on alice's signed-in session, its page from the site stand-in, the file field
// answered by the scripted panel and the attachment sent to the support stand-in.
class TestContactUs : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    // Built on the server inside f, so cleanup drops it before f. A test that wants the server's
    // own support answers drops it at its start; after that, site must not be touched.
    std::unique_ptr<SupportScript> site;
    // The account manager is built on this store, so the manager goes first in cleanup and the
    // store last.
    std::unique_ptr<MemorySecretStore> secrets;
    // Stands in for the file dialog: answers holds the paths it gives back, and asked records the
    // extensions of each request, so an empty asked means the dialog was not opened.
    std::unique_ptr<ScriptedFileOpenPanel> panel;
    // One directory for the whole run, not one per test. Tests write the same names again, such as
    // hand.png, and a file that must not meet an older one needs a name of its own.
    QTemporaryDir files;

    // Overrides a setting through the user defaults. The value stays there after the test, but
    // init writes its five settings again, so a test may remove the salt without harm to the next
    // one.
    static void setConfig(const QString& name, const QString& value) {
        UserDefaults::standard().setObject(Config::userDefaultsKey(name), value);
    }

    // Null when the window shows another kind of screen. The page is still loading on return; wait
    // with showsPath before using it.
    QVXContactUsViewController* open() {
        mainView()->showContactUs();
        return content<QVXContactUsViewController>();
    }

    // Loads are complete and the page shows this path.
    static bool showsPath(QVXContactUsViewController* screen, const QString& path) {
        // The path leaves out the query, so "/go_contact" and "/go_contact?sent=1" both match. A
        // test that has to know the message was sent checks the query as well. The loading flag
        // matters because the URL can change before the new page is ready.
        return screen->webView()->url().path() == path && !screen->webView()->page()->isLoading();
    }

    // Writes the bytes as they are, replacing an older file of that name, and returns the path to
    // hand to the panel. An empty path means the file could not be opened for writing.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(bytes);
        return path;
    }

    // The page's text as it shows, waited for.
    static QString pageText(QVXContactUsViewController* screen) {
        QString text;
        bool done = false;
        screen->webView()->page()->toPlainText([&](const QString& t) {
            text = t;
            done = true;
        });
        // The macro holds a bare return, which does not compile in a function that returns a
        // value, so it sits in a lambda of its own. On a timeout the failure is recorded and the
        // caller gets an empty text. The wait also runs the event loop, without which the answer
        // could not arrive.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 5000); }();
        return text;
    }
    // Gives the value of the script's last expression. Scripts run for their effect end in "true"
    // so that they yield a plain value and not whatever the last statement left. The next script
    // starts after this one has answered, so calls keep their order.
    static QVariant evaluate(QVXContactUsViewController* screen, const QString& script) {
        QVariant result;
        bool done = false;
        screen->webView()->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 5000); }();
        return result;
    }

    // A real press on the page's file field.
    static void pressFileField(QVXContactUsViewController* screen) {
        // The middle of the field in page coordinates: a field that starts at 20 and is 100 wide
        // gives an x of 70. The point is used as a widget position, so the page must be neither
        // zoomed nor scrolled away from the field.
        QVariant rect;
        screen->webView()->page()->runJavaScript(
            QStringLiteral("(function(){var r=document.getElementById('attach').getBoundingClientRect();"
                           "return [r.left + r.width/2, r.top + r.height/2];})()"),
            [&](const QVariant& v) { rect = v; });
        QTRY_VERIFY_WITH_TIMEOUT(rect.isValid(), 5000);
        const QVariantList xy = rect.toList();
        QVERIFY(xy.size() == 2);
        // The web view hands its input to an inner widget, its focus proxy; a click sent to the
        // view itself would not reach the page. A real click is needed because the browser engine
        // opens a file dialog only on a user's action, not on a script's.
        QWidget* target = screen->webView()->focusProxy();
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(int(xy[0].toDouble()), int(xy[1].toDouble())));
    }

private Q_SLOTS:
    void init() {
        // The screen's trace lines checked here are printed only with their category on.
        QLoggingCategory::setFilterRules(QStringLiteral("quavindel.console.debug=true"));
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        f->core().player()->setEmail(kEmail);
        // The server knows the player by the same address, so that the ticket is the player's own.
        f->account->mail = kEmail;
        secrets = std::make_unique<MemorySecretStore>();
        AccountsManager::installShared(std::make_unique<AccountsManager>(UserDefaults::standard(), *secrets));
        // The password account that the screen signs in with. Tests about the sign-in count on the
        // name alice and the password given here.
        AccountsManager::sharedInstance().registerQuavindelAccount(
            QStringLiteral("alice"), QStringLiteral("secret"), f->playerID, f->local->server().host(), true);

        site = std::make_unique<SupportScript>(*f->local);
        for (const QString& name : {QStringLiteral("productSiteHost"), QStringLiteral("developmentSiteHost"),
                                    QStringLiteral("supportHost"), QStringLiteral("developmentSupportHost")})
            setConfig(name, site->host());
        setConfig(QStringLiteral("supportSalt"), kSalt);
        panel = std::make_unique<ScriptedFileOpenPanel>();

        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    void cleanup() {
        panel.reset();
        ScreenFactory::unregisterScreen(QVXContactUsViewController::kScreenClass);
        QVXPopupManager::resetShared();
        site.reset();
        f->stopSession();
        f.reset();
        AccountsManager::resetShared();
        secrets.reset();
    }

    // The stored password account signs in through "/login" and lands on the contact page; neither
    // the digest, the player's id field nor the salt reaches stdout or the log.
    void passwordAccountSignsIn() {
        // The log is emptied and the capture started before the screen opens, so that the text
        // checked below covers the sign-in from its first line and holds nothing from init.
        QVLog::clearRecentOutput();
        StdoutCapture capture;
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        // Both outputs are joined because a line may reach one and not the other.
        const QString printed = capture.finish() + QString::fromUtf8(QVLog::recentOutput());
        // One sign-in, no refusal and no visit to the home page: the first attempt worked, and the
        // screen did not fall back to the page for players without an account.
        QCOMPARE(site->signedIn, 1);
        QCOMPARE(site->refusedLogins, 0);
        QCOMPARE(site->homeVisits, 0);
        const QList<RecordedRequest> logins = [&] {
            QList<RecordedRequest> found;
            for (const RecordedRequest& r : site->server().requests())
                if (r.path == QLatin1String("/login"))
                    found.append(r);
            return found;
        }();
        QCOMPARE(logins.size(), 1);
        // Shows that the request did carry the two fields; without this, their absence from the
        // output below would prove nothing.
        QVERIFY(logins.first().query.contains(QStringLiteral("p1=")));
        QVERIFY(logins.first().query.contains(QStringLiteral("p2=")));
        // The digest of the password registered in init.
        QVERIFY(!printed.contains(Crypto::sha256HexHash("secret")));
        QVERIFY(!printed.contains(QStringLiteral("p2=")));
        QVERIFY(!printed.contains(QStringLiteral("/login")));
        QVERIFY(!printed.contains(kSalt));
        QCOMPARE(screen->titleLabel()->text(), L(QStringLiteral("contactQuavindel")));
        // The title starts clear of the main screen's back button, focus frame included.
        QVXRoundedButton* back = mainView()->backButton();
        QVERIFY(back->isVisible());
        // The button and the title have different parents, so both edges are brought into window
        // coordinates before they are compared.
        const int backRight = back->mapTo(f->window.get(), QPoint(back->width(), 0)).x();
        const int titleLeft =
            screen->titleLabel()->mapTo(f->window.get(), screen->titleLabel()->contentsRect().topLeft()).x();
        QVERIFY2(backRight < titleLeft, qPrintable(QStringLiteral("%1 %2").arg(backRight).arg(titleLeft)));

        // Bubbles would otherwise cover part of the screen in the pictures.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QCoreApplication::processEvents();
            // The web page is drawn outside this event loop's own work, so it gets a moment to
            // follow the new size before the picture is taken.
            QTest::qWait(150);
            saveScreenshot(f->window.get(),
                           QStringLiteral("contactus_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    // The server as scripts/run starts it, with the shipped salt and nothing scripted: the player
    // writes to the support on the page, then a file through the field goes to that message.
    void plainLocalServer() {
        // From here the local server's own support routes answer. The hosts written by init stay;
        // the salt setting is removed so that the built-in one is used.
        site.reset();
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey(QStringLiteral("supportSalt")));
        // The session and the server must agree on the address, because the ticket is found by it.
        f->core().player()->setEmail(f->account->mail);
        const QByteArray bytes("png bytes");
        panel->answers = {file(QStringLiteral("hand.png"), bytes)};
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        QWebEnginePage* page = screen->webView()->page();
        // Sent empty: the form again, saying what is missing.
        page->runJavaScript(QStringLiteral("document.querySelector('form').submit();"));
        // submit() called from a script skips the browser's own checks and the page's submit
        // handlers, so the empty form does reach the server and the answer tested here is the
        // server's.
        QTRY_VERIFY_WITH_TIMEOUT(pageText(screen).startsWith(QStringLiteral("Contact support")) &&
                                     pageText(screen).contains(QStringLiteral("Write a message first.")),
                                 15000);
        QVERIFY(evaluate(screen, QStringLiteral("!!document.querySelector('form textarea') && "
                                                "!!document.getElementById('attach')"))
                    .toBool());
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QCoreApplication::processEvents();
            QTest::qWait(150);
            saveScreenshot(f->window.get(),
                           QStringLiteral("contactus_empty_%1x%2").arg(size.width()).arg(size.height()));
        }
        page->runJavaScript(QStringLiteral("document.querySelector('textarea').value='About my last "
                                           "deal';document.querySelector('form').submit();"));
        // The path is the same before and after sending, so the query is what tells the page that
        // follows a sent message from the form.
        QTRY_VERIFY_WITH_TIMEOUT(screen->webView()->url().query() == QLatin1String("sent=1") &&
                                     showsPath(screen, QStringLiteral("/go_contact")),
                                 15000);
        // The spy is set up before the press, or a quick answer could reload the page unseen.
        QSignalSpy reloaded(screen, &QVXContactUsViewController::pageReloaded);
        pressFileField(screen);
        const LocalSupportRoutes& routes = f->local->support();
        // The server has the file first; its answer then makes the screen reload the page.
        QTRY_COMPARE_WITH_TIMEOUT(routes.attachments().size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 10000);
        const LocalSupportRoutes::Attachment sent = routes.attachments().first();
        QCOMPARE(sent.email, f->account->mail);
        // The first message got number 1, so the empty form sent before it did not use up a
        // number.
        QCOMPARE(sent.messageID, QStringLiteral("1"));
        QCOMPARE(sent.fileName, QStringLiteral("hand.png"));
        QCOMPARE(sent.bytes, bytes);
        // The page that comes back says which file went with which message.
        QTRY_VERIFY_WITH_TIMEOUT(
            pageText(screen).contains(QStringLiteral("About my last deal\nAttached: hand.png")), 15000);
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            f->window->resize(size);
            QCoreApplication::processEvents();
            QTest::qWait(150);
            saveScreenshot(f->window.get(),
                           QStringLiteral("contactus_attached_%1x%2").arg(size.width()).arg(size.height()));
        }
    }

    // A file chosen while a message is being written, or before the player ever wrote to the
    // support, waits with a word to the player: the typed message stays on the page, and the file
    // goes with that message once it is sent.
    void fileWaitsForTheMessage_data() {
        // The columns are when the text is typed and which localized message the popup must show.
        // init and cleanup run around each row, so the rows share no session or page.
        QTest::addColumn<bool>("typedFirst");
        QTest::addColumn<QString>("told");
        QTest::newRow("message being written") << true << QStringLiteral("attachmentWithMessage");
        QTest::newRow("no ticket yet") << false << QStringLiteral("attachmentNeedsMessage");
    }
    void fileWaitsForTheMessage() {
        QFETCH(bool, typedFirst);
        QFETCH(QString, told);
        site.reset();
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey(QStringLiteral("supportSalt")));
        f->core().player()->setEmail(f->account->mail);
        const QByteArray bytes("pbn bytes");
        panel->answers = {file(QStringLiteral("board.pbn"), bytes)};
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        QWebEnginePage* page = screen->webView()->page();
        const QString text = QStringLiteral("The robot revoked on board 3");
        // The text goes in by script and the lambda waits for it, so that a press or a Send that
        // follows finds the field filled.
        const auto type = [&] {
            bool done = false;
            page->runJavaScript(
                QStringLiteral("document.querySelector('textarea').value='%1';true").arg(text),
                [&](const QVariant&) { done = true; });
            QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        };
        if (typedFirst)
            type();
        pressFileField(screen);
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().popupShown(), 10000);
        bool shown = false;
        // The popup is checked by any of its labels, so the test does not depend on its layout.
        // The file's name is part of the message.
        for (const QLabel* label :
             QVXMainWindowController::wController().currentPopup()->findChildren<QLabel*>())
            shown = shown || label->text().contains(L(told).arg(QStringLiteral("board.pbn")));
        QVERIFY(shown);
        const LocalSupportRoutes& routes = f->local->support();
        // The popup is up and nothing has been uploaded: the file is being held.
        QCOMPARE(routes.attachments().size(), 0);
        QVXPopupManager::sharedManager().closePopup();
        if (typedFirst) {
            // Still on the page as typed: nothing reloaded it.
            QVariant kept;
            page->runJavaScript(QStringLiteral("document.querySelector('textarea').value"),
                                [&](const QVariant& v) { kept = v; });
            QTRY_VERIFY_WITH_TIMEOUT(kept.isValid(), 5000);
            // A reload would have emptied the text field, so equal text shows that the page
            // stayed.
            QCOMPARE(kept.toString(), text);
        } else {
            type();
        }
        page->runJavaScript(QStringLiteral("document.querySelector('form').submit();"));
        // The file field is not pressed again. The one attachment can only be the file held since
        // the first press, sent once the message had a ticket to go to.
        QTRY_COMPARE_WITH_TIMEOUT(routes.attachments().size(), 1, 15000);
        const LocalSupportRoutes::Attachment sent = routes.attachments().first();
        QCOMPARE(sent.messageID, QStringLiteral("1"));
        QCOMPARE(sent.fileName, QStringLiteral("board.pbn"));
        QCOMPARE(sent.bytes, bytes);
        saveScreenshot(f->window.get(), QStringLiteral("contactus_sent_1280x800"));
    }

    // A guest's account has no address of its own, and his ticket is found by address: pressing the
    // file field tells him so before any file is chosen, whether his message is still being written
    // (it stays as typed) or was sent (it shows in the page's list).
    void guestToldBeforeChoosingAFile_data() {
        QTest::addColumn<bool>("sendFirst");
        QTest::newRow("message being written") << false;
        QTest::newRow("message sent") << true;
    }
    void guestToldBeforeChoosingAFile() {
        QFETCH(bool, sendFirst);
        site.reset();
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey(QStringLiteral("supportSalt")));
        // As the server keeps a guest, and as his session knows him: without an address.
        f->account->mail = QStringLiteral("guest7") + LocalAccount::kGuestMailDomain;
        // Together with the address above, this makes the signed-in account a guest on the
        // server's side; the next line does the same for the session.
        f->account->ownPassword = false;
        f->core().player()->setEmail(std::nullopt);
        // An answer is ready on purpose: if the panel were opened, a file would be chosen and the
        // checks at the end would notice.
        panel->answers = {file(QStringLiteral("hand.png"), QByteArray("png bytes"))};
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        const QString text = QStringLiteral("The robot revoked on board 3");
        evaluate(screen, QStringLiteral("document.querySelector('textarea').value='%1';true").arg(text));
        if (sendFirst) {
            // A click on the button, unlike submit(), runs the page's own handling of Send.
            evaluate(screen, QStringLiteral("document.querySelector('button[type=submit]').click();true"));
            QTRY_VERIFY_WITH_TIMEOUT(screen->webView()->url().query() == QLatin1String("sent=1") &&
                                         showsPath(screen, QStringLiteral("/go_contact")),
                                     15000);
            QTRY_VERIFY_WITH_TIMEOUT(pageText(screen).contains(QStringLiteral("Your messages")) &&
                                         pageText(screen).contains(text),
                                     15000);
        }
        const LocalSupportRoutes& routes = f->local->support();
        // Counts ticket requests from just before the press, so what the page did earlier is left
        // out.
        QSignalSpy asked(&routes, &LocalSupportRoutes::ticketAsked);
        pressFileField(screen);
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().popupShown(), 10000);
        bool told = false;
        for (const QLabel* label :
             QVXMainWindowController::wController().currentPopup()->findChildren<QLabel*>())
            told = told || label->text().contains(L(QStringLiteral("attachmentNeedsEmail")));
        QVERIFY(told);
        // The refusal comes ahead of the dialog, the ticket request and the upload; the three
        // checks take these stages in order.
        QVERIFY(panel->asked.isEmpty());
        QCOMPARE(asked.size(), 0);
        QCOMPARE(routes.attachments().size(), 0);
        // After a sent message the page is new and its field empty; otherwise the typed text must
        // still be there.
        QCOMPARE(evaluate(screen, QStringLiteral("document.querySelector('textarea').value")).toString(),
                 sendFirst ? QString() : text);
        saveScreenshot(f->window.get(), QStringLiteral("contactus_guest_%1_1280x800").arg(sendFirst ? 1 : 0));
    }

    // Send while the server is away keeps the page with what was typed, says nothing went, and the
    // file chosen for the message still waits; sent again once the server is back, both go.
    void sendWhileTheServerIsAway() {
        site.reset();
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey(QStringLiteral("supportSalt")));
        f->core().player()->setEmail(f->account->mail);
        const QByteArray bytes("png bytes");
        panel->answers = {file(QStringLiteral("hand.png"), bytes)};
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        const QString text = QStringLiteral("The robot revoked on board 3");
        evaluate(screen, QStringLiteral("document.querySelector('textarea').value='%1';true").arg(text));
        pressFileField(screen);
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().popupShown(), 10000);
        QVXPopupManager::sharedManager().closePopup();
        // Gives the typed text when the warning is visible, and an empty string when the warning
        // or the field is missing or the warning is hidden. One comparison with the text thus
        // covers both the warning and the kept message.
        const QString typedAndWarned = QStringLiteral(
            "(function(){var u=document.getElementById('unsent'),t=document.querySelector('textarea');"
            "return u&&t&&!u.hidden?t.value:'';})()");
        // Clicks the button so that the page's own Send code runs; that code has to notice that
        // the server is away.
        const QString send = QStringLiteral("document.querySelector('button[type=submit]').click();true");
        // Read while the server still listens. The page keeps its address, so the server has to
        // come back on the same port.
        const quint16 port = f->local->server().port();
        f->local->server().close();
        evaluate(screen, send);
        // The comparison runs the script again on each try until the warning shows.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen, typedAndWarned).toString(), text, 15000);
        // The file field is still on the page too, so this is the form itself and not an error
        // page of the browser.
        QVERIFY(!evaluate(screen, QStringLiteral("document.getElementById('attach')")).isNull());
        saveScreenshot(f->window.get(), QStringLiteral("contactus_unsent_1280x800"));
        const LocalSupportRoutes& routes = f->local->support();
        QCOMPARE(routes.attachments().size(), 0);
        QVERIFY(f->local->server().listen(port));
        // The same click as before and no new choice of file: the message and the waiting file
        // must both go now.
        evaluate(screen, send);
        QTRY_COMPARE_WITH_TIMEOUT(routes.attachments().size(), 1, 15000);
        QCOMPARE(routes.attachments().first().fileName, QStringLiteral("hand.png"));
        QCOMPARE(routes.attachments().first().bytes, bytes);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(screen).contains(text + QStringLiteral("\nAttached: hand.png")),
                                 15000);
    }

    // The server restarted on its data forgets the page's sign-in; Send signs in again as the screen
    // did on opening and the message goes, with the file waiting for it. A sign-in refused by then
    // leaves the form with what was typed and a line that says it was not sent.
    void sendAfterTheServerRestarts_data() {
        // The rows differ in whether the account's password is changed on the restarted server,
        // which decides if the second sign-in works.
        QTest::addColumn<bool>("refused");
        QTest::newRow("signed in again") << false;
        QTest::newRow("sign-in refused") << true;
    }
    void sendAfterTheServerRestarts() {
        QFETCH(bool, refused);
        site.reset();
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey(QStringLiteral("supportSalt")));
        // Copied, so that nothing after the restart reads f->account, which was set up with the
        // first server.
        const QString mail = f->account->mail;
        f->core().player()->setEmail(mail);
        // Outlives the row: the server still writes to it until cleanup.
        const QString path = files.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') +
                                            QStringLiteral(".data"));
        // Ties the server's state to a file before anything is written, so that the second server
        // can read back the account.
        QVERIFY(f->local->state().open(path));
        const QByteArray bytes("png bytes");
        panel->answers = {file(QStringLiteral("hand.png"), bytes)};
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        // Quotes, an apostrophe and a line break check that the text survives being kept and sent
        // again. They also rule out pasting it into the script between plain quotes.
        const QString text = QStringLiteral("The robot's \"%1\" lead\non board 3");
        // JSON escapes the text for the script. The document needs an array around the string, so
        // the script reads ["..."][0], which is the string again.
        evaluate(screen,
                 QStringLiteral("document.querySelector('textarea').value=%1;true")
                     .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)) +
                          QStringLiteral("[0]")));
        pressFileField(screen);
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().popupShown(), 10000);
        QVXPopupManager::sharedManager().closePopup();

        const quint16 port = f->local->server().port();
        // The old server must be gone before the new one is made, as both use the same port and
        // the same file. The state is loaded before listening, so that no request meets a server
        // without accounts.
        f->local.reset();
        f->local = std::make_unique<LocalServer>();
        QVERIFY(f->local->state().open(path));
        QVERIFY(f->local->listen(port));
        // The account stored on the player's side keeps the old password, so the new sign-in is
        // refused.
        if (refused)
            f->local->state().accounts().byPlayerID(f->playerID)->setPassword(QStringLiteral("changed"));
        // The spies belong to the new server's routes; a reference taken from the first server
        // would be stale by now.
        QSignalSpy signedIn(&f->local->support(), &LocalSupportRoutes::signedIn);
        QSignalSpy loginRefused(&f->local->support(), &LocalSupportRoutes::loginRefused);
        evaluate(screen, QStringLiteral("document.querySelector('button[type=submit]').click();true"));
        const LocalSupportTickets& tickets = f->local->support().tickets();
        if (refused) {
            QTRY_COMPARE_WITH_TIMEOUT(loginRefused.size(), 1, 15000);
            // On the form as it comes without a sign-in, not the page the message was typed on.
            const QString typedAndTold = QStringLiteral(
                "(function(){var s=document.getElementById('signedOut'),t=document.querySelector('textarea');"
                "return s&&t&&!s.hidden&&!document.getElementById('who')?t.value:'';})()");
            QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen, typedAndTold).toString(), text, 15000);
            QVERIFY(showsPath(screen, QStringLiteral("/go_contact")));
            QCOMPARE(signedIn.size(), 0);
            QVERIFY(tickets.messages(mail).isEmpty());
            // The checks below are for the row in which the message goes through.
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(f->local->support().attachments().size(), 1, 15000);
        // One new sign-in serves both the message and the file.
        QCOMPARE(signedIn.size(), 1);
        QCOMPARE(loginRefused.size(), 0);
        QCOMPARE(tickets.messages(mail).size(), 1);
        QCOMPARE(tickets.messages(mail).first().text, text);
        QCOMPARE(f->local->support().attachments().first().fileName, QStringLiteral("hand.png"));
        QCOMPARE(f->local->support().attachments().first().bytes, bytes);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(screen).contains(text + QStringLiteral("\nAttached: hand.png")),
                                 15000);
        saveScreenshot(f->window.get(), QStringLiteral("contactus_sent_after_restart_1280x800"));
    }

    // A file chosen on the page after the server restarted carries the token of the forgotten sign-in:
    // refused, the screen signs in again and the file goes to the latest message with the new one.
    void fileAfterTheServerRestarts() {
        site.reset();
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey(QStringLiteral("supportSalt")));
        const QString mail = f->account->mail;
        f->core().player()->setEmail(mail);
        // A name that no row of sendAfterTheServerRestarts uses, as the directory is shared by the
        // whole run.
        const QString path = files.filePath(QStringLiteral("file-after-restart.data"));
        QVERIFY(f->local->state().open(path));
        const QByteArray bytes("pbn bytes");
        panel->answers = {file(QStringLiteral("board.pbn"), bytes)};
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        evaluate(screen, QStringLiteral("document.querySelector('textarea').value='Board 3';"
                                        "document.querySelector('button[type=submit]').click();true"));
        // The message must be stored before the restart, since it is the one the file has to go
        // to.
        QTRY_VERIFY_WITH_TIMEOUT(screen->webView()->url().query() == QLatin1String("sent=1") &&
                                     showsPath(screen, QStringLiteral("/go_contact")),
                                 15000);

        const quint16 port = f->local->server().port();
        f->local.reset();
        f->local = std::make_unique<LocalServer>();
        QVERIFY(f->local->state().open(path));
        QVERIFY(f->local->listen(port));
        QSignalSpy signedIn(&f->local->support(), &LocalSupportRoutes::signedIn);
        // The page on show still comes from the first server; it is not reloaded before the press.
        pressFileField(screen);
        QTRY_COMPARE_WITH_TIMEOUT(f->local->support().attachments().size(), 1, 15000);
        // Zero would mean that the old token was accepted, and more than one that the screen
        // signed in again without need.
        QCOMPARE(signedIn.size(), 1);
        QCOMPARE(f->local->support().attachments().first().fileName, QStringLiteral("board.pbn"));
        QCOMPARE(f->local->support().attachments().first().bytes, bytes);
        QTRY_VERIFY_WITH_TIMEOUT(pageText(screen).contains(QStringLiteral("Board 3\nAttached: board.pbn")),
                                 15000);
    }

    // Without a stored account the site's home page opens, over http only because it is loopback.
    // The screen's trace line goes to stdout only when its category is on.
    void noAccountOpensHome_data() {
        QTest::addColumn<bool>("traced");
        QTest::newRow("traced") << true;
        QTest::newRow("quiet") << false;
    }
    void noAccountOpensHome() {
        QFETCH(bool, traced);
        // Replaces the rule set by init, which turns the category on.
        QLoggingCategory::setFilterRules(traced ? QStringLiteral("quavindel.console.debug=true")
                                                : QStringLiteral("quavindel.console.debug=false"));
        // The new manager does not get the account that init registered with the old one.
        AccountsManager::resetShared();
        AccountsManager::installShared(std::make_unique<AccountsManager>(UserDefaults::standard(), *secrets));
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/")), 15000);
        QCOMPARE(site->homeVisits, 1);
        QCOMPARE(site->signedIn + site->refusedLogins, 0);

        // Leaving stops the page and releases the screen.
        QPointer<QVXContactUsViewController> left = screen;
        // Started once the page is up, so that it holds what is printed on leaving.
        StdoutCapture capture;
        mainView()->showHome(true);
        // The screen may be deleted a little after it leaves the window, and the line looked for
        // is printed when it goes, so the capture ends after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(left.isNull(), 5000);
        QCOMPARE(capture.finish().contains(QStringLiteral("QVXContactUsVC deinit")), traced);
    }

    // A file chosen through the page's field goes to the latest message; the page reloads once the
    // upload is answered. The scripted answers of the service decide whether it gets that far.
    void attachment_data() {
        // ticket and upload choose the scripted answers, attachments and reloads say how far the
        // file gets, and printed is a text the output must contain. The enums travel as numbers
        // and are cast back in the test.
        QTest::addColumn<int>("ticket");
        QTest::addColumn<int>("upload");
        QTest::addColumn<int>("attachments");
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<QString>("printed");
        using T = SupportScript::Ticket;
        using U = SupportScript::Upload;
        QTest::newRow("sent") << int(T::messages) << int(U::json) << 1 << true << QStringLiteral("9");
        // The upload did arrive, so the page reloads although its answer cannot be read; the
        // trouble shows in the output.
        QTest::newRow("upload answer not JSON") << int(T::messages) << int(U::notJson) << 1 << true
                                                << QStringLiteral("Received not-well-formatted JSON");
        // The file arrives here as well, but without an answer body there is no reload. Compare
        // the row above, where a body of the wrong form still leads to one.
        QTest::newRow("upload fails without body")
            << int(T::messages) << int(U::failsWithoutBody) << 1 << false
            << QStringLiteral("*** Request SendFileDatas error : ");
        // From this row on the lookup fails, so no file is sent and the upload answer plays no
        // part.
        QTest::newRow("ticket not JSON") << int(T::notJson) << int(U::json) << 0 << false
                                         << QStringLiteral("Received not-well-formatted JSON");
        QTest::newRow("no ticket") << int(T::noTicket) << int(U::json) << 0 << false
                                   << QStringLiteral("ERROR : No ticket");
        QTest::newRow("no messages") << int(T::noMessages) << int(U::json) << 0 << false
                                     << QStringLiteral("ERROR : No messages");
        QTest::newRow("server error with a body still read")
            << int(T::serverError) << int(U::json) << 0 << false << QStringLiteral("ERROR : No ticket");
    }
    void attachment() {
        QFETCH(int, ticket);
        QFETCH(int, upload);
        QFETCH(int, attachments);
        QFETCH(bool, reloads);
        QFETCH(QString, printed);
        site->ticket = SupportScript::Ticket(ticket);
        site->upload = SupportScript::Upload(upload);
        site->seedTicket(kEmail);
        const QByteArray bytes("%PDF-1.4\r\n--not-a-boundary\r\n\x00\x01", 34);
        panel->answers = {file(QStringLiteral("deal \"1\".pdf"), bytes)};

        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        QSignalSpy reloaded(screen, &QVXContactUsViewController::pageReloaded);
        StdoutCapture capture;
        pressFileField(screen);
        // The ticket is asked for after a file was chosen, so once this count is 1 the panel's
        // record can be read.
        QTRY_COMPARE_WITH_TIMEOUT(site->ticketLookups, 1, 10000);
        QCOMPARE(panel->asked.size(), 1);
        QCOMPARE(panel->asked.first(),
                 (QStringList{"jpeg", "jpg", "png", "zip", "rar", "pbn", "pdf", "gif", "bmp"}));
        QCOMPARE(site->refusedLookups, 0);
        // The address comes back whole, with its slash and question mark, so it was escaped on the
        // way.
        QCOMPARE(site->lookedUpEmail, kEmail);
        QTRY_COMPARE_WITH_TIMEOUT(site->attachments.size(), attachments, 10000);
        if (reloads)
            QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 10000);
        // Late answers would come from the loopback server within this time.
        QTest::qWait(300);
        const QString out = capture.finish();
        // Checked after the pause, so it catches a late reload in the rows that expect none and a
        // second one in those that expect one.
        QCOMPARE(reloaded.size(), reloads ? 1 : 0);
        QVERIFY2(out.contains(printed), qPrintable(out));
        QVERIFY(!out.contains(kSalt));
        if (attachments) {
            const LocalSupportRoutes::Attachment& sent = site->attachments.first();
            QCOMPARE(sent.messageID, QStringLiteral("9"));
            QCOMPARE(sent.email, kEmail);
            // The quotes in the name arrive as %22, because a bare quote would end the quoted file
            // name in the upload's header: deal "1".pdf becomes deal %221%22.pdf.
            QCOMPARE(sent.fileName, QStringLiteral("deal %221%22.pdf"));
            QCOMPARE(sent.bytes, bytes);
        }
    }

    // A file over the bound is refused with a message, before it is read or a ticket is asked for.
    void oversizedFileRefused() {
        site->seedTicket(kEmail);
        const QString path = file(QStringLiteral("big.zip"), QByteArray());
        QFile big(path);
        // One byte over the bound, the smallest size that has to be refused.
        QVERIFY(big.resize(SupportRequests::kMaxAttachmentBytes + 1)); // sparse: nothing is written
        panel->answers = {path};
        QVXContactUsViewController* screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        pressFileField(screen);
        QTRY_VERIFY_WITH_TIMEOUT(QVXMainWindowController::wController().popupShown(), 10000);
        QWidget* popup = QVXMainWindowController::wController().currentPopup();
        bool told = false;
        for (const QLabel* label : popup->findChildren<QLabel*>())
            told = told || label->text().contains(QStringLiteral("10 MB"));
        QVERIFY(told);
        // Neither a lookup nor an upload: the size alone was enough to stop.
        QCOMPARE(site->ticketLookups, 0);
        QCOMPARE(site->attachments.size(), 0);
    }

    // The ticket answer arrives after the screen has gone: nothing is uploaded.
    void answerForClosedScreenDropped() {
        // Holds the ticket answer back so that the screen can be closed between the question and
        // the answer.
        site->lookupDelayMs = 400;
        site->seedTicket(kEmail);
        panel->answers = {file(QStringLiteral("a.png"), QByteArray("png"))};
        QPointer<QVXContactUsViewController> screen = open();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(showsPath(screen, QStringLiteral("/go_contact")), 15000);
        pressFileField(screen);
        QTRY_COMPARE_WITH_TIMEOUT(site->ticketLookups, 1, 10000);
        mainView()->showHome(true);
        QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
        // Longer than the 400 ms of delay, so the answer has had time to come and an upload to
        // follow.
        QTest::qWait(600);
        QCOMPARE(site->attachments.size(), 0);
    }
};

// Makes a main function with a QApplication, which the window and the web view need, and runs the
// slots above in the order they are declared.
QTEST_MAIN(TestContactUs)
#include "tst_contactus.moc"
