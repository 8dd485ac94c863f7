#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qv {

// Reads the fields of a decoded server answer. A key counts as given only when it is present and
// not null; a value that cannot be read in the reader's mode counts as not given as well, so the
// caller keeps its default with `value_or`. Nothing here throws or asserts on outside input.
//
// Strict: a number field takes only a JSON number, a boolean only a JSON boolean.
// Lenient: number fields also take booleans (0/1) and texts (a text that is no number reads 0);
// boolean fields also take numbers (non-zero) and texts ("true", "yes" or a non-zero number).
// Texts, objects and arrays are always taken only as their own JSON type.
class JsonReader {
public:
    enum class Mode { Strict, Lenient };

    explicit JsonReader(QJsonObject object, Mode mode = Mode::Strict);

    const QJsonObject& source() const { return m_object; }
    Mode mode() const { return m_mode; }

    // Present and not null, whatever its type.
    bool has(const QString& key) const;
    QJsonValue value(const QString& key) const { return m_object.value(key); }

    // Integers are exact over the whole 64-bit range; a fractional number is truncated toward zero.
    std::optional<qint64> int64(const QString& key) const;
    // The 64-bit read cut to its low 32 bits.
    std::optional<qint32> int32(const QString& key) const;
    // A negative number counts as not given.
    std::optional<quint64> uint64(const QString& key) const;
    std::optional<double> real(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QString> text(const QString& key) const;
    std::optional<QJsonObject> object(const QString& key) const;
    std::optional<QJsonArray> array(const QString& key) const;
    // The objects of an array in order; an element that is no object is dropped with a log line.
    std::optional<QList<QJsonObject>> objectArray(const QString& key) const;
    // An array of {"key": name, "value": value} objects as pairs in order; an entry whose key is not a
    // text or whose value is missing or null is skipped.
    QList<std::pair<QString, QJsonValue>> keyValuePairs(const QString& key) const;
    // Milliseconds since 1970 as a UTC date on whole seconds (truncated toward zero); beyond the
    // range of dates, nothing.
    std::optional<QDateTime> msDate(const QString& key) const;

    static std::optional<qint64> toInt64(const QJsonValue& value, Mode mode);
    static std::optional<double> toReal(const QJsonValue& value, Mode mode);
    static std::optional<bool> toBool(const QJsonValue& value, Mode mode);

    // Whole seconds: the millisecond part is dropped toward zero (-1500 ms gives -1 s).
    static QDateTime dateFromMSecsTruncated(qint64 msecs);
    // The range of dates in milliseconds either side of 1970 (100 million days), as JavaScript
    // has it: a number beyond it is no date the server sends.
    static constexpr double kMaxDateMSecs = 8.64e15;
    // Keeps the fraction (to the millisecond); a value beyond the range of dates, or not finite,
    // gives nothing.
    static std::optional<QDateTime> dateFromMSecs(double msecs);
    // A decimal text of milliseconds, fraction kept; a text that is no number reads 0.
    static std::optional<QDateTime> dateFromMSecsText(const QString& text);
    // Out-of-range values clamp to the 64-bit limits; NaN gives 0.
    static qint64 truncateToInt64(double value);

private:
    QJsonObject m_object;
    Mode m_mode;
};

} // namespace qv
