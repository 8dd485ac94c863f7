#pragma once

#include "server/AvatarCache.h"

#include <QImage>
#include <QRecursiveMutex>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class UserDefaults;

// Pictures kept on disk so that avatars and pictures are not downloaded at every display: players'
// avatars, Facebook pictures and pictures named by their URL. Nothing is kept in memory; a file
// stays until removed. Every stored file holds PNG, whatever its extension, and is read by content.
// Also owns this version's data folder. Usable from any thread: one lock covers every operation.
class QVCache : public AvatarCache {
public:
    static inline const QString kProductFolder = QStringLiteral("/Quavindel");
    static inline const QString kAvatarFolder = QStringLiteral("/Quavindel/images");
    static inline const QString kFacebookFolder = QStringLiteral("/Quavindel/facebook");
    static inline const QString kPicturesFolder = QStringLiteral("/Quavindel/pictures");
    static inline const QString kDatasFolder = QStringLiteral("/Quavindel/datas");
    // The stored version number of the last run.
    static inline const QString kAppVersionKey = QStringLiteral("appVersion");

    // Made on first use under the user's cache folder, for the running version.
    static QVCache& sharedCache();
    // Tests: replace the shared cache, or drop it so that the next `sharedCache` makes a new one.
    static void installShared(std::unique_ptr<QVCache> cache);
    static void resetShared();
    // The user's cache folder (QStandardPaths::GenericCacheLocation, ~/.cache).
    static QString defaultCachesRoot();

    // Creates the four folders under cachesRoot when missing; failures are ignored.
    QVCache(const QString& cachesRoot, qint64 versionNumber);
    QVCache(const QVCache&) = delete;
    QVCache& operator=(const QVCache&) = delete;

    QString cachesRoot() const { return m_root; }
    QString avatarCacheFolder() const { return m_root + kAvatarFolder; }
    QString facebookPictureCacheFolder() const { return m_root + kFacebookFolder; }
    QString picturesCacheFolder() const { return m_root + kPicturesFolder; }
    QString datasCacheFolder() const { return datasFolderForVersion(m_version); }
    QString datasFolderForVersion(qint64 version) const;

    static QString keyForPlayerID(qint64 playerID);
    // A Facebook id of digits names its file as it is; any other id is hashed, so that it can never
    // reach outside the folder.
    static QString keyForFacebookID(const QString& facebookID);

    // A null image when there is no file or it does not decode.
    QImage avatarForPlayer(qint64 playerID) const;
    void cacheAvatar(const QImage& image, qint64 playerID) override;
    void clearAvatar(qint64 playerID);

    QImage facebookAvatar(const QString& facebookID) const;
    void cacheFacebookAvatar(const QImage& image, const QString& facebookID);

    // Named by the SHA-1 of the URL; a picture stored with one `png` is found only with the same.
    QImage cachedImageWithUrl(const QString& url, bool png) const;
    void cacheImageWithUrl(const QImage& image, const QString& url, bool png);

    // Removes "<caches>/Quavindel/datas/V_<version>" with its content, and nothing else.
    void clearDataCacheForVersion(qint64 version);
    // After an update: when the stored version is set and differs from this cache's, its data folder
    // is removed on a background thread; then this version is stored.
    void cleanUpAfterUpdate(UserDefaults& defaults);

private:
    QImage read(const QString& path) const;
    void write(const QImage& image, const QString& path);
    QString urlPath(const QString& url, bool png) const;

    QString m_root;
    qint64 m_version;
    mutable QRecursiveMutex m_lock;
};

} // namespace qv
