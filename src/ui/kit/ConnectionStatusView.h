#pragma once

#include <QWidget>

namespace qv {

// The green dot over the avatar of a connected player: one look, shown or hidden.
class ConnectionStatusView : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionStatusView(QWidget* parent = nullptr);

    static QColor fillColor();
    static QColor strokeColor();
    static qreal lineWidth(qreal width) { return width / 5; }
    // The oval in a view of that size, inset by half the outline.
    static QRectF ovalRect(const QSizeF& size);

    QSize sizeHint() const override { return {10, 10}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qv
