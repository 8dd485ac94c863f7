#pragma once

#include "events/QVEventField.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class QVEvent;
using QVEventPtr = std::shared_ptr<const QVEvent>;

// One event pushed by the game server (over the socket or from a poll): a small header and the
// ordered fields. The first field names the category ("CATEGORY"); the second, when the category
// has one, the type ("TYPE") or, for a reply to a socket call, the request ("id"). Two events are
// the same only when they are the same object.
class QVEvent {
public:
    QVEvent(qint64 receiverID, qint64 senderID, qint64 timestamp, QList<QVEventFieldPtr> fields);

    // Never fails: a header value that is missing or not an integer gives -1; "fields" that is not
    // an array of objects gives no field at all.
    static QVEventPtr fromDictionary(const QJsonObject& dictionary);

    qint64 receiverID() const { return m_receiverID; }
    qint64 senderID() const { return m_senderID; }
    // Server time of the event, in milliseconds since 1970.
    qint64 timestamp() const { return m_timestamp; }
    const QList<QVEventFieldPtr>& fields() const { return m_fields; }

    // The first field's data as a strict decimal integer; -1 (with an error line) otherwise.
    qint64 step() const;
    // The value of the first "TABLE_ID" field holding a decimal integer; -1 (with an error line).
    qint64 tableID() const;
    // The value of the first "GAME_ID" field as it is; none (with an error line) without one.
    std::optional<QString> gameID() const;

    // The text form of the log: a header line, then one indented line per field.
    QString description() const;

    // At least one digit after an optional sign, nothing else, within the 64-bit range.
    static std::optional<qint64> strictDecimal(const QString& text);

private:
    qint64 m_receiverID;
    qint64 m_senderID;
    qint64 m_timestamp;
    QList<QVEventFieldPtr> m_fields;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::QVEventPtr)
