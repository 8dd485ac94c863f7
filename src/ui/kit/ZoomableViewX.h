#pragma once

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

namespace qv {

// A widget that grows to 1.25 times its size about its centre and back, and takes clicks only
// while interactive; clicks otherwise reach the widgets below.
class ZoomableViewX : public QWidget {
    Q_OBJECT
public:
    explicit ZoomableViewX(QWidget* parent = nullptr);

    bool isZoomed() const { return m_zoomed; }
    void zoomIn();
    // Back to size about the centre; with autoLayout the frame is set at once.
    void zoomOut(const QSize& size, bool autoLayout = false);
    int zoomDuration() const { return m_zoomDuration; }
    void setZoomDuration(int ms) { m_zoomDuration = ms; }

    bool userInteractionEnabled() const { return m_interactive; }
    void setUserInteractionEnabled(bool enabled);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    virtual void touched() = 0;

private:
    void animateTo(const QRect& frame);

    bool m_zoomed = false;
    bool m_interactive = false;
    int m_zoomDuration = 100;
    QPointer<QPropertyAnimation> m_animation;
};

} // namespace qv
