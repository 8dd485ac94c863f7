/*
 * Tests how player pictures travel from a local server through the cache to the screen. Before
 * each test, init starts a server with two accounts, builds a core over fresh parts and signs in
 * as alice, who has a picture; bob has none. The tests then ask SessionAvatarSource for pictures
 * and tell a cached answer from a downloaded one by counting the avatar requests the server
 * recorded. The last test goes through the real home screen instead. Answers arrive
 * asynchronously, so the tests wait for them with a time limit.
 */
#include "LocalServerFixture.h"
#include "MainScreenFixture.h"
#include "Screenshot.h"
#include "services/ShellRoutes.h"

#include "TestGameServer.h"
#include "canned/PresenceRoutes.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/SessionAvatarSource.h"
#include "ui/shell/SessionPlayerDirectory.h"
#include "ui/shell/WindowSessionShell.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

using namespace qv;
using namespace qv::test;

namespace {

// Shared by the drawing and the checks: a picture is recognised by finding this colour at a spot
// the figure leaves free.
const QColor kBackdrop(38, 120, 150);

// A head-and-shoulders portrait on a plain backdrop, as JPEG the way the service stores avatars.
QByteArray portrait() {
    // The head covers x 50 to 110 and the shoulders x 28 to 132, so the left edge stays pure
    // backdrop. The checks sample there; keep it free when changing the drawing.
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(kBackdrop);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 214, 180));
    p.drawEllipse(QPointF(80, 64), 30, 34);
    p.setBrush(QColor(240, 180, 60));
    QPainterPath shoulders;
    // Reaches down to y = 188, below the 160 pixel image, so only the upper rounded corners show.
    shoulders.addRoundedRect(QRectF(28, 108, 104, 80), 40, 40);
    p.drawPath(shoulders);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    return bytes;
}

// JPEG is lossy, so each channel may be off by up to 11: red passes from 27 to 49. The colours of
// head and shoulders fall outside, as does the invalid colour read from a null image, whose
// channels are 0.
bool isBackdrop(const QColor& c) {
    return qAbs(c.red() - kBackdrop.red()) < 12 && qAbs(c.green() - kBackdrop.green()) < 12 &&
           qAbs(c.blue() - kBackdrop.blue()) < 12;
}

// Keeps the number of answers beside the picture, because a null avatar is a valid answer and
// cannot stand for "not answered yet".
struct Fetched {
    int calls = 0;
    QPixmap avatar;
};

} // namespace

// The session's pictures as the application installs them, over the session signed in to the local server.
class TestSessionAvatars : public QObject {
    Q_OBJECT
    std::unique_ptr<LocalServerFixture> m_server;
    // Holds the cache's files, so it has to outlive m_cache.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QVCache> m_cache;
    std::unique_ptr<CoreServer> m_client;
    std::unique_ptr<WindowSessionShell> m_shell;
    std::unique_ptr<QMainWindow> m_window;
    // Created once with the test object, before init installs the first core, and used across all
    // the sessions that follow.
    SessionAvatarSource m_source;
    qint64 m_alice = 0;
    qint64 m_bob = 0;

    // Counts over everything the server has recorded. Since init starts a new server, each test
    // begins at 0.
    int avatarDownloads() const {
        int n = 0;
        for (const RecordedRequest& r : m_server->server().requests())
            n += r.path.startsWith(PresenceRoutes::kAvatarPrefix);
        return n;
    }
    // Turns the asynchronous request into a blocking call by running the event loop until the
    // callback has written into answer.
    Fetched fetch(qint64 playerID, bool useCache) {
        Fetched answer;
        m_source.fetchAvatar(playerID, useCache, [&answer](const QPixmap& avatar) {
            ++answer.calls;
            answer.avatar = avatar;
        });
        // The QTRY macro contains a plain return, which does not compile in a function returning a
        // value; the void lambda gives it a place to return from. A timeout is recorded as a
        // failure, but fetch itself carries on.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(answer.calls, 1, 5000); }();
        return answer;
    }

private Q_SLOTS:
    void initTestCase() { UIDefs::installApplicationFont(); }

