/*
 * Loads pictures over HTTP from a test server with scripted answers and checks what comes back for
 * good, missing, stalled, oversized and undecodable ones, and for a local file address. Failures
 * are expected as a null image through the same completion as a success. The last tests put the
 * avatar view on top, with a picture cache and loader installed globally; the server's answers are
 * set once before the first test, and the installed objects are removed after each one.
 */
#include "TestGameServer.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/MemoryPictureCache.h"
#include "ui/kit/NetworkImageLoader.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/ScaledImageView.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtTest>

using namespace qv;

namespace {

QByteArray pngBytes(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Loads through the loader and waits (bounded) for its one completion.
QImage loadNow(NetworkImageLoader& loader, const QUrl& url, int* calls = nullptr) {
    QImage result;
    int count = 0;
    loader.load(url, [&](const QImage& image) {
        result = image;
        ++count;
    });
    // If no completion comes, the result is a null image, just as for a failed load. Callers tell
    // the two apart by the call count, which is then 0.
    QDeadlineTimer deadline(qv::test::stretchedWait(10000));
    // qWait runs the event loop, which the network reply needs in order to arrive; a plain sleep
    // would block it.
    while (count == 0 && !deadline.hasExpired())
        QTest::qWait(10);
    if (calls)
        *calls = count;
    return result;
}

// The network loader, counting the completions it has handed on.
struct CountingLoader : ImageLoader {
    NetworkImageLoader inner;
    int done = 0;
    void load(const QUrl& url, Completion completion) override {
        inner.load(url, [this, completion](const QImage& image) {
            // The count goes up after the completion has run, so a test that sees done change
            // knows the receiver has already dealt with the image.
            completion(image);
            ++done;
        });
    }
};

} // namespace

class TestImageDownload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void smallPicture();
    void notFound();
    void stalledConnectionTimesOut();
    void tooLarge();
    void notAPicture();
    void fileAddressRefused();
    void viewShowsDownloadedPicture();

private:
    test::TestGameServer m_server;
    QByteArray m_png;
};

void TestImageDownload::initTestCase() {
    // Comes first because the addresses used by the tests are built from the listening server's
    // base URL.
    QVERIFY(m_server.listen());
    m_png = pngBytes(QSize(12, 9), Qt::magenta);
    m_server.setGetAnswer(QStringLiteral("/pic.png"), test::ScriptedAnswer::raw(200, m_png, "image/png"));
    m_server.setGetAnswer(QStringLiteral("/big.png"),
                          test::ScriptedAnswer::raw(200, pngBytes(QSize(400, 400), Qt::cyan), "image/png"));
    m_server.setGetAnswer(QStringLiteral("/missing.png"), test::ScriptedAnswer::raw(404, "not here"));
    // Announced as a PNG but holding plain text, so the refusal has to come from decoding and not
    // from the content type.
    m_server.setGetAnswer(QStringLiteral("/text.png"), test::ScriptedAnswer::raw(200, "hello", "image/png"));
    m_server.setGetAnswer(QStringLiteral("/stall.png"), test::ScriptedAnswer::noAnswer());
}

// Runs after each test function, also a failed one. Cache and loader are global, so one left
// installed would carry over into the next test.
void TestImageDownload::cleanup() {
    PictureCache::install(nullptr);
    ImageLoader::install(nullptr);
}

void TestImageDownload::smallPicture() {
    NetworkImageLoader loader;
    int calls = 0;
    const QImage image = loadNow(loader, m_server.baseUrl().resolved(QUrl("pic.png")), &calls);
    QCOMPARE(calls, 1);
    QCOMPARE(image.size(), QSize(12, 9));
    QCOMPARE(image.pixelColor(3, 3), QColor(Qt::magenta));
}

void TestImageDownload::notFound() {
    NetworkImageLoader loader;
    int calls = 0;
    // A 404 still has to call back, once, with a null image.
    QVERIFY(loadNow(loader, m_server.baseUrl().resolved(QUrl("missing.png")), &calls).isNull());
    QCOMPARE(calls, 1);
}

