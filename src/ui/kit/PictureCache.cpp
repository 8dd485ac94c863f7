/*
 * Derives cache keys from addresses and holds the installed cache in one static slot, which
 * install() replaces and a null pointer empties.
 */
#include "ui/kit/PictureCache.h"

#include <QCryptographicHash>

namespace qv {

namespace {
std::shared_ptr<PictureCache>& slot() {
    static std::shared_ptr<PictureCache> cache;
    return cache;
}
} // namespace

QString PictureCache::keyForUrl(const QString& url, bool png) {
    // Forty digits and a four-character ending: one address gives two different keys, depending on
    // png.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(digest) + (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

bool PictureCache::isPngUrl(const QString& url) {
    return url.contains(QStringLiteral(".png"), Qt::CaseSensitive);
}

void PictureCache::install(std::shared_ptr<PictureCache> cache) {
    slot() = std::move(cache);
}

std::shared_ptr<PictureCache> PictureCache::installed() {
    return slot();
}

} // namespace qv
