#pragma once

#include <QDateTime>
#include <QString>

namespace qv {

// A read marker: the message a room was read up to.
struct MessageIDAndDate {
    QString ID;
    QDateTime date;
};

} // namespace qv
