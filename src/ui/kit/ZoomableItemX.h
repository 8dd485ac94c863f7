#pragma once

#include <QGraphicsObject>
#include <QPointer>

class QVariantAnimation;

namespace qv {

// A scene item of a given size that grows to 1.25 times its size about its centre and back,
// keeping its rotation, and takes clicks only while interactive; clicks otherwise reach the items
// below. It turns about its centre.
class ZoomableItemX : public QGraphicsObject {
    Q_OBJECT
public:
    explicit ZoomableItemX(const QSizeF& size, QGraphicsItem* parent = nullptr);

    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    // The unrotated rectangle in the parent's coordinates.
    QRectF frame() const { return QRectF(pos(), m_size); }
    void setFrame(const QRectF& frame);
    // Where the item comes to rest once a zoom under way has ended, in the parent's coordinates.
    QRectF restingFrame() const;
    void setCenter(const QPointF& centre);
    // A new place: the resting size about the centre, or 1.25 times it while zoomed; a zoom under
    // way ends there at once.
    void placeAround(const QPointF& centre, const QSizeF& restingSize);
    QPointF center() const { return frame().center(); }

    bool isZoomed() const { return m_zoomed; }
    void zoomIn();
    void zoomOut(const QSizeF& size, bool autoLayout = false);
    int zoomDuration() const { return m_zoomDuration; }
    void setZoomDuration(int ms) { m_zoomDuration = ms; }

    bool userInteractionEnabled() const { return m_interactive; }
    void setUserInteractionEnabled(bool enabled);

    int tag() const;
    void setTag(int tag);

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    virtual void touched() = 0;

private:
    void animateTo(const QRectF& frame);

    QSizeF m_size;
    bool m_zoomed = false;
    bool m_interactive = false;
    int m_zoomDuration = 100;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace qv
