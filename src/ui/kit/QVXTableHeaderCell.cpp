/*
 * Lays out and paints one column heading without a widget of its own. The rectangle methods
 * compute places from the bounds they are given, and draw paints with them in order: white ground,
 * band, title, flag, clipped to the frame and with the painter's state restored afterwards.
 */
#include "ui/kit/QVXTableHeaderCell.h"

#include "platform/Localization.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qv {

namespace {

// The toolkit's title rectangle of a text cell: 2 pt in from the sides, below the top inset.
QRectF platformTitleRect(const QRectF& b) {
    return {b.x() + 2, b.y() + QVXTableHeaderCell::kTopInset, qMax<qreal>(0, b.width() - 4),
            qMax<qreal>(0, b.height() - QVXTableHeaderCell::kTopInset)};
}

} // namespace

QVXTableHeaderCell::QVXTableHeaderCell(const QString& title, bool truncate, Qt::Alignment alignment)
    : m_title(title)
    , m_truncate(truncate)
    , m_alignment(alignment & Qt::AlignHorizontal_Mask) {
    if (m_alignment == Qt::AlignLeft || m_alignment == 0)
        m_alignment = Qt::AlignHCenter;
    // Runs last, so these two columns stay left whatever alignment was asked for. The title is
    // compared with the localized names, so it must come in already localized.
    if (title == L(QStringLiteral("PlayerMaj")) || title == L(QStringLiteral("Tournament")))
        m_alignment = Qt::AlignLeft;
}

QRectF QVXTableHeaderCell::titleRectForBounds(const QRectF& bounds) const {
    QRectF r = platformTitleRect(bounds);
    if (m_truncate) {
        r.translate(0, 2);
        return r;
    }
    const QFontMetricsF fm(UIDefs::legendFont());
    const qreal th =
        fm.boundingRect(QRectF(0, 0, bounds.width(), 1e6), int(Qt::TextWordWrap | m_alignment), m_title)
            .height();
    // Centres the wrapped block by its measured height: text 16 high in bounds of 40 starts 20 - 8
    // = 12 below the top.
    r.moveTop(bounds.y() + bounds.height() / 2 - th / 2);
    r.setHeight(th);
    return r;
}

QRectF QVXTableHeaderCell::flagRectForFrame(const QRectF& frame) const {
    if (!m_countryCode)
        return {};
    // A frame 32 high leaves 32 - 4 - 2 = 26 for the flag, and the 60 to 42 shape makes it
    // round(37.14) = 37 wide.
    const float h = float(frame.height() - kTopInset - 2);
    const float w = std::round(60 * h / 42);
    return {frame.x() + frame.width() / 2 - w / 2, frame.y() + kTopInset + 1, w, h};
}

QRectF QVXTableHeaderCell::bandRectForFrame(const QRectF& frame) const {
    if (!m_bgColor)
        return {};
    // Starting 4 lower at full height, the band ends 4 below the frame; the clip in draw cuts that
    // part off.
    return {frame.x(), frame.y() + kTopInset, frame.width(), frame.height()};
}

void QVXTableHeaderCell::draw(QPainter& painter, const QRectF& frame) const {
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.fillRect(frame, Qt::white);
    if (m_bgColor)
        painter.fillRect(bandRectForFrame(frame), *m_bgColor);

    const QRectF t = titleRectForBounds(frame);
    painter.setFont(UIDefs::legendFont());
    painter.setPen(QVColors::textOnBackground());
    if (m_truncate) {
        const QFontMetricsF fm(UIDefs::legendFont());
        painter.drawText(t, int(m_alignment | Qt::AlignTop | Qt::TextSingleLine),
                         fm.elidedText(m_title, Qt::ElideRight, t.width()));
    } else {
        painter.drawText(t, int(m_alignment | Qt::AlignTop | Qt::TextWordWrap), m_title);
    }

    if (m_countryCode) {
        const QPixmap flag = FlagViewX::imageForCountry(*m_countryCode);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(flagRectForFrame(frame), flag, QRectF(flag.rect()));
    }
    painter.restore();
}

} // namespace qv
