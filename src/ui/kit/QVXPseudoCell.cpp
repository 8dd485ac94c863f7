/*
 * Keeps a guarded pointer without taking ownership: pseudo() returns null once the view is
 * deleted.
 */
#include "ui/kit/QVXPseudoCell.h"

#include "ui/kit/QVXPlayerPseudo.h"

namespace qv {

QVXPseudoCell::QVXPseudoCell(QWidget* parent)
    : QVXTableViewCell(parent) {}

QVXPlayerPseudo* QVXPseudoCell::pseudo() const {
    return m_pseudo;
}

void QVXPseudoCell::setPseudo(QVXPlayerPseudo* view) {
    m_pseudo = view;
}

} // namespace qv
