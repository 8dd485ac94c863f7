/*
 * Fills a profile from JSON through one lenient reader. Values that are missing end either as an
 * unset optional or as a fixed default, so a sparse answer still gives a usable record.
 */
#include "records/Profile.h"

#include "platform/JsonReader.h"

namespace qv {

ProfilePtr Profile::profileWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    // Treats an empty text like a missing one, so "town": "" leaves the town unset and an empty
    // country code falls back to "00".
    const auto filled = [&r](const char* key) -> std::optional<QString> {
        const auto v = r.text(QLatin1String(key));
        return v && !v->isEmpty() ? v : std::nullopt;
    };
    auto p = std::make_shared<Profile>();
    p->m_sex = r.int64(QStringLiteral("sex")).value_or(0);
    p->m_firstName = filled("firstName");
    p->m_lastName = filled("lastName");
    p->m_town = filled("town");
    p->m_playerDescription = filled("description");
    p->m_countryCode = filled("countryCode").value_or(QStringLiteral("00"));
    // The server writes -1 or 0 for an unknown birth date.
    if (const auto ms = r.int64(QStringLiteral("birthdate")); ms && *ms != -1 && *ms != 0)
        p->m_birthDate = JsonReader::dateFromMSecsTruncated(*ms);
    p->m_accountCreationDate = r.msDate(QStringLiteral("dateCreation"));
    p->m_hasPhoto = r.boolean(QStringLiteral("avatar")).value_or(false);
    return p;
}

} // namespace qv
