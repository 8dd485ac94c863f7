#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace qv {

// The kit's on/off switch: a pill-shaped track with a sliding round knob, a track colour per state,
// optional pictures and short labels on the free part of the track.
class QVXSwitch : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(QVXSwitch*)>;

    struct Geometry {
        QRectF track;
        qreal trackRadius = 0;
        QRectF knob;
        qreal knobRadius = 0;
        QRectF onImage;
        QRectF offImage;
        QRectF onLabel;
        QRectF offLabel;
    };

    // 50 × 30.
    explicit QVXSwitch(QWidget* parent = nullptr);
    // An empty frame gives 50 × 30.
    explicit QVXSwitch(const QRect& frame, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on) { setOn(on, false); }
    // The handler runs only on a real change, and only while the switch's window is shown.
    void setOn(bool on, bool animated);
    // Never calls the handler.
    void setInitialState(bool on) { setOnNoNotif(on, false); }
    void setOnNoNotif(bool on, bool animated);

    QColor inactiveColor() const { return m_inactiveColor; }
    void setInactiveColor(const QColor& color);
    QColor activeColor() const { return m_activeColor; }
    void setActiveColor(const QColor& color) { m_activeColor = color; }
    QColor onColor() const { return m_onColor; }
    void setOnColor(const QColor& color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    QColor knobColor() const { return m_knobColor; }
    void setKnobColor(const QColor& color);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    bool isRounded() const { return m_isRounded; }
    void setIsRounded(bool rounded);
    QPixmap onImage() const { return m_onImage; }
    void setOnImage(const QPixmap& image);
    QPixmap offImage() const { return m_offImage; }
    void setOffImage(const QPixmap& image);
    QLabel* onLabel() const { return m_onLabel; }
    QLabel* offLabel() const { return m_offLabel; }
    // While on, the knob is 5 wider and the colour setters leave the track fill alone.
    bool isTracking() const { return m_isTracking; }
    void setIsTracking(bool tracking) { m_isTracking = tracking; }
    Handler handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Takes the click instead of the toggle.
    Handler clickHandler() const { return m_clickHandler; }
    void setClickHandler(Handler handler) { m_clickHandler = std::move(handler); }
    bool isAnimating() const { return m_animating; }

    // The product's colours and the labels "I" and "0".
    void defaultColor();

    Geometry geometryForSize(const QSizeF& size) const;
    // What is shown now: applied at the setters' conditions and at each state change.
    QColor trackFill() const { return m_trackFill; }
    QColor trackBorder() const { return m_trackBorder; }
    QRectF knobRect() const { return m_knobRect; }
    qreal trackRadius() const { return m_trackRadius; }
    qreal knobRadius() const { return m_knobRadius; }
    qreal onOpacity() const { return m_onOpacity; }

    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int msec) { m_animationDuration = msec; }

    QSize sizeHint() const override { return {50, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setup();
    void showState(bool animated);
    void applyLayout();
    void setOnOpacity(qreal opacity);
    bool inShownWindow() const;

    bool m_on = false;
    QColor m_inactiveColor = Qt::transparent;
    QColor m_activeColor = QColor::fromRgbF(0.89f, 0.89f, 0.89f, 1);
    QColor m_onColor = QColor::fromRgbF(0.30f, 0.85f, 0.39f, 1);
    QColor m_borderColor = QColor::fromRgbF(0.89f, 0.89f, 0.91f, 1);
    QColor m_knobColor = Qt::white;
    QColor m_shadowColor = Qt::gray;
    bool m_isRounded = true;
    QPixmap m_onImage;
    QPixmap m_offImage;
    QLabel* m_onLabel = nullptr;
    QLabel* m_offLabel = nullptr;
    QGraphicsOpacityEffect* m_onLabelOpacity = nullptr;
    QGraphicsOpacityEffect* m_offLabelOpacity = nullptr;
    bool m_isTracking = false;
    Handler m_handler;
    Handler m_clickHandler;
    bool m_animating = false;
    QVariantAnimation* m_animation = nullptr;
    int m_animationDuration = 250;

    QColor m_trackFill = Qt::transparent;
    QColor m_trackBorder;
    QRectF m_knobRect;
    qreal m_trackRadius = 15;
    qreal m_knobRadius = 14;
    qreal m_onOpacity = 0;
};

} // namespace qv
