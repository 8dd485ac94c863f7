#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace qv {

// The pictures of the settings screens, drawn in code: arrows, the close cross, radio marks and the
// conventions menu icons. A picture the shell or the kit already draws comes from there.
class SettingsArt {
public:
    SettingsArt() = delete;

    static bool contains(const QString& name);
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
