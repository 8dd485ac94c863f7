/*
 * Reads a replay comparison in two steps: the name and value attributes first, then up to three
 * result rows, each stamped with the result type found among the attributes.
 */
#include "records/ReplayResult.h"

#include "platform/JsonReader.h"

namespace qv {

ReplayResult ReplayResult::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    ReplayResult replay;

    // Attribute values come in whatever JSON type the server chose, so numbers are read leniently.
    for (const auto& [name, value] : r.keyValuePairs("attributes")) {
        const auto number = JsonReader::toInt64(value, JsonReader::Mode::Lenient);
        // An attribute that gives no number is skipped, so its field keeps the value it had.
        if (!number)
            continue;
        if (name == QLatin1String("ResultType"))
            replay.m_resultType = qint32(*number);
        else if (name == QLatin1String("NbTotalPlayer"))
            replay.m_nbTotalPlayer = qint32(*number);
    }

    // Must be called after the attribute loop, or the rows would be stamped with the default type
    // 0. An absent object gives a null row.
    const auto row = [&](const char* key) -> TournamentResultPtr {
        const auto object = r.object(QLatin1String(key));
        if (!object)
            return nullptr;
        auto result = TournamentResult::resultWithDictionary(*object);
        result->setResultType(replay.m_resultType);
        return result;
    };
    replay.m_mostPlayedResults = row("resultMostPlayed");
    replay.m_playerResults = row("resultPlayer");
    replay.m_replayResults = row("resultReplay");
    return replay;
}

} // namespace qv
