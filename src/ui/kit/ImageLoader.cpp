/*
 * Holds one loader for the whole process in a function-local static: install replaces it, and
 * installed fills an empty slot with a NetworkImageLoader, so installing null brings that default
 * back on the next call.
 */
#include "ui/kit/ImageLoader.h"

#include "ui/kit/NetworkImageLoader.h"

namespace qv {

namespace {
std::shared_ptr<ImageLoader>& slot() {
    static std::shared_ptr<ImageLoader> loader;
    return loader;
}
} // namespace

bool ImageLoader::isAllowedAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void ImageLoader::install(std::shared_ptr<ImageLoader> loader) {
    slot() = std::move(loader);
}

std::shared_ptr<ImageLoader> ImageLoader::installed() {
    if (!slot())
        slot() = std::make_shared<NetworkImageLoader>();
    return slot();
}

} // namespace qv
