#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct RecordedRequest;
struct ScriptedAnswer;

// The calls of the mode entrances and of the replay result, on the local server:
// - "getResultSummaryForReplayDeal": the player's newest finished game of a deal against the first
//   one, and the most played contract of the deal's field;
// - "viewGame" and "viewGameForDealScoreAndContract": a finished game, or the deal of a result row
//   without a game, as the viewer opens it;
// - "getTournamentArchives" of category 8: kSeriesArchives series tournaments;
// - "listAuthorComments": three authors, the last without a tournament, whose avatars are served
//   by GET below "/authors/";
// - "getRankingSerie2" and "getPreviousRankingSerie": one series of kSeriesPlayers players with the
//   player at kSeriesPlayerRank, paged by "offset" and "nbMaxResult"; offset -1 gives the page
//   around the player.
class LocalModeRoutes {
public:
    static constexpr qint64 kSeriesPlayers = 300;
    static constexpr qint64 kSeriesPlayerRank = 173;
    // The rows at the end that the period did not rank.
    static constexpr qint64 kSeriesUnranked = 6;
    static constexpr qint64 kSeriesArchives = 230;
    static inline const QString kAvatarPrefix = QStringLiteral("/authors/");

    LocalModeRoutes() = delete;

    static void install(GameServer& server, LocalServerState& state);
    // The series archives (category 8), nothing for other categories.
    static std::optional<ScriptedAnswer> seriesArchives(const RecordedRequest& request);

    static QJsonArray authors();
    // A page of the series archives (category 8): runs of 40 in periods A, B, A, C...; the first
    // two not finished, some without played deals.
    static QJsonObject seriesArchivesPage(qint64 offset, qint64 count);
    // The rank a series result (a fraction) earns among the series' generated players.
    static qint64 seriesRankFor(double result);
    // One page of the series ranking; offset -1 is the page around the player.
    static QJsonObject seriesPage(const QString& serie, qint64 offset, qint64 nbMax, qint64 playerID,
                                  const QString& pseudo, bool previous);
};

} // namespace qv::local
