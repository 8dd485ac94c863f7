/*
 * Converts the profile between its JSON form and the record. Reading takes each key strictly by
 * type and falls back to a default, while encode writes the fixed fields first and adds the
 * optional ones only if they hold a value. Some keys differ from the field names, such as
 * "linkMask" for the relationships.
 */
#include "records/PlayerProfile.h"

#include "platform/JsonReader.h"
#include "records/StrictJson.h"

namespace qv {

namespace {

// Accepts JSON numbers only, so a date sent as a numeric text is treated as absent.
std::optional<QDateTime> msecsDate(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    return JsonReader::dateFromMSecs(value.toDouble());
}

} // namespace

PlayerProfilePtr PlayerProfile::fromDictionary(const QJsonObject& dictionary) {
    const auto v = [&dictionary](const char* key) { return dictionary.value(QLatin1String(key)); };
    auto p = std::make_shared<PlayerProfile>(Private());
    p->m_sex = StrictJson::integer(v("sex")).value_or(0);
    p->m_firstName = StrictJson::text(v("firstName"));
    p->m_lastName = StrictJson::text(v("lastName"));
    p->m_town = StrictJson::text(v("town"));
    p->m_playerDescription = StrictJson::text(v("description")).value_or(QString());
    p->m_countryCode = StrictJson::text(v("countryCode")).value_or(QString());
    // The same default as the field's initialiser in the header; change both together.
    p->m_serie = StrictJson::text(v("serie")).value_or(QStringLiteral("SNO"));
    p->m_accountCreationDate = msecsDate(v("periodStartDate"));
    p->m_birthDate = msecsDate(v("birthdate"));
    p->m_hasPhoto = StrictJson::flag(v("avatarPresent")).value_or(false);
    p->m_conventionProfile = StrictJson::integer(v("conventionProfile")).value_or(0);
    p->m_numFriendsAndFollowers = StrictJson::integer(v("numFriendsAndFollowers")).value_or(0);
    p->m_relationships = StrictJson::integer(v("linkMask")).value_or(0);
    return p;
}

QJsonObject PlayerProfile::encode() const {
    QJsonObject o{
        {QStringLiteral("sex"), m_sex},
        {QStringLiteral("description"), m_playerDescription},
        {QStringLiteral("countryCode"), m_countryCode},
        {QStringLiteral("serie"), m_serie},
        {QStringLiteral("avatarPresent"), m_hasPhoto},
        {QStringLiteral("conventionProfile"), m_conventionProfile},
        {QStringLiteral("linkMask"), m_relationships},
        {QStringLiteral("numFriendsAndFollowers"), m_numFriendsAndFollowers},
    };
    // Tests presence, not content: an empty first name is still written, while an absent one
    // leaves the key out.
    if (m_firstName)
        o.insert(QStringLiteral("firstName"), *m_firstName);
    if (m_lastName)
        o.insert(QStringLiteral("lastName"), *m_lastName);
    if (m_town)
        o.insert(QStringLiteral("town"), *m_town);
    // Written under "dateCreation" although fromDictionary reads "periodStartDate", so reading
    // back an encoded profile leaves this date absent.
    if (m_accountCreationDate)
        o.insert(QStringLiteral("dateCreation"), m_accountCreationDate->toMSecsSinceEpoch());
    if (m_birthDate)
        o.insert(QStringLiteral("birthdate"), m_birthDate->toMSecsSinceEpoch());
    return o;
}

} // namespace qv
