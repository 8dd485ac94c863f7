#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsObject;
class QGraphicsView;

namespace qv {

// The dimming behind a tooltip bubble: black at half alpha over its parent, with a hole where the
// clear view is displayed; a click in the hole reaches the clear view. Follows its parent's size.
class QVXBubbleBackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit QVXBubbleBackgroundView(QWidget* parent);

    // A widget, or an item of the card table's scene (mapped through the view that shows it).
    QObject* clearView() const { return m_clearView; }
    void setClearView(QObject* view);
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    void setClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }

    // The clear view has moved: the hole goes with it.
    void followClearView();
    // The hole in this view's coordinates; none without a clear view.
    std::optional<QRect> hole() const;
    // Where the sender is displayed, in global coordinates; none when it is in no shown window.
    static std::optional<QRect> displayedRect(QObject* sender);
    // The view that shows an item: its first visible view.
    static QGraphicsView* viewOf(const QGraphicsObject* item);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateMask();

    QPointer<QObject> m_clearView;
    int m_position = 0;
    std::function<void()> m_clickHandler;
};

} // namespace qv
