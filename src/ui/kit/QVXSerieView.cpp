/*
 * Looks up the picture only when displaySerie is called, so setting the size flag later changes
 * nothing until a code is displayed again.
 */
#include "ui/kit/QVXSerieView.h"

#include "ui/kit/BridgeDisplay.h"

namespace qv {

QVXSerieView::QVXSerieView(QWidget* parent)
    : ScaledImageView(parent) {
    setScaling(Scaling::UpOrDownProportionally);
}

void QVXSerieView::displaySerie(const QString& serie) {
    const auto& images =
        m_largeImage ? BridgeDisplay::largeSeriesImageDictionary() : BridgeDisplay::seriesImageDictionary();
    const auto it = images.constFind(serie);
    if (it != images.cend())
        setPixmap(*it);
}

QSize QVXSerieView::sizeHint() const {
    return pixmap().isNull() ? QSize(24, 24) : pixmap().deviceIndependentSize().toSize();
}

} // namespace qv
