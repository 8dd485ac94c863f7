/*
 * Draws a few named marks as vector shapes on a transparent pixmap, with proportions mostly taken
 * from the side asked for.
 */
#include "ui/community/CommunityArt.h"

#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace qv {

QPixmap CommunityArt::named(const QString& name, const QColor& color, int side) {
    const bool known =
        name == QLatin1String("qv") || name == QLatin1String("facebook") || name == QLatin1String("loupe");
    // An unknown name or a side of zero or less gives a null pixmap, before any painter is opened.
    if (!known || side <= 0)
        return {};
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap is allocated in device pixels but drawn in logical ones: a side of 24 at ratio 2
    // makes 48 pixels, and the coordinates below still run from 0 to 24.
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, side, side);
    if (name == QLatin1String("loupe")) {
        p.setPen(QPen(color, side / 9.0, Qt::SolidLine, Qt::RoundCap));
        const QRectF lens(side * 0.12, side * 0.12, side * 0.55, side * 0.55);
        p.drawEllipse(lens);
        // The lens edge crosses the diagonal at about 0.59 of the side, so the handle starting at
        // 0.6 meets it.
        p.drawLine(QPointF(side * 0.6, side * 0.6), QPointF(side * 0.88, side * 0.88));
    } else if (name == QLatin1String("facebook")) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), side * 0.18, side * 0.18);
        QFont font = UIDefs::boldFontOfSize(float(side * 0.7));
        p.setFont(font);
        // The letter is cut out, so that the mark reads on any background.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // Clear mode erases wherever the glyph covers, so the pen's colour does not show.
        p.setPen(Qt::black);
        p.drawText(box.adjusted(side * 0.2, side * 0.15, 0, 0), Qt::AlignCenter, QStringLiteral("f"));
    } else {
        p.setPen(QPen(color, side / 12.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(2, 2, -2, -2));
        p.setFont(UIDefs::boldFontOfSize(float(side * 0.38)));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("QV"));
    }
    return pixmap;
}

} // namespace qv
