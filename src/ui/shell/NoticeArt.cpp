/*
 * Draws small white pictures from a table that maps each name to a painting function. Both the
 * test for a name and the drawing first translate message icon names to table names, then try the
 * table, then the shell's pictures, then the image registry. The two must keep the same order, or
 * a name could be reported as known and then drawn from elsewhere.
 */
#include "ui/shell/NoticeArt.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/shell/ShellArt.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace qv {

namespace {

// Every picture is drawn in a 24 × 24 box, in white.
using Draw = std::function<void(QPainter&)>;

// The width is in units of the 24-unit box and grows with the picture: 1.8 becomes 3.6 in a
// picture 48 wide.
QPen pen(qreal width = 1.8) {
    QPen p(Qt::white, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// A head above open shoulders, about 12 wide and 15 high at scale 1, with `at` near the middle.
// Pen and brush come from the caller; with no brush the body stays an outline.
void person(QPainter& p, QPointF at, qreal scale) {
    p.drawEllipse(QPointF(at.x(), at.y() - 4.5 * scale), 3.2 * scale, 3.2 * scale);
    QPainterPath body;
    body.moveTo(at.x() - 6 * scale, at.y() + 7 * scale);
    body.cubicTo(at.x() - 6 * scale, at.y() + 0.5 * scale, at.x() + 6 * scale, at.y() + 0.5 * scale,
                 at.x() + 6 * scale, at.y() + 7 * scale);
    p.drawPath(body);
}

void spade(QPainter& p, QPointF c, qreal s) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() - 6 * s);
    path.cubicTo(c.x() + 7 * s, c.y() - 1 * s, c.x() + 5 * s, c.y() + 5 * s, c.x(), c.y() + 2 * s);
    path.cubicTo(c.x() - 5 * s, c.y() + 5 * s, c.x() - 7 * s, c.y() - 1 * s, c.x(), c.y() - 6 * s);
    path.moveTo(c.x(), c.y() + 1 * s);
    path.lineTo(c.x() + 2.5 * s, c.y() + 6 * s);
    path.lineTo(c.x() - 2.5 * s, c.y() + 6 * s);
    path.closeSubpath();
    // Filled explicitly, so the spade is solid although the painter has no brush.
    p.fillPath(path, Qt::white);
}

// Built once and never changed, so iterators into it stay valid. Each function finds the painter
// scaled to the box, without a brush, and sets its own pen.
const QHash<QString, Draw>& table() {
    static const QHash<QString, Draw> t = [] {
        QHash<QString, Draw> h;
        h.insert(QStringLiteral("qv"), [](QPainter& p) {
            p.setPen(pen(1.6));
            p.drawEllipse(QRectF(2, 2, 20, 20));
            spade(p, QPointF(12, 11.5), 1.1);
        });
        h.insert(QStringLiteral("amis"), [](QPainter& p) {
            p.setPen(pen());
            person(p, QPointF(9, 12), 0.85);
            person(p, QPointF(16, 13), 0.75);
        });
        h.insert(QStringLiteral("clock"), [](QPainter& p) {
            p.setPen(pen());
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(16, 14)}));
        });
        h.insert(QStringLiteral("entrainement"), [](QPainter& p) {
            // Two fanned cards.
            p.setPen(pen(1.5));
            // The save and restore keep the shift and the turns within this picture.
            p.save();
            p.translate(12, 13);
            p.rotate(-12);
            p.drawRoundedRect(QRectF(-9, -8, 10, 14), 1.5, 1.5);
            // Adds to the earlier turn: -12 + 24 leaves the second card at +12, so the two lean
            // equally to either side.
            p.rotate(24);
            p.drawRoundedRect(QRectF(-1, -8, 10, 14), 1.5, 1.5);
            p.restore();
        });
        h.insert(QStringLiteral("jeuadeux"), [](QPainter& p) {
            p.setPen(pen());
            person(p, QPointF(7, 12), 0.7);
            person(p, QPointF(17, 12), 0.7);
            p.drawLine(QPointF(10.5, 18), QPointF(13.5, 18));
        });
        h.insert(QStringLiteral("duel"), [](QPainter& p) {
            // Two crossed swords.
            p.setPen(pen(2));
            p.drawLine(QPointF(5, 5), QPointF(19, 19));
            p.drawLine(QPointF(19, 5), QPointF(5, 19));
            p.drawLine(QPointF(3, 15), QPointF(9, 21));
            p.drawLine(QPointF(21, 15), QPointF(15, 21));
        });
        return h;
    }();
    return t;
}

// Message icons shown with the same pictures.
QString drawnName(const QString& name) {
    static const QHash<QString, QString> aliases{
        {QStringLiteral("notif-quavindel"), QStringLiteral("qv")},
        {QStringLiteral("notif-amis"), QStringLiteral("amis")},
        {QStringLiteral("notif-tdj"), QStringLiteral("clock")},
        {QStringLiteral("notif-donnelibre"), QStringLiteral("entrainement")},
        {QStringLiteral("notif-defis"), QStringLiteral("duel")},
    };
    // A name without an alias comes back unchanged.
    return aliases.value(name, name);
}

} // namespace

bool NoticeArt::contains(const QString& name) {
    return table().contains(drawnName(name)) || ShellArt::contains(name) || ImageRegistry::contains(name);
}

QPixmap NoticeArt::named(const QString& name, const QSizeF& size) {
    const auto it = table().constFind(drawnName(name));
    if (it == table().constEnd()) {
        // The fallbacks get the name as asked, not its alias.
        if (ShellArt::contains(name))
            return ShellArt::named(name, size);
        return ImageRegistry::named(name, size);
    }
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap((size * dpr).toSize());
    // Set before the painter opens, so the painter already works in logical units and the scale
    // below needs only size / 24. At 48 × 48 and ratio 2, one box unit covers 2 logical units, or
    // 4 pixels.
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 24.0, size.height() / 24.0);
    p.setBrush(Qt::NoBrush);
    (*it)(p);
    return pixmap;
}

QString NoticeArt::nameForCategory(qint64 category) {
    switch (category) {
    case 2:
        return QStringLiteral("amis");
    case 4:
        return QStringLiteral("clock");
    case 5:
        return QStringLiteral("entrainement");
    case 6:
        return QStringLiteral("jeuadeux");
    case 7:
        return QStringLiteral("duel");
    // Any other number, including 1, 3 and negatives, gets the general picture.
    default:
        return QStringLiteral("qv");
    }
}

} // namespace qv
