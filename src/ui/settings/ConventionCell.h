#pragma once

#include "ui/kit/QVXTableCellView.h"

#include <QColor>

namespace qv {

// Base of the convention list cells: a filled background under the kit cell's separator.
class ConventionCell : public QVXTableCellView {
    Q_OBJECT
public:
    explicit ConventionCell(QWidget* parent = nullptr);

    QColor background() const { return m_background; }
    void setBackground(const QColor& color);

    // Texts of a cell never take the mouse: a click anywhere on the row belongs to the list.
    static void passClicks(QWidget* child);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background = Qt::transparent;
};

} // namespace qv
