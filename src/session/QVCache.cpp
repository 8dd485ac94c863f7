/*
 * Stores pictures as PNG files under a cache root and removes the data folder of a version that no
 * longer runs. A public picture call takes the instance lock, builds a path from a key and ends in
 * `read` or `write`, which rely on that lock being held. The shared instance has a mutex of its
 * own, used for making and replacing it but not for the work done through it. The cleanup after an
 * update runs on a pool thread and holds only a path, so it does not depend on the cache object.
 */
#include "session/QVCache.h"

#include "platform/UserDefaults.h"
#include "session/AppVersion.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>

namespace qv {

namespace {

std::unique_ptr<QVCache>& sharedInstance() {
    static std::unique_ptr<QVCache> instance;
    return instance;
}

QMutex& sharedLock() {
    static QMutex lock;
    return lock;
}

} // namespace

// The mutex is released on return while the reference lives on, so the shared cache must not be
// replaced or dropped while a caller still uses it.
QVCache& QVCache::sharedCache() {
    QMutexLocker locker(&sharedLock());
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<QVCache>(defaultCachesRoot(), AppVersion::current().number());
    return *instance;
}

void QVCache::installShared(std::unique_ptr<QVCache> cache) {
    QMutexLocker locker(&sharedLock());
    sharedInstance() = std::move(cache);
}

void QVCache::resetShared() {
    installShared(nullptr);
}

QString QVCache::defaultCachesRoot() {
    // The product's own folder comes below: the per-application location would name it twice more.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

// `m_version` has to be set before the body runs, because `datasCacheFolder` builds its name from
// it. `cleanPath` drops a trailing slash, which the folder constants bring themselves. `mkpath`
// also makes missing parents and accepts a folder that already exists.
QVCache::QVCache(const QString& cachesRoot, qint64 versionNumber)
    : m_root(QDir::cleanPath(cachesRoot))
    , m_version(versionNumber) {
    for (const QString& folder :
         {avatarCacheFolder(), facebookPictureCacheFolder(), picturesCacheFolder(), datasCacheFolder()})
        QDir().mkpath(folder);
}

// Version 5.12.3 packs to 5000012000003, so its folder ends in "/Quavindel/datas/V_5000012000003".
QString QVCache::datasFolderForVersion(qint64 version) const {
    return m_root + kDatasFolder + QStringLiteral("/V_%1").arg(version);
}

QString QVCache::keyForPlayerID(qint64 playerID) {
    return QStringLiteral("player_%1").arg(playerID);
}

QString QVCache::keyForFacebookID(const QString& facebookID) {
    // Compiled once. An empty id, or one of more than 64 digits, does not match and takes the hash
    // below, which keeps the file name at a bounded length.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,64}$"));
    if (digits.match(facebookID).hasMatch())
        return QStringLiteral("facebook_") + facebookID;
    return QStringLiteral("facebook_") +
           QString::fromLatin1(
               QCryptographicHash::hash(facebookID.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QImage QVCache::avatarForPlayer(qint64 playerID) const {
    QMutexLocker locker(&m_lock);
    return read(avatarCacheFolder() + QLatin1Char('/') + keyForPlayerID(playerID) + QStringLiteral(".jpg"));
}

void QVCache::cacheAvatar(const QImage& image, qint64 playerID) {
    QMutexLocker locker(&m_lock);
    write(image, avatarCacheFolder() + QLatin1Char('/') + keyForPlayerID(playerID) + QStringLiteral(".jpg"));
}

void QVCache::clearAvatar(qint64 playerID) {
    QMutexLocker locker(&m_lock);
    QFile::remove(avatarCacheFolder() + QLatin1Char('/') + keyForPlayerID(playerID) + QStringLiteral(".jpg"));
}

QImage QVCache::facebookAvatar(const QString& facebookID) const {
    QMutexLocker locker(&m_lock);
    return read(facebookPictureCacheFolder() + QLatin1Char('/') + keyForFacebookID(facebookID) +
                QStringLiteral(".jpg"));
}

void QVCache::cacheFacebookAvatar(const QImage& image, const QString& facebookID) {
    QMutexLocker locker(&m_lock);
    write(image, facebookPictureCacheFolder() + QLatin1Char('/') + keyForFacebookID(facebookID) +
                     QStringLiteral(".jpg"));
}

// These files lie in the same folder as the Facebook avatars. Their names are a bare 40-character
// hex digest, so they cannot meet a name that starts with "facebook_".
QString QVCache::urlPath(const QString& url, bool png) const {
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return facebookPictureCacheFolder() + QLatin1Char('/') + QString::fromLatin1(digest) +
           (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

QImage QVCache::cachedImageWithUrl(const QString& url, bool png) const {
    QMutexLocker locker(&m_lock);
    return read(urlPath(url, png));
}

void QVCache::cacheImageWithUrl(const QImage& image, const QString& url, bool png) {
    QMutexLocker locker(&m_lock);
    write(image, urlPath(url, png));
}

void QVCache::clearDataCacheForVersion(qint64 version) {
    QMutexLocker locker(&m_lock);
    // Only this application's own data folders: the path is rebuilt from the number alone.
    QDir folder(datasFolderForVersion(version));
    if (folder.exists())
        folder.removeRecursively();
}

// A first run has no stored number and only records its own. The test is for a difference, not for
// an older number, so returning to an earlier version removes the later one's folder as well.
void QVCache::cleanUpAfterUpdate(UserDefaults& defaults) {
    if (defaults.hasValue(kAppVersionKey)) {
        const qint64 stored = defaults.integerForKey(kAppVersionKey);
        if (stored != m_version) {
            // The task holds only the path: the cache may be gone before it runs.
            QThreadPool::globalInstance()->start([path = datasFolderForVersion(stored)] {
                QDir folder(path);
                if (folder.exists())
                    folder.removeRecursively();
            });
        }
    }
    defaults.setInteger(kAppVersionKey, m_version);
    defaults.synchronize();
}

// Called with the lock held.
QImage QVCache::read(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // By content: the files named .jpg hold PNG.
    return QImage::fromData(file.readAll());
}

// Called with the lock held. A null image is ignored and leaves the stored picture in place;
// removing one takes `clearAvatar`. Encoding goes to memory first, so a picture that fails to
// encode never touches the file.
void QVCache::write(const QImage& image, const QString& path) {
    if (image.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return;
    // Whole or not at all: a picture that cannot be written (a full disk) leaves the old copy. Unbuffered,
    // a short write is seen here; the commit would not see it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    // The commit puts the finished temporary file in the place of the old one; cancelling drops
    // it.
    if (file.write(bytes) == bytes.size())
        file.commit();
    else
        file.cancelWriting();
}

} // namespace qv
