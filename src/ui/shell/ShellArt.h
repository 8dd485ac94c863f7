#pragma once

#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace qv {

// The main screen's pictures (menu icons, home buttons, back arrows, NEW marks), drawn in code;
// names the kit already draws come from the kit.
class ShellArt {
public:
    ShellArt() = delete;

    static bool contains(const QString& name);
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
