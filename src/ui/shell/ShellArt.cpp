/*
 * Draws the shell's pictures from strokes and fills and turns them into pixmaps. A name is looked
 * up in a table of drawing functions that is built once; a hit goes through render, which scales
 * the drawing box to the asked size and the screen's pixel ratio, and a miss goes on to
 * ImageRegistry. The application icon takes another road: an icon engine paints it for each size
 * requested, with every measure a fraction of the side.
 */
#include "ui/shell/ShellArt.h"

#include "ui/kit/CardArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qv {

namespace {

// Every picture is drawn in a 24 × 24 box.
using Draw = std::function<void(QPainter&)>;

void person(QPainter& p, QPointF at, qreal scale) {
    p.drawEllipse(QPointF(at.x(), at.y() - 4.5 * scale), 3.2 * scale, 3.2 * scale);
    QPainterPath body;
    body.moveTo(at.x() - 6 * scale, at.y() + 7 * scale);
    body.cubicTo(at.x() - 6 * scale, at.y() + 0.5 * scale, at.x() + 6 * scale, at.y() + 0.5 * scale,
                 at.x() + 6 * scale, at.y() + 7 * scale);
    p.drawPath(body);
}

// The two directions mirror each other about the middle of the box, x = 12: the left one has its
// tip at 8 and its ends at 15, the right one its tip at 16 and its ends at 9.
void chevron(QPainter& p, bool left) {
    QPainterPath path;
    const qreal x = left ? 15 : 9;
    const qreal tip = left ? 8 : 16;
    path.moveTo(x, 5);
    path.lineTo(tip, 12);
    path.lineTo(x, 19);
    p.drawPath(path);
}

// Sets its own pen and brush, so it goes into the table without the stroked wrapper. The font size
// is in pixels, which are box units here, so the word grows and shrinks with the tag.
void newTag(QPainter& p, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(0, 5, 24, 14), 4, 4);
    QFont font;
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 5, 24, 14), Qt::AlignCenter, QStringLiteral("NEW"));
}

