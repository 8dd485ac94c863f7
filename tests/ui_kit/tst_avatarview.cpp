/*
 * Checks the avatar view: where its parts lie, which picture, badge and dot it shows, and what a
 * click on it does. Fakes for the picture cache, image loader, avatar source, player directory and
 * shell are installed before each run and removed after it. A test sets up the fakes, gives the
 * view a player, a Facebook id or an address, and may then answer the waiting download by hand.
 * That way a late answer can be placed exactly after a newer request, and the picture shown tells
 * whether the view dropped it.
 */
#include "FakeSources.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "records/PlayerNotifications.h"
#include "ui/kit/ConnectionStatusView.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/MemoryPictureCache.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/ScaledImageView.h"
#include "ui/kit/UINotifications.h"

#include <QtTest>

using namespace qv;
using test::solidImage;

namespace {

// init() stores this host in the settings the view reads, and the expected Facebook addresses are
// built from it.
const QString kGraph = QStringLiteral("graph.example.test");

// Two QImages of different formats are never equal, so both sides of a comparison are brought to
// one format first.
QImage comparable(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage named(const QString& name) {
    return comparable(ImageRegistry::named(name));
}

QImage shown(const QVXAvatarView& view) {
    return comparable(view.imageView()->pixmap());
}

QPixmap colour(QColor c) {
    return QPixmap::fromImage(solidImage(c));
}

} // namespace

class TestAvatarView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void frames_data();
    void frames();
    void partsPlacedInWidget();
    void dotDrawing();
    void playerPictures_data();
    void playerPictures();
    void stalePlayerPictureDropped();
    void lateDownloadNeverCoversNewRequest_data();
    void lateDownloadNeverCoversNewRequest();
    void facebookAddress_data();
    void facebookAddress();
    void facebookCachedAndStored();
    void urlPictures_data();
    void urlPictures();
    void connectionDot_data();
    void connectionDot();
    void badges_data();
    void badges();
    void clicks_data();
    void clicks();
    void availableSpot();
    void notifications();

private:
    // The tests keep their own hold on the installed fakes, so that they can fill them beforehand
    // and then read what the view asked of them.
    std::shared_ptr<MemoryPictureCache> m_cache;
    std::shared_ptr<test::FakeImageLoader> m_loader;
    std::shared_ptr<test::FakeAvatarSource> m_avatars;
    std::shared_ptr<test::FakeDirectory> m_directory;
    std::shared_ptr<test::FakeKitShell> m_shell;
};

// Qt Test runs this once before the first init(), which already writes a setting, so the temporary
// store is in place by then.
void TestAvatarView::initTestCase() {
    UserDefaults::useTemporaryStore();
}

// Runs before every test function and again for each data row, so the lists of fetches and pending
// loads start empty and the counts in the tests are exact.
void TestAvatarView::init() {
    m_cache = std::make_shared<MemoryPictureCache>();
    m_loader = std::make_shared<test::FakeImageLoader>();
    m_avatars = std::make_shared<test::FakeAvatarSource>();
    m_directory = std::make_shared<test::FakeDirectory>();
    m_shell = std::make_shared<test::FakeKitShell>();
    PictureCache::install(m_cache);
    ImageLoader::install(m_loader);
    AvatarSource::install(m_avatars);
    PlayerDirectory::install(m_directory);
    KitShell::install(m_shell);
    // Written again each time because facebookAddress() replaces the host, in one row with an
    // empty one.
    UserDefaults::standard().setString(QStringLiteral("config/facebookGraphHost"), kGraph);
}

void TestAvatarView::cleanup() {
    PictureCache::install(nullptr);
    ImageLoader::install(nullptr);
    AvatarSource::install(nullptr);
    PlayerDirectory::install(nullptr);
    KitShell::install(nullptr);
    // Undoes the level raised by stalePlayerPictureDropped(), which would otherwise stay on for
    // the tests after it.
    QVLog::setLogLevelWithLevel(0);
}

