#include "FakeSources.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerNotifications.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/MemoryPictureCache.h"
#include "ui/kit/QVXOnlineView.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/QVXURLImageView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UINotifications.h"

#include <QtTest>

using namespace qv;
using test::solidImage;

namespace {

const QString kA = QStringLiteral("https://pictures.example.test/a.jpg");
const QString kB = QStringLiteral("https://pictures.example.test/b.jpg");

// QImage equality also compares the pixel format, and a pixmap's format depends on the platform.
// Both sides of a comparison are therefore brought to ARGB32 first.
QImage comparableUrlImage(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Reads the pixmap held by the inner image view instead of rendering the widget, so scaling and
// rounded corners do not affect the comparison. Avatar views can be passed as well.
QImage shownUrlImage(const QVXURLImageView& view) {
    return comparableUrlImage(view.imageView()->pixmap());
}

QImage picture(QColor color) {
    return solidImage(color).convertToFormat(QImage::Format_ARGB32);
}

QImage genericAvatar() {
    return comparableUrlImage(ImageRegistry::named(QStringLiteral("avatar")));
}

// Counts the presses that reach it.
class Parent : public QWidget {
public:
    int presses = 0;

protected:
    // QWidget hands a press on to the parent when the child leaves it ignored, so a count here
    // means that the child let the press through.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

class TestUrlViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cacheKinds_data();
    void cacheKinds();
    void cacheHitShowsAtOnce();
    void missDownloadsAndStores();
    void forceReloadReplacesCached();
    void failedForceReloadKeepsCached();
    void failedDownloadShowsPlaceholder();
    void onlyCurrentAddressLands_data();
    void onlyCurrentAddressLands();
    void noAddressAfterLoad();
    void outsideSchemesAreNotRead_data();
    void outsideSchemesAreNotRead();
    void roundedAtNextLayoutPass();
    void pressStopsAtView();

    void avatarAddressAndPlaceholder();
    void avatarCachedAndStale();
    void avatarForcedReloadFailureKeepsCached();
    void avatarChangedNotification();
    void connectionAndFlag();
    void ownAvatarNeverShowsTheDot_data();
    void ownAvatarNeverShowsTheDot();
    void badges_data();
    void badges();
    void onlineDotGeometry();

private:
    // Kept by their concrete types so that tests can reach what the views do not use, such as the
    // waiting requests, the fetch list and the store count.
    std::shared_ptr<MemoryPictureCache> m_cache;
    std::shared_ptr<test::FakeImageLoader> m_loader;
    std::shared_ptr<test::FakeAvatarSource> m_avatars;
    std::shared_ptr<test::FakeDirectory> m_directory;
};

// Qt Test calls this before each test function and each data row, so counters, waiting requests
// and cached pictures start afresh. It must run before a view is made or given an address.
void TestUrlViews::init() {
    m_cache = std::make_shared<MemoryPictureCache>();
    m_loader = std::make_shared<test::FakeImageLoader>();
    m_avatars = std::make_shared<test::FakeAvatarSource>();
    m_directory = std::make_shared<test::FakeDirectory>();
    PictureCache::install(m_cache);
    ImageLoader::install(m_loader);
    AvatarSource::install(m_avatars);
    PlayerDirectory::install(m_directory);
}

// The slots outlive a test, so they are emptied here. The views are locals of the test functions
// and are already destroyed by now.
void TestUrlViews::cleanup() {
    PictureCache::install(nullptr);
    ImageLoader::install(nullptr);
    AvatarSource::install(nullptr);
    PlayerDirectory::install(nullptr);
}

// The rows fix two rules: ".png" counts even when it stands in the query and not in the path, and
// the match is case-sensitive, so "x.PNG" is filed as ".jpg".
void TestUrlViews::cacheKinds_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("png path") << "https://h.test/p/x.png"
                              << ".png";
    QTest::newRow("png in the query") << "https://h.test/p?f=x.png&s=2"
                                      << ".png";
    QTest::newRow("capital extension counts as jpeg") << "https://h.test/p/x.PNG"
                                                      << ".jpg";
    QTest::newRow("jpeg") << "https://h.test/p/x.jpg"
                          << ".jpg";
}

void TestUrlViews::cacheKinds() {
    QFETCH(QString, url);
    QFETCH(QString, suffix);
    // The key is the SHA-1 of the whole UTF-8 address as 40 hex digits, followed by the suffix.
    // The check at the end fails if the view derives the kind or the key differently from these
    // helpers.
    const QString key = PictureCache::keyForUrl(url, PictureCache::isPngUrl(url));
    const QString sha1 =
        QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
    QCOMPARE(key, sha1 + suffix);

    // Looked up and stored under that key.
    QVXURLImageView view(QRect(0, 0, 40, 40));
    view.setURL(url);
    QVERIFY(m_loader->answer(url, picture(Qt::blue)));
    QVERIFY(m_cache->contains(key));
}

void TestUrlViews::cacheHitShowsAtOnce() {
    // The false argument asks for the jpeg kind, which is what kA's ".jpg" ending leads to. With
    // the other kind the view would look under a different key and miss.
    m_cache->storePicture(QPixmap::fromImage(picture(Qt::red)), PictureCache::keyForUrl(kA, false));
    QVXURLImageView view(QRect(0, 0, 40, 40));
    QList<QSizeF> sizes;
    // Has to be set before the address, because a cache hit reports its size inside setURL. The
    // size is the picture's own, 32 by 24, not the view's 40 by 40.
    view.setSizingHandler([&sizes](QSizeF size) { sizes << size; });
    view.setURL(kA);
    QCOMPARE(shownUrlImage(view), picture(Qt::red));
    QCOMPARE(sizes, QList<QSizeF>{QSizeF(32, 24)});
    QVERIFY(m_loader->pending.isEmpty());
    QCOMPARE(view.urlString(), kA);
}

void TestUrlViews::missDownloadsAndStores() {
    QVXURLImageView view(QRect(0, 0, 40, 40));
    int sizing = 0;
    view.setSizingHandler([&sizing](QSizeF) { ++sizing; });
    view.setURL(kA);
    QVERIFY(view.imageView()->pixmap().isNull()); // this class has no placeholder
    QCOMPARE(m_loader->pending.size(), 1);
    QVERIFY(m_loader->answer(kA, picture(Qt::green)));
    QCOMPARE(shownUrlImage(view), picture(Qt::green));
    QCOMPARE(comparableUrlImage(m_cache->picture(PictureCache::keyForUrl(kA, false))), picture(Qt::green));
    // A downloaded picture does not call the sizing handler; a cached one does.
    QCOMPARE(sizing, 0);
}

void TestUrlViews::forceReloadReplacesCached() {
    m_cache->storePicture(QPixmap::fromImage(picture(Qt::red)), PictureCache::keyForUrl(kA, false));
    QVXURLImageView view(QRect(0, 0, 40, 40));
    int sizing = 0;
    view.setSizingHandler([&sizing](QSizeF) { ++sizing; });
    // A forced load still shows the cached picture at once, then asks the loader anyway. The
    // single sizing call counted below comes from the cached red picture, and the yellow download
    // adds none.
    view.setURL(kA, true);
    QCOMPARE(shownUrlImage(view), picture(Qt::red));
    QVERIFY(m_loader->answer(kA, picture(Qt::yellow)));
    QCOMPARE(shownUrlImage(view), picture(Qt::yellow));
    QCOMPARE(comparableUrlImage(m_cache->picture(PictureCache::keyForUrl(kA, false))), picture(Qt::yellow));
    QCOMPARE(sizing, 1);
}

void TestUrlViews::failedForceReloadKeepsCached() {
    m_cache->storePicture(QPixmap::fromImage(picture(Qt::red)), PictureCache::keyForUrl(kA, false));
    QVXURLImageView view(QRect(0, 0, 40, 40));
    view.setURL(kA, true);
    // A null image is how the fake loader reports a failed download.
    QVERIFY(m_loader->answer(kA, QImage()));
    QCOMPARE(shownUrlImage(view), picture(Qt::red));
    // The one store is the test's own at the top, so the failure has written nothing over the
    // cached picture.
    QCOMPARE(m_cache->storeCount(), 1);
}

void TestUrlViews::failedDownloadShowsPlaceholder() {
    QVXURLAvatarView view(QRect(0, 0, 40, 40));
    // Starting from red makes the final check telling: a view that merely kept its old picture
    // would not match the generic avatar.
    view.setImage(QPixmap::fromImage(picture(Qt::red)));
    view.setURL(kA);
    QVERIFY(m_loader->answer(kA, QImage()));
    QCOMPARE(shownUrlImage(view), genericAvatar());
    QCOMPARE(m_cache->storeCount(), 0);
}

// Each row combines the order of the answers with whether B succeeds. In "B fails, A answers last"
// the view must stay on the generic avatar: A's red picture may not fill the gap left by B.
void TestUrlViews::onlyCurrentAddressLands_data() {
    QTest::addColumn<bool>("bFirst");
    QTest::addColumn<bool>("bFails");
    QTest::newRow("A answers last") << true << false;
    QTest::newRow("B answers last") << false << false;
    QTest::newRow("B fails, A answers last") << true << true;
    QTest::newRow("B fails last") << false << true;
}

void TestUrlViews::onlyCurrentAddressLands() {
    QFETCH(bool, bFirst);
    QFETCH(bool, bFails);
    QVXURLAvatarView view(QRect(0, 0, 40, 40));
    view.setURL(kA);
    view.setURL(kB);
    // Setting B does not withdraw the request for A, so both wait and A's late answer really
    // reaches the view, which has to drop it by comparing addresses.
    QCOMPARE(m_loader->pending.size(), 2);
    const QImage bImage = bFails ? QImage() : picture(Qt::blue);
    if (bFirst) {
        m_loader->answer(kB, bImage);
        m_loader->answer(kA, picture(Qt::red));
    } else {
        m_loader->answer(kA, picture(Qt::red));
        m_loader->answer(kB, bImage);
    }
    const QImage expected = bFails ? genericAvatar() : picture(Qt::blue);
    QCOMPARE(shownUrlImage(view), expected);
    // The stale answer is not stored either.
    QVERIFY(!m_cache->contains(PictureCache::keyForUrl(kA, false)));
}

void TestUrlViews::noAddressAfterLoad() {
    QVXURLImageView view(QRect(0, 0, 40, 40));
    view.setURL(kA);
    // Clearing the address also makes the waiting request stale. Its answer must leave the pixmap
    // null, as this view has no placeholder to fall back on.
    view.setURL(std::nullopt);
    QCOMPARE(view.urlString(), std::nullopt);
    m_loader->answer(kA, picture(Qt::red));
    QVERIFY(view.imageView()->pixmap().isNull());
}

void TestUrlViews::outsideSchemesAreNotRead_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("file") << "file:///etc/passwd";
    QTest::newRow("data") << "data:image/png;base64,AAAA";
    QTest::newRow("ftp") << "ftp://h.test/a.png";
    QTest::newRow("relative") << "a.png";
    QTest::newRow("qrc") << "qrc:/config/config.json";
}

