/*
 * Draws a scroll bar as a lone knob whose opacity follows the mouse. Enter and leave events record
 * where the mouse is; the next paint compares that with the current opacity target and starts a
 * fade if they differ. Each fade step stores the new opacity and requests another paint, until the
 * target is reached.
 */
#include "ui/kit/QVXScroller.h"

#include "ui/kit/QVColors.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <QVariantAnimation>

#include <cmath>

namespace qv {

QVXScroller::QVXScroller(QWidget* parent)
    : QVXScroller(Qt::Vertical, parent) {}

QVXScroller::QVXScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Makes Qt repaint on enter and leave; the fade is started from that paint, not from the event
    // handlers.
    setAttribute(Qt::WA_Hover);
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_opacity = v.toReal();
        update();
    });
}

void QVXScroller::setColor(std::optional<QColor> color) {
    m_color = color;
    update();
}

void QVXScroller::setDontDraw(bool on) {
    m_dontDraw = on;
    update();
}

QRectF QVXScroller::knobRect(const QRectF& K, bool horizontal) {
    if (horizontal) {
        const float k = std::floor(float(K.height()) / 2);
        return {K.x(), K.y() + (K.height() - k) / 2, K.width(), k};
    }
    // Rounded down to whole pixels before centring: a 15 wide style knob gives 7, inset by 4 on
    // either side.
    const float k = std::floor(float(K.width()) / 2);
    return {K.x() + (K.width() - k) / 2, K.y(), k, K.height()};
}

void QVXScroller::enterEvent(QEnterEvent* event) {
    m_mouseInside = true;
    QScrollBar::enterEvent(event);
}

void QVXScroller::leaveEvent(QEvent* event) {
    m_mouseInside = false;
    QScrollBar::leaveEvent(event);
}

void QVXScroller::paintEvent(QPaintEvent*) {
    if (m_dontDraw)
        return;
    if (!m_isVertical && width() > height())
        m_isHorizontal = true;
    QPainter p(this);
    drawKnob(p);
}

void QVXScroller::drawKnob(QPainter& p) {
    if (isHidden())
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect K = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    m_lastKnobRect = knobRect(QRectF(K), m_isHorizontal);

    const qreal target = m_mouseInside ? 1.0 : 0.5;
    // Fade steps repaint through here too, so only a changed target may start the animation;
    // otherwise each step would restart it.
    if (target != m_opacityTarget) {
        m_opacityTarget = target;
        m_fade->stop();
        if (m_fadeDuration <= 0) {
            m_opacity = target;
        } else {
            // Starting from the current opacity keeps a reversal smooth: leaving at 0.7 fades from
            // 0.7 to 0.5.
            m_fade->setStartValue(m_opacity);
            m_fade->setEndValue(target);
            m_fade->setDuration(m_fadeDuration);
            m_fade->start();
        }
    }
    paintKnob(p, m_lastKnobRect, m_color.value_or(QVColors::buttonGrey()), m_opacity);
}

void QVXScroller::paintKnob(QPainter& p, const QRectF& knob, const QColor& color, qreal opacity) {
    // The painter may belong to a caller that goes on using it, as in QVXScrollerStyle, so its
    // state is put back afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(knob, 4, 4);
    p.restore();
}

} // namespace qv
