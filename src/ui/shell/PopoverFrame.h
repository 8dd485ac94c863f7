#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace qv {

class QVXViewController;

// The popover: a Qt::Popup window holding one screen; a click outside closes it.
class PopoverFrame : public QWidget {
    Q_OBJECT
public:
    explicit PopoverFrame(QVXViewController* content, QWidget* parent = nullptr);

    QVXViewController* content() const { return m_content; }
    // Shows it beside the anchor: right of it (vertically centred) or below it (horizontally centred),
    // on the other side when only that one has room, else on one of the two others; inside the
    // anchor's window and never over the anchor.
    void showBeside(QWidget* anchor, bool rightEdge);
    // Beside a rectangle in global coordinates, on one of its edges: 0 left, 1 below, 2 right,
    // 3 above; on the opposite edge when only that one has room, and kept inside the bounds.
    void showBesideRect(const QRect& anchor, const QRect& bounds, uint edge);
    // Rectangles it should not hide (global coordinates): the controls around what it points
    // at. It stands where it hides none of them; where every place beside the anchor would, it
    // stands as it would without them and closes once the pointer comes over one it hides.
    void setKeepClear(QList<QRect> rects) { m_keepClear = std::move(rects); }
    // Rectangles it keeps clear before those: where it must hide a control, it hides one of those
    // if it can, and closes as the pointer comes over it.
    void setKeepClearFirst(QList<QRect> rects) { m_keepClearFirst = std::move(rects); }
    // Rectangles it leaves clear too where it finds a place for that, if need be narrowed to the
    // room beside the anchor (a screen's title): else it may hide them.
    void setKeepClearIfRoom(QList<QRect> rects) { m_keepClearIfRoom = std::move(rects); }
    // The tip of its arrow, on the side that faces what it points at (global coordinates).
    std::optional<QPoint> arrowTip() const;
    // Those it hides where it stands.
    const QList<QRect>& hidden() const { return m_hidden; }
    // Where a popover of that widget's window may stand, in global coordinates: below the window's
    // menu bar, over its content.
    static QRect contentArea(const QWidget* widget);
    // Where a frame of that size stands beside the anchor inside the bounds, clear of `keep` and
    // leaving some of each of `reachable` in sight for the pointer to go to: on the edge asked, its
    // opposite, then the two others, each slid along while its middle stays beside the anchor,
    // nearest first. None where no such place is. One coordinate system for all.
    struct Stand {
        QPoint at;
        uint edge = 1;
    };
    static std::optional<Stand> clearStand(const QRect& anchor, const QRect& bounds, const QSize& size,
                                           uint edge, const QList<QRect>& keep,
                                           const QList<QRect>& reachable = {});
    // The height its content may take beside the anchor, inside the bounds; −1 before it is shown.
    int contentRoom() const;
    // Gives the content back without deleting it.
    QVXViewController* takeContent();
    // A press there, outside the frame, closes it and goes on to what lies below (global
    // coordinates): a tooltip bubble's target and the rest of its window stay clickable.
    void setPassThrough(const QRect& area) { m_passThrough = area; }

Q_SIGNALS:
    void dismissed();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QPainterPath outline() const;
    void reshape();

    QPointer<QVXViewController> m_content;
    QRect m_passThrough;
    // Where it was asked to stand: a content that grows once shown is placed again from there.
    std::optional<QRect> m_anchor;
    QRect m_bounds;
    uint m_edge = 1;
    // The side of the target it stands on, as m_edge.
    uint m_side = 1;
    QList<QRect> m_keepClear;
    QList<QRect> m_keepClearFirst;
    QList<QRect> m_keepClearIfRoom;
    QList<QRect> m_hidden;
    bool m_placing = false;
};

} // namespace qv
