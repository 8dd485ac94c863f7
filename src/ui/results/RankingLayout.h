#pragma once

#include <QColor>

class QVBoxLayout;
class QWidget;

namespace qv {

// What the ranking screens share in their frame: a column centred in the screen's width and the
// colour of the tournament's category.
class RankingLayout {
public:
    RankingLayout() = delete;

    // Puts `column` between two stretches of `screen` and returns the column's own layout, top to bottom.
    static QVBoxLayout* centredColumn(QWidget* screen, QWidget* column, int spacing);
    // A category without a colour of its own keeps the screen readable in the dark blue; none at all
    // (0) takes the light background.
    static QColor categoryColor(qint64 categoryID);
};

} // namespace qv
