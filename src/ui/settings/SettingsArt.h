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
    // An on/off switch as the kit draws one: a pill-shaped track, green when on, and a round knob
    // at the end of its state.
    static QPixmap switchPicture(bool on, const QSizeF& size);
};

} // namespace qv
