/*
 * Runs a count-down clock from a timer. Each tick has clockTurns work out the hands' turns from
 * the local time, the server offset and the end date, stores them as angles and asks for a
 * repaint; painting only reads the stored values. Hiding the widget stops the timer and showing it
 * does not start it again, so the owner calls start after each show.
 */
#include "ui/duels/ClockView.h"

#include "duels/PartnerTrainingLook.h"
#include "platform/Clock.h"
#include "ui/kit/QVColors.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

ClockView::ClockView(QWidget* parent)
    : QWidget(parent) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ClockView::updateClock);
}

ClockView::~ClockView() {
    stop();
}

void ClockView::setClockBackgroundImage(const QPixmap& image) {
    m_dial = image;
    update();
}

void ClockView::setHourHandImage(const QPixmap& image) {
    m_hourHand = image;
    update();
}

void ClockView::setMinHandImage(const QPixmap& image) {
    m_minHand = image;
    update();
}

void ClockView::start() {
    // The first tick comes one full interval later; call updateClock as well to set the hands at
    // once.
    m_timer.start();
}

void ClockView::stop() {
    m_timer.stop();
}

void ClockView::hideEvent(QHideEvent* event) {
    // Off screen nobody reads the hands.
    stop();
    QWidget::hideEvent(event);
}

void ClockView::updateClock() {
    const auto turns = PartnerTrainingLook::clockTurns(Clock::now(), m_serverOffset, m_endDate);
    // Counter-clockwise on a y-up layer is anticlockwise on screen: negative for a y-down painter.
    m_hourAngle = -turns.hour * 360.0;
    // A quarter turn gives -90 degrees, which points the hand to the left.
    m_minAngle = -turns.minute * 360.0;
    update();
}

void ClockView::drawHand(QPainter& painter, const QPixmap& image, QSizeF size, double angle) const {
    painter.save();
    // Moving the origin to the centre first makes the rotation turn about it. A hand 6 wide and 40
    // high then covers x -3 to 3 and y -40 to 0.
    painter.translate(width() * 0.5, height() * 0.5);
    painter.rotate(angle);
    // The hand turns about the middle of its lower edge, which sits on the centre.
    const QRectF rect(-size.width() / 2, -size.height(), size.width(), size.height());
    if (!image.isNull()) {
        painter.drawPixmap(rect, image, image.rect());
    } else {
        QPainterPath path;
        path.addRoundedRect(rect, 3, 3);
        painter.fillPath(path, QVColors::darkBackground());
    }
    painter.restore();
}

void ClockView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border whole inside the widget.
    const QRectF dial(0.5, 0.5, width() - 1.0, height() - 1.0);
    if (!m_dial.isNull()) {
        painter.drawPixmap(rect(), m_dial);
    } else {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRoundedRect(dial, 5, 5);
    }
    const auto geometry = PartnerTrainingLook::clockGeometry(width(), height());
    // A supplied picture keeps its own size; the computed geometry serves the drawn hands only.
    drawHand(painter, m_hourHand, m_hourHand.isNull() ? geometry.hourHand : QSizeF(m_hourHand.size()),
             m_hourAngle);
    drawHand(painter, m_minHand, m_minHand.isNull() ? geometry.minHand : QSizeF(m_minHand.size()),
             m_minAngle);
}

} // namespace qv
