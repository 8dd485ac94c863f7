#pragma once

#include <QWidget>

namespace qv {

// The green dot of a connected player.
class QVXOnlineView : public QWidget {
    Q_OBJECT
public:
    explicit QVXOnlineView(QWidget* parent = nullptr);

    // The dot of a view w wide: the oval and its outline width. Placed from the view's origin;
    // a view taller than wide gets a dot as wide as the view.
    static QRectF dotRect(qreal width);
    static qreal lineWidth(qreal width) { return width / 10; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qv
