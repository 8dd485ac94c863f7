/*
 * Holds a catalogue convention with its selectable values and writes it as JSON or as readable
 * text. The id is kept as text and turned into a number only when ID is called, through the strict
 * parser parseCatalogueId.
 */
#include "model/Convention.h"

#include "platform/QVLog.h"

#include <QJsonArray>

namespace qv {

std::optional<qint64> parseCatalogueId(const QString& text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return std::nullopt;
    // Checking each character first refuses surrounding blanks, which toLongLong would accept.
    // "+12" passes as 12, while "-" and " 12" give nothing.
    for (qsizetype k = i; k < text.size(); ++k)
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    // With the digits already checked, this catches numbers too large for 64 bits.
    if (!ok)
        return std::nullopt;
    return v;
}

Convention::Convention(QString id, QString name, std::optional<QString> type, std::optional<QString> desc,
                       QList<ConventionValue> values)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_type(std::move(type))
    , m_desc(std::move(desc))
    , m_values(std::move(values)) {}

// An unreadable id is logged and reported as -1, so callers get no exception or empty optional.
qint64 Convention::ID() const {
    if (const auto v = parseCatalogueId(m_id))
        return *v;
    QVLog::error(QStringLiteral("Convention id is not Int ") + m_name);
    return -1;
}

std::optional<ConventionValue> Convention::getValueWithIndex(qint64 index) const {
    if (index < 0 || index >= m_values.size())
        return std::nullopt;
    return m_values.at(index);
}

QString Convention::description() const {
    QString text = m_name + QLatin1Char('\n') + m_desc.value_or(QStringLiteral("no description")) +
                   QLatin1Char('\n') + QStringLiteral("values count ") + QString::number(m_values.size());
    for (const ConventionValue& v : m_values) {
        text += QLatin1Char('\n');
        text += v.name() ? QStringLiteral("Optional(\"%1\")").arg(*v.name()) : QStringLiteral("nil");
    }
    return text;
}

// The id is written in its original text form. Absent type and desc leave out their keys, while
// "values" is written even when the list is empty.
QJsonObject Convention::toJson() const {
    QJsonObject o{{QStringLiteral("id"), m_id}, {QStringLiteral("name"), m_name}};
    if (m_type)
        o.insert(QStringLiteral("type"), *m_type);
    if (m_desc)
        o.insert(QStringLiteral("desc"), *m_desc);
    QJsonArray values;
    for (const ConventionValue& v : m_values)
        values.append(v.toJson());
    o.insert(QStringLiteral("values"), values);
    return o;
}

} // namespace qv
