#pragma once

#include "chat/RoundedCorners.h"

#include <QWidget>

class QPainterPath;

namespace qv {

// A view whose four corners are each rounded or square; a bubble has at most one square corner.
class RoundedView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 10;

    explicit RoundedView(QWidget* parent = nullptr);

    bool roundTopLeft() const { return m_corners.topLeft; }
    void setRoundTopLeft(bool on) { m_corners.topLeft = on; }
    bool roundTopRight() const { return m_corners.topRight; }
    void setRoundTopRight(bool on) { m_corners.topRight = on; }
    bool roundBottomLeft() const { return m_corners.bottomLeft; }
    void setRoundBottomLeft(bool on) { m_corners.bottomLeft = on; }
    bool roundBottomRight() const { return m_corners.bottomRight; }
    void setRoundBottomRight(bool on) { m_corners.bottomRight = on; }
    const RoundedCorners& corners() const { return m_corners; }
    void setCorners(const RoundedCorners& corners) { m_corners = corners; }
    int cornerMask() const { return m_corners.cornerMask(); }

protected:
    // The outline with the masked corners rounded by kRadius.
    QPainterPath outline() const;

private:
    RoundedCorners m_corners;
};

} // namespace qv
