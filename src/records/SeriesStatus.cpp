/*
 * Builds a series record from a JSON dictionary in one pass through a lenient reader, with 0 or an
 * empty text for values that yield nothing.
 */
#include "records/SeriesStatus.h"

#include "platform/JsonReader.h"

namespace qv {

SeriesStatusPtr SeriesStatus::statusWithDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto s = std::make_shared<SeriesStatus>();
    // Stays optional, so no series can be told from an empty one.
    s->m_serie = r.text(QStringLiteral("serie"));
    s->m_rank = r.int64(QStringLiteral("rank")).value_or(0);
    s->m_numPlayerInSerie = r.int64(QStringLiteral("nbPlayerInSerie")).value_or(0);
    s->m_result = float(r.real(QStringLiteral("result")).value_or(0.0));
    s->m_trend = r.int32(QStringLiteral("trend")).value_or(0);
    s->m_nbTournamentPlayed = r.int64(QStringLiteral("nbTournamentPlayed")).value_or(0);
    s->m_history = r.text(QStringLiteral("historic")).value_or(QString());
    return s;
}

} // namespace qv
