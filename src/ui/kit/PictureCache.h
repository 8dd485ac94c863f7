#pragma once

#include <QPixmap>
#include <QString>

#include <memory>

namespace qv {

// The session's store of pictures from web addresses, reached by key. The session installs its
// own; while none is installed the views behave as on a cache miss.
class PictureCache {
public:
    virtual ~PictureCache() = default;

    // The stored picture, or a null pixmap; synchronous.
    virtual QPixmap picture(const QString& key) const = 0;
    virtual void storePicture(const QPixmap& picture, const QString& key) = 0;

    // The hexadecimal SHA-1 of the address's UTF-8 bytes, then ".png" or ".jpg".
    static QString keyForUrl(const QString& url, bool png);
    // Whether an address counts as a PNG picture: it contains ".png" anywhere, case-sensitively.
    static bool isPngUrl(const QString& url);

    static void install(std::shared_ptr<PictureCache> cache);
    static std::shared_ptr<PictureCache> installed();
};

} // namespace qv
