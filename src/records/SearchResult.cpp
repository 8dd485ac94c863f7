/*
 * Turns one search hit in JSON into a SearchResult, reading values by their JSON type and filling
 * the fields before the object is handed out.
 */
#include "records/SearchResult.h"

#include "records/QVPlayerLight.h"
#include "records/StrictJson.h"

namespace qv {

SearchResultPtr SearchResult::fromDictionary(const QJsonObject& dictionary) {
    const auto v = [&dictionary](const char* key) { return dictionary.value(QLatin1String(key)); };
    // make_shared needs a public constructor; a member function such as this one can name Private
    // and so supply its argument.
    auto s = std::make_shared<SearchResult>(Private());
    s->m_playerID = StrictJson::integer(v("playerID")).value_or(0);
    s->m_pseudo = StrictJson::text(v("pseudo")).value_or(QString());
    s->m_connected = StrictJson::flag(v("connected")).value_or(false);
    s->m_relationMask = StrictJson::integer(v("relationMask")).value_or(0);
    s->m_serie = StrictJson::text(v("serie")).value_or(QString());
    s->m_avatar = StrictJson::flag(v("avatar")).value_or(false);
    s->m_country = StrictJson::text(v("country")).value_or(QStringLiteral("00"));
    s->m_requestMessage = QVPlayerLight::boundedRequestMessage(StrictJson::text(v("message")));
    // No fallback here: a missing name stays unset instead of becoming empty text.
    s->m_firstName = StrictJson::text(v("firstName"));
    s->m_lastName = StrictJson::text(v("lastName"));
    return s;
}

} // namespace qv
