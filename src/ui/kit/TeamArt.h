#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QStringList>

namespace qv {

// Our own pictures of the team championship: the division badges "division0" to "division6" in
// their dark and white ("w") forms, and the championship's cup "championshipw".
class TeamArt {
public:
    TeamArt() = delete;

    static constexpr int kBadgeSide = 40;

    static bool contains(const QString& name);
    static QStringList names();
    // A null pixmap for an unknown name.
    static QPixmap named(const QString& name, const QSizeF& size);
};

} // namespace qv
