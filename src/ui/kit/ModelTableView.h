#pragma once

#include <QTableView>

#include <initializer_list>
#include <utility>

namespace qv {

// The kit's table of a model drawn by a delegate: no frame, grid or row numbers, whole rows
// selected one at a time, rows of one height and columns sharing the width. The delegate draws
// the selection and the own row, so the view draws none.
class ModelTableView : public QTableView {
    Q_OBJECT
public:
    explicit ModelTableView(QWidget* parent = nullptr);

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    // Columns that keep their width, at least what their title needs; the others share the rest.
    void fixColumnWidths(std::initializer_list<std::pair<int, int>> widths);

    QSize sizeHint() const override;

private:
    int m_rowHeight = 30;
};

} // namespace qv
