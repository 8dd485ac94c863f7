#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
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
// - "listAuthorComments": three authors, whose avatars are served by GET below "/authors/"; an
//   author's current tournament is the one the player has begun there and not played out, none
//   before he begins one;
// - "getRankingSerie2" and "getPreviousRankingSerie": the series ranking of the current or the
//   previous period (LocalSeriesRanking), paged by "offset" and "nbMaxResult"; offset -1 gives the
//   page around the player.
class LocalModeRoutes : public QObject {
public:
    static inline const QString kAvatarPrefix = QStringLiteral("/authors/");

    LocalModeRoutes(GameServer& server, LocalServerState& state);

    static QJsonArray authors();
    // One page of the series ranking; offset -1 is the page around the player.
    static QJsonObject seriesPage(LocalServerState& state, const QString& serie, qint64 offset, qint64 nbMax,
                                  qint64 playerID, bool previous);
};

} // namespace qv::local
