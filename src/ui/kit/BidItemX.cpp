/*
 * Puts a BidFace into a graphics scene. Each method that changes the picture or the lock passes
 * the call to the face and then runs changed(), since the face itself never repaints. Painting
 * hands the item's whole bounding rectangle back to the face.
 */
#include "ui/kit/BidItemX.h"

#include "ui/kit/UserActivity.h"

#include <QPainter>

namespace qv {

BidItemX::BidItemX(const QSizeF& size, QGraphicsItem* parent)
    : ZoomableItemX(size, parent) {}

void BidItemX::changed() {
    // The face decides visibility: a setVisible made from outside lasts only until the next
    // change.
    setVisible(!m_face.isHidden());
    update();
}

void BidItemX::setBidAndUpdate(QVBidPtr bid) {
    m_face.setBidAndUpdate(std::move(bid));
    changed();
}

void BidItemX::showAlertIfNeeded() {
    m_face.showAlertIfNeeded();
    changed();
}

void BidItemX::displayContract(const Contract& contract) {
    m_face.displayContract(contract);
    changed();
}

void BidItemX::displayForfait() {
    m_face.displayForfait();
    changed();
}

void BidItemX::displaySerie(const std::optional<QString>& serie) {
    m_face.displaySerie(serie);
    changed();
}

bool BidItemX::setNewSerie(const QString& serie) {
    const bool shown = m_face.setNewSerie(serie);
    // Runs even when the code was refused, which merely repaints the same picture.
    changed();
    return shown;
}

bool BidItemX::setNewSerieWhite(const QString& serie) {
    const bool shown = m_face.setNewSerieWhite(serie);
    changed();
    return shown;
}

void BidItemX::setNCImage() {
    m_face.setNCImage();
    changed();
}

void BidItemX::reset() {
    m_face.reset();
    changed();
}

void BidItemX::lock() {
    m_face.lock();
    changed();
}

void BidItemX::unlock() {
    m_face.unlock();
    changed();
}

void BidItemX::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    BidFace::paint(*painter, boundingRect(), m_face);
}

void BidItemX::touched() {
    // Runs before the signal, so directly connected receivers find it done.
    UserActivity::pop();
    Q_EMIT bidTouched(this);
}

} // namespace qv
