/*
 * Answers the requests for day tournaments and for the two challenge series through a
 * LocalModeStore, which asks back through the callbacks set in the constructor for standings,
 * played tournaments and the first day. A request is resolved to a player, 0 when unknown, and
 * handed to the store, whose callbacks read the finished games and those begun at a table. The
 * fixture methods work the other way: they have the game routes play real deals, which the same
 * callbacks later find as history. The callbacks and routes keep references to the state, the game
 * routes and this object.
 */
#include "services/LocalDayTournamentRoutes.h"

#include "core/GameServer.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalResultRoutes.h"
#include "state/LocalServerState.h"

#include <QJsonDocument>
#include <QSet>

namespace qv::local {

namespace {

const QString kTournament = QStringLiteral("tournament");
const QString kResult = QStringLiteral("result");

// The player's tournaments among his finished games that `counts` keeps, in one pass: the deals he
// finished in each, when the last, and how they were scored; then those he has begun at a table
// and finished no deal of yet.
QList<LocalModeStore::TournamentPlayed>
playedTournaments(const LocalServerState& state, qint64 playerID,
                  const std::function<bool(const LocalGameRecord&)>& counts,
                  const QList<LocalGameRoutes::Begun>& begun) {
    QList<LocalModeStore::TournamentPlayed> plays;
    // Maps a tournament to its position in `plays`. A position stays valid when the list grows,
    // where a pointer to an element might not.
    QHash<QString, qsizetype> at;
    // One set for the whole pass, not one per tournament: a deal ID is counted where it is first
    // met.
    QSet<QString> deals;
    for (const auto& game : state.games().finishedOf(playerID)) {
        if (!counts(*game))
            continue;
        auto it = at.constFind(game->tournamentID);
        if (it == at.constEnd()) {
            it = at.insert(game->tournamentID, plays.size());
            // The result type comes from the first game met of the tournament; later games only
            // change the count and the date.
            plays.append({game->tournamentID, 0, 0, LocalGameRoutes::resultTypeOf(game->record)});
        }
        LocalModeStore::TournamentPlayed& play = plays[*it];
        const QString dealID = game->record.value(QLatin1String("dealIDstr")).toString();
        // A deal finished twice counts once: games on deals A, B and A give 2 played.
        if (!deals.contains(dealID)) {
            deals.insert(dealID);
            ++play.played;
        }
        // The latest date is kept whatever order the games come in. A record without a date reads
        // as 0 and changes nothing.
        play.lastPlay = std::max(play.lastPlay, game->record.value(QLatin1String("date")).toInteger());
    }
    for (const LocalGameRoutes::Begun& b : begun)
        if (!at.contains(b.id)) {
            // Recorded here too, so an ID that comes twice among the begun ones gives a single
            // row. Such a row has 0 deals played and the time it was begun as its last play.
            at.insert(b.id, plays.size());
            plays.append({b.id, 0, b.begunAt, b.resultType});
        }
    return plays;
}

} // namespace

LocalDayTournamentRoutes::LocalDayTournamentRoutes(GameServer& server, LocalServerState& state,
                                                   LocalGameRoutes& games)
    : QObject(&server)
    , m_state(state)
    , m_games(games) {
    m_store.setStandings([&state, &games](qint64 playerID, const QString& tournamentID, qint64 resultType) {
        const LocalResultRoutes::Standing place =
            LocalResultRoutes::standing(state, playerID, tournamentID, resultType);
        LocalModeStore::Standing out{place.played,
                                     place.result,
                                     place.rank,
                                     place.players,
                                     0,
                                     games.runningIndex(playerID, tournamentID)};
        // The result standing gives no date, so it is taken from the player's finished games of
        // this tournament: dates 100 and 250 give 250.
        for (const auto& game : state.games().gamesOf(playerID))
            if (game->finished && game->tournamentID == tournamentID)
                out.lastPlay = std::max(out.lastPlay, game->record.value(QLatin1String("date")).toInteger());
        return out;
    });
    m_store.setPlayedDays([&state, &games](qint64 playerID) {
        // Day tournaments are recognised among the finished games by the "TZ-" their ID starts
        // with; those begun come from the game routes by category.
        return playedTournaments(
            state, playerID,
            [](const LocalGameRecord& game) { return game.tournamentID.startsWith(QLatin1String("TZ-")); },
            games.begun(playerID, LocalGameRoutes::kDayCategory));
    });
    m_store.setSeriesStandings([&state](qint64 playerID, const QString& tournamentID, qint64 resultType) {
        const LocalResultRoutes::Standing place =
            LocalResultRoutes::standing(state, playerID, tournamentID, resultType, true);
        // No date is looked up for a series and no running deal is given, hence the fixed 0 and -1
        // at the end.
        return LocalModeStore::Standing{place.played, place.result, place.rank, place.players, 0, -1};
    });
    m_store.setPlayedSeries([&state, &games](qint64 playerID, qint64 category) {
        return playedTournaments(
            state, playerID,
            [category](const LocalGameRecord& game) {
                // Either sign is enough: an ID that the store reads as one of this series, or the
                // category kept in the game's record.
                return LocalModeStore::seriesNumber(category, game.tournamentID) ||
                       game.record.value(QLatin1String("categoryID")).toInteger() == category;
            },
            games.begun(playerID, category));
    });
    // The first day is that of the server's first look at the lists; the days count on from it.
    m_store.setAnchor([this, &state] {
        // A reference, so the insert below changes the state's own book and the next call finds
        // the anchor there.
        QJsonObject& book = state.tournamentBook();
        const QJsonValue kept = book.value(QLatin1String("dayAnchor"));
        if (kept.isDouble())
            return QDateTime::fromMSecsSinceEpoch(kept.toInteger(), Qt::UTC);
        // The store's clock and not the system's, so that the anchor and the lists counted from it
        // follow the same time.
        const QDateTime now = m_store.now();
        book.insert(QStringLiteral("dayAnchor"), now.toMSecsSinceEpoch());
        return now;
    });

    server.addRoute(kTournament, QStringLiteral("getTimezoneTournaments"), [this](const RecordedRequest& r) {
        // An unknown caller is served as player 0 and still gets the list.
        const qint64 playerID = m_state.playerFor(r).value_or(0);
        return ScriptedAnswer::data(QJsonObject{{"tournaments", m_store.timezoneTournaments(playerID)}});
    });

    struct Series {
        qint64 category;
        const char* summary;
    };
    for (const Series& s :
         {Series{10, "getSerieTopChallengeSummary"}, Series{29, "getSerieEasyChallengeSummary"}}) {
        // Copied so that the handler can hold it by value; `s` is gone once the loop ends.
        const qint64 category = s.category;
        server.addRoute(kResult, QString::fromLatin1(s.summary), [this, category](const RecordedRequest& r) {
            // An empty text means the series is open. Otherwise the text serves as both the type
            // and the message of the exception.
            const QString refusal = m_store.seriesException(category);
            if (!refusal.isEmpty())
                return ScriptedAnswer::exception(refusal, refusal);
            return ScriptedAnswer::data(
                m_store.seriesSummary(m_state.playerFor(r).value_or(0), category,
                                      r.json().value(QLatin1String("nbArchives")).toInteger(10)));
        });
    }
}

std::optional<ScriptedAnswer> LocalDayTournamentRoutes::archives(const RecordedRequest& r) {
    const QJsonObject in = r.json();
    const qint64 category = in.value(QLatin1String("categoryID")).toInteger();
    const qint64 playerID = m_state.playerFor(r).value_or(0);
    if (LocalModeStore::isSeriesCategory(category))
        return ScriptedAnswer::data(m_store.seriesArchives(playerID, category,
                                                           in.value(QLatin1String("offset")).toInteger(),
                                                           in.value(QLatin1String("count")).toInteger(10)));
    // 6 is the day tournaments' category, the one playHistory looks for as well. For other
    // categories nullopt leaves the answer to the caller.
    if (category != 6)
        return std::nullopt;
    return ScriptedAnswer::data(m_store.dayArchives(playerID, in.value(QLatin1String("offset")).toInteger(),
                                                    in.value(QLatin1String("count")).toInteger(10)));
}

void LocalDayTournamentRoutes::playHistory(qint64 playerID) {
    // Leaves out the 0 that stands for an unknown caller elsewhere in this class.
    if (playerID <= 0)
        return;
    QJsonObject& book = m_state.tournamentBook();
    QJsonArray seeded = book.value(QLatin1String("daySeeded")).toArray();
    // The book remembers who already has a history, so a second call adds no games.
    if (seeded.contains(playerID))
        return;
    seeded.append(playerID);
    book.insert(QStringLiteral("daySeeded"), seeded);
    // Takes the first start of category 6, or a default one if the game routes list none.
    const auto start = [] {
        for (const LocalGameRoutes::Start& s : LocalGameRoutes::starts())
            if (s.category == 6)
                return s;
        return LocalGameRoutes::Start{};
    }();
    // Two deals of one zone, the whole of the next, within the last hour; the older ones a day apart.
    const QDateTime now = m_store.now();
    // Drops by 10 after each pair, even when the zone is skipped: list 0 has zone 1 at 60 minutes
    // ago and zone 2 at 50, list 1 has them at 40 and 30.
    qint64 minutesAgo = 60;
    for (qint64 list = 0; list < 2; ++list)
        for (const auto& [zone, deals] : {std::pair<qint64, qint64>{1, 2}, {2, LocalModeStore::kDealCount}}) {
            // The store may be set up with fewer zones than the two used here.
            if (zone < m_store.zoneCount())
                m_games.playOut(playerID, start, m_store.currentDayTournamentID(list, zone),
                                list == 0 ? 2 : 1, deals, now.addSecs(-60 * minutesAgo));
            minutesAgo -= 10;
        }
    // Passed out, one deal each is enough for a row: every game stored is read again for each row
    // of each page, so a fixture that needs hundreds of rows keeps their games few.
    const bool passedOut = m_store.oldDayArchivesPassedOut();
    const auto how = passedOut ? LocalGameRoutes::PlayOut::PassedOut : LocalGameRoutes::PlayOut::Robots;
    // The first old tournament falls one day ago, the second two days ago, and so on.
    for (qint64 i = 0; i < m_store.oldDayArchives(); ++i)
        m_games.playOut(playerID, start, LocalModeStore::oldDayTournamentID(i),
                        LocalModeStore::oldDayResultType(i), passedOut ? 1 : LocalModeStore::kDealCount,
                        now.addDays(-(i + 1)), how);
    // Saved once after the whole history, which also keeps the mark set at the start.
    m_state.save();
}

std::optional<ScriptedAnswer> LocalDayTournamentRoutes::seriesRefusal(qint64 category) const {
    // The same question as the summary routes ask, so starting a series and showing it are refused
    // for the same reasons.
    const QString refusal = m_store.seriesException(category);
    if (refusal.isEmpty())
        return std::nullopt;
    return ScriptedAnswer::exception(refusal, refusal);
}

QString LocalDayTournamentRoutes::seriesTournamentToPlay(const RecordedRequest& r, qint64 category) const {
    return m_store.seriesTournamentToPlay(m_state.playerFor(r).value_or(0), category);
}

void LocalDayTournamentRoutes::playSeries(qint64 playerID, qint64 category, qint64 finished,
                                          qint64 runningDeals) {
    LocalGameRoutes::Start start{};
    for (const LocalGameRoutes::Start& s : LocalGameRoutes::starts())
        if (s.category == category)
            start = s;
    // The loop leaves the default start when no category matches; nothing is played then.
    if (playerID <= 0 || start.category != category)
        return;
    // The older ones an hour apart, the last just played.
    const QDateTime now = m_store.now();
    // One round more than `finished`, the extra one for the running tournament. With finished 2
    // and runningDeals 3, two full tournaments are dated 3 and 2 hours ago, then 3 deals 1 hour
    // ago.
    for (qint64 i = 0; i <= finished; ++i) {
        const qint64 deals = i < finished ? LocalModeStore::kDealCount : runningDeals;
        // Reached with the default of 0 on the last round: the history then ends with a finished
        // tournament.
        if (deals <= 0)
            break;
        // Asked again in each round, because the answer depends on what the player has played so
        // far, including the round before.
        const QString id = m_store.seriesTournamentToPlay(playerID, category);
        m_games.playOut(playerID, start, id, LocalModeStore::seriesResultType(category), deals,
                        now.addSecs(-3600 * (finished - i + 1)));
    }
    m_state.save();
}

} // namespace qv::local
