/*
 * Shows an event's name and its slot line on a dark background closed by a thin white line; setup
 * fills the two labels, and sizeHint hands the layout's size to the controller for the row height.
 */
#include "ui/live/QVXTVHomeUpcomingTransmissionCell.h"

#include "live/LiveHomeTexts.h"
#include "ui/live/LiveHomeStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXTVHomeUpcomingTransmissionCell::QVXTVHomeUpcomingTransmissionCell(QWidget* parent)
    : QVXTableCellView(parent) {
    setObjectName(QStringLiteral("QVXTVHomeUpcomingTransmissionCell"));
    LiveHomeStyle::fill(this, LiveHomeStyle::darkBackground());
    m_l1 = LiveHomeStyle::label(this, "l1", true, Qt::white);
    m_l2 = LiveHomeStyle::label(this, "l2", false, Qt::white);
    QWidget* separator = LiveHomeStyle::block(this, "separator", Qt::white);
    separator->setFixedHeight(1);
    auto* column = new QVBoxLayout(this);
    // No side margins here, so the separator spans the full width; the nested layout insets the
    // texts by 16 instead.
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(4);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 0, 16, 6);
    texts->setSpacing(4);
    texts->addWidget(m_l1);
    texts->addWidget(m_l2);
    column->addLayout(texts);
    column->addWidget(separator);
}

void QVXTVHomeUpcomingTransmissionCell::setup(const QVTVLiveEvent& event) {
    m_l1->setText(event.displayName());
    m_l2->setText(LiveHomeTexts::slotLine(event));
}

QSize QVXTVHomeUpcomingTransmissionCell::sizeHint() const {
    return layout()->sizeHint();
}

} // namespace qv
