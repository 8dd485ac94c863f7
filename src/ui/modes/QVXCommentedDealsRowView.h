#pragma once

#include "ui/modes/QVXCommentedDealsCellView.h"

namespace qv {

// The row around an author's cell; the selected author's row is filled in the light background.
class QVXCommentedDealsRowView : public QWidget {
    Q_OBJECT
public:
    explicit QVXCommentedDealsRowView(QWidget* parent = nullptr);

    QVXCommentedDealsCellView* cell() const { return m_cell; }
    bool selectedRow() const { return m_selectedRow; }
    void setSelectedRow(bool selected);

    QSize sizeHint() const override { return {300, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVXCommentedDealsCellView* m_cell;
    bool m_selectedRow = false;
};

} // namespace qv
