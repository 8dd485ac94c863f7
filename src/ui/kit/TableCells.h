#pragma once

#include <Qt>

class QHBoxLayout;
class QWidget;

namespace qv {

class QVXArrowCell;
class QVXAvatarCell;
class QVXFlagCell;
class QVXPseudoCell;
class QVXTextCell;

// The ranking tables' cells: each holds its one view in a row inset by `margin` on the left and right,
// and knows it by that view.
class TableCells {
public:
    TableCells() = delete;

    // The row that lays out a cell's view.
    static QHBoxLayout* row(QWidget* cell, int margin);

    // A plain-text label, vertically centred, free to shrink.
    static QVXTextCell* textCell(Qt::Alignment alignment, int margin);
    // A 34-point avatar without icons.
    static QVXAvatarCell* avatarCell(int margin);
    static QVXPseudoCell* pseudoCell(int margin);
    // A 16-point trend arrow.
    static QVXArrowCell* arrowCell(int margin);
    // A 24 x 16 flag.
    static QVXFlagCell* flagCell(int margin);
};

} // namespace qv
