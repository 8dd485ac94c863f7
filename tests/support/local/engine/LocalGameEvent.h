#pragma once

#include <QList>
#include <QString>

namespace qv::test {

// One game event as the engine produces it; the server wraps it with the table and game ids.
struct LocalGameEvent {
    QString type;
    QString payload;
    qint64 step = 0;

    bool operator==(const LocalGameEvent&) const = default;
};

using LocalGameEvents = QList<LocalGameEvent>;

} // namespace qv::test
