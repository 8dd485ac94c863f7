#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qv {

class QVTVGameEvent;
using QVTVGameEventPtr = std::shared_ptr<const QVTVGameEvent>;

// One step of a broadcast table. Its identity is its step number `Id` alone. Events never change
// once read, so the value text is parsed once, when the event is made, and kept with the deal index
// it carries: replaying a table reads them many times.
class QVTVGameEvent {
public:
    QVTVGameEvent() = default;
    QVTVGameEvent(qint64 Id, QString tableId, QString type, std::optional<QString> value, double timestamp);

    // Only a JSON text is kept as the value.
    static QVTVGameEventPtr fromDictionary(const QJsonObject& dictionary);

    qint64 Id() const { return m_Id; }
    const QString& tableId() const { return m_tableId; }
    // Upper case: "DEAL", "BID", "CARD", "TRICK", "STATUS", ...
    const QString& type() const { return m_type; }
    const std::optional<QString>& value() const { return m_value; }
    // Milliseconds since 1970.
    double timestamp() const { return m_timestamp; }

    // The value read as a JSON object; none for no value, a bad text (logged as a warning when the
    // event was made) or any other JSON value.
    const std::optional<QJsonObject>& valueDictionary() const { return m_valueDictionary; }
    // The integer under "dealIndex" of the value.
    std::optional<qint64> dealIndex() const { return m_dealIndex; }

    // Log texts: fields joined by one blank, the value last when there is one.
    QString description() const;      // table, date, id, type
    QString debugDescription() const; // table, id, type
    QString shortDescription() const; // type

    bool operator==(const QVTVGameEvent& other) const { return m_Id == other.m_Id; }

private:
    void parseValue();
    QString withValue(QString text) const;

    qint64 m_Id = 0;
    QString m_tableId;
    QString m_type;
    std::optional<QString> m_value;
    double m_timestamp = 0;
    std::optional<QJsonObject> m_valueDictionary;
    std::optional<qint64> m_dealIndex;
};

inline size_t qHash(const QVTVGameEvent& event, size_t seed = 0) {
    return ::qHash(event.Id(), seed);
}

} // namespace qv