// Built on the first call and only read afterwards; the reference stays valid because the table is
// a local static.
const QHash<QString, Draw>& table() {
    static const QHash<QString, Draw> t = [] {
        QHash<QString, Draw> h;
        // Gives a figure its outline pen and no fill before it draws. Colour and figure are
        // captured by value because the closures live on in the table after this builder has
        // returned.
        const auto stroked = [](QColor color, std::function<void(QPainter&)> draw) {
            return [color, draw](QPainter& p) {
                p.setPen(ShellArt::line(color));
                p.setBrush(Qt::NoBrush);
                draw(p);
            };
        };
        const QColor white = Qt::white;
        const auto home = [](QPainter& p) {
            QPainterPath path;
            path.moveTo(3, 12);
            path.lineTo(12, 4);
            path.lineTo(21, 12);
            p.drawPath(path);
            p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(6, 20), QPointF(18, 20), QPointF(18, 10)}));
            p.drawRect(QRectF(10.5, 14, 3, 6));
        };
        const auto people = [](QPainter& p) {
            person(p, QPointF(9, 12), 0.85);
            person(p, QPointF(16, 13), 0.75);
        };
        const auto bubble = [](QPainter& p) {
            QPainterPath path;
            path.addRoundedRect(QRectF(3, 4, 18, 12), 4, 4);
            p.drawPath(path);
            p.drawPolyline(QPolygonF({QPointF(8, 16), QPointF(7, 21), QPointF(12, 16)}));
        };
        const auto megaphone = [](QPainter& p) {
            QPainterPath path;
            path.moveTo(4, 10);
            path.lineTo(15, 5);
            path.lineTo(15, 19);
            path.lineTo(4, 14);
            path.closeSubpath();
            p.drawPath(path);
            p.drawLine(QPointF(18, 9), QPointF(20, 8));
            p.drawLine(QPointF(18, 15), QPointF(20, 16));
            p.drawLine(QPointF(7, 15), QPointF(8, 20));
        };
        const auto gear = [](QPainter& p) {
            p.drawEllipse(QPointF(12, 12), 3, 3);
            // Eight teeth, 45 degrees apart, each from the outer circle at radius 6 out to 8.5.
            // For i = 2 the tooth runs from (12, 18) to (12, 20.5), downwards, since y grows
            // towards the bottom.
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                p.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)),
                           QPointF(12 + 8.5 * std::cos(a), 12 + 8.5 * std::sin(a)));
            }
            p.drawEllipse(QPointF(12, 12), 6, 6);
        };
        const auto question = [](QPainter& p) {
            p.drawEllipse(QPointF(12, 12), 9, 9);
            QPainterPath path;
            path.moveTo(9, 9.5);
            path.cubicTo(9, 6, 15, 6, 15, 9.5);
            path.cubicTo(15, 12, 12, 12, 12, 14.5);
            p.drawPath(path);
            // The pen's round cap turns this single point into the round dot of the question mark.
            p.drawPoint(QPointF(12, 17.5));
        };
        const auto envelope = [](QPainter& p) {
            p.drawRoundedRect(QRectF(3, 6, 18, 13), 2, 2);
            p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(12, 13.5), QPointF(20.5, 7)}));
        };
        const auto bars = [](QPainter& p) {
            p.drawLine(QPointF(6, 20), QPointF(6, 13));
            p.drawLine(QPointF(12, 20), QPointF(12, 6));
            p.drawLine(QPointF(18, 20), QPointF(18, 10));
            p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
        };
        const auto trophy = [](QPainter& p) {
            QPainterPath cup;
            cup.moveTo(7, 4);
            cup.lineTo(17, 4);
            cup.cubicTo(17, 12, 14, 14, 12, 14);
            cup.cubicTo(10, 14, 7, 12, 7, 4);
            p.drawPath(cup);
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock. This handle sweeps from the top through the left to the bottom; the next
            // one starts at the bottom and sweeps through the right.
            p.drawArc(QRectF(3, 5, 5, 6), 90 * 16, 180 * 16);
            p.drawArc(QRectF(16, 5, 5, 6), -90 * 16, 180 * 16);
            p.drawLine(QPointF(12, 14), QPointF(12, 18));
            p.drawLine(QPointF(8, 20), QPointF(16, 20));
        };
        const auto cards = [](QPainter& p) {
            // Both cards turn about (12, 13). Rotations add up, so -12 and then 24 leaves the
            // second card at +12, the mirror of the first. The restore gives the painter back
            // without the shift and the turn.
            p.save();
            p.translate(12, 13);
            p.rotate(-12);
            p.drawRoundedRect(QRectF(-8, -8, 10, 14), 2, 2);
            p.rotate(24);
            p.drawRoundedRect(QRectF(-2, -8, 10, 14), 2, 2);
            p.restore();
        };
        const auto swords = [](QPainter& p) {
            p.drawLine(QPointF(5, 5), QPointF(18, 18));
            p.drawLine(QPointF(19, 5), QPointF(6, 18));
            p.drawLine(QPointF(14, 19), QPointF(19, 14));
            p.drawLine(QPointF(5, 14), QPointF(10, 19));
        };
        const auto podium = [](QPainter& p) {
            p.drawRect(QRectF(9, 7, 6, 13));
            p.drawRect(QRectF(3, 11, 6, 9));
            p.drawRect(QRectF(15, 13, 6, 7));
        };
        const auto live = [](QPainter& p) {
            p.drawRoundedRect(QRectF(3, 5, 18, 13), 2, 2);
            QPainterPath play;
            play.moveTo(10, 8.5);
            play.lineTo(15, 11.5);
            play.lineTo(10, 14.5);
            play.closeSubpath();
            p.drawPath(play);
            p.drawLine(QPointF(8, 21), QPointF(16, 21));
        };
        // Several names share one figure. A name missing here is not an error: named passes it on
        // to ImageRegistry, so a misspelt key shows up only as a lookup there.
        h.insert(QStringLiteral("mac_home"), stroked(white, home));
        h.insert(QStringLiteral("mac_communaute"), stroked(white, people));
        h.insert(QStringLiteral("mac_cpt-profil"),
                 stroked(white, [](QPainter& p) { person(p, QPointF(12, 12), 1.0); }));
        h.insert(QStringLiteral("mac_amis"), stroked(white, people));
        h.insert(QStringLiteral("mac_messages"), stroked(white, bubble));
        h.insert(QStringLiteral("mac_notif"), stroked(white, megaphone));
        h.insert(QStringLiteral("mac_compte"), stroked(white, gear));
        h.insert(QStringLiteral("mac_aide"), stroked(white, question));
        h.insert(QStringLiteral("mac_contact"), stroked(white, envelope));
        h.insert(QStringLiteral("mac_entrainement"), stroked(white, bars));
        h.insert(QStringLiteral("icon-tournoi"), stroked(white, trophy));
        h.insert(QStringLiteral("icon-entrainement"), stroked(white, cards));
        h.insert(QStringLiteral("icon-defi"), stroked(white, swords));
        h.insert(QStringLiteral("home-communiques"), stroked(white, megaphone));
        h.insert(QStringLiteral("home-amis"), stroked(white, people));
        h.insert(QStringLiteral("home-messages"), stroked(white, bubble));
        h.insert(QStringLiteral("home-classements"), stroked(white, podium));
        h.insert(QStringLiteral("home-live"), stroked(white, live));
        h.insert(QStringLiteral("arrow-back"), stroked(white, [](QPainter& p) { chevron(p, true); }));
        // Same shape as arrow-back in the colour of text on the background. TableViewCell turns
        // this one half round to get its forward arrow.
        h.insert(QStringLiteral("arrow-backward-grey"),
                 stroked(QVColors::textOnBackground(), [](QPainter& p) { chevron(p, true); }));
        h.insert(QStringLiteral("arrow-forward"), stroked(white, [](QPainter& p) { chevron(p, false); }));
        h.insert(QStringLiteral("home-newgreen"), [](QPainter& p) { newTag(p, QVColors::green()); });
        h.insert(QStringLiteral("home-neworange"), [](QPainter& p) { newTag(p, QVColors::orange()); });
        h.insert(QStringLiteral("home-newpurple"), [](QPainter& p) { newTag(p, QVColors::purple()); });
        return h;
    }();
    return t;
}

} // namespace

