#include "services/LocalSeriesRanking.h"

#include "model/BridgeHelper.h"
#include "services/LocalPlayerStanding.h"
#include "services/LocalRankingRoutes.h"
#include "state/LocalAccount.h"
#include "state/LocalServerState.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace qv::local {

namespace {

constexpr qint64 kGeneratedBase = 200000;
// Ids of one series' generated players; each series has its own, so that an id names one player.
constexpr qint64 kSeriesBlock = 1000;
static_assert(LocalSeriesRanking::kGeneratedPlayers <= kSeriesBlock);

// The series whose generated players have a profile: every series the client knows, the accounts'
// own first so that its players keep the first ids.
const QStringList& knownSeries() {
    static const QStringList codes = [] {
        QStringList list = BridgeHelper::serieNames();
        list.removeAll(LocalAccount::kSerie);
        list.prepend(LocalAccount::kSerie);
        return list;
    }();
    return codes;
}

LocalSeriesRanking::Row generatedRow(const QString& serie, qint64 i) {
    const qsizetype known = knownSeries().indexOf(serie);
    LocalSeriesRanking::Row row;
    // Any other code shares the block after the known ones, whose ids name nobody.
    row.playerID = kGeneratedBase + kSeriesBlock * (known < 0 ? knownSeries().size() : known) + i;
    row.pseudo = QStringLiteral("Serie%1Player%2").arg(serie).arg(i + 1);
    row.countryCode = QStringLiteral("FR");
    row.avatar = i % 3 == 0;
    // Never online: only an account can take an invitation.
    row.connected = false;
    row.trend = int(i % 3) - 1;
    // The rows at the end played too little for the period to rank them.
    const bool ranked = i < LocalSeriesRanking::kGeneratedPlayers - LocalSeriesRanking::kGeneratedUnranked;
    row.tournaments = ranked ? 30 - i % 25 : 1;
    if (ranked)
        row.result = i == 0 ? 1.0 : 0.75 - 0.5 * double(i) / double(LocalSeriesRanking::kGeneratedPlayers);
    return row;
}

} // namespace

std::optional<std::pair<QString, LocalSeriesRanking::Row>>
LocalSeriesRanking::generatedPlayer(qint64 playerID) {
    const qint64 block = (playerID - kGeneratedBase) / kSeriesBlock;
    const qint64 i = (playerID - kGeneratedBase) % kSeriesBlock;
    if (playerID < kGeneratedBase || block >= knownSeries().size() || i >= kGeneratedPlayers)
        return std::nullopt;
    const QString& serie = knownSeries().at(block);
    return std::make_pair(serie, generatedRow(serie, i));
}

std::optional<QJsonObject> LocalSeriesRanking::madeUpStatus(LocalServerState& state, qint64 playerID) {
    // No series ranking lists a main ranking's player: his series without a rank.
    if (const auto generated = localGeneratedPlayer(playerID))
        return QJsonObject{{"serie", generated->value(QLatin1String("serie"))}, {"rank", -1}};
    if (const auto member = generatedPlayer(playerID))
        return LocalSeriesRanking(state, member->first).statusOf(playerID);
    return std::nullopt;
}

QList<std::pair<QString, LocalSeriesRanking::Row>> LocalSeriesRanking::generatedPlayers() {
    QList<std::pair<QString, Row>> out;
    for (const QString& serie : knownSeries())
        for (qint64 i = 0; i < kGeneratedPlayers; ++i)
            out.append({serie, generatedRow(serie, i)});
    return out;
}

LocalSeriesRanking::LocalSeriesRanking(LocalServerState& state, const QString& serie, const QDateTime& at)
    : m_serie(serie) {
    const qint64 rankedGenerated = kGeneratedPlayers - kGeneratedUnranked;
    QList<Row> ranked;
    QList<Row> unranked;
    for (qint64 i = 0; i < kGeneratedPlayers; ++i) {
        const Row row = generatedRow(serie, i);
        (i < rankedGenerated ? ranked : unranked).append(row);
    }
    QList<Row> accounts;
    QSet<qint64> accountIDs;
    if (serie == LocalAccount::kSerie)
        for (const auto& account : state.accounts().all()) {
            accountIDs.insert(account->playerID);
            const LocalPlayerStanding standing = LocalPlayerStanding::of(state, account->playerID, at);
            Row row;
            row.playerID = account->playerID;
            row.pseudo = account->pseudo;
            row.countryCode = account->countryCode();
            row.avatar = !account->avatar.isEmpty();
            row.connected = state.isOnline(account->playerID);
            row.tournaments = standing.seriesTournaments;
            row.result = standing.seriesRanked() ? standing.seriesResult : 0.0;
            (standing.seriesRanked() ? ranked : accounts).append(row);
        }
    // A player with a result equal to a generated player's stands above him in the list.
    const auto isAccount = [&accountIDs](const Row& r) { return accountIDs.contains(r.playerID); };
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Row& a, const Row& b) {
        if (a.result != b.result)
            return a.result > b.result;
        return isAccount(a) && !isAccount(b);
    });
    // Players level on a result share the rank after those strictly above them.
    for (qsizetype i = 0; i < ranked.size(); ++i)
        ranked[i].rank =
            i > 0 && ranked.at(i).result == ranked.at(i - 1).result ? ranked.at(i - 1).rank : i + 1;
    std::stable_sort(accounts.begin(), accounts.end(), [](const Row& a, const Row& b) {
        return a.pseudo.compare(b.pseudo, Qt::CaseInsensitive) < 0;
    });
    m_rows = ranked + unranked + accounts;
    // The trends of the ranked accounts count every member of the series.
    for (Row& row : m_rows)
        if (row.rank > 0 && isAccount(row))
            row.trend = trendOf(row.rank, size());
}

qint64 LocalSeriesRanking::indexOf(qint64 playerID) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).playerID == playerID)
            return i;
    return -1;
}

QJsonObject LocalSeriesRanking::toJson(const Row& row) {
    return QJsonObject{{"playerID", row.playerID},
                       {"playerPseudo", row.pseudo},
                       {"rank", row.rank},
                       {"result", row.result},
                       {"trend", row.trend},
                       {"nbTournamentPlayed", row.tournaments},
                       {"countryCode", row.countryCode},
                       {"avatarPresent", row.avatar},
                       {"connected", row.connected}};
}

QJsonObject LocalSeriesRanking::statusOf(qint64 playerID) const {
    const qint64 index = indexOf(playerID);
    const Row row = index >= 0 ? m_rows.at(index) : Row{};
    return QJsonObject{{"serie", m_serie},     {"rank", row.rank},   {"nbPlayerInSerie", size()},
                       {"result", row.result}, {"trend", row.trend}, {"nbTournamentPlayed", row.tournaments}};
}

int LocalSeriesRanking::trendOf(qint64 rank, qint64 players) {
    // Multiplying keeps the fifth in whole numbers: of 301 players, rank 60 gives 300 and moves
    // up, rank 61 gives 305 and stays.
    return rank > 0 && rank * 5 <= players ? 1 : 0;
}

QDateTime LocalSeriesRanking::periodStart(const QDateTime& at) {
    const QDate day = at.toUTC().date();
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0), Qt::UTC);
}

QDateTime LocalSeriesRanking::periodEnd(const QDateTime& at) {
    // The end is the month's last minute, so any time in March gives 31 March 23:59:00 UTC.
    return periodStart(at).addMonths(1).addSecs(-60);
}

} // namespace qv::local
