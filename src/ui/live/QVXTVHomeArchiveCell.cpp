/*
 * Stacks an event's name over its dates in two labels that the constructor makes once and setup
 * refills; sizeHint passes on the layout's size for sizing the row.
 */
#include "ui/live/QVXTVHomeArchiveCell.h"

#include "live/LiveHomeTexts.h"
#include "ui/kit/QVColors.h"
#include "ui/live/LiveHomeStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

QVXTVHomeArchiveCell::QVXTVHomeArchiveCell(QWidget* parent)
    : QVXTableCellView(parent) {
    setMarginLeft(16);
    const QColor text = QVColors::textOnBackground();
    m_eventLabel = LiveHomeStyle::label(this, "eventLabel", true, text);
    m_timeLabel = LiveHomeStyle::label(this, "timeLabel", false, text);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(4);
    column->addWidget(m_eventLabel);
    column->addWidget(m_timeLabel);
}

void QVXTVHomeArchiveCell::setup(const QVTVLiveEvent& event) {
    m_eventLabel->setText(event.displayName());
    m_timeLabel->setText(LiveHomeTexts::archiveDates(event));
}

QSize QVXTVHomeArchiveCell::sizeHint() const {
    // Depends on the label texts, so a row is measured after setup.
    return layout()->sizeHint();
}

} // namespace qv
