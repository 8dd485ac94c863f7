/*
 * Draws small pictures by name, as vector strokes in a 24-unit box that ShellArt renders at the
 * wanted size. A table built on first use maps each name to a drawing function; names it lacks are
 * passed on to ShellArt. Plain shapes leave pen and brush to the wrapper that stores them, so a
 * shape function must not be entered in the table bare.
 */
#include "ui/shell/ModeArt.h"

#include "ui/kit/QVColors.h"
#include "ui/shell/ShellArt.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace qv {

namespace {

// Drawn in a 24 × 24 box.
using Draw = std::function<void(QPainter&)>;

// Finer than the shell's line: these pictures carry more detail.
QPen line(const QColor& color, qreal width = 1.6) {
    return ShellArt::line(color, width);
}

void calendar(QPainter& p) {
    p.drawRoundedRect(QRectF(4, 6, 16, 14), 2, 2);
    p.drawLine(QPointF(4, 10), QPointF(20, 10));
    p.drawLine(QPointF(8, 4), QPointF(8, 7.5));
    // Both rings run from 4 to 7.5 and so cross the page's top edge at 6.
    p.drawLine(QPointF(16, 4), QPointF(16, 7.5));
    p.drawEllipse(QPointF(12, 15), 1.6, 1.6);
}

void team(QPainter& p) {
    for (auto [x, y, r] :
         {std::tuple{12.0, 8.0, 2.8}, std::tuple{6.0, 10.5, 2.2}, std::tuple{18.0, 10.5, 2.2}})
        p.drawEllipse(QPointF(x, y), r, r);
    // One path with three separate strokes, as each moveTo starts a new one. The side figures
    // mirror each other about x = 12: 2 and 22, 8.5 and 15.5.
    QPainterPath body;
    body.moveTo(7, 20);
    body.cubicTo(7, 13, 17, 13, 17, 20);
    body.moveTo(2, 19);
    body.cubicTo(2, 14.5, 7, 14, 8.5, 15.5);
    body.moveTo(22, 19);
    body.cubicTo(22, 14.5, 17, 14, 15.5, 15.5);
    p.drawPath(body);
}

void flag(QPainter& p) {
    p.drawLine(QPointF(6, 3), QPointF(6, 21));
    QPainterPath cloth;
    cloth.moveTo(6, 4);
    cloth.cubicTo(10, 2, 13, 7, 19, 5);
    cloth.lineTo(19, 13);
    cloth.cubicTo(13, 15, 10, 10, 6, 12);
    // The cloth starts and ends on the pole at x = 6, so the pole closes its left side.
    p.drawPath(cloth);
}

void cards(QPainter& p) {
    p.save();
    p.translate(12, 13);
    p.rotate(-12);
    p.drawRoundedRect(QRectF(-8, -8, 10, 14), 1.5, 1.5);
    // Rotations add up: after -12 degrees, 24 more leave the second card at +12. The save and
    // restore around them keep the turned axes from reaching later drawing.
    p.rotate(24);
    p.drawRoundedRect(QRectF(-2, -8, 10, 14), 1.5, 1.5);
    p.restore();
}

void book(QPainter& p) {
    QPainterPath pages;
    pages.moveTo(12, 7);
    pages.cubicTo(9, 5, 6, 5, 3, 6);
    pages.lineTo(3, 19);
    pages.cubicTo(6, 18, 9, 18, 12, 20);
    pages.cubicTo(15, 18, 18, 18, 21, 19);
    pages.lineTo(21, 6);
    pages.cubicTo(18, 5, 15, 5, 12, 7);
    // The outline is back at the top of the spine here, so this last line draws the fold.
    pages.lineTo(12, 20);
    p.drawPath(pages);
}

void star(QPainter& p) {
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius 9, odd ones on the inner 4, 36 degrees apart from
        // the top. Point 0 is at -90 degrees, (12, 3.5); point 1 at -54 degrees, about (14.35,
        // 9.26).
        const qreal r = i % 2 == 0 ? 9 : 4;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF at(12 + r * std::cos(a), 12.5 + r * std::sin(a));
        if (i == 0)
            s.moveTo(at);
        else
            s.lineTo(at);
    }
    // Joins the tenth point to the first, which the loop leaves open.
    s.closeSubpath();
    p.drawPath(s);
}

void comment(QPainter& p) {
    QPainterPath b;
    b.addRoundedRect(QRectF(3, 4, 18, 13), 3, 3);
    p.drawPath(b);
    p.drawLine(QPointF(8, 17), QPointF(7, 21));
    p.drawLine(QPointF(7, 21), QPointF(12, 17));
    p.drawLine(QPointF(7, 9), QPointF(17, 9));
    p.drawLine(QPointF(7, 12.5), QPointF(14, 12.5));
}

