#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>

namespace qv {

// Request records.
//
// A call's input record is any type with `QJsonObject toJson() const`; its member names are the
// JSON keys the server expects. Build the object with JsonRecord so that the wire rules hold in one
// place:
//   - an empty std::optional is left out (never written as null);
//   - integers are written as JSON integers (64-bit ids stay exact);
//   - a QDateTime is written as whole milliseconds since 1970.
//
//   struct PlayBidRecord {
//       QString bid;
//       qint64 gameID = -1;
//       std::optional<QString> conventions;
//       QJsonObject toJson() const {
//           return JsonRecord().set("bid", bid).set("gameID", gameID).set("conventions",
//           conventions).toJson();
//       }
//   };
//   send(ApiRequest::make(APIService::game, "playBid", PlayBidRecord{...}), completion);
//
// Calls without a record pass nothing (ApiRequest::nilParameters).
class JsonRecord {
public:
    JsonRecord() = default;
    explicit JsonRecord(QJsonObject start)
        : m_object(std::move(start)) {}

    JsonRecord& set(const QString& key, const QJsonValue& value) {
        m_object.insert(key, value);
        return *this;
    }
    JsonRecord& set(const QString& key, const QString& value) { return set(key, QJsonValue(value)); }
    JsonRecord& set(const QString& key, const char* value) { return set(key, QString::fromUtf8(value)); }
    JsonRecord& set(const QString& key, bool value) { return set(key, QJsonValue(value)); }
    JsonRecord& set(const QString& key, double value) { return set(key, QJsonValue(value)); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonRecord& set(const QString& key, T value) {
        return set(key, QJsonValue(qint64(value)));
    }
    JsonRecord& set(const QString& key, const QDateTime& value) {
        return set(key, QJsonValue(qint64(value.toMSecsSinceEpoch())));
    }
    JsonRecord& set(const QString& key, const QStringList& value) {
        return set(key, QJsonValue(QJsonArray::fromStringList(value)));
    }
    JsonRecord& set(const QString& key, const QJsonObject& value) { return set(key, QJsonValue(value)); }
    JsonRecord& set(const QString& key, const QJsonArray& value) { return set(key, QJsonValue(value)); }
    template <typename T> JsonRecord& set(const QString& key, const std::optional<T>& value) {
        if (value)
            set(key, *value);
        return *this;
    }

    QJsonObject toJson() const { return m_object; }

private:
    QJsonObject m_object;
};

template <typename T>
concept RequestRecord = requires(const T& record) {
    { record.toJson() } -> std::convertible_to<QJsonObject>;
};

} // namespace qv
