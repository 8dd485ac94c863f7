/*
 * Keeps the names of the pictures a bid view shows and paints them as layers: main picture,
 * overlay, badge and alert icon. Setters store names, and paintIn looks the pictures up in
 * ImageRegistry on each paint. The border, large-pass and large-image flags are read while a bid
 * or series is being set, so they have to be in place first; changing one later leaves the stored
 * name as it was. Locking touches neither names nor bid, just the opacity and hidden flag that
 * paintIn obeys.
 */
#include "ui/kit/BidFace.h"

#include "model/BridgeHelper.h"
#include "ui/kit/BidArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/PlayerSettingsSource.h"

#include <QPainter>

namespace qv {

namespace {

const QString kSNC = QStringLiteral("SNC");

// A picture scaled to fit the box, keeping its proportions.
QRectF fitted(const QString& name, const QRectF& box, bool topLeft) {
    // A 60 x 40 picture in a 48 x 48 box becomes 48 x 32: at the box's top with topLeft, otherwise
    // 8 below it. Without a usable natural size the result is empty, and drawLayer skips the
    // layer.
    const QSizeF own = ImageRegistry::naturalSize(name);
    if (own.isEmpty())
        return {};
    const QSizeF s = own.scaled(box.size(), Qt::KeepAspectRatio);
    if (topLeft)
        return QRectF(box.topLeft(), s);
    return QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s);
}

void drawLayer(QPainter& p, const QString& name, const QRectF& box, bool topLeft) {
    if (name.isEmpty() || box.isEmpty())
        return;
    const QRectF r = fitted(name, box, topLeft);
    if (r.isEmpty())
        return;
    // Through the registry's cache: a table repaints the same few bids all the time.
    p.drawPixmap(r, ImageRegistry::named(name, r.size()), QRectF());
}

} // namespace

// In a 60 x 90 view the alert is 20 x 20 at x = 40, whatever the height.
BidFace::Rects BidFace::rectsFor(const QSizeF& size) {
    const qreal w = size.width();
    const qreal h = size.height();
    return {QRectF(0, 0, w, h), QRectF(0, 0, w, h), BidArt::badgeRect(QRectF(0, 0, w, h)),
            QRectF(2 * w / 3, 0, w / 3, w / 3)};
}

void BidFace::paint(QPainter& painter, const QRectF& rect, const BidFace& face) {
    paintIn(painter, rect, face, false);
}

void BidFace::paintRow(QPainter& painter, const QRectF& rect, const BidFace& face) {
    paintIn(painter, rect, face, true);
}

