/*
 * Shows a bid badge as a widget. State changes go to a BidFace first and then through changed(),
 * which brings visibility and pixels into line with the face. A touch is passed to UserActivity
 * before it leaves as bidTouched, and the image functions go to BidArt without needing a widget.
 */
#include "ui/kit/BidViewX.h"

#include "ui/kit/BidArt.h"
#include "ui/kit/UserActivity.h"

#include <QPainter>

namespace qv {

BidViewX::BidViewX(QWidget* parent)
    : ZoomableViewX(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void BidViewX::changed() {
    // Visibility is taken from the face at each change, so a setVisible() made by the owner lasts
    // until the next one.
    setVisible(!m_face.isHidden());
    update();
}

void BidViewX::setBidAndUpdate(QVBidPtr bid) {
    m_face.setBidAndUpdate(std::move(bid));
    changed();
}

void BidViewX::showAlertIfNeeded() {
    m_face.showAlertIfNeeded();
    changed();
}

void BidViewX::displayContract(const Contract& contract) {
    m_face.displayContract(contract);
    changed();
}

void BidViewX::displayForfait() {
    m_face.displayForfait();
    changed();
}

void BidViewX::displaySerie(const std::optional<QString>& serie) {
    m_face.displaySerie(serie);
    changed();
}

bool BidViewX::setNewSerie(const QString& serie) {
    // The answer is held back because changed() must run whether or not the series was shown.
    const bool shown = m_face.setNewSerie(serie);
    changed();
    return shown;
}

bool BidViewX::setNewSerieWhite(const QString& serie) {
    const bool shown = m_face.setNewSerieWhite(serie);
    changed();
    return shown;
}

void BidViewX::setNCImage() {
    m_face.setNCImage();
    changed();
}

void BidViewX::reset() {
    m_face.reset();
    changed();
}

void BidViewX::lock() {
    m_face.lock();
    changed();
}

void BidViewX::unlock() {
    m_face.unlock();
    changed();
}

QPixmap BidViewX::imageForContract(const Contract& contract, const QSizeF& size) {
    return BidArt::imageForContract(contract, size);
}

QPixmap BidViewX::imageForSerie(const QString& serie, const QSizeF& size) {
    return BidArt::imageForSerie(serie, size);
}

void BidViewX::setOpacity(qreal opacity) {
    m_opacity = opacity;
    update();
}

void BidViewX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // QPainter clamps the value to 0..1.
    p.setOpacity(m_opacity);
    BidFace::paint(p, rect(), m_face);
}

void BidViewX::touched() {
    UserActivity::pop();
    Q_EMIT bidTouched(this);
}

} // namespace qv
