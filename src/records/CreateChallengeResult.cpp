/*
 * Reads a challenge's ID and two server times from a JSON answer.
 */
#include "records/CreateChallengeResult.h"

#include "platform/JsonReader.h"

namespace qv {

CreateChallengeResult CreateChallengeResult::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    CreateChallengeResult c;
    c.m_challengeID = r.int64("challengeID").value_or(0);
    // A time that cannot be read becomes a null QDateTime; test it before comparing.
    c.m_currentServerDate = r.msDate("currentTS").value_or(QDateTime());
    c.m_expirationDate = r.msDate("expirationTS").value_or(QDateTime());
    return c;
}

} // namespace qv
