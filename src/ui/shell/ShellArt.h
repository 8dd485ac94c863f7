#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;
class QPen;

namespace qv {

// The main screen's pictures (menu icons, home buttons, back arrows, NEW marks), drawn in code;
// names the kit already draws come from the kit.
class ShellArt {
public:
    ShellArt() = delete;

    static bool contains(const QString& name);
    static QPixmap named(const QString& name, const QSizeF& size);

    // The application's own icon: a white card with the four suits on the brand's dark blue, at
    // the sizes desktops ask for.
    static QIcon applicationIcon();

    // For the screens above the shell that draw pictures of their own the same way.
    static QPen line(const QColor& color, qreal width = 1.8);
    // draw paints in a 24 × 24 box; the picture is that box scaled to size, sharp on the screen.
    static QPixmap render(const std::function<void(QPainter&)>& draw, const QSizeF& size);
};

} // namespace qv
