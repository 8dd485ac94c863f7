#pragma once

#include <QTableWidget>

#include <functional>

namespace qv {

// The one-column list of the mode screens' last tournaments: each row is a cell widget of a fixed
// height drawn over the row view, which paints the selection.
class ArchiveListView : public QTableWidget {
    Q_OBJECT
public:
    explicit ArchiveListView(QWidget* parent = nullptr);

    // Replaces every row: `cellFor(row)` makes the row's cell, `heightFor(row)` its height.
    void reload(int rows, const std::function<QWidget*(int)>& cellFor,
                const std::function<int(int)>& heightFor, bool selectable);
    QWidget* cell(int row) const { return cellWidget(row, 0); }
    // The selected row, or -1.
    int selectedRow() const;
    bool verticalScrollerShown() const;

    QSize sizeHint() const override { return {600, 300}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitLoneRow();

    // The height asked for a lone row that cannot be selected (a notice in place of the list), else 0.
    int m_loneRowHeight = 0;
};

} // namespace qv
