#pragma once

#include <QImage>
#include <QUrl>

#include <functional>
#include <memory>

namespace qv {

// Reads the picture at a web address. Views reach the network only through the installed loader;
// tests install a fake.
class ImageLoader {
public:
    using Completion = std::function<void(const QImage& image)>;

    virtual ~ImageLoader() = default;

    // Returns at once; completion runs later on the main thread with the decoded picture, or a null
    // image when the address is refused, the read fails or the data is not a picture.
    virtual void load(const QUrl& url, Completion completion) = 0;

    // Only http and https addresses with a host are ever read.
    static bool isAllowedAddress(const QUrl& url);

    static void install(std::shared_ptr<ImageLoader> loader);
    // The installed loader; a NetworkImageLoader is installed on first use.
    static std::shared_ptr<ImageLoader> installed();
};

} // namespace qv
