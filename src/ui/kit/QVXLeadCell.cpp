/*
 * Keeps a guarded pointer without taking ownership: lead() returns null once the view is deleted.
 */
#include "ui/kit/QVXLeadCell.h"

#include "ui/kit/ScaledImageView.h"

namespace qv {

QVXLeadCell::QVXLeadCell(QWidget* parent)
    : QVXTableViewCell(parent) {}

ScaledImageView* QVXLeadCell::lead() const {
    return m_lead;
}

void QVXLeadCell::setLead(ScaledImageView* view) {
    m_lead = view;
}

} // namespace qv
