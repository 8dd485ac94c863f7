#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace qv::local {

// One game event as the engine produces it; the server wraps it with the table and game ids.
struct LocalGameEvent {
    QString type;
    QString payload;
    qint64 step = 0;

    bool operator==(const LocalGameEvent&) const = default;

    // The event's fields as the client reads them: every value and data is text, the step and
    // the table id included.
    QJsonArray fields(qint64 tableID, const QString& gameID) const;
    // The whole event; the event log gives the timestamp.
    QJsonObject toJson(qint64 receiverID, qint64 timestamp, qint64 tableID, const QString& gameID) const;
};

using LocalGameEvents = QList<LocalGameEvent>;

} // namespace qv::local
