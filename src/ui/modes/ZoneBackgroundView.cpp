/*
 * Paints the chosen zone's map at the current opacity; both setters store their value and request
 * a repaint.
 */
#include "ui/modes/ZoneBackgroundView.h"

#include "ui/shell/ModesArt.h"

#include <QPainter>

namespace qv {

ZoneBackgroundView::ZoneBackgroundView(QWidget* parent)
    : QWidget(parent) {}

void ZoneBackgroundView::setZone(std::optional<qint64> zone) {
    m_zone = zone;
    update();
}

bool ZoneBackgroundView::hasPicture() const {
    // The check for a value comes first, because reading an empty optional is undefined. Zones 0
    // and 3 pass, -1 and 4 do not.
    return m_zone && *m_zone >= 0 && *m_zone < 4;
}

void ZoneBackgroundView::setAlpha(qreal alpha) {
    m_alpha = alpha;
    update();
}

void ZoneBackgroundView::paintEvent(QPaintEvent*) {
    if (!hasPicture() || m_alpha <= 0)
        return;
    QPainter p(this);
    p.setOpacity(m_alpha);
    ModesArt::drawZone(p, rect(), *m_zone);
}

} // namespace qv
