#pragma once

#include <QHeaderView>

namespace qv {

// The column header of a paged table: each section drawn as a QVXTableHeaderCell, as high as the
// tallest legend wrapped in the legend font at its column's width.
class QVXTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit QVXTableHeaderView(QWidget* parent = nullptr);

    // Tallest legend height at the current section widths, 0 without legends.
    int legendsHeight() const;
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace qv