void TestAvatarView::frames_data() {
    QTest::addColumn<bool>("dontShowBorder");
    QTest::addColumn<bool>("chatDisplay");
    QTest::addColumn<QRectF>("picture");
    QTest::addColumn<QRectF>("badge");
    // Width 50, y up: dot 10 at (38, 2), flag 15 x 10.5 at (2, 2) in every case.
    QTest::newRow("bordered") << false << false << QRectF(2, 2, 46, 46) << QRectF(30, 30, 20, 20);
    // Without a border the picture fills the view; with one it is inset by 2 on each side, 50 - 2
    // - 2 = 46. The badge is 0.4 x 50 = 20 wide and ends at the right edge in each layout.
    QTest::newRow("no border") << true << false << QRectF(0, 0, 50, 50) << QRectF(30, 30, 20, 20);
    QTest::newRow("chat: badge bottom right")
        << false << true << QRectF(2, 2, 46, 46) << QRectF(30, 0, 20, 20);
}

void TestAvatarView::frames() {
    QFETCH(bool, dontShowBorder);
    QFETCH(bool, chatDisplay);
    QFETCH(QRectF, picture);
    QFETCH(QRectF, badge);
    const auto f = QVXAvatarView::frames(QSizeF(50, 50), dontShowBorder, chatDisplay);
    QCOMPARE(f.picture, picture);
    QCOMPARE(f.badge, badge);
    // The dot keeps 2 from the right and bottom edges: 50 - 10 - 2 = 38 across, and 2 up.
    QCOMPARE(f.dot, QRectF(38, 2, 10, 10));
    QCOMPARE(f.flag.topLeft(), QPointF(2, 2));
    QCOMPARE(f.flag.width(), 15.0);
    QVERIFY(qAbs(f.flag.height() - 10.5) < 1e-9);
    // A 45-point view rounds its badge: 0.4 x 45 = 18.
    QCOMPARE(QVXAvatarView::frames(QSizeF(45, 45), false, false).badge.width(), 18.0);
}

void TestAvatarView::partsPlacedInWidget() {
    QVXAvatarView view;
    view.resize(50, 50);
    // Qt holds back the resize event of a hidden widget until it is shown, so the geometry is read
    // only after this.
    view.show();
    // Y-up frames turned into the widget's y-down space: badge top right, dot and flag bottom.
    QCOMPARE(view.iconView()->geometry(), QRect(30, 0, 20, 20));
    // A y-up frame turns over as height - y - own height: the dot's y becomes 50 - 2 - 10 = 38,
    // the badge's 50 - 30 - 20 = 0.
    QCOMPARE(view.connectedView()->geometry(), QRect(38, 38, 10, 10));
    QCOMPARE(view.flagView()->geometry().left(), 2);
    // The flag's lower edge lies 2 above the bottom, at 48, and QRect::bottom() names the last row
    // inside, 47. Its height of 10.5 puts the top at half a pixel, so only the bottom is compared.
    QCOMPARE(view.flagView()->geometry().bottom(), 47);
    QCOMPARE(view.imageView()->geometry(), QRect(2, 2, 46, 46));
    // Half of the picture's side, 46 / 2, makes it a circle.
    QCOMPARE(view.imageView()->cornerRadius(), 23.0);
    view.setRounded(false);
    QCOMPARE(view.imageView()->cornerRadius(), 0.0);
}

void TestAvatarView::dotDrawing() {
    QCOMPARE(ConnectionStatusView::ovalRect(QSizeF(10, 10)), QRectF(1, 1, 8, 8));
    ConnectionStatusView dot;
    dot.resize(20, 20);
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the image, so
    // the corner outside the oval stays transparent.
    dot.render(&image, {}, {}, QWidget::DrawChildren);
    QCOMPARE(image.pixelColor(10, 10).rgba(), ConnectionStatusView::fillColor().rgba());
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
}

// The first two rows fill the cache on purpose: without a player, or without an avatar, the cached
// picture must not be used. A cache hit fetches nothing, and a miss shows the generic picture
// while one download runs.
void TestAvatarView::playerPictures_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("hasAvatar");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QString>("expected"); // a picture name, or "cached"
    QTest::addColumn<int>("fetches");
    QTest::newRow("no player: service avatar") << qint64(-1) << true << true << "avatar-Quavindel" << 0;
    QTest::newRow("no avatar: generic, no download") << qint64(5) << false << true << "avatar" << 0;
    QTest::newRow("cache hit") << qint64(5) << true << true << "cached" << 0;
    QTest::newRow("cache miss: generic, then download") << qint64(5) << true << false << "avatar" << 1;
}

