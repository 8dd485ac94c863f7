/*
 * Exercises QVCache and AppVersion against real files in a temporary directory, checking file
 * names and contents on disk as well as what the cache hands back. A fresh cache of version 5 is
 * built before each test function and each data row, and the whole tree is deleted afterwards, so
 * tests may assert the exact listing of a folder. Version clean-up hands work to the global thread
 * pool, so the tests that cover it wait for the result before they look at the disk.
 */
#include "platform/UserDefaults.h"
#include "session/AppVersion.h"
#include "session/QVCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace qv;

namespace {

QImage picture(Qt::GlobalColor color) {
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Reads eight bytes, as many as the signature below has. A file that can't be opened gives an
// empty array, so a missing file fails the comparison.
QByteArray fileHead(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(8) : QByteArray();
}

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace

class TestQVCache : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QVCache> m_cache;

private Q_SLOTS:
    void init() {
        // Reports only whether the directory could be created at first. cleanup() deletes that
        // directory after every test, so from the second test on it is the QVCache constructor
        // that brings the path back.
        QVERIFY(m_dir.isValid());
        m_cache = std::make_unique<QVCache>(m_dir.path(), 5);
    }
    void cleanup() {
        m_cache.reset();
        QDir(m_dir.path()).removeRecursively();
    }

    void foldersMadeAtStart() {
        for (const char* folder : {"images", "facebook", "pictures", "datas/V_5"})
            QVERIFY(QDir(m_dir.path() + "/Quavindel/" + folder).exists());
        // The first cache's folders are wiped so that the checks below can pass only if a second
        // constructor makes them again.
        QDir(m_dir.path() + "/Quavindel").removeRecursively();
        QVCache again(m_dir.path(), 5);
        QVERIFY(QDir(again.avatarCacheFolder()).exists());
        QVERIFY(QDir(again.datasCacheFolder()).exists());
    }

    // The product's folder sits right in the user's cache folder, not under its name twice more.
    void productFolderOneLevelDown() {
        qputenv("XDG_CACHE_HOME", m_dir.path().toUtf8());
        // Qt appends the organisation and application names to its per-application cache location.
        // Both are set to the product's name so that a root taken from there would give a longer
        // path than the one expected below.
        QCoreApplication::setOrganizationName(QStringLiteral("Quavindel"));
        QCoreApplication::setApplicationName(QStringLiteral("Quavindel"));
        QVCache shared(QVCache::defaultCachesRoot(), 5);
        QCOMPARE(shared.avatarCacheFolder(), QDir::cleanPath(m_dir.path()) + "/Quavindel/images");
        qunsetenv("XDG_CACHE_HOME");
    }

    // The .jpg file holds PNG, is read back by its content, and goes with clearAvatar.
    void playerAvatars_data() {
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("42") << qint64(42) << "player_42.jpg";
        QTest::newRow("negative") << qint64(-5) << "player_-5.jpg";
    }
    void playerAvatars() {
        QFETCH(qint64, playerID);
        QFETCH(QString, fileName);
        QVERIFY(m_cache->avatarForPlayer(playerID).isNull());
        m_cache->cacheAvatar(picture(Qt::blue), playerID);
        const QString path = m_dir.path() + "/Quavindel/images/" + fileName;
        QCOMPARE(fileHead(path), kPngSignature);
        // An exact colour match is fair here because PNG is lossless.
        QCOMPARE(m_cache->avatarForPlayer(playerID).pixelColor(1, 1), QColor(Qt::blue));
        m_cache->clearAvatar(playerID);
        QVERIFY(!QFile::exists(path));
        QVERIFY(m_cache->avatarForPlayer(playerID).isNull());
    }

    void unreadableFileIsAMiss() {
        QFile file(m_cache->avatarCacheFolder() + "/player_7.jpg");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        QVERIFY(m_cache->avatarForPlayer(7).isNull());
        // A null image is not stored: no file may appear for player 8.
        m_cache->cacheAvatar(QImage(), 8);
        QVERIFY(!QFile::exists(m_cache->avatarCacheFolder() + "/player_8.jpg"));
    }

    // A picture rewritten while the disk takes no more leaves the old copy readable, as if the write
    // had not been asked; a file-size limit stands in for the full disk.
    void rewriteOnFullDiskKeepsOldCopy() {
#ifndef Q_OS_UNIX
        QSKIP("no file-size limit here");
#else
        m_cache->cacheAvatar(picture(Qt::blue), 9);
        // Noise does not compress: its file is far over the limit below.
        QImage noise(64, 64, QImage::Format_ARGB32);
        // The fixed seed gives the same noise on every run. With 4096 pixels of three random bytes
        // each, the file needs about 12 KB, against a limit of 512 bytes.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the cache can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again afterwards.
        small.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        m_cache->cacheAvatar(noise, 9);
        // The limit holds for the whole process, so it is lifted before the checks, which leave
        // the function when they fail.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(m_cache->avatarForPlayer(9).pixelColor(1, 1), QColor(Qt::blue));
        // Exactly one file may remain: the failed write must leave no partial or temporary file
        // beside the old copy.
        QCOMPARE(QDir(m_cache->avatarCacheFolder()).entryList(QDir::Files), QStringList{"player_9.jpg"});
        // With room again the new picture replaces it.
        m_cache->cacheAvatar(noise, 9);
        QCOMPARE(m_cache->avatarForPlayer(9).size(), noise.size());
#endif
    }

    void urlPictures() {
        const QString url = "https://example.org/Pic.png";
        m_cache->cacheImageWithUrl(picture(Qt::green), url, false);
        // The flag is part of the lookup: a picture stored with false is not found with true.
        QVERIFY(m_cache->cachedImageWithUrl(url, true).isNull());
        QVERIFY(!m_cache->cachedImageWithUrl(url, false).isNull());
        // URLs are matched case-sensitively, since the file name is the SHA-1 of the exact text:
        // "Pic.png" and "pic.png" are two entries.
        QVERIFY(m_cache->cachedImageWithUrl("https://example.org/pic.png", false).isNull());
        const QString digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
        QCOMPARE(fileHead(m_cache->facebookPictureCacheFolder() + "/" + digest + ".jpg"), kPngSignature);
    }

    // A Facebook id of digits names its file; anything else is hashed and stays in the folder.
    void facebookIds_data() {
        QTest::addColumn<QString>("facebookID");
        QTest::addColumn<bool>("plain");
        QTest::newRow("digits") << "1234567" << true;
        QTest::newRow("path") << "../../evil" << false;
        QTest::newRow("slash") << "12/34" << false;
        QTest::newRow("empty") << "" << false;
    }
    void facebookIds() {
        QFETCH(QString, facebookID);
        QFETCH(bool, plain);
        const QString key = QVCache::keyForFacebookID(facebookID);
        QCOMPARE(key == "facebook_" + facebookID, plain);
        QVERIFY(!key.contains('/') && !key.contains(".."));
        m_cache->cacheFacebookAvatar(picture(Qt::red), facebookID);
        // The listing shows that the picture landed in this folder under its key, with nothing
        // else beside it.
        QCOMPARE(QDir(m_cache->facebookPictureCacheFolder()).entryList(QDir::Files),
                 QStringList{key + ".jpg"});
        QCOMPARE(m_cache->facebookAvatar(facebookID).pixelColor(0, 0), QColor(Qt::red));
        // A name that climbed out of the product's folder, as "../../evil" tries to, would show up
        // here as a second entry.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Quavindel"});
    }

    // Only the application's own data folder of that version goes.
    void dataFolderRemoval() {
        // Same "datas/V_4" ending as the cache's own folder but outside the product's folder, so a
        // removal working from the wrong root would be noticed.
        const QString outside = m_dir.path() + "/datas/V_4";
        QVERIFY(QDir().mkpath(outside));
        const QString old = m_cache->datasFolderForVersion(4);
        QVERIFY(QDir().mkpath(old + "/inner"));
        m_cache->clearDataCacheForVersion(4);
        QVERIFY(!QDir(old).exists());
        QVERIFY(QDir(outside).exists());
        QVERIFY(QDir(m_cache->datasCacheFolder()).exists());
        m_cache->clearDataCacheForVersion(99); // nothing there: nothing happens
        QVERIFY(QDir(m_cache->datasCacheFolder()).exists());
    }

    void cleanUpAfterUpdate() {
        UserDefaults::useTemporaryStore();
        UserDefaults& defaults = UserDefaults::standard();
        const QString old = m_cache->datasFolderForVersion(4);
        QVERIFY(QDir().mkpath(old));
        // With no stored version there is nothing to compare: version 5 is recorded and the V_4
        // folder is left alone.
        m_cache->cleanUpAfterUpdate(defaults); // first run: nothing stored
        QCOMPARE(defaults.integerForKey(QVCache::kAppVersionKey), qint64(5));
        QVERIFY(QDir(old).exists());
        // Now the stored version differs from the cache's 5, which is what triggers the removal of
        // the version 4 folder.
        defaults.setInteger(QVCache::kAppVersionKey, 4);
        m_cache->cleanUpAfterUpdate(defaults);
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(old).exists(), 5000);
        QCOMPARE(defaults.integerForKey(QVCache::kAppVersionKey), qint64(5));
        QVERIFY(QDir(m_cache->datasCacheFolder()).exists());
    }

