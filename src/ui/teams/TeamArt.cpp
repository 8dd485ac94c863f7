/*
 * Paints the division badges and hands them out by name. One table, built on first use, maps each
 * name to a size and a drawing function, and the name check, the list of names and the pixmaps go
 * through it, so an entry added there is known to all three.
 */
#include "ui/teams/TeamArt.h"

#include "ui/kit/PaintedArtTable.h"
#include "ui/kit/UIDefs.h"

#include <QPainterPath>

#include <functional>

namespace qv {

namespace {

struct Entry {
    QSize size;
    std::function<void(QPainter&)> draw;
};

// A shield with the division's digit; "-" for no division. The dark form sits on light pages, the
// white one on the green panels.
Entry badge(int digit, bool white) {
    // The drawing function runs after badge() has returned, so it captures the digit and the form
    // by value.
    return {QSize(TeamArt::kBadgeSide, TeamArt::kBadgeSide), [digit, white](QPainter& p) {
                static const QColor tiers[] = {QColor(0x9a, 0x9a, 0x9a), QColor(0xd4, 0xa0, 0x17),
                                               QColor(0x9e, 0xa7, 0xb0), QColor(0xb0, 0x6c, 0x3b),
                                               QColor(0x2f, 0x7d, 0xc0), QColor(0x3a, 0x9a, 0x5b),
                                               QColor(0x7a, 0x5c, 0xb0)};
                QPainterPath shield;
                shield.moveTo(6, 5);
                shield.lineTo(34, 5);
                shield.lineTo(34, 20);
                shield.cubicTo(34, 29, 27, 34, 20, 37);
                shield.cubicTo(13, 34, 6, 29, 6, 20);
                shield.closeSubpath();
                // The digit is the index itself, and the seven colours allow 0 to 6, the range
                // table() loops over. A higher digit needs its colour here first.
                const QColor tier = tiers[digit];
                p.setPen(QPen(white ? QColor(Qt::white) : tier.darker(140), 2));
                // The white form fills with alpha 40 of 255, about 16 percent, so the panel behind
                // shows through.
                p.setBrush(white ? QColor(255, 255, 255, 40) : tier);
                p.drawPath(shield);
                p.setPen(Qt::white);
                p.setFont(UIDefs::boldFontOfSize(17));
                p.drawText(QRectF(6, 6, 28, 26), Qt::AlignCenter,
                           digit == 0 ? QStringLiteral("-") : QString::number(digit));
            }};
}

const QHash<QString, Entry>& table() {
    static const QHash<QString, Entry> t = [] {
        QHash<QString, Entry> out;
        // Each digit gets two names: 3 gives "division3" for the dark form and "division3w" for
        // the white one.
        for (int digit = 0; digit <= 6; ++digit) {
            out.insert(QStringLiteral("division%1").arg(digit), badge(digit, false));
            out.insert(QStringLiteral("division%1w").arg(digit), badge(digit, true));
        }
        return out;
    }();
    return t;
}

} // namespace

bool TeamArt::contains(const QString& name) {
    return table().contains(name);
}

QStringList TeamArt::names() {
    return PaintedArtTable::names(table());
}

QPixmap TeamArt::named(const QString& name, const QSizeF& size) {
    return PaintedArtTable::pixmap(table(), name, size);
}

} // namespace qv
