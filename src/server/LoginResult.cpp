/*
 * Turns the sign-in answer into a typed result. Each value is type-checked on its own, so one bad
 * value does not spoil the others.
 */
#include "server/LoginResult.h"

namespace qv {

std::shared_ptr<LoginResult> LoginResult::fromDictionary(const QJsonObject& dictionary) {
    // make_shared cannot reach the private constructor.
    std::shared_ptr<LoginResult> result(new LoginResult);
    const QJsonValue sessionID = dictionary.value(QLatin1String("sessionID"));
    // An empty string still counts as present; only another type or a missing key leaves the
    // optional unset.
    if (sessionID.isString())
        result->m_sessionID = sessionID.toString();
    const QJsonValue privileges = dictionary.value(QLatin1String("privileges"));
    if (privileges.isString())
        result->m_privileges = privileges.toString();
    const QJsonValue playerInfo = dictionary.value(QLatin1String("playerInfo"));
    if (playerInfo.isObject())
        result->m_playerInfo = playerInfo.toObject();
    const QJsonValue contextInfo = dictionary.value(QLatin1String("contextInfo"));
    if (contextInfo.isObject())
        result->m_contextInfo = ContextInfo::fromDictionary(contextInfo.toObject());
    const QJsonValue created = dictionary.value(QLatin1String("createPlayerOnLogin"));
    // Only a JSON true counts; a number such as 1 gives false.
    result->m_accountCreated = created.isBool() && created.toBool();
    return result;
}

} // namespace qv
