#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

namespace qv {

// A view the user can pick up and move inside its parent. A press frees the placement of every
// draggable view of the parent (a layout's slot goes to a stand-in of the same size); a drop with
// the centre strictly outside the parent puts them all back, any other drop leaves the view there.
class QVXDraggableView : public QWidget {
    Q_OBJECT
public:
    explicit QVXDraggableView(QWidget* parent = nullptr);
    ~QVXDraggableView() override;

    std::optional<QPointF> lastDragLocation() const { return m_lastDragLocation; }
    bool resizing() const { return m_resizing; }
    void setResizing(bool resizing) { m_resizing = resizing; }
    // How many placements this view took off and has not put back.
    int deactivatedCount() const { return int(m_deactivated.size()); }

    void restoreConstraints();
    // Whether a view centred there is dropped outside a parent of that size.
    static bool isOutside(const QPointF& center, const QSizeF& parentSize);

    QSize sizeHint() const override { return {80, 60}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Placement {
        QPointer<QWidget> view;
        QPointer<QWidget> standIn; // holds the view's slot in the parent's layout
        QRect home;                // where the view was, for a parent without a layout
    };
    void freePlacements();
    bool isFree() const;

    std::optional<QPointF> m_lastDragLocation;
    bool m_resizing = false;
    QList<Placement> m_deactivated;
};

} // namespace qv
