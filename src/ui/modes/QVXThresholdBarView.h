#pragma once

#include <QColor>
#include <QPainterPath>
#include <QWidget>

namespace qv {

// A threshold line from the left edge to the point of a tag that fills the right half.
class QVXThresholdBarView : public QWidget {
    Q_OBJECT
public:
    explicit QVXThresholdBarView(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The outline in widget coordinates (y down).
    static QPainterPath outline(const QSizeF& size);

    QSize sizeHint() const override { return {120, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initialize();

    QColor m_color;
};

} // namespace qv
