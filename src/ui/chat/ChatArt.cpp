/*
 * Draws the chat icons in code and finds them by name. Each entry of the table paints in a 24 × 24
 * box, and ShellArt::render turns it into a pixmap of the size asked for. Names missing from the
 * table are looked up in ShellArt, then in ImageRegistry, so an entry here hides one of the same
 * name there.
 */
#include "ui/chat/ChatArt.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/ShellArt.h"

#include <QHash>
#include <QPainter>

#include <functional>

namespace qv {

namespace {

using Draw = std::function<void(QPainter&)>; // in a 24 × 24 box

// Strokes both diagonals of a square with the painter's current pen, so the pen must be set first.
// From 8 to 16 the cross is 8 units wide and centred on 12, the middle of the box.
void cross(QPainter& p, qreal from, qreal to) {
    p.drawLine(QPointF(from, from), QPointF(to, to));
    p.drawLine(QPointF(to, from), QPointF(from, to));
}

// Built on the first call and kept from then on. Every call returns the same hash, which lets
// named() compare iterators taken from separate calls.
const QHash<QString, Draw>& table() {
    static const QHash<QString, Draw> t = [] {
        QHash<QString, Draw> h;
        h.insert(QStringLiteral("arrow-forward-grey"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey()));
            p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
        });
        h.insert(QStringLiteral("icon-redcross"), [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QVColors::red());
            p.drawEllipse(QRectF(2, 2, 20, 20));
            p.setPen(ShellArt::line(Qt::white, 2.2));
            cross(p, 8, 16);
        });
        // Dark disc with a white cross: readable over any picture.
        h.insert(QStringLiteral("icon-darkcross"), [](QPainter& p) {
            // Half of the 1.5 outline falls outside the ellipse, which therefore reaches from 0.75
            // to 23.25 and stays inside the box.
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(QColor(33, 38, 44, 220));
            p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
            p.setPen(ShellArt::line(Qt::white, 2));
            cross(p, 8, 16);
        });
        h.insert(QStringLiteral("cross-grey"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 2));
            cross(p, 6, 18);
        });
        // Exclamation mark in a circle, drawn black so that a tint can colour it.
        h.insert(QStringLiteral("icon-profile-alert"), [](QPainter& p) {
            p.setPen(ShellArt::line(Qt::black, 2));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(12, 7.5), QPointF(12, 13.5));
            p.drawPoint(QPointF(12, 17));
        });
        return h;
    }();
    return t;
}

} // namespace

bool ChatArt::contains(const QString& name) {
    return table().contains(name) || ShellArt::contains(name) || ImageRegistry::contains(name);
}

QPixmap ChatArt::named(const QString& name, const QSizeF& size) {
    const auto it = table().constFind(name);
    if (it != table().constEnd())
        return ShellArt::render(*it, size);
    if (ShellArt::contains(name))
        return ShellArt::named(name, size);
    // The last source is not checked first: an unknown name gets whatever ImageRegistry returns
    // for it.
    return ImageRegistry::named(name, size);
}

} // namespace qv
