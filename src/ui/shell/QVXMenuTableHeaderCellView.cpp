/*
 * Paints a section title row in the same dark fill as an unmarked menu row, with an optional
 * separator along the top whose margins are read at each repaint.
 */
#include "ui/shell/QVXMenuTableHeaderCellView.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

QVXMenuTableHeaderCellView::QVXMenuTableHeaderCellView(QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(this)) {
    separatorColor = QVColors::QVColorMainMenuSeparator();
    auto* layout = new QHBoxLayout(this);
    // The top inset of 22 pushes the title down: at the hinted height of 65 the label gets the
    // lower 43 pixels.
    layout->setContentsMargins(20, 22, 14, 0);
    m_text->setFont(UIDefs::boldFontOfSize(14));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }")
                              .arg(QColor::fromRgbF(0.48f, 0.5f, 0.53f).name()));
    layout->addWidget(m_text);
}

void QVXMenuTableHeaderCellView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0.11f, 0.13f, 0.15f));
    if (!hideSeparator)
        p.fillRect(QRectF(separatorLeftMargin, 0, width() - separatorLeftMargin - separatorRigthMargin, 1),
                   separatorColor);
}

} // namespace qv
