#pragma once

#include <QColor>
#include <QScrollBar>

#include <optional>

class QPainter;
class QVariantAnimation;

namespace qv {

// A scroll bar without a track: only a thin rounded knob, half as thick as the style's, dimmed
// while the mouse is away.
class QVXScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit QVXScroller(Qt::Orientation orientation, QWidget* parent = nullptr);
    explicit QVXScroller(QWidget* parent = nullptr);

    // None: the palette's buttonGrey.
    std::optional<QColor> color() const { return m_color; }
    void setColor(std::optional<QColor> color);
    // Screens set it while their content fits: nothing at all is drawn.
    bool dontDraw() const { return m_dontDraw; }
    void setDontDraw(bool on);
    bool isVertical() const { return m_isVertical; }
    void setIsVertical(bool on) { m_isVertical = on; }
    // Once drawn wider than high without being known vertical; never undone.
    bool isHorizontal() const { return m_isHorizontal; }
    bool mouseInside() const { return m_mouseInside; }
    // The opacity the knob is drawn at now.
    qreal knobOpacity() const { return m_opacity; }
    int fadeDuration() const { return m_fadeDuration; }
    void setFadeDuration(int msec) { m_fadeDuration = msec; }
    QRectF lastKnobRect() const { return m_lastKnobRect; }

    // Half the style's knob thickness, centred across the track.
    static QRectF knobRect(const QRectF& styleKnob, bool horizontal);
    // The rounded knob; the client's style draws every other scroll bar with it too.
    static void paintKnob(QPainter& p, const QRectF& knob, const QColor& color, qreal opacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawKnob(QPainter& p);

    std::optional<QColor> m_color;
    bool m_dontDraw = false;
    bool m_isVertical = false;
    bool m_isHorizontal = false;
    bool m_mouseInside = false;
    qreal m_opacity = 0.5;
    qreal m_opacityTarget = 0.5;
    int m_fadeDuration = 200;
    QVariantAnimation* m_fade = nullptr;
    QRectF m_lastKnobRect;
};

} // namespace qv
