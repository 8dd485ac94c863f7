#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace qv {

// The popup after a replayed deal: the deal, its category and the table that replays it again
// (held weakly; Play again reaches it when it can restart).
struct ReplayResultSetup {
    QString dealID;
    qint64 categoryID = -1;
    QPointer<QObject> table = {};
};

} // namespace qv
