/*
 * Builds a shared federation from its JSON texts, then derives the localized country name from the
 * country code just read.
 */
#include "records/Federation.h"

#include "model/LocaleText.h"
#include "platform/JsonReader.h"

namespace qv {

FederationPtr Federation::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto f = std::make_shared<Federation>();
    f->m_ID = r.text(QStringLiteral("ID"));
    f->m_shortName = r.text(QStringLiteral("shortName"));
    f->m_name = r.text(QStringLiteral("name"));
    f->m_countryCode = r.text(QStringLiteral("countryCode"));
    // Tests presence, not content: without a code the localized name stays absent too.
    if (f->m_countryCode)
        f->m_localizedCountryName = LocaleText::localizedCountryName(f->m_countryCode);
    return f;
}

} // namespace qv