void TestImageDownload::stalledConnectionTimesOut() {
    NetworkImageLoader loader;
    loader.setTimeoutMs(300);
    QElapsedTimer clock;
    clock.start();
    int calls = 0;
    QVERIFY(loadNow(loader, m_server.baseUrl().resolved(QUrl("stall.png")), &calls).isNull());
    QCOMPARE(calls, 1);
    // The lower bound sits a little under the 300 ms limit to allow for timer rounding. The upper
    // one is well below the 10000 given to the deadline in loadNow, so passing shows that the
    // loader itself gave up.
    QVERIFY(clock.elapsed() >= 250);
    QVERIFY(clock.elapsed() < 5000);
}

void TestImageDownload::tooLarge() {
    NetworkImageLoader loader;
    // The picture has 160000 pixels of at least three bytes, and deflate shrinks by about 1000 to
    // 1 at best, so the file is well over 200 bytes even in one flat colour.
    loader.setMaxBytes(200);
    QVERIFY(loadNow(loader, m_server.baseUrl().resolved(QUrl("big.png"))).isNull());
    // Loading the same address with a higher limit shows that the limit was the cause, and that
    // the refusal does not stick to the loader.
    loader.setMaxBytes(1024 * 1024);
    QCOMPARE(loadNow(loader, m_server.baseUrl().resolved(QUrl("big.png"))).size(), QSize(400, 400));
}

void TestImageDownload::notAPicture() {
    NetworkImageLoader loader;
    QVERIFY(loadNow(loader, m_server.baseUrl().resolved(QUrl("text.png"))).isNull());
}

void TestImageDownload::fileAddressRefused() {
    // A readable local picture: refused all the same, without a read.
    const QString path =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("qv-refused-%1.png").arg(QCoreApplication::applicationPid()));
    // The process id in the name keeps test runs going on at the same time from sharing one file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(m_png);
    file.close();
    NetworkImageLoader loader;
    int calls = 0;
    QVERIFY(loadNow(loader, QUrl::fromLocalFile(path), &calls).isNull());
    QCOMPARE(calls, 1);
    QFile::remove(path);

    const int before = int(m_server.requests().size());
    auto cache = std::make_shared<MemoryPictureCache>();
    PictureCache::install(cache);
    QVXURLAvatarView view(QRect(0, 0, 40, 40));
    view.setURL(QUrl::fromLocalFile(path).toString());
    // No completion is expected that could be waited for, so a short fixed wait gives an unwanted
    // load the chance to show itself.
    QTest::qWait(50);
    // The view must still show the generic avatar, with nothing stored and no request sent.
    QCOMPARE(view.imageView()->pixmap().toImage(), ImageRegistry::named(QStringLiteral("avatar")).toImage());
    QCOMPARE(cache->storeCount(), 0);
    QCOMPARE(int(m_server.requests().size()), before);
}

void TestImageDownload::viewShowsDownloadedPicture() {
    auto cache = std::make_shared<MemoryPictureCache>();
    PictureCache::install(cache);
    auto loader = std::make_shared<CountingLoader>();
    // Cache and loader are installed before the view gets its address, so that the load goes
    // through both.
    ImageLoader::install(loader);
    QVXURLAvatarView view(QRect(0, 0, 40, 40));
    const QString url = m_server.baseUrl().resolved(QUrl("pic.png")).toString();
    view.setURL(url);
    QTRY_COMPARE(loader->done, 1);
    QVERIFY(cache->contains(PictureCache::keyForUrl(url, true)));
    QCOMPARE(view.imageView()->pixmap().size(), QSize(12, 9));

    // A failing reload keeps the cached picture on show.
    const QString missing = m_server.baseUrl().resolved(QUrl("missing.png")).toString();
    // Stores the first picture under the failing address, so that the reload has a cached picture
    // to keep.
    cache->storePicture(view.imageView()->pixmap(), PictureCache::keyForUrl(missing, true));
    view.setURL(missing, true);
    // The failed load counts as well, so at 2 the view has already received the null image and the
    // size check below sees its final state.
    QTRY_COMPARE(loader->done, 2);
    QCOMPARE(view.imageView()->pixmap().size(), QSize(12, 9));
}

QTEST_MAIN(TestImageDownload)
#include "tst_imagedownload.moc"
