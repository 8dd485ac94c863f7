/*
 * Stores the card for subclasses to read back through card(); showCard here does not repaint, so
 * an override must see to that.
 */
#include "ui/live/QVXTVCardSymbolBase.h"

namespace qv {

QVXTVCardSymbolBase::QVXTVCardSymbolBase(QWidget* parent)
    : QWidget(parent) {}

void QVXTVCardSymbolBase::showCard(const CardPtr& card) {
    m_card = card;
}

void QVXTVCardSymbolBase::setHighlighted(bool) {}

void QVXTVCardSymbolBase::markPlayed(const QColor&) {}

void QVXTVCardSymbolBase::unmarkPlayed() {}

void QVXTVCardSymbolBase::setMasked(bool, double, double) {}

} // namespace qv
