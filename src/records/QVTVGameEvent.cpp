/*
 * Turns one JSON step of a table into an immutable event and formats it for the log.
 * fromDictionary reads the fields and hands them to the constructor, which stores them and then
 * parses the value text once. The three descriptions share withValue, which appends the raw value
 * text, not the parsed object.
 */
#include "records/QVTVGameEvent.h"

#include "platform/JsonReader.h"
#include "platform/QVLog.h"
#include "records/LiveReading.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>

#include <utility>

namespace qv {

QVTVGameEvent::QVTVGameEvent(qint64 Id, QString tableId, QString type, std::optional<QString> value,
                             double timestamp)
    : m_Id(Id)
    , m_tableId(std::move(tableId))
    , m_type(std::move(type))
    , m_value(std::move(value))
    , m_timestamp(timestamp) {
    // Runs in the body, when m_value is already set and both parsed fields are still empty.
    parseValue();
}

QVTVGameEventPtr QVTVGameEvent::fromDictionary(const QJsonObject& dictionary) {
    return std::make_shared<const QVTVGameEvent>(
        live::integer(dictionary, "id").value_or(0), live::text(dictionary, "tableID").value_or(QString()),
        live::text(dictionary, "type").value_or(QString()), live::text(dictionary, "value"),
        live::number(dictionary, "timestamp").value_or(0));
}

// The value {"dealIndex":3} fills the dictionary and gives deal index 3; the array [3] is valid
// JSON, so it leaves both empty without a warning.
void QVTVGameEvent::parseValue() {
    if (!m_value)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_value->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        QVLog::warning(error.errorString());
        return;
    }
    if (!document.isObject())
        return;
    m_valueDictionary = document.object();
    m_dealIndex = live::integer(*m_valueDictionary, "dealIndex");
}

// Works on its own copy of the text. A value that is present but empty still adds the blank.
QString QVTVGameEvent::withValue(QString text) const {
    if (m_value)
        text += QLatin1Char(' ') + *m_value;
    return text;
}

QString QVTVGameEvent::description() const {
    // A timestamp of 1500 shows as 1970-01-01T00:00:01.500Z.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(JsonReader::truncateToInt64(m_timestamp), Qt::UTC);
    // The four-argument arg substitutes in one pass, so a text like %2 inside a table id is not
    // taken for a marker.
    return withValue(QStringLiteral("%1 %2 %3 %4")
                         .arg(m_tableId, date.toString(Qt::ISODateWithMs), QString::number(m_Id), m_type));
}

QString QVTVGameEvent::debugDescription() const {
    return withValue(QStringLiteral("%1 %2 %3").arg(m_tableId, QString::number(m_Id), m_type));
}

QString QVTVGameEvent::shortDescription() const {
    return withValue(m_type);
}

} // namespace qv