void BidFace::paintIn(QPainter& painter, const QRectF& rect, const BidFace& face, bool row) {
    if (face.m_hidden)
        return;
    painter.save();
    // Multiplied, not replaced, so the caller's own dimming survives: 0.5 outside and 0.25 from a
    // lock give 0.125.
    painter.setOpacity(painter.opacity() * face.m_alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Rects r = rectsFor(rect.size());
    QString main = face.m_main;
    QString overlay = face.m_overlay;
    if (row) {
        // A cell 40 wide leaves the main picture 26 high. Badge and alert keep the places they
        // have in the full cell.
        r.main.setHeight(r.main.width() * kRowFraction);
        const auto lower = [](const QString& name) {
            const QString rowName = BidArt::rowName(name);
            return ImageRegistry::contains(rowName) ? rowName : name;
        };
        main = lower(main);
        overlay = lower(overlay);
    }
    if (!face.m_badge.isEmpty()) {
        // Runs after the row forms are chosen, so the doubled form is looked up from the name
        // already picked; a name without one stays as it is.
        const auto doubled = [](const QString& name) {
            const QString doubledName = BidArt::doubledName(name);
            return ImageRegistry::contains(doubledName) ? doubledName : name;
        };
        main = doubled(main);
        overlay = doubled(overlay);
    }
    const QPointF o = rect.topLeft();
    drawLayer(painter, main, r.main.translated(o), true);
    // Over the main picture wherever that is.
    drawLayer(painter, overlay, row ? fitted(main, r.main.translated(o), true) : r.overlay.translated(o),
              false);
    drawLayer(painter, face.m_badge, r.badge.translated(o), false);
    if (face.m_alert)
        drawLayer(painter, QStringLiteral("icon-alerte"), r.alert.translated(o), false);
    painter.restore();
}

void BidFace::clearOverlays() {
    m_overlay.clear();
    m_badge.clear();
    m_alert = false;
}

// Drops badge and alert too, so both must be set after this call.
void BidFace::setBidAndUpdate(QVBidPtr bid) {
    clearOverlays();
    m_bid = std::move(bid);
    if (!m_bid) {
        m_main.clear();
        return;
    }
    const BidArt::Layers layers =
        BidArt::layersForBid(m_bid->value(), m_bid->color(), m_border, m_displayLargePass);
    m_main = layers.main;
    m_overlay = layers.overlay;
}

void BidFace::showAlertIfNeeded() {
    const auto settings = PlayerSettingsSource::installed();
    m_alert = settings && settings->alert() && m_bid && m_bid->isAlert();
}

// The contract is wrapped in a new bid, which bid() then returns. The badge comes last because
// setBidAndUpdate clears it.
void BidFace::displayContract(const Contract& contract) {
    clearOverlays();
    if (contract.color() == -1 || contract.value() == -1) {
        displayForfait();
        return;
    }
    setBidAndUpdate(std::make_shared<QVBid>(contract.value(), contract.color(), -1, false));
    if (contract.contreSurcontre() >= 1)
        m_badge = contract.contreSurcontre() == 1 ? QStringLiteral("X") : QStringLiteral("XX");
}

// m_bid is left alone, so lock and unlock still go by the bid set earlier.
void BidFace::displayForfait() {
    clearOverlays();
    m_main = QStringLiteral("forfait");
}

// Tried in order: series code, no-trump code, then bid text. A series code whose picture isn't
// registered also falls through to the later steps.
void BidFace::displaySerie(const std::optional<QString>& serie) {
    if (!serie) {
        m_main.clear();
        return;
    }
    clearOverlays();
    if (setNewSerie(*serie))
        return;
    if (*serie == kSNC || *serie == QLatin1String("NC")) {
        setNCImage();
        return;
    }
    setBidAndUpdate(
        std::make_shared<QVBid>(QVBid::valueFromWebBid(*serie), QVBid::colorFromWebBid(*serie), -1, false));
}

bool BidFace::setNewSerie(const QString& serie) {
    if (BridgeHelper::indexOfSerie(serie) < 0)
        return false;
    const QString name = m_largeImage ? serie + QLatin1Char('B') : serie;
    if (!ImageRegistry::contains(name))
        return false;
    m_main = name;
    return true;
}

// Uses the small form whatever m_largeImage says, and keeps the current picture on failure.
bool BidFace::setNewSerieWhite(const QString& serie) {
    const std::optional<QString> name = BridgeHelper::smallImageNameForSerie(serie);
    if (!name || !ImageRegistry::contains(*name))
        return false;
    m_main = *name;
    return true;
}

void BidFace::setNCImage() {
    const QString name = m_largeImage ? kSNC + QLatin1Char('B') : kSNC;
    if (ImageRegistry::contains(name))
        m_main = name;
}

void BidFace::reset() {
    clearOverlays();
    m_main.clear();
}

// A bid of colour 5 stays visible at a quarter of its opacity unless m_linHidden is set; with
// another colour, or no bid, the face is hidden.
void BidFace::lock() {
    m_locked = true;
    const bool special = m_bid && m_bid->color() == 5;
    if (special) {
        m_alpha = 0.25;
        m_hidden = m_linHidden;
    } else {
        m_hidden = true;
    }
}

// m_linHidden outlasts the lock: a colour 5 bid with it set stays hidden here.
void BidFace::unlock() {
    m_locked = false;
    m_hidden = false;
    if (m_bid && m_bid->color() == 5) {
        m_alpha = 1.0;
        m_hidden = m_linHidden;
    }
}

} // namespace qv
