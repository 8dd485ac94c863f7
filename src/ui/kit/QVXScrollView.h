#pragma once

#include <QPointer>
#include <QScrollArea>

namespace qv {

// A scroll area that can hand wheel movements to the scroll area around it.
class QVXScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit QVXScrollView(QWidget* parent = nullptr);

    bool lockScroll() const { return m_lockScroll; }
    void setLockScroll(bool lock) { m_lockScroll = lock; }
    bool superScrollX() const { return m_superScrollX; }
    void setSuperScrollX(bool on) { m_superScrollX = on; }
    bool superScrollY() const { return m_superScrollY; }
    void setSuperScrollY(bool on) { m_superScrollY = on; }
    QAbstractScrollArea* superScrollView() const { return m_superScrollView; }
    void setSuperScrollView(QAbstractScrollArea* view) { m_superScrollView = view; }

    enum class Route { Super, Self, Drop };
    // Where a wheel movement of (dx, dy) goes.
    Route route(int dx, int dy) const;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_lockScroll = false;
    bool m_superScrollX = false;
    bool m_superScrollY = false;
    QPointer<QAbstractScrollArea> m_superScrollView;
};

} // namespace qv
