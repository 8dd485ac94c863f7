/*
 * Reads a club from JSON, where absent texts stay unset, and joins its address parts into one
 * line.
 */
#include "records/Club.h"

#include "model/LocaleText.h"
#include "platform/JsonReader.h"

namespace qv {

ClubPtr Club::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto c = std::make_shared<Club>();
    c->m_ID = r.text(QStringLiteral("ID"));
    c->m_name = r.text(QStringLiteral("name"));
    c->m_city = r.text(QStringLiteral("city"));
    c->m_countryCode = r.text(QStringLiteral("countryCode"));
    c->m_address = r.text(QStringLiteral("address"));
    c->m_zipCode = r.text(QStringLiteral("zipCode"));
    // A club counts as validated unless the answer says otherwise, matching the field's initial
    // value.
    c->m_validated = r.boolean(QStringLiteral("validated")).value_or(true);
    return c;
}

QString Club::fullAddress() const {
    QString text;
    // The separator goes in front of a part only once there is text, so "1 High St" and "75001"
    // without a city give "1 High St, 75001".
    const auto append = [&text](const QString& part) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += part;
    };
    for (const std::optional<QString>* part : {&m_address, &m_city, &m_zipCode})
        if (*part && !(*part)->isEmpty())
            append(**part);
    if (m_countryCode)
        if (const auto country = LocaleText::localizedCountryName(m_countryCode))
            append(*country);
    return text;
}

} // namespace qv
