/*
 * Shows one web picture in a popup that takes its size from the picture. initView builds the image
 * view and the close button, registers a size handler and only then starts loading. When a picture
 * reports its natural size, resize() fits the popup to the main window, and a window resize while
 * the popup is on screen runs the same fit again. setUrl has to come before the view loads,
 * because initView reads the address once.
 */
#include "ui/shell/QVXPopupCLDImage.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXURLImageView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QMainWindow>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

namespace {

// The image view tells its size only for a picture it found in the cache; the popup is sized by
// the one it downloads too.
class SizedPictureView : public QVXURLImageView {
public:
    using QVXURLImageView::QVXURLImageView;
    // The base class takes the picture first, so the handler resizes a popup that already holds
    // it. A null image reports nothing and leaves the last size standing.
    void setImage(const QPixmap& image) override {
        QVXURLImageView::setImage(image);
        if (!image.isNull() && sizingHandler())
            sizingHandler()(image.deviceIndependentSize());
    }
};

} // namespace

QVXPopupCLDImage::QVXPopupCLDImage(QWidget* parent)
    : QVXViewController(parent) {}

void QVXPopupCLDImage::initView() {
    m_size = QSizeF(0, 0);
    setLayerColor(Qt::white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 13);
    layout->setSpacing(13);
    m_imageView = new SizedPictureView(this);
    layout->addWidget(m_imageView, 1);

    m_btnClose = new QVXRoundedButton(this);
    m_btnClose->setColor(QVColors::buttonGrey());
    m_btnClose->setTitleColor(Qt::white);
    m_btnClose->setCommon(true);
    m_btnClose->setText(L(QStringLiteral("Close")));
    m_btnClose->setFont(UIDefs::buttonFontSmall());
    m_btnClose->setFixedSize(120, 34);
    connect(m_btnClose, &QAbstractButton::clicked, this, &QVXPopupCLDImage::btnCloseHandler);
    layout->addWidget(m_btnClose, 0, Qt::AlignHCenter);

    QPointer<QVXPopupCLDImage> self(this);
    // Registered before setURL, so a size reported during that call is not missed. The weak
    // pointer makes a report that arrives after the popup is gone do nothing.
    m_imageView->setSizingHandler([self](QSizeF natural) {
        if (!self)
            return;
        self->m_size = natural;
        self->resize();
    });
    // The address comes from a chat message: only http and https are loaded.
    const QUrl address(m_url);
    if (!m_url.isEmpty() &&
        (address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http")))
        m_imageView->setURL(m_url, false);
}

std::optional<QSizeF> QVXPopupCLDImage::fittedSize(const QSizeF& picture, const QSizeF& window) {
    const double w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0)
        return std::nullopt;
    // A 1000x500 picture in an 800x600 window needs 1000x560 with the button room; x is -100, so
    // it shrinks by 700/1000 to 700x392. A 300x900 one is limited by height instead: 500/960 gives
    // about 156x500. A picture that fits is never enlarged.
    const double W = window.width(), H = window.height();
    const double x = W / 2 - w / 2;
    const double y = H / 2 - h / 2 - kButtonRoom / 2;
    double width = w, height = h + kButtonRoom;
    if (x < 0 || y < 0) {
        const double scale = (H - 100 >= height * (W - 100) / w) ? (W - 100) / w : (H - 100) / height;
        width *= scale;
        height *= scale;
    }
    return QSizeF(width, height);
}

// Starts from the natural size each time, not from the last fitted one, so a popup shrunk for a
// small window grows back with it. Without a window or a known picture size the previous content
// size stays.
void QVXPopupCLDImage::resize() {
    const QMainWindow* window = QVXMainWindowController::wController().window();
    if (!window)
        return;
    const auto fitted = fittedSize(m_size, window->frameGeometry().size());
    if (!fitted)
        return;
    m_contentSize = fitted;
    setFixedSize(fitted->toSize());
}

QSize QVXPopupCLDImage::sizeHint() const {
    return m_contentSize ? m_contentSize->toSize() : QSize(400, 300);
}

void QVXPopupCLDImage::btnCloseHandler() {
    QVXMainWindowController::wController().closePopup();
}

void QVXPopupCLDImage::viewWillAppear() {
    QVXViewController::viewWillAppear();
    NotificationCenter::defaultCenter().addObserver(kWindowDidResize, this,
                                                    [this](const Notification&) { resize(); });
}

void QVXPopupCLDImage::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    NotificationCenter::defaultCenter().removeObserver(this, kWindowDidResize);
}

} // namespace qv
