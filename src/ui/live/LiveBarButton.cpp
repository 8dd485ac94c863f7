/*
 * Paints a flat button by hand: background, optional border, then picture and title as one centred
 * group. The setters store a value and schedule a repaint; setImage also tells the layout, because
 * the picture changes the width hint. The title is fitted again at each paint: titleRoom gives the
 * width left for it, titleFont shrinks the font to that, and shownTitle elides what is still too
 * long.
 */
#include "ui/live/LiveBarButton.h"

#include "ui/kit/UIDefs.h"

#include <QFontMetrics>
#include <QPainter>

namespace qv {

namespace {

constexpr int kHeight = 34;
constexpr int kPadding = 8;
constexpr int kImageGap = 6;

} // namespace

LiveBarButton::LiveBarButton(QWidget* parent)
    : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(UIDefs::fontOfSize(12));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LiveBarButton::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void LiveBarButton::setAlphaValue(double alpha) {
    m_alpha = alpha;
    update();
}

void LiveBarButton::setBorderColor(const std::optional<QColor>& color) {
    m_border = color;
    update();
}

void LiveBarButton::setTitleColor(const QColor& color) {
    m_titleColor = color;
    update();
}

void LiveBarButton::setImage(const QPixmap& image, bool trailing) {
    m_image = image;
    m_imageTrailing = trailing;
    updateGeometry();
    update();
}

int LiveBarButton::titleRoom() const {
    // A 100 wide button with a 20 wide picture leaves 100 - 16 - 26 = 58 for the title.
    const int image = m_image.isNull() ? 0 : int(m_image.deviceIndependentSize().width()) + kImageGap;
    return std::max(0, width() - 2 * kPadding - image);
}

QFont LiveBarButton::titleFont() const {
    QFont titled = font();
    const int room = titleRoom();
    // Goes down one pixel at a time until the text fits or the smallest size is reached; a font
    // already that small is returned unchanged.
    for (int pixels = titled.pixelSize();
         pixels > kSmallestTitlePixels && QFontMetrics(titled).horizontalAdvance(text()) > room;)
        titled.setPixelSize(--pixels);
    return titled;
}

QString LiveBarButton::shownTitle() const {
    return QFontMetrics(titleFont()).elidedText(text(), Qt::ElideRight, titleRoom());
}

QSize LiveBarButton::sizeHint() const {
    // Measured with the full-size font, not titleFont, so the hint does not depend on the current
    // width.
    int width = 2 * kPadding;
    if (!text().isEmpty())
        width += QFontMetrics(font()).horizontalAdvance(text());
    if (!m_image.isNull())
        width += int(m_image.deviceIndependentSize().width()) + (text().isEmpty() ? 0 : kImageGap);
    return {width, kHeight};
}

QSize LiveBarButton::minimumSizeHint() const {
    // Zero width lets a layout squeeze the button below its title.
    return {0, kHeight};
}

void LiveBarButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_alpha);
    p.fillRect(rect(), m_background);
    if (m_border) {
        p.setPen(QPen(*m_border, 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel inwards, so the 1 wide line stays inside the widget.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QSizeF imageSize = m_image.isNull() ? QSizeF() : m_image.deviceIndependentSize();
    const QFont titled = titleFont();
    const QFontMetrics fm(titled);
    const QString title = text().isEmpty() ? QString() : shownTitle();
    const int titleWidth = title.isEmpty() ? 0 : fm.horizontalAdvance(title);
    const int total =
        titleWidth + (imageSize.isEmpty() ? 0 : int(imageSize.width()) + (title.isEmpty() ? 0 : kImageGap));
    int x = (width() - total) / 2;
    // Moves x past the picture, so calling it before or after the title decides the side.
    const auto drawImage = [&] {
        if (imageSize.isEmpty())
            return;
        p.drawPixmap(QPointF(x, (height() - imageSize.height()) / 2), m_image);
        x += int(imageSize.width()) + (title.isEmpty() ? 0 : kImageGap);
    };
    if (!m_imageTrailing)
        drawImage();
    if (!title.isEmpty()) {
        p.setPen(m_titleColor);
        p.setFont(titled);
        p.drawText(QRect(x, 0, titleWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        x += titleWidth + kImageGap;
    }
    if (m_imageTrailing)
        drawImage();
}

} // namespace qv
