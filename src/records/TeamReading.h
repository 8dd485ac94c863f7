#pragma once

#include "platform/JsonReader.h"
#include "records/JsonRead.h"
#include "records/TournamentResultForPlayer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace qv::TeamReading {

// The reading rules the team records share beyond the strict readers.

// A boolean, or the numbers 0 and 1.
inline std::optional<bool> flag(const QJsonValue& v) {
    if (v.isBool())
        return v.toBool();
    if (const auto i = json::integer(v); i && (*i == 0 || *i == 1))
        return *i == 1;
    return std::nullopt;
}

// Milliseconds since 1970 (the fraction kept); 0 is no date where zeroIsAbsent, and neither is a
// number beyond the range of dates.
inline std::optional<QDateTime> date(const QJsonValue& v, bool zeroIsAbsent) {
    const auto ms = json::number(v);
    if (!ms || (zeroIsAbsent && *ms == 0))
        return std::nullopt;
    return JsonReader::dateFromMSecs(*ms);
}

// An array of objects, each read as T; none when the value is anything else.
template <typename T> std::optional<QList<std::shared_ptr<T>>> list(const QJsonValue& v) {
    if (!v.isArray())
        return std::nullopt;
    QList<std::shared_ptr<T>> out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject())
            return std::nullopt;
        out.append(T::fromDictionary(e.toObject()));
    }
    return out;
}

inline std::optional<QList<TournamentResultForPlayer>> rows(const QJsonValue& v) {
    if (!v.isArray())
        return std::nullopt;
    QList<TournamentResultForPlayer> out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject())
            return std::nullopt;
        out.append(TournamentResultForPlayer::fromDictionary(e.toObject()));
    }
    return out;
}

} // namespace qv::TeamReading
