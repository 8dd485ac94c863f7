/*
 * Builds a read-only connected player from JSON, with a fixed default for each value that does not
 * fit.
 */
#include "records/ConnectedPlayer.h"

#include "records/StrictJson.h"

namespace qv {

ConnectedPlayerPtr ConnectedPlayer::fromDictionary(const QJsonObject& dictionary) {
    const auto v = [&dictionary](const char* key) { return dictionary.value(QLatin1String(key)); };
    // make_shared needs a public constructor; the Private tag keeps outside code from calling it,
    // since only this class can name it.
    auto p = std::make_shared<ConnectedPlayer>(Private());
    p->m_playerID = StrictJson::integer(v("playerID")).value_or(-1);
    p->m_avatar = StrictJson::flag(v("avatar")).value_or(false);
    p->m_pseudo = StrictJson::text(v("pseudo")).value_or(QString());
    p->m_serie = StrictJson::text(v("serie")).value_or(QString());
    p->m_countryCode =
        StrictJson::text(v("countryCode")).value_or(QStringLiteral("countryCode_notSpecified"));
    return p;
}

} // namespace qv
