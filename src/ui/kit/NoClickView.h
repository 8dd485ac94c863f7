#pragma once

#include <QWidget>

namespace qv {

// Laid over a screen while nothing may be clicked: every click on its area is swallowed.
class NoClickView : public QWidget {
    Q_OBJECT
public:
    explicit NoClickView(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {100, 100}; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace qv