    // The clean-up runs on a pool thread: the cache destroyed at once must not be reached by it.
    void cacheDestroyedWhileItsCleanUpRuns() {
        UserDefaults::useTemporaryStore();
        UserDefaults& defaults = UserDefaults::standard();
        QTemporaryDir root;
        auto cache = std::make_unique<QVCache>(root.path(), 5);
        const QString old = cache->datasFolderForVersion(4);
        QVERIFY(QDir().mkpath(old + QStringLiteral("/deep/er")));
        defaults.setInteger(QVCache::kAppVersionKey, 4);
        cache->cleanUpAfterUpdate(defaults);
        cache.reset();
        // Waiting for the pool replaces polling: once it is idle the folder must be gone, so the
        // clean-up has to finish its work without the cache object.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QVERIFY(!QDir(old).exists());
    }

    // Versions compare part by part; their numbers never collide.
    void versions() {
        // Chosen to collide under simple weights: 5*100 + 12*10 + 3 and 6*100 + 2*10 + 3 both make
        // 623.
        const AppVersion a = *AppVersion::fromString("5.12.3");
        const AppVersion b = *AppVersion::fromString("6.2.3");
        QVERIFY(a < b);
        QVERIFY(a.number() != b.number());
        QVERIFY(a.number() < b.number());
        // Fewer than three parts give no version at all, a fourth part is ignored, and a part that
        // is not a number counts as 0.
        QVERIFY(!AppVersion::fromString("5.12"));
        QCOMPARE(AppVersion::fromString("1.2.3.4")->patch, qint64(3));
        QCOMPARE(AppVersion::fromString("1.x.3")->minor, qint64(0));
    }
};

QTEST_MAIN(TestQVCache)
#include "tst_qvcache.moc"