void TestAvatarView::playerPictures() {
    QFETCH(qint64, id);
    QFETCH(bool, hasAvatar);
    QFETCH(bool, cached);
    QFETCH(QString, expected);
    QFETCH(int, fetches);
    // The cache is filled before the view exists because setPlayerID() looks there at once.
    if (cached)
        m_avatars->cache.insert(id, colour(Qt::red));
    QVXAvatarView view;
    view.resize(50, 50);
    view.setPlayerID(id, hasAvatar);
    QCOMPARE(view.currentPlayerID(), id);
    QCOMPARE(shown(view), expected == u"cached" ? comparable(colour(Qt::red)) : named(expected));
    QCOMPARE(m_avatars->fetches.size(), fetches);
    if (fetches) {
        QVERIFY(m_avatars->fetches.first().useCache);
        // The generic picture is only a placeholder; the answer replaces it as long as the player
        // is still the same. The check also fails if the view never asked for this player.
        QVERIFY(m_avatars->answer(id, colour(Qt::blue)));
        QCOMPARE(shown(view), comparable(colour(Qt::blue)));
    }
}

void TestAvatarView::stalePlayerPictureDropped() {
    QVLog::setLogLevelWithLevel(2);
    // The message searched for below must come from this test, so earlier output is cleared once
    // the level lets messages through.
    QVLog::clearRecentOutput();
    QVXAvatarView view;
    view.setPlayerID(5, true);
    view.setPlayerID(6, true);
    // The answer for player 5 comes while 6 is current: it must be dropped and logged, and the
    // generic picture stays until the answer for 6.
    QVERIFY(m_avatars->answer(5, colour(Qt::red)));
    QCOMPARE(shown(view), named(QStringLiteral("avatar")));
    QVERIFY(QVLog::recentOutput().contains("player has changed"));
    QVERIFY(m_avatars->answer(6, colour(Qt::blue)));
    QCOMPARE(shown(view), comparable(colour(Qt::blue)));
    // A download that ends after the view is gone does nothing.
    auto* gone = new QVXAvatarView;
    gone->setPlayerID(7, true);
    delete gone;
    // Passing means not touching the deleted view: the download outlives it, so its callback has
    // to check that the view still exists.
    QVERIFY(m_avatars->answer(7, colour(Qt::green)));
}

// In each row the second request leaves the generic picture on show, with no picture of its own
// yet. A red picture afterwards could therefore only be the late answer to the first request.
void TestAvatarView::lateDownloadNeverCoversNewRequest_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::newRow("Facebook, then a player without avatar") << "facebook"
                                                            << "player";
    QTest::newRow("address, then a player without avatar") << "url"
                                                           << "player";
    QTest::newRow("address, then a Facebook id") << "url"
                                                 << "facebook2";
    QTest::newRow("Facebook, then generic") << "facebook"
                                            << "generic";
}

void TestAvatarView::lateDownloadNeverCoversNewRequest() {
    QFETCH(QString, first);
    QFETCH(QString, then);
    const QString url = QStringLiteral("https://pictures.example.test/a.jpg");
    QVXAvatarView view;
    if (first == u"facebook")
        view.setFacebookID(QStringLiteral("1234"));
    else
        view.setURL(url, true);
    QCOMPARE(m_loader->pending.size(), 1);
    // Kept before the second request, because a second Facebook id adds its own load to the
    // pending list and the answer must go to the first.
    const QString firstAddress = m_loader->pending.first().url.toString();
    if (then == u"player")
        view.setPlayerID(8, false);
    else if (then == u"facebook2")
        view.setFacebookID(QStringLiteral("99"));
    else
        view.setGenericAvatar();
    QVERIFY(m_loader->answer(firstAddress, solidImage(Qt::red)));
    QCOMPARE(shown(view), named(QStringLiteral("avatar")));
}

// The id becomes part of the address path, so only digits are accepted. An id such as "1?x=2" or
// "../../me" would otherwise change the path or the query, and it gives no address at all.
void TestAvatarView::facebookAddress_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected"); // empty: no download
    QTest::newRow("digits") << kGraph << "100004"
                            << "https://" + kGraph + "/v2.8/100004/picture?width=256&height=256";
    QTest::newRow("letters") << kGraph << "10a4"
                             << "";
    QTest::newRow("path") << kGraph << "../../me"
                          << "";
    QTest::newRow("query") << kGraph << "1?x=2"
                           << "";
    QTest::newRow("empty id") << kGraph << ""
                              << "";
    QTest::newRow("no host set") << ""
                                 << "100004"
                                 << "";
}

