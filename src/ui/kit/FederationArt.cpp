/*
 * Paints small logos and button icons in code and looks them up by name. Each table entry pairs a
 * size with a function that draws in coordinates of that size, and the public methods pass the
 * table to PaintedArtTable, which lists the names or makes the pixmap. A new picture needs just
 * one more entry in the table.
 */
#include "ui/kit/FederationArt.h"

#include "ui/kit/PaintedArtTable.h"
#include "ui/kit/UIDefs.h"

#include <QPainterPath>

#include <functional>

namespace qv {

namespace {

// The drawing function must keep its coordinates within size: 32 by 32 for the shields, 16 by 16
// for the icons.
struct Entry {
    QSize size;
    std::function<void(QPainter&)> draw;
};

constexpr QSize kSize(32, 32);

// A shield in the body's colour with its initials and a thin ring of its second colour.
Entry shield(const QString& initials, const QColor& body, const QColor& ring) {
    // The initials and colours are captured by value, because the function lives on in the static
    // table long after this call has returned.
    return {kSize, [initials, body, ring](QPainter& p) {
                QPainterPath path;
                path.moveTo(4, 4);
                path.lineTo(28, 4);
                path.lineTo(28, 16);
                // Two mirrored curves lead from the straight sides at y 16 down to the point at
                // (16, 30); a change to one needs the same change in the other, reflected about x
                // 16.
                path.cubicTo(28, 23, 22, 27.5, 16, 30);
                path.cubicTo(10, 27.5, 4, 23, 4, 16);
                path.closeSubpath();
                p.setPen(QPen(ring, 1.6));
                p.setBrush(body);
                p.drawPath(path);
                // Longer initials get smaller type to fit the 24-wide text box: "ACB" takes 8,
                // "ACBL" and "BFAME" 6.5, and two letters or fewer 10.
                QFont font = UIDefs::boldFontOfSize(initials.size() > 3   ? 6.5f
                                                    : initials.size() > 2 ? 8.0f
                                                                          : 10.0f);
                p.setFont(font);
                p.setPen(Qt::white);
                // The box ends at y 24, above the shield's point, so the initials sit in its wide
                // part.
                p.drawText(QRectF(4, 6, 24, 18), Qt::AlignCenter, initials);
            }};
}

// The buttons' icons, drawn in black: the screens tint them.
Entry pencil() {
    return {QSize(16, 16), [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                QPainterPath body;
                // The body is a slanted band from lower left to upper right; the triangle below it
                // is the point and the small square at the top right the other end.
                body.moveTo(3, 10.5);
                body.lineTo(10.5, 3);
                body.lineTo(13, 5.5);
                body.lineTo(5.5, 13);
                body.closeSubpath();
                p.drawPath(body);
                QPainterPath tip;
                tip.moveTo(2.5, 11.5);
                tip.lineTo(4.5, 13.5);
                tip.lineTo(1.5, 14.5);
                tip.closeSubpath();
                p.drawPath(tip);
                p.drawRect(QRectF(11.2, 1.6, 3, 3).translated(0, 0));
            }};
}

Entry forbidden() {
    return {QSize(16, 16), [](QPainter& p) {
                p.setPen(QPen(Qt::black, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(2, 2, 12, 12));
                // The ends lie about 5.4 from the centre, under the ring's stroke, which covers 5
                // to 7, so the bar joins the ring without sticking out.
                p.drawLine(QPointF(4.2, 11.8), QPointF(11.8, 4.2));
            }};
}

Entry plus() {
    return {QSize(16, 16), [](QPainter& p) {
                // Round caps add 1.1 at each end, so the arms run from 1.4 to 14.6 and stay inside
                // the 16 units.
                p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
                p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
            }};
}

const QHash<QString, Entry>& table() {
    // Built on the first call and kept for the life of the process. Names must match exactly,
    // including case.
    static const QHash<QString, Entry> t{
        {QStringLiteral("icon-edit"), pencil()},
        {QStringLiteral("icon-bloquer"), forbidden()},
        {QStringLiteral("icon-ajouter"), plus()},
        {QStringLiteral("logo-acb-small"),
         shield(QStringLiteral("ACB"), QColor(0xb0, 0x1e, 0x2d), QColor(0xf2, 0xc1, 0x2e))},
        {QStringLiteral("logo-ebl-small"),
         shield(QStringLiteral("EBL"), QColor(0x1d, 0x3f, 0x8f), QColor(0xf2, 0xc1, 0x2e))},
        {QStringLiteral("logo-acbl-small"),
         shield(QStringLiteral("ACBL"), QColor(0x0b, 0x2c, 0x5e), QColor(0xc8, 0x1e, 0x2d))},
        {QStringLiteral("logo-csb-small"),
         shield(QStringLiteral("CSB"), QColor(0xc8, 0x1e, 0x2d), QColor(0xf2, 0xc1, 0x2e))},
        {QStringLiteral("logo-bfame-small"),
         shield(QStringLiteral("BFAME"), QColor(0x1b, 0x7a, 0x4a), QColor(0xff, 0xff, 0xff))},
        {QStringLiteral("logo-apbf-small"),
         shield(QStringLiteral("APBF"), QColor(0x00, 0x6d, 0x9c), QColor(0xe9, 0x4e, 0x1b))},
        {QStringLiteral("logo-spbf-small"),
         shield(QStringLiteral("SPBF"), QColor(0x6a, 0x2c, 0x91), QColor(0xf2, 0xc1, 0x2e))},
        {QStringLiteral("logo-abf-small"),
         shield(QStringLiteral("ABF"), QColor(0x00, 0x84, 0x3d), QColor(0xf2, 0xc1, 0x2e))},
    };
    return t;
}

} // namespace

bool FederationArt::contains(const QString& name) {
    return table().contains(name);
}

QStringList FederationArt::names() {
    return PaintedArtTable::names(table());
}

QPixmap FederationArt::named(const QString& name, const QSizeF& size) {
    return PaintedArtTable::pixmap(table(), name, size);
}

} // namespace qv