void lock(QPainter& p) {
    p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    QPainterPath shackle;
    shackle.moveTo(8, 11);
    shackle.lineTo(8, 8);
    // The control points at y = 3 are not reached: the curve peaks at 4.25, midway between the
    // legs.
    shackle.cubicTo(8, 3, 16, 3, 16, 8);
    shackle.lineTo(16, 11);
    p.drawPath(shackle);
    p.drawLine(QPointF(12, 15), QPointF(12, 17));
}

void bin(QPainter& p) {
    p.drawLine(QPointF(4, 7), QPointF(20, 7));
    p.drawLine(QPointF(9.5, 7), QPointF(10, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(14, 4.5));
    p.drawLine(QPointF(14, 4.5), QPointF(14.5, 7));
    QPainterPath can;
    can.moveTo(6, 7);
    can.lineTo(7, 20);
    can.lineTo(17, 20);
    can.lineTo(18, 7);
    // Left open at the top, where the lid line at y = 7 already runs.
    p.drawPath(can);
    p.drawLine(QPointF(10, 10.5), QPointF(10, 17));
    p.drawLine(QPointF(14, 10.5), QPointF(14, 17));
}

// Colour and function pointer are captured by value, so the stored drawing depends on nothing that
// goes out of scope.
Draw stroked(const QColor& color, void (*draw)(QPainter&)) {
    return [color, draw](QPainter& p) {
        p.setPen(line(color));
        // Without this a brush left on the painter would fill even the open paths.
        p.setBrush(Qt::NoBrush);
        draw(p);
    };
}

// A federation's round badge with its code.
Draw badge(const QString& code) {
    return [code](QPainter& p) {
        p.setPen(line(Qt::white, 1.3));
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
        QFont font;
        // Longer codes get smaller type to stay inside the circle: "PQ" 8, "FFB" 6, "ACBL" 5.
        font.setPixelSize(code.size() > 3 ? 5 : code.size() > 2 ? 6 : 8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, code);
    };
}

const QHash<QString, Draw>& table() {
    // Built once, on the first lookup, and kept for the rest of the run.
    static const QHash<QString, Draw> t = [] {
        QHash<QString, Draw> h;
        const QColor white(Qt::white);
        h.insert(QStringLiteral("tournois-jour"), stroked(white, calendar));
        h.insert(QStringLiteral("icon-par-equipe"), stroked(white, team));
        h.insert(QStringLiteral("tournois-nationaux3"), stroked(white, flag));
        h.insert(QStringLiteral("entrainement-libre"), stroked(white, cards));
        h.insert(QStringLiteral("entrainement-initiation"), stroked(white, book));
        h.insert(QStringLiteral("icon-faciles"), stroked(white, star));
        h.insert(QStringLiteral("entrainement-commente"), stroked(white, comment));
        h.insert(QStringLiteral("icon-tp"), stroked(white, lock));
        h.insert(QStringLiteral("defi-defi"), stroked(white, cards));
        // This colour is read once, when the table is built, while the arrow's below is read at
        // each drawing.
        h.insert(QStringLiteral("trash_bin"), stroked(QVColors::textOnBackground(), bin));
        h.insert(QStringLiteral("arrow-forward-grey"), [](QPainter& p) {
            p.setPen(line(QVColors::mediumGrey(), 1.8));
            QPainterPath path;
            path.moveTo(9, 5);
            path.lineTo(16, 12);
            path.lineTo(9, 19);
            p.drawPath(path);
        });
        for (const char* code : {"ffb", "fsb", "nbf", "wbf", "ebu", "tbf", "pq", "ebl", "fpb", "rbbf", "aeb",
                                 "cbs", "pbu", "acbl", "sbf", "dbf"}) {
            // The key keeps the lower-case code and the badge shows it in capitals: "ffb" gives
            // "logo-ffb" with "FFB" drawn.
            const QString name = QLatin1String(code);
            h.insert(QStringLiteral("logo-") + name, badge(name.toUpper()));
        }
        return h;
    }();
    return t;
}

} // namespace

bool ModeArt::contains(const QString& name) {
    // Looks in the same two places as named(), so the two must change together.
    return table().contains(name) || ShellArt::contains(name);
}

QPixmap ModeArt::named(const QString& name, const QSizeF& size) {
    const auto it = table().constFind(name);
    // This table wins when ShellArt has the same name.
    return it == table().cend() ? ShellArt::named(name, size) : ShellArt::render(*it, size);
}

} // namespace qv
