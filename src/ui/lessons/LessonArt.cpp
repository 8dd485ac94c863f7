/*
 * Turns a picture name into a pixmap of the asked size. Three marks are painted here by small
 * functions working in a 24 by 24 square, which ShellArt::render runs; the badge combines a disc
 * painted here with a book from ModeArt. Names not handled here are passed on to ModesArt or
 * ShellArt.
 */
#include "ui/lessons/LessonArt.h"

#include "ui/kit/QVColors.h"
#include "ui/shell/ModeArt.h"
#include "ui/shell/ModesArt.h"
#include "ui/shell/ShellArt.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

void finished(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::green());
    p.drawEllipse(QRectF(2, 2, 20, 20));
    p.setPen(ShellArt::line(Qt::white, 2.4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
}

// Half a disc: begun, not done.
void notFinished(QPainter& p) {
    p.setPen(ShellArt::line(QVColors::orange(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    QPainterPath half;
    half.moveTo(12, 6);
    // The arc starts at the top of the inner circle, where moveTo put the point, and the negative
    // sweep runs clockwise to (12, 18). Closing the path draws the straight edge, so the right
    // half is filled.
    half.arcTo(QRectF(6, 6, 12, 12), 90, -180);
    half.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::orange());
    p.drawPath(half);
}

// An open page with an "i".
void introduction(QPainter& p) {
    const QColor blue(0, 135, 174);
    p.setPen(ShellArt::line(blue, 1.6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(12, 8), 1.4, 1.4);
    p.drawRoundedRect(QRectF(11, 10.5, 2, 7), 1, 1);
}

} // namespace

QPixmap LessonArt::named(const QString& name, const QSizeF& size) {
    if (name == QLatin1String("finished"))
        return ShellArt::render(finished, size);
    if (name == QLatin1String("not-finished"))
        return ShellArt::render(notFinished, size);
    if (name == QLatin1String("icon-introduction"))
        return ShellArt::render(introduction, size);
    if (name == QLatin1String("entrainement-initiation")) {
        // The mode card's white book on the orange of the lesson card.
        QPixmap badge = ShellArt::render(
            [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QVColors::orange());
                p.drawEllipse(QRectF(0, 0, 24, 24));
            },
            size);
        QPainter p(&badge);
        // At 64 by 64 the book is 39.68 wide and starts at 12.16, which leaves equal orange
        // margins on both sides.
        const QSizeF inner = size * 0.62;
        const QPixmap book = ModeArt::named(name, inner);
        // The target is in the badge's logical units but the source rectangle counts the book's
        // own pixels, so the whole book is drawn at a high pixel ratio too.
        p.drawPixmap(
            QRectF(QPointF((size.width() - inner.width()) / 2, (size.height() - inner.height()) / 2), inner),
            book, QRectF(QPointF(0, 0), QSizeF(book.size())));
        return badge;
    }
    // These two names go to the mode screens' art; the course header's "arrow-backward-grey" is
    // not among them and falls through to ShellArt.
    if (name == QLatin1String("mac_bg-elites") || name == QLatin1String("arrow-forward-grey"))
        return ModesArt::named(name, size);
    return ShellArt::named(name, size);
}

} // namespace qv
