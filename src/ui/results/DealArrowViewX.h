#pragma once

#include <QColor>
#include <QWidget>

namespace qv {

// A band over the fraction `ratio` of the width, ending in a right-pointing arrow head, on a
// filled and outlined box.
class DealArrowViewX : public QWidget {
    Q_OBJECT
public:
    explicit DealArrowViewX(QWidget* parent = nullptr);

    double ratio() const { return m_ratio; }
    void setRatio(double ratio);
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);

    // The band's outline in a box of that size.
    static QPolygonF bandPolygon(double ratio, const QSizeF& size);

    QSize sizeHint() const override { return {120, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_ratio = 0;
    QColor m_fillColor;
    QColor m_strokeColor;
};

} // namespace qv
