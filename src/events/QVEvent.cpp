/*
 * Builds events from decoded JSON and reads typed values back out of their fields. Parsing never
 * rejects an event: a number that cannot be read becomes -1 and an unusable field list becomes
 * empty. The accessors search the fields anew at each call, and log an error when they run out of
 * fields to try. Field texts become numbers through one strict parser, so stray characters never
 * yield a partial number.
 */
#include "events/QVEvent.h"

#include "platform/QVLog.h"

#include <QJsonArray>
#include <QJsonValue>

#include <limits>

namespace qv {

namespace {
qint64 integerAt(const QJsonObject& dictionary, const QString& key) {
    const QJsonValue v = dictionary.value(key);
    // A missing key and a number written as a string, such as "12", both end here with -1.
    if (!v.isDouble())
        return -1;
    // Whole numbers as written; 64-bit integers keep their exact value.
    const qint64 exact = v.toInteger(std::numeric_limits<qint64>::min());
    // The minimum doubles as the "not a whole number" mark, so it needs a second look. 2.5 yields
    // the mark but differs from it as a double, giving -1; a real -9223372036854775808 equals it
    // and is returned.
    if (exact != std::numeric_limits<qint64>::min() || v.toDouble() == double(exact))
        return exact;
    return -1;
}
} // namespace

QVEvent::QVEvent(qint64 receiverID, qint64 senderID, qint64 timestamp, QList<QVEventFieldPtr> fields)
    : m_receiverID(receiverID)
    , m_senderID(senderID)
    , m_timestamp(timestamp)
    , m_fields(std::move(fields)) {}

QVEventPtr QVEvent::fromDictionary(const QJsonObject& dictionary) {
    QList<QVEventFieldPtr> fields;
    const QJsonValue list = dictionary.value(QStringLiteral("fields"));
    if (list.isArray()) {
        const QJsonArray array = list.toArray();
        // The list is taken whole or not at all: two objects followed by the number 7 give an
        // event with no fields, not one with two.
        bool allObjects = true;
        for (const QJsonValue& element : array)
            allObjects = allObjects && element.isObject();
        if (allObjects) {
            fields.reserve(array.size());
            for (const QJsonValue& element : array)
                fields.append(QVEventField::fromDictionary(element.toObject()));
        }
    }
    return std::make_shared<const QVEvent>(integerAt(dictionary, QStringLiteral("receiverID")),
                                           integerAt(dictionary, QStringLiteral("senderID")),
                                           integerAt(dictionary, QStringLiteral("timestamp")),
                                           std::move(fields));
}

std::optional<qint64> QVEvent::strictDecimal(const QString& text) {
    qsizetype digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A sign is accepted only in first place and is not counted as a digit, so "-5" passes,
        // while "5-" fails below and a lone "-" fails the digit count.
        if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-')))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    // toLongLong takes the sign but not "+"; strip it here.
    const qint64 value = (text.startsWith(QLatin1Char('+')) ? text.mid(1) : text).toLongLong(&ok, 10);
    // Digits alone do not ensure a fit: "9223372036854775808" is one above the qint64 maximum, so
    // ok is false and nothing is returned.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 QVEvent::step() const {
    // Only the first field's data counts, so the order of the fields matters. A stored "-1" gives
    // the same result as a missing step, but without the log line.
    if (!m_fields.isEmpty()) {
        if (const auto& data = m_fields.first()->data())
            if (const auto value = strictDecimal(*data))
                return *value;
    }
    QVLog::error(QStringLiteral("QVEvent step not found..."));
    return -1;
}

qint64 QVEvent::tableID() const {
    // A TABLE_ID field with no value or an unreadable one does not end the search; a later one may
    // still supply the number.
    for (const QVEventFieldPtr& field : m_fields) {
        if (field->name() != QLatin1String("TABLE_ID") || !field->value())
            continue;
        if (const auto value = strictDecimal(*field->value()))
            return *value;
    }
    QVLog::error(QStringLiteral("QVEvent tableID not found..."));
    return -1;
}

std::optional<QString> QVEvent::gameID() const {
    // Unlike the table search, this stops at the first GAME_ID field even if it has no value, and
    // then returns nothing without logging.
    for (const QVEventFieldPtr& field : m_fields)
        if (field->name() == QLatin1String("GAME_ID"))
            return field->value();
    QVLog::error(QStringLiteral("QVEvent gameID not found..."));
    return std::nullopt;
}

QString QVEvent::description() const {
    QString text = QStringLiteral("Event: rec:") + QString::number(m_receiverID) + QStringLiteral(" send:") +
                   QString::number(m_senderID) + QStringLiteral(" timestamp:") +
                   QString::number(m_timestamp) + QStringLiteral(" \n");
    for (const QVEventFieldPtr& field : m_fields)
        text += QStringLiteral("    ") + field->description() + QLatin1Char('\n');
    return text;
}

} // namespace qv
