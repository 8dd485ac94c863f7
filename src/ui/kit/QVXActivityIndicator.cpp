/*
 * Draws a busy sign: four squares on a rounded plate, one coloured and the rest white.
 * startAnimating shows the widget and runs a timer whose ticks advance m_lit and ask for a
 * repaint; the paint pass reads that index back through squareColor and places the squares by the
 * current size.
 */
#include "ui/kit/QVXActivityIndicator.h"

#include "ui/kit/QVColors.h"

#include <QPainter>
#include <QTimer>

namespace qv {

QVXActivityIndicator::QVXActivityIndicator(QWidget* parent)
    : QVXActivityIndicator(QRect(0, 0, 50, 50), parent) {}

QVXActivityIndicator::QVXActivityIndicator(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setGeometry(frame);
    initialization();
}

void QVXActivityIndicator::initialization() {
    setAttribute(Qt::WA_TranslucentBackground);
    m_setupSize = size();
    // The side keeps this value after later resizes: width 50 gives (50 - 2) / 3 = 16.
    m_side = float(width() - 2) / 3;
    setDrawBackground(true);
    m_lit = 3;
    hide();
    // Moves the index from 3 to 0, so the top left square is lit first.
    timerTick();
}

void QVXActivityIndicator::startAnimating() {
    if (m_animating)
        return;
    show();
    m_animating = true;
    m_timer = new QTimer(this);
    // The interval is read here, so setTickInterval during a run takes effect at the next start.
    m_timer->setInterval(m_tickInterval);
    connect(m_timer, &QTimer::timeout, this, &QVXActivityIndicator::timerTick);
    m_timer->start();
}

void QVXActivityIndicator::stopAnimating() {
    // A timer exists only while animating, so a second stop does nothing.
    if (!m_timer)
        return;
    hide();
    delete m_timer;
    m_timer = nullptr;
    m_animating = false;
}

void QVXActivityIndicator::timerTick() {
    m_lit = (m_lit + 1) % 4;
    update();
}

void QVXActivityIndicator::setDrawBackground(bool on) {
    if (on) {
        m_plateColor = QColor::fromRgbF(60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 0.75f);
        m_plateRadius = float(width() - 2) / 3 * 0.5f;
    } else {
        m_plateColor = Qt::transparent;
        m_plateRadius = 0;
    }
    update();
}

QColor QVXActivityIndicator::litColor(int index) {
    switch (index) {
    case 0:
        return QVColors::green();
    case 1:
        return QVColors::orange();
    case 2:
        return QVColors::purple();
    default:
        return QVColors::blue();
    }
}

QColor QVXActivityIndicator::squareColor(int index) const {
    return uint(index) == m_lit ? litColor(index) : QColor(Qt::white);
}

// Squares sit half a side in from the edges: at 50 × 50 with side 16, left is 8 and right is 50 -
// 8 - 16 = 26, a gap of 2.
QRectF QVXActivityIndicator::squareRect(int index) const {
    const qreal s = m_side;
    const qreal left = s / 2;
    const qreal right = width() - s / 2 - s;
    const qreal top = s / 2;
    const qreal bottom = height() - s / 2 - s;
    switch (index) {
    case 0:
        return {left, top, s, s};
    case 1:
        return {right, top, s, s};
    case 2:
        return {right, bottom, s, s};
    default:
        return {left, bottom, s, s};
    }
}

QSize QVXActivityIndicator::sizeHint() const {
    return m_setupSize;
}

void QVXActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (m_plateColor.alpha() > 0) {
        p.setBrush(m_plateColor);
        p.drawRoundedRect(QRectF(rect()), m_plateRadius, m_plateRadius);
    }
    for (int i = 0; i < 4; ++i)
        p.fillRect(squareRect(i), squareColor(i));
}

} // namespace qv