// An address with one of these schemes, or with none as in "a.png", is turned away before the
// loader is asked, and the placeholder replaces the picture already there.
void TestUrlViews::outsideSchemesAreNotRead() {
    QFETCH(QString, url);
    QVXURLAvatarView view(QRect(0, 0, 40, 40));
    view.setImage(QPixmap::fromImage(picture(Qt::red)));
    view.setURL(url);
    QVERIFY(m_loader->pending.isEmpty());
    QCOMPARE(shownUrlImage(view), genericAvatar());
}

void TestUrlViews::roundedAtNextLayoutPass() {
    QVXURLImageView view(QRect(0, 0, 40, 40));
    view.setRounded(true);
    QCOMPARE(view.imageView()->cornerRadius(), 0.0);
    // Rounding is applied when the posted layout request is delivered. Sending just that event to
    // just this view avoids running the whole event loop. The radius is half the side: 40 / 2 =
    // 20.
    QCoreApplication::sendPostedEvents(&view, QEvent::LayoutRequest);
    QCOMPARE(view.imageView()->cornerRadius(), 20.0);

    QVXURLImageView other(QRect(0, 0, 40, 40));
    // Qt holds back resize events for a hidden widget, so the view must be shown for the resize
    // below to lay it out. That pass picks up the stored style and gives 60 / 2 = 30.
    other.show();
    other.setStyle(7);
    QCOMPARE(other.imageView()->cornerRadius(), 0.0); // storing does not redraw
    other.resize(60, 60);
    QCOMPARE(other.imageView()->cornerRadius(), 30.0);
    other.setRounded(false);
    QCoreApplication::sendPostedEvents(&other, QEvent::LayoutRequest);
    QCOMPARE(other.imageView()->cornerRadius(), 0.0);
}

