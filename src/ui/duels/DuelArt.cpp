#include "ui/duels/DuelArt.h"

#include "ui/account/AccountArt.h"
#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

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
    // One trash bin across the application.
    if (name == QLatin1String("trash_bin_2"))
        return AccountArt::tinted(AccountArt::named(name, size), color);
    if (name != QLatin1String("unknow"))
        return {};
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    unknownPlayer(p, r, color);
    return pixmap;
}

} // namespace qv
