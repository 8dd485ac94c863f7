#pragma once

#include <QColor>
#include <QPainterPath>
#include <QTransform>
#include <QWidget>

#include <optional>

namespace qv {

// The trend arrow of a ranking row: red falling (down-right), orange steady (right), green rising
// (up-right).
class QVXArrowView : public QWidget {
    Q_OBJECT
public:
    explicit QVXArrowView(QWidget* parent = nullptr);

    int trend() const { return m_trend; }
    void setTrend(int trend);
    std::optional<QColor> color() const { return m_color; }
    void setColor(const std::optional<QColor>& color);

    // The arrow pointing right in a view of that size: a shaft 0.15 h high and a head 0.3 w long.
    static QPainterPath arrowPath(const QSizeF& size);
    // The turn of the trend about the view's centre, in the widget's coordinates.
    static QTransform trendTransform(int trend, const QSizeF& size);
    // None for a trend other than -1, 0 and 1.
    std::optional<QColor> shownColor() const;

    QSize sizeHint() const override { return {40, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_trend = 0;
    std::optional<QColor> m_color;
};

} // namespace qv
