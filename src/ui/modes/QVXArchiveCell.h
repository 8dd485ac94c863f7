/*
 * Declares the cell widget that QVXArchiveViewController uses for each of its columns, handing out
 * the text label, image label and badge for the caller to fill.
 */
#pragma once

#include "ui/kit/PagedTableCell.h"
#include "ui/kit/QVXTableCellView.h"

#include <QColor>

class QLabel;

namespace qv {

class QVXBadgeView;

// One column of an archive row: a text, an optional arrow and an unread-message badge.
class QVXArchiveCell : public QVXTableCellView, public PagedTableCell {
    Q_OBJECT
public:
    explicit QVXArchiveCell(QWidget* parent = nullptr);

    QLabel* textField() const { return m_text; }
    QLabel* imageView() const { return m_image; }
    QVXBadgeView* badge() const { return m_badge; }
    void setRowColor(const QColor& color);
    QColor rowColor() const { return m_rowColor; }

    void setTxtColor(const std::optional<QColor>& color) override;
    void setRowSelected(bool selected) override;
    // The paged table asks for the separator to be left out while the base class takes whether to
    // draw it, so the flag is inverted.
    void setDontDrawSeparator(bool dont) override { setDrawSeparator(!dont); }

    QSize sizeHint() const override { return {160, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    QLabel* m_image;
    QVXBadgeView* m_badge;
    QColor m_rowColor = Qt::transparent;
};

} // namespace qv
