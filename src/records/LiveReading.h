#pragma once

#include "model/Contract.h"
#include "records/JsonRead.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// Seat of a live seat letter: exactly "N" 0, "E" 1, "S" 2, "W" 3; any other text -1.
qint64 liveSeatForLetter(const QString& letter);

// The contract of an object's "contractType", "declarer" and "contract" keys; nothing when one of
// them is missing or of another kind, or the contract text is empty. Type 0 is the passed-out
// contract; 2 and 3 force doubled and redoubled whatever the text says.
std::optional<Contract> liveContractFromDictionary(const QJsonObject& dictionary);

// Strict key readers shared by the live records: a missing key, a null or a value of another kind
// gives nothing, so the caller keeps its default.
namespace live {

inline std::optional<QString> text(const QJsonObject& d, const char* key) {
    return json::string(d.value(QLatin1String(key)));
}
inline std::optional<qint64> integer(const QJsonObject& d, const char* key) {
    return json::integer(d.value(QLatin1String(key)));
}
inline std::optional<double> number(const QJsonObject& d, const char* key) {
    return json::number(d.value(QLatin1String(key)));
}
inline std::optional<bool> boolean(const QJsonObject& d, const char* key) {
    return json::boolean(d.value(QLatin1String(key)));
}
// Milliseconds since 1970, the fraction of a second kept.
std::optional<QDateTime> date(const QJsonObject& d, const char* key);

// A nested record, a new one for each reading; none when the value is no object.
template <typename T> std::shared_ptr<T> record(const QJsonObject& d, const char* key) {
    const QJsonValue v = d.value(QLatin1String(key));
    return v.isObject() ? T::fromDictionary(v.toObject()) : nullptr;
}

// One record per element in order; one element that is no object empties the whole list.
template <typename T> QList<std::shared_ptr<T>> records(const QJsonObject& d, const char* key) {
    const QJsonValue v = d.value(QLatin1String(key));
    if (!v.isArray())
        return {};
    const QJsonArray array = v.toArray();
    QList<std::shared_ptr<T>> out;
    out.reserve(array.size());
    for (const QJsonValue& e : array) {
        if (!e.isObject())
            return {};
        out.append(T::fromDictionary(e.toObject()));
    }
    return out;
}

} // namespace live

} // namespace qv
