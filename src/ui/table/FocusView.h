#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QPointer>
#include <QVariantMap>

class QTimer;
class QVariantAnimation;

namespace qv {

// The current-player marker: the "trait" picture on a patch of felt, laid on the table centre's
// trait. It blinks by fading the picture between 1 and 0.1, each step waiting blinkDelay first.
class FocusView : public QGraphicsObject {
    Q_OBJECT
public:
    explicit FocusView(const QSizeF& size = {50, 50}, QGraphicsItem* parent = nullptr);
    ~FocusView() override;

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    void setCenter(const QPointF& centre);
    QPointF center() const { return pos() + QPointF(m_size.width() / 2, m_size.height() / 2); }

    bool flashing() const { return m_flashing; }
    void setFlashing(bool flashing) { m_flashing = flashing; }
    qint64 playerPosition() const { return m_playerPosition; }
    void setPlayerPosition(qint64 position);

    void blink();
    void blink(bool bright);
    // Also cancels a step already scheduled, so the picture stays at full opacity.
    void stopBlink();
    // The notification's "value" recolours the background; without it nothing changes.
    void contrastChanged(const QVariantMap& userInfo);

    QColor backgroundColor() const { return m_background; }
    qreal arrowAlpha() const { return m_arrowAlpha; }
    void setArrowAlpha(qreal alpha);
    int blinkDelay() const { return m_blinkDelay; }
    int blinkStep() const { return m_blinkStep; }
    void setBlinkTimes(int delayMs, int stepMs);

    static QColor feltColor(double brightnessValue);

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void runStep(bool bright);

    QSizeF m_size;
    bool m_flashing = false;
    qint64 m_playerPosition = -1;
    QColor m_background;
    qreal m_arrowAlpha = 1.0;
    int m_blinkDelay = 350;
    int m_blinkStep = 350;
    QTimer* m_stepTimer = nullptr;
    bool m_nextBright = false;
    QPointer<QVariantAnimation> m_fade;
};

} // namespace qv
