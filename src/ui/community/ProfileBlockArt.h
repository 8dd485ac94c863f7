#pragma once

#include <QPixmap>
#include <QString>

namespace qv {

// The pictures of the profile blocks, drawn in code: "icon-no-fede", "notif-teams", "icon-no-team",
// and the line icons "pq-points", "perf", "team-arrow", "bids", "cards", "club", "calendar".
class ProfileBlockArt {
public:
    ProfileBlockArt() = delete;

    // A null pixmap for another name.
    static QPixmap named(const QString& name, int side);
};

} // namespace qv
