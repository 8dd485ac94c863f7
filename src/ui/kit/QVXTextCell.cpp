/*
 * Holds a guarded pointer to the label, which becomes null when the label is destroyed.
 */
#include "ui/kit/QVXTextCell.h"

#include <QLabel>

namespace qv {

QVXTextCell::QVXTextCell(QWidget* parent)
    : QVXTableViewCell(parent) {}

QLabel* QVXTextCell::text() const {
    return m_text;
}

void QVXTextCell::setText(QLabel* view) {
    m_text = view;
}

} // namespace qv
