/*
 * Builds a cell around one child of fixed size 32 by 32, which the cell owns and its layout
 * centres.
 */
#include "ui/kit/QVXBidCell.h"

#include "ui/kit/BidViewX.h"

#include <QHBoxLayout>

namespace qv {

QVXBidCell::QVXBidCell(QWidget* parent)
    : QWidget(parent)
    , m_serie(new BidViewX(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_serie->setFixedSize(32, 32);
    layout->addWidget(m_serie, 0, Qt::AlignCenter);
}

} // namespace qv
