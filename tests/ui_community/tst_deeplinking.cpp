/*
 * Tests the developer screen that shows a deep link and its attribution data, using a link file in
 * a temporary folder and a loopback attribution service. Opening the screen reads the file through
 * the test manager, which looks the link up and hands the data back by callback; Send repeats the
 * lookup and posts the result to the game server. The tests follow this path through two counters,
 * lookups on the attribution side and sent() on the game side, plus the entry kept in the user
 * defaults. The manager must outlive the screen, which is why cleanup() closes the popup first.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"

#include "platform/UserDefaults.h"
#include "shell/QVDynamicLinkManager.h"
#include "ui/community/QVXAdminDeepLinkingViewController.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/WindowSessionShell.h"

#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The link file in a temporary folder and the attribution service on loopback; the data goes to
// the signed-in session as the shipped manager's does.
class TestLinkManager : public QVDynamicLinkManager {
public:
    TestLinkManager(QString linkFile, QUrl service)
        : QVDynamicLinkManager(UserDefaults::standard())
        , m_linkFile(std::move(linkFile))
        , m_service(std::move(service)) {}

    // Gives a path whether or not the file exists, so a missing file shows up only when it is
    // read.
    std::optional<QString> linkFileURL() const override { return m_linkFile; }
    // Returns at once and calls back when the reply is in. For {"data":{"~channel":"email"}} the
    // completion gets the inner object. A failed request, bad JSON or a "data" that is not an
    // object leads to no call at all, so a caller must not wait for one.
    void fetchLinkData(std::function<void(const LinkData&)> completion) override {
        QNetworkReply* reply = m_network.get(QNetworkRequest(m_service));
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, completion] {
            reply->deleteLater();
            const QJsonValue data =
                QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("data"));
            if (data.isObject())
                completion(data.toObject());
        });
    }

private:
    QString m_linkFile;
    QUrl m_service;
    QNetworkAccessManager m_network;
};

} // namespace

// The deep-link screen as the developer popup shows it, on alice's signed-in session.
class TestDeepLinking : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    std::unique_ptr<TestGameServer> attribution;
    std::unique_ptr<TestLinkManager> manager;
    QTemporaryDir dir;
    // Raised by the attribution server's handler for any request it gets, and set back to 0 in
    // init().
    int lookups = 0;

    QString linkPath() const { return dir.filePath(QStringLiteral("deepLink.txt")); }
    // Counts what the game server has recorded since the fixture was built, so within a test the
    // number only grows.
    int sent() const {
        return int(f->local->server().requestsTo("presence", "setDeviceDeeplinkData").size());
    }
    // An absent entry gives an invalid QVariant, which is how the test recognises a reset.
    static QVariant infos() { return UserDefaults::standard().objectForKey(QStringLiteral("DeepLinkInfos")); }

    // The popup takes over the screen: closing it destroys the screen, so the returned pointer
    // must not be used after that.
    QVXAdminDeepLinkingViewController* show() {
        auto* screen = new QVXAdminDeepLinkingViewController(*manager);
        wc().showPopup(screen);
        return screen;
    }

    void writeLink(const QByteArray& text) {
        QFile file(linkPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QVERIFY(f->signIn(5000));
        attribution = std::make_unique<TestGameServer>();
        lookups = 0;
        // The answer is the same for each request and does not depend on the link asked for.
        attribution->setFallbackHandler([this](const RecordedRequest&) {
            ++lookups;
            return ScriptedAnswer::json(
                QJsonObject{{"data", QJsonObject{{"~channel", "email"}, {"~campaign", "spring"}}}});
        });
        // Must come before baseUrl() is used below, since the port is known only once the server
        // listens.
        QVERIFY(attribution->listen());
        manager =
            std::make_unique<TestLinkManager>(linkPath(), attribution->baseUrl().resolved(QUrl("link")));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    void cleanup() {
        wc().closePopup(true);
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
        manager.reset();
        attribution.reset();
        // The folder is shared by the tests, and missingFile() relies on finding no link left by
        // an earlier one.
        QFile::remove(linkPath());
    }

    // The link and one answer are shown; each Send looks up again and posts the data, whether or not
    // it was sent before; Reset forgets it; the second answer is not shown.
    void linkAnswerSendReset() {
        writeLink("https://link.example/abc\n");
        UserDefaults::standard().removeObjectForKey(QStringLiteral("DeepLinkInfos"));

        QVXAdminDeepLinkingViewController* screen = show();
        // The newline from the file is still there: the label shows the text as read, without
        // trimming.
        QCOMPARE(screen->linkLabel()->text(), QStringLiteral("Link : https://link.example/abc\n"));
        QTRY_VERIFY_WITH_TIMEOUT(
            screen->dataTextView()->toPlainText().contains(QStringLiteral("\"~channel\": \"email\"")), 5000);
        // Opening the screen alone has made one lookup; the first Send below makes the second.
        QCOMPARE(lookups, 1);

        QTest::mouseClick(screen->btnSend(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(sent(), 1, 5000);
        QCOMPARE(lookups, 2);
        const QJsonObject payload =
            f->local->server().requestsTo("presence", "setDeviceDeeplinkData").first().json();
        QVERIFY(!payload.value(QStringLiteral("data")).toString().isEmpty()); // enciphered on the way
        // The service sends "~channel", while the stored entry has the name without the tilde.
        QCOMPARE(infos().toMap().value(QStringLiteral("channel")).toString(), QStringLiteral("email"));

        QTest::mouseClick(screen->btnSend(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(sent(), 2, 5000);

        QTest::mouseClick(screen->btnReset(), Qt::LeftButton);
        // Checked without waiting, so Reset has to clear the entry within the click itself. The
        // next Send must then fill it again.
        QVERIFY(!infos().isValid());
        QTest::mouseClick(screen->btnSend(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(sent(), 3, 5000);
        QCOMPARE(infos().toMap().value(QStringLiteral("campaign")).toString(), QStringLiteral("spring"));
        // Four lookups were answered, one on opening and three for Send, yet the text holds the
        // data once.
        QCOMPARE(screen->dataTextView()->toPlainText().count(QStringLiteral("~channel")), 1);

        QTest::mouseClick(screen->btnClose(), Qt::LeftButton);
        QTRY_VERIFY(!wc().popupShown());
    }

    // Without the link file (or with one that cannot be read) nothing is looked up until Send.
    void missingFile_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("missing") << false;
        QTest::newRow("unreadable") << true;
    }
    void missingFile() {
        QFETCH(bool, unreadable);
        if (unreadable) {
            // These bytes are not valid UTF-8, so the file exists but gives no text. The screen
            // must then say the same as for a missing file.
            writeLink("\xff\xfe\xfd");
        }
        QVXAdminDeepLinkingViewController* screen = show();
        QCOMPARE(screen->linkLabel()->text(), QStringLiteral("File \"deepLink.txt\" not found."));
        QTest::qWait(100);
        QCOMPARE(lookups, 0);
        QVERIFY(screen->dataTextView()->toPlainText().isEmpty());
        // Send works without a link file: the data is fetched and posted, but the text view stays
        // empty.
        QTest::mouseClick(screen->btnSend(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(sent(), 1, 5000);
        QVERIFY(screen->dataTextView()->toPlainText().isEmpty());
    }

    // Released with a lookup under way: the answer is dropped.
    void answerAfterCloseDropped() {
        writeLink("https://link.example/x");
        QPointer<QVXAdminDeepLinkingViewController> screen = show();
        // Closed before the event loop has run, so the answer cannot have arrived yet.
        wc().closePopup(true);
        QTRY_VERIFY(screen.isNull());
        // The request still reaches the service after the screen has gone. Waiting for it makes
        // sure there was an answer to drop.
        QTRY_COMPARE_WITH_TIMEOUT(lookups, 1, 5000);
        QTest::qWait(100);
        QCOMPARE(sent(), 0);
    }

    // A shown bubble keeps the window's size: they are cleared before each size is set.
    void screenshots() {
        for (const bool withFile : {true, false}) {
            if (withFile)
                writeLink("https://link.example/abc");
            else
                QFile::remove(linkPath());
            for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
                QVXPopupManager::sharedManager().cleanBubbles();
                QVXPopupManager::sharedManager().closeBubble();
                f->window->resize(size);
                // The window system may apply a new size later, so the test waits for it before
                // the popup is laid out.
                QTRY_COMPARE(f->window->size(), size);
                QVXAdminDeepLinkingViewController* screen = show();
                // Without a link file the text stays empty, so there is nothing to wait for.
                if (withFile)
                    QTRY_VERIFY_WITH_TIMEOUT(!screen->dataTextView()->toPlainText().isEmpty(), 5000);
                QTest::qWait(100);
                saveScreenshot(f->window.get(), QStringLiteral("deeplinking%1_%2x%3")
                                                    .arg(withFile ? QString() : QStringLiteral("_nofile"))
                                                    .arg(size.width())
                                                    .arg(size.height()));
                // Each size gets a new screen, so this one must be gone before the next round
                // shows its own.
                wc().closePopup(true);
                QTRY_VERIFY(!wc().popupShown());
            }
        }
    }
};

QTEST_MAIN(TestDeepLinking)
#include "tst_deeplinking.moc"