    // Builds from the bottom up: the client needs a running server, and the core needs client,
    // shell and cache. The core comes last and signs in, so a test starts with a live session.
    void init() {
        m_server = std::make_unique<LocalServerFixture>();
        QVERIFY(m_server->start());
        auto alice = m_server->account(QStringLiteral("alice"), QStringLiteral("secret12"));
        // Set before anything asks for it; bob's account is left without one for the test of a
        // missing picture.
        alice->avatar = portrait();
        m_alice = alice->playerID;
        m_bob = m_server->account(QStringLiteral("bob"), QStringLiteral("secret12"))->playerID;
        m_dir = std::make_unique<QTemporaryDir>();
        m_cache = std::make_unique<QVCache>(m_dir->path(), 7);
        m_client = makeTestClient(m_server->server());
        m_shell = std::make_unique<WindowSessionShell>();
        QVCore::Parts parts;
        // The parts are raw pointers into objects this fixture owns, so the core must be gone
        // before they are.
        parts.coreServer = m_client.get();
        parts.shell = m_shell.get();
        parts.cache = m_cache.get();
        QVCore::installShared(std::make_unique<QVCore>(parts));
        int answers = 0;
        bool success = false;
        // The sign-in answers later and writes to these locals by reference, so init waits for it
        // before going on.
        QVCore::sharedCore().connect(QStringLiteral("alice"), QStringLiteral("secret12"), false,
                                     [&](bool ok, const ErrorPtr&) {
                                         ++answers;
                                         success = ok;
                                     });
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 5000);
        QVERIFY(success);
    }
    // Qt Test also runs this after a failed test. The order matters: installed sources and
    // controllers go first, then the core, then the parts it points to, the cache before its
    // directory, and the server last.
    void cleanup() {
        AvatarSource::install(nullptr);
        PlayerDirectory::install(nullptr);
        QVXPopupManager::resetShared();
        QVXMainWindowController::resetShared();
        QVCore::resetShared();
        m_window.reset();
        m_shell.reset();
        m_client.reset();
        m_cache.reset();
        m_dir.reset();
        m_server.reset();
    }

    // The count shows where each picture came from: 1 after the first fetch, still 1 after the
    // second because the cache answered, and 2 once the cache is bypassed.
    void downloadedThenCached() {
        QVERIFY(m_source.cachedAvatar(m_alice).isNull());
        const Fetched first = fetch(m_alice, true);
        QVERIFY(!first.avatar.isNull());
        QVERIFY(isBackdrop(first.avatar.toImage().pixelColor(4, 4)));
        QCOMPARE(avatarDownloads(), 1);

        QVERIFY(!m_source.cachedAvatar(m_alice).isNull());
        const Fetched second = fetch(m_alice, true);
        QVERIFY(isBackdrop(second.avatar.toImage().pixelColor(4, 4)));
        QCOMPARE(avatarDownloads(), 1);

        // Without the cache the picture is fetched again.
        QVERIFY(!fetch(m_alice, false).avatar.isNull());
        QCOMPARE(avatarDownloads(), 2);
    }

    void cachedPictureNeedsNoDownload() {
        QImage cached(40, 40, QImage::Format_RGB32);
        cached.fill(kBackdrop);
        // Stored under bob, who has no picture on the server, so the backdrop colour can only come
        // from the cache.
        m_cache->cacheAvatar(cached, m_bob);
        QVERIFY(isBackdrop(m_source.cachedAvatar(m_bob).toImage().pixelColor(20, 20)));
        QVERIFY(isBackdrop(fetch(m_bob, true).avatar.toImage().pixelColor(20, 20)));
        QCOMPARE(avatarDownloads(), 0);

        QPixmap facebook(30, 30);
        facebook.fill(kBackdrop);
        // These pictures are looked up by a text ID rather than a player number, and the lookup
        // gives a null pixmap until one is stored.
        QVERIFY(m_source.cachedFacebookAvatar(QStringLiteral("10001")).isNull());
        m_source.cacheFacebookAvatar(facebook, QStringLiteral("10001"));
        QVERIFY(
            isBackdrop(m_source.cachedFacebookAvatar(QStringLiteral("10001")).toImage().pixelColor(15, 15)));
        QVERIFY(!m_source.placeholder().isNull());
    }

    // A missing picture is still answered: after one request the callback gets a null pixmap, and
    // nothing is stored in the cache.
    void playerWithoutPictureGetsNone() {
        const Fetched answer = fetch(m_bob, true);
        QVERIFY(answer.avatar.isNull());
        QCOMPARE(avatarDownloads(), 1);
        QVERIFY(m_source.cachedAvatar(m_bob).isNull());
        QTest::qWait(100);
        QCOMPARE(answer.calls, 1);
    }

    // Ends the session in two ways, by signing out or by destroying the core, while an answer from
    // the cache or the server is still due.
    void answerOfAnEndedSessionIsDropped_data() {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("sessionGone");
        QTest::newRow("cached, signed out") << true << false;
        QTest::newRow("download, signed out") << false << false;
        QTest::newRow("cached, session object gone") << true << true;
    }
    void answerOfAnEndedSessionIsDropped() {
        QFETCH(bool, cached);
        QFETCH(bool, sessionGone);
        if (cached)
            m_cache->cacheAvatar(QImage::fromData(portrait()), m_alice);
        int calls = 0;
        // Starts as a real 1 x 1 pixmap, so finding it null at the end proves that the callback
        // delivered null.
        QPixmap got(1, 1);
        m_source.fetchAvatar(m_alice, cached, [&](const QPixmap& avatar) {
            ++calls;
            got = avatar;
        });
        // Even a cached picture is not answered within the call itself. This gap is what lets the
        // test end the session before the answer is due.
        QCOMPARE(calls, 0);
        if (sessionGone)
            QVCore::resetShared();
        else
            QVCore::sharedCore().disconnect();
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QVERIFY(got.isNull());
        // Leaves time for a late second answer, which would raise the count above 1.
        QTest::qWait(200);
        QCOMPARE(calls, 1);
    }

    void homeShowsTheDownloadedPicture() {
        // Both sources are installed before the main screen is built, so its avatar view finds
        // them when it asks for a picture.
        AvatarSource::install(std::make_shared<SessionAvatarSource>());
        PlayerDirectory::install(std::make_shared<SessionPlayerDirectory>());
        m_window = std::make_unique<QMainWindow>();
        m_window->resize(1280, 800);
        QVXMainWindowController::resetShared();
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        wc.setWindow(m_window.get());
        m_window->show();
        // Must precede showMain, so that the real screens are registered when the controller opens
        // the main one.
        QVXMainViewController::registerScreens();
        wc.showMain();
        auto* main = qobject_cast<QVXMainViewController*>(wc.mainViewController());
        QVERIFY(main);
        auto* avatar = main->home()->findChild<QVXURLAvatarView*>();
        QVERIFY(avatar);
        const auto showsPortrait = [avatar] {
            // Samples the middle of the left edge, where the portrait has only backdrop. The null
            // check comes first because the view may have no picture yet.
            const QImage shown = avatar->imageView()->pixmap().toImage();
            return !shown.isNull() && isBackdrop(shown.pixelColor(4, shown.height() / 2));
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsPortrait(), 5000);
        // The cache was empty: the picture came from the server.
        QVERIFY(avatarDownloads() >= 1);
        // Clears the bubbles so that they do not cover the home screen in the screenshot; the
        // short wait lets the window repaint.
        QVXPopupManager::sharedManager().cleanBubbles();
        QVXPopupManager::sharedManager().closeBubble();
        QTest::qWait(50);
        saveScreenshot(m_window.get(), QStringLiteral("home_avatar_1280x800"));
    }
};

QTEST_MAIN(TestSessionAvatars)
#include "tst_sessionavatars.moc"
