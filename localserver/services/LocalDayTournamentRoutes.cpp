#include "services/LocalDayTournamentRoutes.h"

#include "core/GameServer.h"
#include "state/LocalServerState.h"

#include <QJsonDocument>

namespace qv::local {

namespace {

const QString kTournament = QStringLiteral("tournament");
const QString kResult = QStringLiteral("result");

// The answer with the tournament of its table renamed, as the series names it.
ScriptedAnswer withTournamentID(ScriptedAnswer answer, const QString& tournamentID) {
    QJsonObject body = QJsonDocument::fromJson(answer.body).object();
    QJsonObject data = body.value(QLatin1String("data")).toObject();
    QJsonObject table = data.value(QLatin1String("tableTournament")).toObject();
    if (table.isEmpty())
        return answer;
    QJsonObject tournament = table.value(QLatin1String("tournament")).toObject();
    tournament.insert(QStringLiteral("tourIDstr"), tournamentID);
    table.insert(QStringLiteral("tournament"), tournament);
    data.insert(QStringLiteral("tableTournament"), table);
    body.insert(QStringLiteral("data"), data);
    answer.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return answer;
}

} // namespace

LocalDayTournamentRoutes::LocalDayTournamentRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {
    m_store.setPlayedDeals([&state](qint64 playerID, const QString& tournamentID) {
        qint64 played = 0;
        for (const auto& game : state.games().gamesOf(playerID))
            if (game->finished && game->tournamentID == tournamentID)
                ++played;
        return played;
    });

    server.addRoute(kTournament, QStringLiteral("getTimezoneTournaments"), [this](const RecordedRequest& r) {
        return ScriptedAnswer::data(
            QJsonObject{{"tournaments", m_store.timezoneTournaments(m_state.playerFor(r).value_or(0))}});
    });

    struct Series {
        qint64 category;
        const char* summary;
    };
    for (const Series& s :
         {Series{10, "getSerieTopChallengeSummary"}, Series{29, "getSerieEasyChallengeSummary"}}) {
        const qint64 category = s.category;
        server.addRoute(kResult, QString::fromLatin1(s.summary), [this, category](const RecordedRequest& r) {
            const QString refusal = m_store.seriesException(category);
            if (!refusal.isEmpty())
                return ScriptedAnswer::exception(refusal, refusal);
            return ScriptedAnswer::data(
                m_store.seriesSummary(category, r.json().value(QLatin1String("nbArchives")).toInteger(10)));
        });
    }
}

std::optional<ScriptedAnswer> LocalDayTournamentRoutes::archives(const RecordedRequest& r) const {
    const QJsonObject in = r.json();
    if (in.value(QLatin1String("categoryID")).toInteger() != 6 || !m_store.ownsDayArchives())
        return std::nullopt;
    return ScriptedAnswer::data(m_store.dayArchives(m_state.playerFor(r).value_or(0),
                                                    in.value(QLatin1String("offset")).toInteger(),
                                                    in.value(QLatin1String("count")).toInteger(10)));
}

std::optional<ScriptedAnswer> LocalDayTournamentRoutes::seriesRefusal(qint64 category) const {
    const QString refusal = m_store.seriesException(category);
    if (refusal.isEmpty())
        return std::nullopt;
    return ScriptedAnswer::exception(refusal, refusal);
}

ScriptedAnswer LocalDayTournamentRoutes::inSeriesTournament(ScriptedAnswer start, qint64 category) {
    return withTournamentID(std::move(start), m_store.seriesTournamentToPlay(category));
}

} // namespace qv::local
