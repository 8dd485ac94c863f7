#include "ui/settings/SettingsArt.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/ShellArt.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace qv {

namespace {

using Draw = std::function<void(QPainter&)>; // in a 24 × 24 box

void chevron(QPainter& p, bool left) {
    const qreal x = left ? 15 : 9;
    const qreal tip = left ? 8 : 16;
    p.drawPolyline(QPolygonF({QPointF(x, 5), QPointF(tip, 12), QPointF(x, 19)}));
}

// The large radio marks of the first-choice rows: white on the row's blue.
void bigRadio(QPainter& p, bool on) {
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7.5, 7.5, 9, 9));
    }
}

const QHash<QString, Draw>& table() {
    static const QHash<QString, Draw> t = [] {
        QHash<QString, Draw> h;
        const QColor grey = QVColors::textOnBackground();
        const QColor accent = QVColors::blue();
        h.insert(QStringLiteral("arrow-forward-grey"), [grey](QPainter& p) {
            p.setPen(ShellArt::line(grey));
            chevron(p, false);
        });
        h.insert(QStringLiteral("cross-grey"), [grey](QPainter& p) {
            p.setPen(ShellArt::line(grey));
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
        });
        h.insert(QStringLiteral("icon-radio-on"), [](QPainter& p) { bigRadio(p, true); });
        h.insert(QStringLiteral("icon-radio-off"), [](QPainter& p) { bigRadio(p, false); });
        // A page with lines: the details of the current profile.
        h.insert(QStringLiteral("mac_cpt-detail"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            for (qreal y : {8.0, 12.0, 16.0})
                p.drawLine(QPointF(8, y), QPointF(16, y));
        });
        // Two arrows in a circle: changing the system.
        h.insert(QStringLiteral("mac_cpt-systeme"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
            p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
            p.drawPolyline(QPolygonF({QPointF(16, 3.5), QPointF(19, 6.5), QPointF(15.5, 8)}));
            p.drawPolyline(QPolygonF({QPointF(8, 20.5), QPointF(5, 17.5), QPointF(8.5, 16)}));
        });
        // An "i" in a circle: the robot's own ways.
        h.insert(QStringLiteral("mac_cpt-spec"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(12, 10.5), QPointF(12, 17));
            p.drawPoint(QPointF(12, 7));
        });
        return h;
    }();
    return t;
}

} // namespace

bool SettingsArt::contains(const QString& name) {
    return table().contains(name) || ShellArt::contains(name) || ImageRegistry::contains(name);
}

QPixmap SettingsArt::named(const QString& name, const QSizeF& size) {
    const auto it = table().constFind(name);
    if (it != table().constEnd())
        return ShellArt::render(*it, size);
    if (ShellArt::contains(name))
        return ShellArt::named(name, size);
    return ImageRegistry::named(name, size);
}

} // namespace qv
