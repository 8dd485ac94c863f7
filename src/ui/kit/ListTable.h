#pragma once

#include <QPixmap>

class QTableWidget;

namespace qv {

// The one-column lists whose rows are cell widgets: the table draws no header, grid, frame or focus,
// and selects whole rows, one at a time.
class ListTable {
public:
    ListTable() = delete;

    // The column fills the width; rows keep the heights given to them.
    static void setUp(QTableWidget* table);
    // The grey chevron that ends a row leading further, `side` points square at a device pixel ratio of 2.
    static QPixmap chevron(int side, qreal penWidth);
};

} // namespace qv
