#pragma once

#include <QPushButton>

class QGraphicsOpacityEffect;

namespace qv {

// A button dimmed to a quarter while the mouse is elsewhere, fully shown under it.
class QVXCoverButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr qreal kCoverAlpha = 0.25;

    explicit QVXCoverButton(QWidget* parent = nullptr);
    qreal alpha() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QGraphicsOpacityEffect* m_opacity = nullptr;
};

} // namespace qv
