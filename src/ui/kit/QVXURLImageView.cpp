/*
 * Loads a picture by address and shows it in a child view that fills the widget. setURL makes the
 * address current, tries the cache, then starts a download whose answer counts only if that
 * address is still current. Style changes reach the screen through the layout pass, which sets the
 * corner radius from the width.
 */
#include "ui/kit/QVXURLImageView.h"

#include "ui/kit/ImageLoader.h"
#include "ui/kit/PictureCache.h"
#include "ui/kit/ScaledImageView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace qv {

QVXURLImageView::QVXURLImageView(QWidget* parent)
    : QWidget(parent) {
    setup();
}

QVXURLImageView::QVXURLImageView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    // The frame comes first because setup sizes the image view from rect().
    setGeometry(frame);
    setup();
}

QVXURLImageView::~QVXURLImageView() = default;

void QVXURLImageView::setup() {
    m_imageView = new ScaledImageView(this);
    m_imageView->setGeometry(rect());
    applyStyle();
}

void QVXURLImageView::applyStyle() {
    if (!m_imageView)
        return;
    // Half the width makes a circle of a square view: width 40 gives radius 20. It has to be
    // worked out again after each resize.
    m_imageView->setCornerRadius(m_style != plain ? 0.5 * m_imageView->width() : 0.0);
}

void QVXURLImageView::layoutSubviews() {
    m_imageView->setGeometry(rect());
    applyStyle();
}

bool QVXURLImageView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        layoutSubviews();
    return QWidget::event(event);
}

void QVXURLImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void QVXURLImageView::mousePressEvent(QMouseEvent* event) {
    // The press stops here whether or not anyone listens.
    event->accept();
    if (m_clickHandler)
        m_clickHandler();
}

void QVXURLImageView::clear() {
    m_imageView->setPixmap(QPixmap());
}

void QVXURLImageView::setRounded(bool rounded) {
    // The parameter hides the enumerator of the same name, hence the qualified one. The radius
    // changes when event() receives the posted request, not on return.
    m_style = rounded ? QVXURLImageView::rounded : plain;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void QVXURLImageView::setImage(const QPixmap& image) {
    m_imageView->setPixmap(image);
}

QPixmap QVXURLImageView::placeholderImage() const {
    return {};
}

void QVXURLImageView::showPlaceholder() {
    m_imageView->setPixmap(placeholderImage());
}

// Only runs the block that was set, if there is one. The current address stays, so a download that
// goes on can still land until the address changes.
void QVXURLImageView::cancelLoading() {
    if (m_cancelationBlock)
        m_cancelationBlock();
}

void QVXURLImageView::setURL(const std::optional<QString>& imageUrl, bool forceReload) {
    cancelLoading();
    m_cachedShownFor.reset();
    if (!imageUrl) {
        m_urlString.reset();
        showPlaceholder();
        return;
    }
    const QString address = *imageUrl;
    m_urlString = address;
    // One key serves both the lookup here and the store after the download, so the next call for
    // this address can find the picture.
    const QString key = PictureCache::keyForUrl(address, PictureCache::isPngUrl(address));

    const auto cache = PictureCache::installed();
    const QPixmap cached = cache ? cache->picture(key) : QPixmap();
    if (!cached.isNull()) {
        setImage(cached);
        if (m_sizingHandler)
            m_sizingHandler(cached.deviceIndependentSize());
        // Remembered for the callback: if the forced reload fails, this picture stays instead of
        // giving way to the placeholder.
        m_cachedShownFor = address;
        if (!forceReload)
            return;
    } else {
        showPlaceholder();
    }

    // Addresses come from outside: anything but http and https is never read.
    const QUrl url(address);
    if (!ImageLoader::isAllowedAddress(url))
        return;
    const auto loader = ImageLoader::installed();
    if (!loader)
        return;
    const QPointer<QVXURLImageView> self(this);
    loader->load(url, [self, address, key](const QImage& image) {
        // After a change from address A to B, a late answer for A is neither shown nor stored.
        if (!self || self->m_urlString != address)
            return;
        if (!image.isNull()) {
            const QPixmap picture = QPixmap::fromImage(image);
            if (const auto store = PictureCache::installed())
                store->storePicture(picture, key);
            self->setImage(picture);
        } else if (self->m_cachedShownFor != address) {
            // A failed reload leaves the cached picture rather than the placeholder.
            self->showPlaceholder();
        }
    });
}

} // namespace qv
