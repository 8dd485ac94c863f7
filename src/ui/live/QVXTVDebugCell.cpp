/*
 * Lays out two stacked labels, a bold red one and a wrapping one below it, and reports the height
 * they need at a given width, which the list uses to set its row height.
 */
#include "ui/live/QVXTVDebugCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXTVDebugCell::QVXTVDebugCell(QWidget* parent)
    : QVXTableCellView(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    m_l1 = new QLabel(this);
    m_l1->setTextFormat(Qt::PlainText);
    m_l1->setFont(UIDefs::boldFontOfSize(14));
    // The list's style sheet would override a palette.
    m_l1->setStyleSheet(QStringLiteral("color: %1;").arg(QVColors::red().name()));
    m_l2 = new QLabel(this);
    m_l2->setTextFormat(Qt::PlainText);
    m_l2->setWordWrap(true);
    m_l2->setFont(UIDefs::fontOfSize(12));
    m_l2->setStyleSheet(QStringLiteral("color: %1;").arg(QVColors::textOnBackground().name()));
    column->addWidget(m_l1);
    column->addWidget(m_l2);
    column->addStretch(1);
}

int QVXTVDebugCell::heightForWidth(int width) const {
    // A layout with no height-for-width item answers -1 here, so the plain size hint stands in for
    // it.
    const int height = layout()->totalHeightForWidth(width);
    return height > 0 ? height : layout()->totalSizeHint().height();
}

QSize QVXTVDebugCell::sizeHint() const {
    // 300 is only a nominal width; the height is the one the wrapped text needs at that width.
    return {300, heightForWidth(300)};
}

} // namespace qv
