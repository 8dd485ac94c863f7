/*
 * Paints the zone maps and a handful of named pictures with QPainter, from coordinates held in the
 * code. A zone map goes straight onto the caller's painter: one table gives the zone's limits, and
 * the shared land outlines are projected twice, faint for the whole picture and bright inside the
 * zone. Named pictures go through one helper that makes a transparent pixmap at the screen's pixel
 * ratio and hands a drawing function a rectangle in logical units. Unknown names and zone numbers
 * yield an empty result and paint nothing.
 */
#include "ui/shell/ModesArt.h"

#include "ui/kit/QVColors.h"
#include "ui/shell/ShellArt.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace qv {

namespace {

// Coarse outlines of the land masses, longitude and latitude in degrees.
const QList<QPolygonF>& landMasses() {
    // Built on the first call and shared by later ones, so repainting a map does not rebuild the
    // outlines.
    static const QList<QPolygonF> lands = [] {
        const auto poly = [](std::initializer_list<QPointF> points) {
            return QPolygonF(QList<QPointF>(points));
        };
        // In each point x is the longitude, east positive, and y the latitude, north positive. The
        // rings are left open because drawPolygon joins the last point to the first.
        return QList<QPolygonF>{
            // North and Central America.
            poly({{-168, 66}, {-160, 71}, {-140, 70}, {-120, 72}, {-95, 72},  {-80, 73},
                  {-65, 60},  {-60, 47},  {-70, 43},  {-76, 35},  {-81, 25},  {-90, 30},
                  {-97, 26},  {-97, 19},  {-88, 16},  {-83, 9},   {-78, 8},   {-85, 12},
                  {-92, 15},  {-105, 19}, {-110, 23}, {-115, 30}, {-118, 34}, {-124, 40},
                  {-124, 48}, {-130, 55}, {-140, 59}, {-152, 58}, {-165, 60}}),
            // Greenland.
            poly({{-73, 78}, {-60, 82}, {-30, 83}, {-20, 75}, {-40, 65}, {-50, 62}, {-55, 70}}),
            // South America.
            poly({{-78, 8},
                  {-60, 10},
                  {-50, 0},
                  {-35, -7},
                  {-40, -22},
                  {-48, -27},
                  {-58, -38},
                  {-65, -42},
                  {-68, -55},
                  {-74, -50},
                  {-73, -38},
                  {-71, -20},
                  {-80, -5}}),
            // Europe and Asia.
            poly({{-10, 36}, {-9, 43},  {-2, 44},  {-5, 48},  {5, 52},   {8, 57},   {5, 62},   {15, 69},
                  {30, 71},  {45, 68},  {60, 70},  {80, 73},  {100, 77}, {120, 73}, {140, 72}, {160, 70},
                  {180, 68}, {180, 65}, {170, 60}, {160, 55}, {142, 50}, {140, 40}, {130, 35}, {122, 30},
                  {120, 22}, {108, 20}, {108, 12}, {105, 9},  {100, 13}, {98, 8},   {95, 16},  {90, 22},
                  {80, 15},  {77, 8},   {72, 20},  {66, 25},  {57, 26},  {52, 28},  {48, 30},  {35, 36},
                  {28, 36},  {22, 40},  {15, 38},  {12, 44},  {8, 44},   {3, 43}}),
            // Arabia.
            poly({{35, 30}, {43, 13}, {52, 16}, {57, 22}, {50, 28}}),
            // Africa.
            poly({{-17, 21},
                  {-10, 30},
                  {-5, 35},
                  {10, 37},
                  {20, 32},
                  {32, 31},
                  {35, 28},
                  {43, 12},
                  {51, 11},
                  {40, -15},
                  {35, -25},
                  {20, -35},
                  {15, -28},
                  {12, -17},
                  {9, -1},
                  {5, 5},
                  {-8, 4},
                  {-17, 14}}),
            // Madagascar, the British Isles, Japan, the Indonesian islands, Australia, New Zealand.
            poly({{44, -25}, {50, -15}, {49, -12}, {43, -17}}),
            poly({{-5, 50}, {1, 51}, {0, 54}, {-3, 58}, {-6, 57}}),
            poly({{130, 31}, {135, 34}, {140, 36}, {142, 43}, {141, 45}, {139, 40}, {133, 35}}),
            poly({{95, 5}, {105, -6}, {115, -8}, {120, -9}, {125, -3}, {118, 5}, {110, 2}}),
            poly({{114, -22},
                  {122, -18},
                  {130, -12},
                  {137, -12},
                  {142, -11},
                  {146, -19},
                  {153, -25},
                  {150, -37},
                  {140, -38},
                  {130, -32},
                  {115, -34}}),
            poly({{166, -46}, {174, -41}, {178, -38}, {173, -35}, {172, -41}}),
        };
    }();
    return lands;
}

// Limits in degrees. East must be greater than west, since their difference becomes the divisor of
// the map's scale.
struct ZoneView {
    double west;
    double east;
    double centreLatitude;
};

// What each zone's picture lights, and the latitude its picture is centred on.
constexpr std::array<ZoneView, 4> kZones{{
    {-170, -100, 48}, // America west
    {-100, -30, 8},   // America east
    {-25, 60, 28},    // Europe and Africa
    {60, 180, 15},    // Asia and Oceania
}};

// Projects degrees linearly with one scale for both axes, so `span` degrees fill the width and the
// height shows whatever fits. With a width of 272 and a span of 136 the scale is 2: centred on
// longitude 17.5 and latitude 28, the point (35, 36) lands 35 right of the centre and 16 above it.
// Pen, brush and clip are the caller's.
void drawLand(QPainter& p, const QRectF& rect, double centreLon, double centreLat, double span) {
    const double scale = rect.width() / span;
    // Copies a full turn apart carry land across the 180th meridian. The Asian picture shows
    // longitudes 24 to 216, so Alaska's point at -168 appears there at 192, through the +360 copy.
    for (const double shift : {-360.0, 0.0, 360.0})
        for (const QPolygonF& land : landMasses()) {
            QPolygonF projected;
            projected.reserve(land.size());
            for (const QPointF& point : land)
                projected << QPointF(rect.center().x() + (point.x() + shift - centreLon) * scale,
                                     rect.center().y() - (point.y() - centreLat) * scale);
            // Only skips copies that lie wholly outside; cutting at the edges is left to the
            // painter's clip.
            if (projected.boundingRect().intersects(rect))
                p.drawPolygon(projected);
        }
}

// Runs `draw` on a fresh transparent pixmap, in logical coordinates from (0, 0) to `size`. An
// empty or negative size gives a null pixmap and `draw` is not called.
QPixmap paint(const QSizeF& size, const std::function<void(QPainter&, const QRectF&)>& draw) {
    if (!size.isValid() || size.isEmpty())
        return {};
    // The ratio belongs to QGuiApplication, so with a plain core application or none at all the
    // picture is made at 1.
    const qreal dpr =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
    // Physical pixels: a size of 24 × 24 at ratio 2 makes a pixmap of 48 × 48.
    QPixmap pixmap((size * dpr).toSize());
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is changed again and returned.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The pixmap's own ratio is still 1 here, so the scaling is done by hand. Setting the
        // ratio before opening the painter as well would scale the drawing twice.
        p.scale(dpr, dpr);
        draw(p, QRectF(QPointF(0, 0), size));
    }
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

// A right-pointing angle placed by fractions of the rectangle. At 30 × 30 the pen is 3 wide and
// the line runs from (11.4, 6.6) through the tip at (19.8, 15) to (11.4, 23.4); below a width of
// 15 the pen stays at 1.5.
void chevron(QPainter& p, const QRectF& r, const QColor& color) {
    QPen pen(color, std::max(1.5, r.width() / 10));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const double w = r.width();
    const double h = r.height();
    p.drawPolyline(QPolygonF({QPointF(r.left() + w * 0.38, r.top() + h * 0.22),
                              QPointF(r.left() + w * 0.66, r.top() + h * 0.5),
                              QPointF(r.left() + w * 0.38, r.top() + h * 0.78)}));
}

QPainterPath star(const QPointF& centre, double outer, double inner) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, which is straight up because y grows downwards, and advances 36
        // degrees a step. Even steps are the five tips, odd steps the notches between them.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

std::pair<double, double> ModesArt::zoneLongitudes(qint64 zone) {
    // The check comes before the cast to size_t, which would turn a negative zone into a huge
    // index.
    if (zone < 0 || zone >= qint64(kZones.size()))
        return {0, 0};
    return {kZones[size_t(zone)].west, kZones[size_t(zone)].east};
}

// Paints from back to front: sea, grid, faint land, glow, lit land, edge lines. The outer save and
// restore give the caller's painter back unchanged, and a refused call returns before touching it.
bool ModesArt::drawZone(QPainter& p, const QRectF& rect, qint64 zone) {
    if (zone < 0 || zone >= qint64(kZones.size()) || rect.isEmpty())
        return false;
    const ZoneView& view = kZones[size_t(zone)];
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(rect, 10, 10);
    // Keeps the sea, the grid and the faint land inside the rounded corners.
    p.setClipPath(frame);
    QLinearGradient sea(rect.topLeft(), rect.bottomLeft());
    sea.setColorAt(0, QVColors::green().darker(125));
    sea.setColorAt(1, QVColors::green().darker(170));
    p.fillRect(rect, sea);

    // The zone sits in the middle of the picture; its neighbours show faintly on each side.
    const double span = (view.east - view.west) * 1.6;
    // The span is 1.6 times the zone's width: Europe and Africa cover 85 degrees, so the picture
    // shows 136, with 25.5 degrees of neighbours on either side.
    const double centreLon = (view.west + view.east) / 2;
    // Must stay the same formula as in drawLand, or the grid and the lit band would slide away
    // from the coasts.
    const double scale = rect.width() / span;
    // A faint grid of meridians and parallels every 15 degrees.
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    for (double lon = -180; lon <= 180; lon += 15) {
        const double x = rect.center().x() + (lon - centreLon) * scale;
        if (x > rect.left() && x < rect.right())
            p.drawLine(QLineF(x, rect.top(), x, rect.bottom()));
    }
    for (double lat = -75; lat <= 75; lat += 15) {
        // Subtracted because latitude grows upwards while y grows downwards.
        const double y = rect.center().y() - (lat - view.centreLatitude) * scale;
        if (y > rect.top() && y < rect.bottom())
            p.drawLine(QLineF(rect.left(), y, rect.right(), y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    drawLand(p, rect, centreLon, view.centreLatitude, span);

    // The zone's own strip, always 1/1.6 or 62.5% of the width and centred. In a picture 272 wide
    // it runs from 51 to 221.
    const QRectF band(rect.center().x() + (view.west - centreLon) * scale, rect.top(),
                      (view.east - view.west) * scale, rect.height());
    // The radius exceeds half the band's width, so the glow is dimmed but not gone at the band's
    // sides, with an alpha of about 13 out of 46.
    QRadialGradient glow(band.center(), band.width() * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 46));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(band, glow);
    p.save();
    // Replaces the rounded clip until the restore below. The band begins 18.75% in from the side,
    // so it stays clear of the 10-unit corners in pictures at least 54 wide.
    p.setClipRect(band);
    p.setBrush(QColor(255, 255, 255, 120));
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    // The same projection as the faint pass, so the bright land falls exactly on top of it.
    drawLand(p, rect, centreLon, view.centreLatitude, span);
    p.restore();
    // Meridians marking the zone's edges.
    QPen edge(QColor(255, 255, 255, 90), 1, Qt::DashLine);
    // Drawn after the band's clip is lifted, since that clip would cut away the outer half of each
    // line.
    p.setPen(edge);
    p.drawLine(QLineF(band.topLeft(), band.bottomLeft()));
    p.drawLine(QLineF(band.topRight(), band.bottomRight()));
    p.restore();
    return true;
}

// Matches names exactly. Sizes are checked in the helper, so a known name with an empty size also
// gives a null pixmap here, except for the forward arrow, which is handed on.
QPixmap ModesArt::named(const QString& name, const QSizeF& size) {
    if (name == QLatin1String("arrow-forward"))
        return ShellArt::named(name, size);
    if (name == QLatin1String("arrow-forward-grey"))
        return paint(size, [](QPainter& p, const QRectF& r) { chevron(p, r, QVColors::averageGrey()); });
    if (name == QLatin1String("TOPS"))
        return paint(size, [](QPainter& p, const QRectF& r) {
            // A gold medal with a star.
            const QRectF disc =
                r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
            // Centred up and to the left of the disc's middle, so the medal looks lit from that
            // side.
            QRadialGradient gold(disc.center() - QPointF(disc.width() * 0.2, disc.height() * 0.2),
                                 disc.width() * 0.7);
            gold.setColorAt(0, QColor(255, 226, 120));
            gold.setColorAt(1, QColor(206, 150, 30));
            p.setPen(QPen(QColor(160, 110, 20), std::max(1.0, r.width() / 32)));
            p.setBrush(gold);
            p.drawEllipse(disc);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(star(disc.center(), disc.width() * 0.32, disc.width() * 0.14));
        });
    if (name == QLatin1String("icon-faciles"))
        return paint(size, [](QPainter& p, const QRectF& r) {
            // A green disc with a leaf.
            const QRectF disc =
                r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
            p.setPen(Qt::NoPen);
            p.setBrush(QVColors::green());
            p.drawEllipse(disc);
            const QPointF c = disc.center();
            // Half the side of the leaf's box; the tips sit at its lower left and upper right
            // corners.
            const double s = disc.width() * 0.3;
            QPainterPath leaf;
            leaf.moveTo(c + QPointF(-s, s));
            // The first curve bulges up and left on its way to the upper tip, the second returns
            // down and right.
            leaf.cubicTo(c + QPointF(-s, -s * 0.6), c + QPointF(s * 0.2, -s), c + QPointF(s, -s));
            leaf.cubicTo(c + QPointF(s, s * 0.2), c + QPointF(s * 0.6, s), c + QPointF(-s, s));
            p.setBrush(Qt::white);
            p.drawPath(leaf);
            // The vein uses the disc's green, so it reads as a cut through the white leaf.
            p.setPen(QPen(QVColors::green(), std::max(1.0, r.width() / 28), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-s * 0.9, s * 0.9), c + QPointF(s * 0.55, -s * 0.55));
        });
    if (name == QLatin1String("mac_bg-elites"))
        return paint(size, [](QPainter& p, const QRectF& r) {
            // A light ground under dark texts, with soft orange bands.
            QLinearGradient bg(r.topLeft(), r.bottomRight());
            bg.setColorAt(0, QColor(255, 252, 246));
            bg.setColorAt(1, QColor(250, 238, 222));
            p.fillRect(r, bg);
            p.setPen(Qt::NoPen);
            QColor band = QVColors::orange();
            // Nearly transparent, 16 out of 255, to keep the texts above readable.
            band.setAlpha(16);
            p.setBrush(band);
            // Stripe and gap are equally wide. At a height of 60 the step is 36, so stripes begin
            // at -60, 12, 84 and so on.
            const double step = std::max(24.0, r.height() * 0.6);
            // Each stripe leans right by the full height, so starting one height left of the edge
            // lets the first one cover the top left corner.
            for (double x = -r.height(); x < r.width(); x += step * 2) {
                QPolygonF stripe({QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()),
                                  QPointF(x + r.height() + step, r.top()), QPointF(x + step, r.bottom())});
                p.drawPolygon(stripe);
            }
        });
    return {};
}

} // namespace qv
