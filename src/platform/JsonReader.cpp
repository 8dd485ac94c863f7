/*
 * Turns the fields of a JSON object into typed optional values. The keyed methods fetch a value
 * and hand it to the static converters with the reader's mode, or check its JSON type directly for
 * texts, objects and arrays. The narrower integers and the dates build on the 64-bit read, and the
 * key-value pairs build on the object array. A missing key yields an undefined value, which each
 * converter turns into no value.
 */
#include "platform/JsonReader.h"

#include "platform/QVLog.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

bool given(const QJsonValue& v) {
    return !v.isUndefined() && !v.isNull();
}

// Lenient reading of a numeric text: a whole number exactly, else a decimal, else 0.
double textAsReal(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? d : 0.0;
}

// The integer reading comes first because a double cannot hold every integer beyond 2^53:
// "9007199254740993" stays exact. "12.7" fails as an integer and is cut to 12, and "abc" gives 0.
qint64 textAsInt64(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok)
        return i;
    const double d = t.toDouble(&ok);
    return ok ? JsonReader::truncateToInt64(d) : 0;
}

} // namespace

JsonReader::JsonReader(QJsonObject object, Mode mode)
    : m_object(std::move(object))
    , m_mode(mode) {}

bool JsonReader::has(const QString& key) const {
    return given(m_object.value(key));
}

qint64 JsonReader::truncateToInt64(double value) {
    // NaN has to go first: it fails both comparisons below and would reach the cast, whose result
    // is then undefined.
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable as a double; anything at or beyond it would overflow.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    // The test is strict because -2^63 itself fits in 64 bits and may be cast.
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value); // truncates toward zero
}

std::optional<qint64> JsonReader::toInt64(const QJsonValue& v, Mode mode) {
    if (v.isDouble()) {
        // Integers parsed from the text are held exactly; only a fractional or huge value goes
        // through the double.
        constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
        // The smallest 64-bit number marks "not a whole number in range". If it is the real value,
        // the detour through the double still returns it, as -2^63 is exact there. 1.5 takes the
        // detour and gives 1; 1e30 clamps to the maximum.
        const qint64 exact = v.toInteger(sentinel);
        if (exact != sentinel)
            return exact;
        return truncateToInt64(v.toDouble());
    }
    if (mode == Mode::Strict)
        return std::nullopt;
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isString())
        return textAsInt64(v.toString());
    return std::nullopt;
}

std::optional<double> JsonReader::toReal(const QJsonValue& v, Mode mode) {
    if (v.isDouble())
        return v.toDouble();
    if (mode == Mode::Strict)
        return std::nullopt;
    if (v.isBool())
        return v.toBool() ? 1.0 : 0.0;
    if (v.isString())
        return textAsReal(v.toString());
    return std::nullopt;
}

std::optional<bool> JsonReader::toBool(const QJsonValue& v, Mode mode) {
    if (v.isBool())
        return v.toBool();
    if (mode == Mode::Strict)
        return std::nullopt;
    if (v.isDouble())
        return v.toDouble() != 0.0;
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        // Any other text gives false, not "no value": "no" and "abc" read as 0, while "2" is true.
        return t == QLatin1String("true") || t == QLatin1String("yes") || textAsReal(t) != 0.0;
    }
    return std::nullopt;
}

std::optional<qint64> JsonReader::int64(const QString& key) const {
    return toInt64(m_object.value(key), m_mode);
}

std::optional<qint32> JsonReader::int32(const QString& key) const {
    // Only the low half survives, without clamping: 4294967297, which is 2^32 + 1, gives 1.
    if (const auto v = int64(key))
        return static_cast<qint32>(*v);
    return std::nullopt;
}

std::optional<quint64> JsonReader::uint64(const QString& key) const {
    if (const auto v = int64(key); v && *v >= 0)
        return static_cast<quint64>(*v);
    return std::nullopt;
}

std::optional<double> JsonReader::real(const QString& key) const {
    return toReal(m_object.value(key), m_mode);
}

std::optional<bool> JsonReader::boolean(const QString& key) const {
    return toBool(m_object.value(key), m_mode);
}

std::optional<QString> JsonReader::text(const QString& key) const {
    const QJsonValue v = m_object.value(key);
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

std::optional<QJsonObject> JsonReader::object(const QString& key) const {
    const QJsonValue v = m_object.value(key);
    if (v.isObject())
        return v.toObject();
    return std::nullopt;
}

std::optional<QJsonArray> JsonReader::array(const QString& key) const {
    const QJsonValue v = m_object.value(key);
    if (v.isArray())
        return v.toArray();
    return std::nullopt;
}

std::optional<QList<QJsonObject>> JsonReader::objectArray(const QString& key) const {
    // No value means the key holds no array; an empty array, or one whose elements were all
    // dropped, gives an empty list.
    const auto values = array(key);
    if (!values)
        return std::nullopt;
    QList<QJsonObject> objects;
    objects.reserve(values->size());
    for (const QJsonValue& v : *values) {
        if (v.isObject())
            objects.append(v.toObject());
        else
            QVLog::warning(QStringLiteral("JSON: element of \"%1\" is not an object, dropped").arg(key));
    }
    return objects;
}

QList<std::pair<QString, QJsonValue>> JsonReader::keyValuePairs(const QString& key) const {
    QList<std::pair<QString, QJsonValue>> pairs;
    const auto entries = objectArray(key);
    // Here a missing array and an empty one look the same to the caller. Duplicate names are all
    // kept, in order.
    if (!entries)
        return pairs;
    for (const QJsonObject& entry : *entries) {
        const QJsonValue name = entry.value(QLatin1String("key"));
        const QJsonValue value = entry.value(QLatin1String("value"));
        if (name.isString() && given(value))
            pairs.append({name.toString(), value});
    }
    return pairs;
}

std::optional<QDateTime> JsonReader::msDate(const QString& key) const {
    // A number that is none (infinite, NaN) is no date either, though int64 reads it.
    if (const QJsonValue v = m_object.value(key); v.isDouble() && !std::isfinite(v.toDouble()))
        return std::nullopt;
    // The number is made a double before abs, since the smallest 64-bit integer has no positive
    // counterpart. In lenient mode a text works too, and one that is no number becomes 0, which is
    // the start of 1970.
    if (const auto ms = int64(key); ms && std::abs(double(*ms)) <= kMaxDateMSecs)
        return dateFromMSecsTruncated(*ms);
    return std::nullopt;
}

QDateTime JsonReader::dateFromMSecsTruncated(qint64 msecs) {
    // Integer division drops the milliseconds, so 1999 gives second 1.
    return QDateTime::fromSecsSinceEpoch(msecs / 1000, Qt::UTC);
}

std::optional<QDateTime> JsonReader::dateFromMSecs(double msecs) {
    // The check comes before llround, whose result is unspecified for NaN and for values too large
    // for the integer type. Inside the range 1500.6 gives 1501 ms.
    if (!std::isfinite(msecs) || std::abs(msecs) > kMaxDateMSecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(msecs), Qt::UTC);
}

std::optional<QDateTime> JsonReader::dateFromMSecsText(const QString& text) {
    // An unreadable text therefore gives the start of 1970, not an empty result.
    return dateFromMSecs(textAsReal(text));
}

} // namespace qv