void TestUrlViews::pressStopsAtView() {
    Parent parent;
    parent.resize(100, 100);
    auto* view = new QVXURLImageView(QRect(10, 10, 40, 40), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // The point is in the view's own coordinates. Even without a click handler the view keeps the
    // press, so the parent counts nothing.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(parent.presses, 0);
    int clicks = 0;
    view->setClickHandler([&clicks] { ++clicks; });
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(clicks, 1);
    QCOMPARE(parent.presses, 0);
    // (80, 80) lies outside the view, which ends before 50 on both axes. This press shows that the
    // parent does count, which gives the zeros above their meaning.
    QTest::mousePress(&parent, Qt::LeftButton, {}, QPoint(80, 80));
    QCOMPARE(parent.presses, 1);
}

void TestUrlViews::avatarAddressAndPlaceholder() {
    QVXURLAvatarView view(QRect(0, 0, 48, 48));
    QCOMPARE(view.style(), qint64(QVXURLImageView::rounded));
    // The view itself is not shown in this test, so isVisible would be false in any case.
    // isVisibleTo asks whether the dot would appear once the view does.
    QVERIFY(!view.onlineView()->isVisibleTo(&view));
    const QImage generic = genericAvatar();

    view.setPlayer(42, false);
    QCOMPARE(shownUrlImage(view), generic);
    QVERIFY(m_avatars->fetches.isEmpty());

    // The second argument says whether the player has an avatar. With false the generic one is
    // shown without a fetch; with true the address is built from the directory's host and the
    // player number.
    view.setPlayer(42, true);
    QCOMPARE(view.urlString(), QStringLiteral("https://game.example.test/quavindel-player/42/avatar.jpg"));
    QCOMPARE(shownUrlImage(view), generic);
    QCOMPARE(m_avatars->fetches.size(), 1);
    QVERIFY(m_avatars->fetches.first().useCache);
    m_avatars->answer(42, QPixmap::fromImage(picture(Qt::green)));
    QCOMPARE(shownUrlImage(view), picture(Qt::green));

    // No current server: the generic avatar, no request.
    m_directory->host.reset();
    view.setPlayer(43, true);
    QCOMPARE(shownUrlImage(view), generic);
    // The list is empty because answering 42 took its entry out and player 43 added none.
    QVERIFY(m_avatars->fetches.isEmpty());
}

void TestUrlViews::avatarCachedAndStale() {
    m_avatars->cache.insert(7, QPixmap::fromImage(picture(Qt::red)));
    QVXURLAvatarView view(QRect(0, 0, 48, 48));
    view.setPlayer(7, true);
    QCOMPARE(shownUrlImage(view), picture(Qt::red));
    QVERIFY(m_avatars->fetches.isEmpty());

    // The answers come in reverse order, so player 8's yellow picture arrives last and must not
    // replace the blue one of player 9, who is now shown.
    view.setPlayer(8, true);
    view.setPlayer(9, true);
    m_avatars->answer(9, QPixmap::fromImage(picture(Qt::blue)));
    m_avatars->answer(8, QPixmap::fromImage(picture(Qt::yellow)));
    QCOMPARE(shownUrlImage(view), picture(Qt::blue));
}

void TestUrlViews::avatarForcedReloadFailureKeepsCached() {
    m_avatars->cache.insert(7, QPixmap::fromImage(picture(Qt::red)));
    QVXURLAvatarView view(QRect(0, 0, 48, 48));
    // The third argument forces a fetch although the picture is cached. The null pixmap below
    // stands for a failed fetch, after which the cached picture stays.
    view.setPlayer(7, true, true);
    QCOMPARE(m_avatars->fetches.size(), 1);
    m_avatars->answer(7, QPixmap());
    QCOMPARE(shownUrlImage(view), picture(Qt::red));
}

void TestUrlViews::avatarChangedNotification() {
    auto& center = NotificationCenter::defaultCenter();
    const QString name = kPlayerAvatarChanged;
    m_avatars->cache.insert(5, QPixmap::fromImage(picture(Qt::red)));
    QVXURLAvatarView view(QRect(0, 0, 48, 48));
    view.setPlayer(5, true);
    QVERIFY(m_avatars->fetches.isEmpty());

    // Other player, missing or mistyped values: nothing.
    center.post(name, nullptr, {{"playerID", qint64(6)}, {"hasAvatar", true}});
    center.post(name, nullptr, {{"hasAvatar", true}});
    center.post(name, nullptr, {{"playerID", QStringLiteral("5")}, {"hasAvatar", true}});
    center.post(name, nullptr, {{"playerID", qint64(5)}, {"hasAvatar", 1}});
    // The view handles posts later, from the event loop. Without this call the fetch list would be
    // empty simply because nothing had run yet.
    QCoreApplication::processEvents();
    QVERIFY(m_avatars->fetches.isEmpty());
    QCOMPARE(shownUrlImage(view), picture(Qt::red));

    // The player shown, with an avatar: a forced request, the cached picture meanwhile.
    center.post(name, nullptr, {{"playerID", qint64(5)}, {"hasAvatar", true}});
    QVERIFY(m_avatars->fetches.isEmpty()); // scheduled, not done inside the post
    QTRY_COMPARE(m_avatars->fetches.size(), 1);
    QCOMPARE(shownUrlImage(view), picture(Qt::red));
    m_avatars->answer(5, QPixmap::fromImage(picture(Qt::green)));
    QCOMPARE(shownUrlImage(view), picture(Qt::green));

    // A plain int is accepted as the player number here, while the string "5" above was not.
    // Losing the avatar brings the generic one back without a new picture having to arrive.
    center.post(name, nullptr, {{"playerID", 5}, {"hasAvatar", false}});
    QTRY_COMPARE(shownUrlImage(view), genericAvatar());
}

// As on every avatar of the signed-in player: his own connection is never shown, however it
// reaches the view, and a view reused for him keeps no dot of the player before.
void TestUrlViews::ownAvatarNeverShowsTheDot_data() {
    QTest::addColumn<int>("road");
    QTest::newRow("set") << 0;
    QTest::newRow("notification") << 1;
    QTest::newRow("record") << 2;
    QTest::newRow("reused view") << 3;
}

void TestUrlViews::ownAvatarNeverShowsTheDot() {
    QFETCH(int, road);
    m_directory->signedIn = 7;
    m_directory->records.insert(7, PlayerDirectory::Record{true});
    QVXURLAvatarView view(QRect(0, 0, 48, 48));
    // The dot is first made visible for player 8, so that hiding it for player 7 is a real change.
    // This road takes no further step after setPlayer.
    if (road == 3) {
        view.setPlayer(8, false);
        view.setConnected(true);
        QVERIFY(view.onlineView()->isVisibleTo(&view));
    }
    view.setPlayer(7, false);
    if (road == 0)
        view.setConnected(true);
    else if (road == 1)
        NotificationCenter::defaultCenter().post(kNotifPlayerConnectionStatusChanged, nullptr,
                                                 {{"playerID", qint64(7)}, {"connected", true}});
    else if (road == 2)
        view.updateIcons();
    // The view still reports the player as connected; only the dot is held back. Waiting for that
    // state matters, since before it arrives the dot would be hidden for the wrong reason.
    QTRY_VERIFY(view.connected());
    QVERIFY(!view.onlineView()->isVisibleTo(&view));
}

void TestUrlViews::connectionAndFlag() {
    auto& center = NotificationCenter::defaultCenter();
    QVXURLAvatarView view(QRect(0, 0, 48, 48));
    center.post(kNotifPlayerConnectionStatusChanged, nullptr, {{"playerID", qint64(3)}, {"connected", true}});
    QCoreApplication::processEvents();
    QVERIFY(!view.connected()); // no player shown yet

    view.setPlayer(3, false);
    center.post(kNotifPlayerConnectionStatusChanged, nullptr, {{"playerID", qint64(3)}, {"connected", true}});
    QTRY_VERIFY(view.connected());
    QVERIFY(view.onlineView()->isVisibleTo(&view));
    view.setConnected(false);
    QVERIFY(!view.onlineView()->isVisibleTo(&view));

    // The code "UK" is shown under the flag name "GB", and having no code hides the flag. "EU"
    // maps to the name "00".
    view.setCountryCode(QStringLiteral("UK"));
    QVERIFY(view.flagView()->isVisibleTo(&view));
    QCOMPARE(view.flagView()->shownName(), QStringLiteral("GB"));
    view.setCountryCode(std::nullopt);
    QVERIFY(!view.flagView()->isVisibleTo(&view));
    QCOMPARE(FlagViewX::imageNameForCountry(QStringLiteral("EU")), QStringLiteral("00"));
}

// A pending friendship takes precedence over the partner badge unless the player made the request
// himself. In the second row pending and requesting are both true, so the friendship badge is
// skipped and perPair gives "2players". With display off no badge appears, whatever the record
// says.
void TestUrlViews::badges_data() {
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("requesting");
    QTest::addColumn<bool>("perPair");
    QTest::addColumn<QString>("icon");
    QTest::newRow("friendship pending") << true << true << false << false << "ami_pastille";
    QTest::newRow("own request, partner badge") << true << true << true << true << "2players";
    QTest::newRow("partner badge") << true << false << false << true << "2players";
    QTest::newRow("nothing") << true << false << false << false << "";
    QTest::newRow("icons off") << false << true << false << true << "";
}

void TestUrlViews::badges() {
    QFETCH(bool, display);
    QFETCH(bool, pending);
    QFETCH(bool, requesting);
    QFETCH(bool, perPair);
    QFETCH(QString, icon);
    m_directory->records.insert(11, {true, pending, requesting, perPair});
    QVXURLAvatarView view(QRect(0, 0, 48, 48));
    view.setDisplayIcons(display);
    view.setPlayer(11, false);
    NotificationCenter::defaultCenter().post(kNotifPlayerChanged, nullptr, {{"playerID", qint64(11)}});
    // The record's first value, true, sets the connection, so this shows that the record has been
    // applied. The icon could not serve for the wait, because in two rows it stays empty.
    QTRY_VERIFY(view.connected());
    QCOMPARE(view.iconName(), icon);
    // A badge name must also lead to a real picture: the pixmap is null exactly when no badge is
    // expected.
    QCOMPARE(view.iconView()->pixmap().isNull(), icon.isEmpty());
}

void TestUrlViews::onlineDotGeometry() {
    // The rectangle is inset by half the line width: 2 / 2 = 1 on each side leaves 20 - 2 = 18. A
    // line centred on its edge then just reaches the bounds of the 20-pixel square.
    QCOMPARE(QVXOnlineView::dotRect(20), QRectF(1, 1, 18, 18));
    QCOMPARE(QVXOnlineView::lineWidth(20), 2.0);
}

QTEST_MAIN(TestUrlViews)
#include "tst_urlviews.moc"
