/*
 * Draws a plain text over an optional rounded background and answers a press with a short flash. A
 * press switches the opacity effect on at half strength, starts the single-shot timer and then
 * calls the handler; the timer's end restores full opacity and switches the effect off.
 */
#include "ui/kit/QVXClickableTextField.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace qv {

QVXClickableTextField::QVXClickableTextField(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    // Kept disabled at rest, so the label is painted directly and not through the effect.
    m_opacity->setEnabled(false);
    setGraphicsEffect(m_opacity);
    m_flash = new QTimer(this);
    m_flash->setSingleShot(true);
    m_flash->setInterval(m_flashInterval);
    connect(m_flash, &QTimer::timeout, this, &QVXClickableTextField::handleTimer);
}

void QVXClickableTextField::setUnderline(bool on) {
    if (!on)
        return;
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void QVXClickableTextField::setBgColor(std::optional<QColor> color) {
    m_bgColor = color;
    update();
}

qreal QVXClickableTextField::alphaValue() const {
    // The effect's value counts only while it is enabled.
    return m_opacity->isEnabled() ? m_opacity->opacity() : 1.0;
}

bool QVXClickableTextField::isFlashing() const {
    return m_flash->isActive();
}

void QVXClickableTextField::setFlashInterval(int msec) {
    m_flashInterval = msec;
    m_flash->setInterval(msec);
}

void QVXClickableTextField::handleTimer() {
    m_opacity->setOpacity(1.0);
    m_opacity->setEnabled(false);
}

void QVXClickableTextField::paintEvent(QPaintEvent* event) {
    if (m_bgColor) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(*m_bgColor);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    // The label paints after the background, so the text lies on top of it.
    QLabel::paintEvent(event);
}

void QVXClickableTextField::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    m_opacity->setEnabled(true);
    m_opacity->setOpacity(0.5);
    // One timer, restarted: the flash ends a fixed time after the last click.
    m_flash->start();
    if (m_clickHandler)
        m_clickHandler(this);
}

} // namespace qv
