#include "ui/duels/DuelArt.h"

#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

void trashBin(QPainter& p, const QRectF& r, const QColor& color) {
    QPen pen(color, r.width() / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal w = r.width();
    const qreal h = r.height();
    // Lid, handle, body and three ribs.
    p.drawLine(QPointF(r.left() + w * 0.15, r.top() + h * 0.22),
               QPointF(r.right() - w * 0.15, r.top() + h * 0.22));
    p.drawLine(QPointF(r.left() + w * 0.4, r.top() + h * 0.12),
               QPointF(r.right() - w * 0.4, r.top() + h * 0.12));
    QPainterPath body;
    body.moveTo(r.left() + w * 0.24, r.top() + h * 0.3);
    body.lineTo(r.left() + w * 0.3, r.bottom() - h * 0.1);
    body.lineTo(r.right() - w * 0.3, r.bottom() - h * 0.1);
    body.lineTo(r.right() - w * 0.24, r.top() + h * 0.3);
    p.drawPath(body);
    for (const qreal x : {0.4, 0.5, 0.6})
        p.drawLine(QPointF(r.left() + w * x, r.top() + h * 0.4),
                   QPointF(r.left() + w * x, r.bottom() - h * 0.2));
}

void unknownPlayer(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal w = r.width();
    p.drawEllipse(QPointF(r.center().x(), r.top() + w * 0.34), w * 0.2, w * 0.2);
    p.drawChord(QRectF(r.left() + w * 0.15, r.top() + w * 0.58, w * 0.7, w * 0.7), 0, 180 * 16);
    p.setPen(Qt::white);
    QFont font = UIDefs::boldFontOfSize(float(w * 0.3));
    p.setFont(font);
    p.drawText(QRectF(r.left(), r.top() + w * 0.14, w, w * 0.4), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QPixmap DuelArt::named(const QString& name, const QSize& size, const QColor& color) {
    const bool trash = name == QLatin1String("trash_bin_2");
    if (!trash && name != QLatin1String("unknow"))
        return {};
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    if (trash)
        trashBin(p, r, color);
    else
        unknownPlayer(p, r, color);
    return pixmap;
}

} // namespace qv
