#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>
#include <optional>

namespace qv::json {

// Strict readers of answer values: a value of another JSON type (null included) gives nothing.

// A whole JSON number that fits 64 bits.
inline std::optional<qint64> integer(const QJsonValue& v) {
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d)
        return std::nullopt;
    // toInteger keeps 64-bit integers exact; a whole double outside the range gives the sentinel back.
    const qint64 i = v.toInteger(0);
    if (i == 0 && d != 0.0)
        return std::nullopt;
    return i;
}

inline std::optional<double> number(const QJsonValue& v) {
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

inline std::optional<bool> boolean(const QJsonValue& v) {
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

inline std::optional<QString> string(const QJsonValue& v) {
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// A text that is a base-10 integer and nothing else (an optional sign, then digits) that fits 64 bits.
inline std::optional<qint64> decimal(const QString& text) {
    if (text.isEmpty() || text.trimmed().size() != text.size())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An array whose elements are all texts.
inline std::optional<QStringList> stringList(const QJsonValue& v) {
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isString())
            return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

} // namespace qv::json