void TestAvatarView::facebookAddress() {
    QFETCH(QString, host);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    UserDefaults::standard().setString(QStringLiteral("config/facebookGraphHost"), host);
    // A refused id or a missing host gives no value, which value_or() turns into the empty string
    // that the data rows use for it.
    QCOMPARE(QVXAvatarView::facebookPictureUrl(host, id).value_or(QString()), expected);
    QVXAvatarView view;
    view.setFacebookID(id);
    // The view counts as a Facebook one even when the id is refused; it then shows the generic
    // picture and starts no load.
    QCOMPARE(view.currentPlayerID(), QVXAvatarView::kFacebook);
    QCOMPARE(shown(view), named(QStringLiteral("avatar")));
    QCOMPARE(m_loader->pending.size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QCOMPARE(m_loader->pending.first().url, QUrl(expected));
}

void TestAvatarView::facebookCachedAndStored() {
    QVXAvatarView view;
    view.setFacebookID(QStringLiteral("42"));
    // The address is dereferenced unchecked, which holds because the host is set by init() and
    // "42" is all digits.
    QVERIFY(m_loader->answer(*QVXAvatarView::facebookPictureUrl(kGraph, QStringLiteral("42")),
                             solidImage(Qt::green)));
    QCOMPARE(shown(view), comparable(colour(Qt::green)));
    QVERIFY(m_avatars->facebookCache.contains(QStringLiteral("42")));
    // Seen once, shown at once from the cache.
    QVXAvatarView other;
    other.setFacebookID(QStringLiteral("42"));
    // The answer above took the first load off the list, so an empty list shows that the second
    // view asked for nothing.
    QVERIFY(m_loader->pending.isEmpty());
    QCOMPARE(shown(other), comparable(colour(Qt::green)));
}

// Only http and https addresses are loaded. A refused scheme leaves the picture as it was, while
// an allowed address whose data gives no picture falls back to the generic one.
void TestAvatarView::urlPictures_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QString>("expected"); // "picture", "avatar" or "previous"
    QTest::newRow("https jpeg") << "https://p.example.test/a.jpg" << true << true << "picture";
    QTest::newRow("http png") << "http://p.example.test/a.png" << true << true << "picture";
    QTest::newRow("no picture made") << "https://p.example.test/a.png" << true << false << "avatar";
    QTest::newRow("file address never read") << "file:///etc/passwd" << false << false << "previous";
    QTest::newRow("ftp address never read") << "ftp://p.example.test/a.jpg" << false << false << "previous";
}

void TestAvatarView::urlPictures() {
    QFETCH(QString, url);
    QFETCH(bool, loaded);
    QFETCH(bool, decodes);
    QFETCH(QString, expected);
    QVXAvatarView view;
    // Grey differs from the loaded and the generic picture, so an untouched view can be told from
    // both.
    view.setImage(colour(Qt::gray));
    view.setURL(url, true);
    // The address is remembered even when its scheme is refused and nothing is loaded.
    QCOMPARE(view.imageURL(), std::optional<QString>(url));
    QCOMPARE(m_loader->pending.size(), loaded ? 1 : 0);
    if (loaded)
        QVERIFY(m_loader->answer(url, decodes ? solidImage(Qt::magenta) : QImage()));
    if (expected == u"picture") {
        QCOMPARE(shown(view), comparable(colour(Qt::magenta)));
        // The key depends on whether the picture is a PNG, so the flag is worked out from the
        // address here; another flag could look under a key the view did not use.
        const QString key = PictureCache::keyForUrl(url, url.contains(QStringLiteral(".png")));
        QVERIFY(!m_cache->picture(key).isNull());
        // The next view finds it in the cache.
        QVXAvatarView next;
        next.setURL(url, true);
        QCOMPARE(m_loader->pending.size(), 0);
        QCOMPARE(shown(next), comparable(colour(Qt::magenta)));
    } else if (expected == u"avatar") {
        QCOMPARE(shown(view), named(QStringLiteral("avatar")));
    } else {
        QCOMPARE(shown(view), comparable(colour(Qt::gray)));
    }
}

