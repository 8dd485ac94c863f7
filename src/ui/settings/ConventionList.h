#pragma once

#include <QTableWidget>

#include <functional>

namespace qv {

// The one-column list of the convention screens: each row is a cell widget, either of a fixed height
// or as tall as its wrapped texts at the list's width (plus an extra). Every click on a row is
// reported, also on a row that was clicked before: the screens decide what a click does.
class ConventionList : public QTableWidget {
    Q_OBJECT
public:
    struct Row {
        QWidget* cell = nullptr;
        int fixedHeight = 0; // 0: the cell's height at the list's width
        int extraHeight = 0;
    };
    using RowMaker = std::function<Row(int row)>;

    explicit ConventionList(QWidget* parent = nullptr);

    // Rebuilds every row.
    void reload(int count, const RowMaker& make);
    void scrollToRow(int row);
    // The row's cell widget, none past the end.
    QWidget* cell(int row) const;
    // The rows' heights again, once a cell's content changed.
    void fitRows();

    QSize sizeHint() const override;

Q_SIGNALS:
    void rowClicked(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<Row> m_rows;
};

} // namespace qv
