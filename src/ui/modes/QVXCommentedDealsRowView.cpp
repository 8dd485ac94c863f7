#include "ui/modes/QVXCommentedDealsRowView.h"

#include "ui/kit/QVColors.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qv {

QVXCommentedDealsRowView::QVXCommentedDealsRowView(QWidget* parent)
    : QWidget(parent)
    , m_cell(new QVXCommentedDealsCellView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_cell);
    // The row selects its author wherever it is clicked: its name would keep the press for text
    // selection and its avatar for itself, and the list would never see it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVXCommentedDealsRowView::setSelectedRow(bool selected) {
    m_selectedRow = selected;
    update();
}

void QVXCommentedDealsRowView::paintEvent(QPaintEvent*) {
    if (!m_selectedRow)
        return;
    QPainter p(this);
    p.fillRect(rect(), QVColors::lightBackground());
}

} // namespace qv