// Player 1 is the signed-in one in these rows: its dot stays hidden even when connected. Player -2
// shows its dot even when not connected.
void TestAvatarView::connectionDot_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("dontShowConnection");
    QTest::addColumn<bool>("visible");
    QTest::newRow("player connected") << qint64(5) << true << false << true;
    QTest::newRow("player not connected") << qint64(5) << false << false << false;
    QTest::newRow("own avatar never") << qint64(1) << true << false << false;
    QTest::newRow("robot always") << qint64(-2) << false << false << true;
    QTest::newRow("dontShowConnection not read here") << qint64(5) << true << true << true;
}

void TestAvatarView::connectionDot() {
    QFETCH(qint64, id);
    QFETCH(bool, connected);
    QFETCH(bool, dontShowConnection);
    QFETCH(bool, visible);
    m_directory->signedIn = 1;
    QVXAvatarView view;
    view.setDontShowConnection(dontShowConnection);
    view.setPlayerID(id, false);
    // Set after the player, because setPlayerID() takes the dot's state from the player's record
    // and would overwrite it.
    view.setConnected(connected);
    QCOMPARE(view.connected(), connected);
    // The view itself is never shown, so isVisible() would be false for each row; isVisibleTo()
    // asks only about the dot's own state.
    QCOMPARE(view.connectedView()->isVisibleTo(&view), visible);
}

// A pending friendship asked of the player comes before partner training: the first row has both
// and shows the friendship badge. If the player asked, that badge is left out and the partner one
// shows. Icons off or the chat layout hide even a badge that would apply.
void TestAvatarView::badges_data() {
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("requesting");
    QTest::addColumn<bool>("perPair");
    QTest::addColumn<bool>("displayIcons");
    QTest::addColumn<bool>("chat");
    QTest::addColumn<QString>("icon");
    QTest::newRow("friendship asked of the player")
        << true << false << true << true << false << "ami_pastille";
    QTest::newRow("friendship the player asked: partner badge")
        << true << true << true << true << false << "2players";
    QTest::newRow("partner training") << false << false << true << true << false << "2players";
    QTest::newRow("nothing pending") << false << false << false << true << false << "";
    QTest::newRow("icons off") << true << false << true << false << false << "";
    QTest::newRow("chat layout") << true << false << true << true << true << "";
}

void TestAvatarView::badges() {
    QFETCH(bool, pending);
    QFETCH(bool, requesting);
    QFETCH(bool, perPair);
    QFETCH(bool, displayIcons);
    QFETCH(bool, chat);
    QFETCH(QString, icon);
    // The fields are connected, pending, requesting and perPair, in that order. The first is true
    // here, which is why the dot is expected in each row, with or without a badge.
    m_directory->records.insert(5, {true, pending, requesting, perPair});
    QVXAvatarView view;
    view.setDisplayIcons(displayIcons);
    view.setChatDisplay(chat);
    view.setPlayerID(5, false);
    QCOMPARE(view.iconName(), icon);
    QCOMPARE(view.iconView()->pixmap().isNull(), icon.isEmpty());
    QVERIFY(view.connectedView()->isVisibleTo(&view));
    // Reused for a player without a record, or for no player, it keeps neither badge nor dot.
    for (const qint64 next : {qint64(6), qint64(-1)}) {
        // Player 5 is set again in each round, so that the round for -1 also starts with the dot,
        // and with a badge where the row has one, and has something to clear.
        view.setPlayerID(5, false);
        view.setPlayerID(next, false);
        QCOMPARE(view.iconName(), QString());
        QVERIFY(!view.connectedView()->isVisibleTo(&view));
    }
}