// Looks in the same two places as named, so a change to one lookup has to be made in the other.
bool ShellArt::contains(const QString& name) {
    return table().contains(name) || ImageRegistry::contains(name);
}

QPixmap ShellArt::named(const QString& name, const QSizeF& size) {
    // The table is asked first, so a name present in both places gets the drawing made here.
    const auto it = table().constFind(name);
    if (it == table().cend())
        return ImageRegistry::named(name, size);
    return render(*it, size);
}

// Inside render the width is in box units and scales with the picture: 1.8 becomes 3.6 on a
// picture 48 wide.
QPen ShellArt::line(const QColor& color, qreal width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

namespace {

// Measures are fractions of the side s. For s = 100 the card starts at (22, 12) and is 56 by 76;
// the suits are 19 wide, with centres at x 36 and 64 and y 31 and 69.
void paintApplicationIcon(QPainter& p, qreal s) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::darkBackground());
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.2, s * 0.2);
    const QRectF card(s * 0.22, s * 0.12, s * 0.56, s * 0.76);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, s * 0.06, s * 0.06);
    const qreal w = card.width() / 2;
    const qreal h = card.height() / 2;
    const qreal side = s * 0.19;
    // Spade and heart above, diamond and club below, by the card model's suit numbers.
    const std::pair<int, QColor> suits[] = {{0, QVColors::darkBackground()},
                                            {1, QVColors::red()},
                                            {3, QVColors::red()},
                                            {2, QVColors::darkBackground()}};
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the whole-number division the row, so i = 2 lands
        // bottom left. The order of the suits array is therefore the layout.
        const QPointF centre(card.left() + w * (i % 2 + 0.5), card.top() + h * (i / 2 + 0.5));
        p.fillPath(
            CardArt::suitPath(suits[i].first, QRectF(centre - QPointF(side, side) / 2, QSizeF(side, side))),
            suits[i].second);
    }
}

// Painted at a size only when that size is asked for: many platforms never ask for most sizes.
class ApplicationIconEngine : public QIconEngine {
public:
    // The engine holds no state, so a new one equals a copy. The caller owns it.
    QIconEngine* clone() const override { return new ApplicationIconEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : {16, 24, 32, 48, 64, 128, 256})
            sizes.append(QSize(side, side));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // The icon is square, so the shorter side decides: a request for 48 by 32 gives 32 by 32.
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize actual = actualSize(size, mode, state);
        // A zero or negative side yields a null pixmap, and no painter is opened on it.
        if (actual.isEmpty())
            return {};
        QPixmap pixmap(actual);
        // A new pixmap's content is undefined; without this fill the area outside the rounded
        // corners could show garbage.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paintApplicationIcon(p, actual.width());
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect.topLeft(), pixmap(rect.size(), mode, state));
    }
};

} // namespace

QIcon ShellArt::applicationIcon() {
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new ApplicationIconEngine);
}

QPixmap ShellArt::render(const std::function<void(QPainter&)>& draw, const QSizeF& size) {
    // An empty function would throw when called, and a size without area has nothing to paint;
    // both give a null pixmap.
    if (!draw || !size.isValid() || size.isEmpty())
        return {};
    // The pixel ratio exists only with a GUI application. With none, or with a plain core
    // application, the cast gives null and the ratio is 1.
    const qreal dpr =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
    // Allocated in device pixels: a 20 by 20 picture at ratio 2 gets 40 by 40.
    QPixmap pixmap((size * dpr).toSize());
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed and returned.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Width and height scale separately, so a size that is not square stretches the drawing.
        p.scale(pixmap.width() / 24.0, pixmap.height() / 24.0);
        draw(p);
    }
    // Set only after painting: with the ratio already in place the painter would apply it on top
    // of the scale above, and the drawing would come out too large.
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

} // namespace qv
