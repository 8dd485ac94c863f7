#pragma once

#include <QPointF>
#include <QSize>

class QPropertyAnimation;
class QWidget;

namespace qv {

// Centring of views in their parent, at once or animated.
class ViewExtend {
public:
    ViewExtend() = delete;

    static QPointF center(const QWidget* view);
    // Moves the view so that its centre is the point; its size is kept.
    static void setCenter(QWidget* view, const QPointF& point);
    static QPointF centerWithAnimation(const QWidget* view) { return center(view); }
    // The same move, animated over durationMs; the animation deletes itself when it stops.
    static QPropertyAnimation* setCenterWithAnimation(QWidget* view, const QPointF& point,
                                                      int durationMs = 250);
    // The origin that puts a view of that size centred on the point.
    static QPoint originForCenter(const QPointF& point, const QSize& size);
};

} // namespace qv
