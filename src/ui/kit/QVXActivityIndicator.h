#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace qv {

// The client's spinner: four squares in a 2 × 2 grid, one lit at a time, the light moving
// clockwise. Hidden and still until started; stopping keeps the last lit square.
class QVXActivityIndicator : public QWidget {
    Q_OBJECT
public:
    // The square side is fixed from the width given here.
    explicit QVXActivityIndicator(QWidget* parent = nullptr);
    explicit QVXActivityIndicator(const QRect& frame, QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // Lights the next square.
    void timerTick();

    // Reads NO whatever was set, as the plate is applied, not stored.
    bool drawBackground() const { return false; }
    void setDrawBackground(bool on);
    QColor plateColor() const { return m_plateColor; }
    qreal plateRadius() const { return m_plateRadius; }

    uint litIndex() const { return m_lit; }
    qreal squareSide() const { return m_side; }
    // Index 0 top left, then clockwise.
    QRectF squareRect(int index) const;
    QColor squareColor(int index) const;
    static QColor litColor(int index);

    int tickInterval() const { return m_tickInterval; }
    void setTickInterval(int msec) { m_tickInterval = msec; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initialization();

    qreal m_side = 0;
    QSize m_setupSize;
    uint m_lit = 3;
    QTimer* m_timer = nullptr;
    bool m_animating = false;
    QColor m_plateColor = Qt::transparent;
    qreal m_plateRadius = 0;
    int m_tickInterval = 200;
};

} // namespace qv
