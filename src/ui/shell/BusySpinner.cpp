/*
 * A repeating timer advances a step from 0 to 11 and asks for a repaint, and painting fades the
 * twelve dots by how far each one lies behind that step. Starting and stopping touch only the
 * timer, so the ring halts at its current step and resumes from there.
 */
#include "ui/shell/BusySpinner.h"

#include <QPainter>
#include <QtMath>

namespace qv {

namespace {
constexpr int kDots = 12;
}

BusySpinner::BusySpinner(QWidget* parent)
    : QWidget(parent) {
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kDots;
        update();
    });
}

void BusySpinner::startAnimation() {
    m_timer.start();
}

void BusySpinner::stopAnimation() {
    m_timer.stop();
}

void BusySpinner::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = qMin(width(), height()) / 2.0;
    const qreal dot = radius * 0.16;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        const qreal angle = 2 * M_PI * i / kDots - M_PI / 2;
        // Adding kDots keeps the left side of % from going negative: at step 2, dot 5 gives (2 - 5
        // + 12) % 12 = 9, hence an alpha of 1 - 0.75 * 9 / 12 = 0.4375.
        const int age = (m_step - i + kDots) % kDots;
        QColor c(60, 60, 60);
        c.setAlphaF(float(1.0 - 0.75 * age / kDots));
        p.setBrush(c);
        const QPointF at(centre.x() + qCos(angle) * (radius - dot * 1.5),
                         centre.y() + qSin(angle) * (radius - dot * 1.5));
        p.drawEllipse(at, dot, dot);
    }
}

} // namespace qv