// An enabled handler runs instead of the view's own action, and it runs even without a player.
// Otherwise the click needs a clickable view and a player, and then opens the profile or the full
// screen.
void TestAvatarView::clicks_data() {
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<bool>("clickable");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("fullScreenable");
    QTest::addColumn<bool>("mainCurrent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("handler first") << true << true << true << qint64(5) << true << true << "handler";
    QTest::newRow("handler off: profile")
        << true << false << true << qint64(5) << false << true << "profile 5";
    QTest::newRow("profile") << false << true << true << qint64(5) << false << true << "profile 5";
    // Full screen works away from the main screen; the next row differs only in the full-screen
    // flag and does nothing, since the profile needs the main screen.
    QTest::newRow("full screen") << false << true << true << qint64(5) << true << false << "fullscreen 5";
    QTest::newRow("not on the main screen") << false << true << true << qint64(5) << false << false << "";
    QTest::newRow("not clickable") << false << true << false << qint64(5) << true << true << "";
    QTest::newRow("no player: dead") << false << true << true << qint64(-1) << true << true << "";
    QTest::newRow("no player: handler still runs")
        << true << true << true << qint64(-1) << false << true << "handler";
}

void TestAvatarView::clicks() {
    QFETCH(bool, withHandler);
    QFETCH(bool, enable);
    QFETCH(bool, clickable);
    QFETCH(qint64, id);
    QFETCH(bool, fullScreenable);
    QFETCH(bool, mainCurrent);
    QFETCH(QString, expected);
    m_shell->mainCurrent = mainCurrent;
    QVXAvatarView view;
    view.resize(50, 50);
    view.setPlayerID(id, false);
    if (withHandler)
        view.setHandler([this] { m_shell->calls << QStringLiteral("handler"); });
    // Switching this off keeps the handler but passes it over, so the click goes on to the
    // profile.
    view.setEnable(enable);
    view.setClickable(clickable);
    view.setFullScreenable(fullScreenable);
    // Anywhere on the view, the flag and the badge included.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(8, 44));
    // Handler and shell write to one list, so the joined text shows both what ran and that nothing
    // else ran with it.
    QCOMPARE(m_shell->calls.join(u','), expected);
}

void TestAvatarView::availableSpot() {
    QVXAvatarView view;
    view.setPlayerID(5, true);
    view.setAvailableSpot();
    QCOMPARE(view.currentPlayerID(), qint64(-1));
    QVERIFY(!view.clickable());
    QCOMPARE(shown(view), named(QStringLiteral("icon-placedisponible")));
    // The download for player 5 is still waiting when the spot is set free. The id is now -1, so
    // its answer must not cover the free-place picture.
    QVERIFY(m_avatars->answer(5, colour(Qt::red)));
    QCOMPARE(shown(view), named(QStringLiteral("icon-placedisponible")));
}

void TestAvatarView::notifications() {
    auto& center = NotificationCenter::defaultCenter();
    m_directory->records.insert(5, {false, false, false, false});
    // Held by pointer so that the test can destroy the view partway and post to the centre
    // afterwards.
    auto view = std::make_unique<QVXAvatarView>();
    view->setPlayerID(5, false);
    QVERIFY(!view->connectedView()->isVisibleTo(view.get()));

    // Another player's news changes nothing.
    center.post(kNotifPlayerConnectionStatusChanged, nullptr,
                {{QStringLiteral("playerID"), qint64(6)}, {QStringLiteral("connected"), true}});
    QVERIFY(!view->connectedView()->isVisibleTo(view.get()));
    // The connection applies at once.
    center.post(kNotifPlayerConnectionStatusChanged, nullptr,
                {{QStringLiteral("playerID"), qint64(5)}, {QStringLiteral("connected"), true}});
    QVERIFY(view->connectedView()->isVisibleTo(view.get()));

    // The record and the avatar are read again later, on the main queue.
    m_directory->records.insert(5, {true, false, false, true});
    center.post(kNotifPlayerChanged, nullptr, {{QStringLiteral("playerID"), qint64(5)}});
    // Still empty right after the post, which proves that the record is read later; the next line
    // runs the event loop until it has been.
    QCOMPARE(view->iconName(), QString());
    QTRY_COMPARE(view->iconName(), QStringLiteral("2players"));

    center.post(kPlayerAvatarChanged, nullptr,
                {{QStringLiteral("playerID"), qint64(5)}, {QStringLiteral("hasAvatar"), true}});
    // The view was set up without an avatar, so nothing had been fetched; the news that there is
    // one starts the first fetch.
    QTRY_COMPARE(m_avatars->fetches.size(), 1);
    QCOMPARE(m_avatars->fetches.first().playerID, qint64(5));

    // A destroyed view hears nothing.
    view.reset();
    center.post(kNotifPlayerConnectionStatusChanged, nullptr,
                {{QStringLiteral("playerID"), qint64(5)}, {QStringLiteral("connected"), true}});
    center.post(kPlayerAvatarChanged, nullptr,
                {{QStringLiteral("playerID"), qint64(5)}, {QStringLiteral("hasAvatar"), true}});
    // Runs the event loop, so that a reaction put off to the main queue would show up as a second
    // fetch.
    QTest::qWait(1);
    QCOMPARE(m_avatars->fetches.size(), 1);
}

QTEST_MAIN(TestAvatarView)
#include "tst_avatarview.moc"
