/*
 * Shows one of two pictures stretched over the widget, picked by a single flag. A left press flips
 * the flag, reports it to the handler and repaints, while setOn sets it without a report.
 */
#include "ui/kit/QVXCheckToggleButton.h"

#include "ui/kit/ImageRegistry.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv {

QVXCheckToggleButton::QVXCheckToggleButton(QWidget* parent)
    : QWidget(parent)
    , m_onImage(ImageRegistry::named(QStringLiteral("radio-on")))
    , m_offImage(ImageRegistry::named(QStringLiteral("radio-off"))) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void QVXCheckToggleButton::setOn(bool on) {
    m_on = on;
    update();
}

void QVXCheckToggleButton::setOnImage(const QPixmap& image) {
    m_onImage = image;
    update();
}

void QVXCheckToggleButton::setOffImage(const QPixmap& image) {
    m_offImage = image;
    update();
}

QSize QVXCheckToggleButton::sizeHint() const {
    return {24, 24};
}

void QVXCheckToggleButton::paintEvent(QPaintEvent*) {
    const QPixmap image = shownImage();
    if (image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(rect()), image, QRectF(image.rect()));
}

void QVXCheckToggleButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons are passed on to the parent and leave the state as it is.
        event->ignore();
        return;
    }
    event->accept();
    // Flipped first, so that the handler reads the new state from isOn().
    m_on = !m_on;
    if (m_handler)
        m_handler(this);
    update();
}

} // namespace qv
