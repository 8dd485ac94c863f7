#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace qv {

// An analogue count-down: the short hand shows the minutes and the long hand the seconds left
// until the end date, in server time. It tells nobody when time is up.
class ClockView : public QWidget {
    Q_OBJECT
public:
    explicit ClockView(QWidget* parent = nullptr);
    ~ClockView() override;

    void setEndDate(const QDateTime& endDate) { m_endDate = endDate; }
    const QDateTime& endDate() const { return m_endDate; }
    // Seconds to add to the local clock to read the server's.
    void setServerOffset(float seconds) { m_serverOffset = seconds; }
    float serverOffset() const { return m_serverOffset; }
    void setClockBackgroundImage(const QPixmap& image);
    const QPixmap& clockBackgroundImage() const { return m_dial; }
    void setHourHandImage(const QPixmap& image);
    void setMinHandImage(const QPixmap& image);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    void setTickIntervalMs(int ms) { m_timer.setInterval(ms); }
    void updateClock();

    // The hands' rotation on this y-down widget, in degrees clockwise from upright.
    double hourAngle() const { return m_hourAngle; }
    double minAngle() const { return m_minAngle; }

    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void drawHand(QPainter& painter, const QPixmap& image, QSizeF size, double angle) const;

    QDateTime m_endDate;
    float m_serverOffset = 0;
    QPixmap m_dial;
    QPixmap m_hourHand;
    QPixmap m_minHand;
    QTimer m_timer;
    double m_hourAngle = 0;
    double m_minAngle = 0;
};

} // namespace qv
