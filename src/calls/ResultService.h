#pragma once

#include "records/Archives.h"
#include "records/ChallengeSerieData.h"
#include "records/DealResultSummary.h"
#include "records/MainRankingData.h"
#include "records/ReplayResult.h"
#include "records/ResultDealTournament.h"
#include "records/ResultsForDeal.h"
#include "records/SerieRankingForPlayer2.h"
#include "records/SeriesRanking.h"
#include "records/TournamentRanking.h"
#include "records/TrainingSummary.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The calls of the service "result": results of tournaments and deals, archives, series, summaries
// and the main rankings.
//
// A light handle on a CoreServer (the shared one by default); it holds no state, so it may be made where
// needed and dropped while calls are outstanding. Every call goes through CoreServer::send: its completion
// runs later, on the main thread, at most once, and never when the session guard refuses the call. A record
// is none when its key is missing or is no object; the error is then the call's own, usually none. The
// arguments go into the request unchanged.
class ResultService {
public:
    template <typename T> using RecordHandler = std::function<void(const T& record, const ErrorPtr& error)>;
    using BoolHandler = std::function<void(bool result, const ErrorPtr& error)>;

    explicit ResultService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    // ---- Results and archives ----

    void getResultForTournament(const QString& tournamentID, qint64 categoryID, qint64 offset,
                                qint64 nbMaxResult, bool followed, bool orderFinished,
                                RecordHandler<std::optional<TournamentRanking>> completion);
    // The page keeps the category asked for, whatever the answer says.
    void getTournamentArchivesWithCategoryID(qint64 categoryID, qint64 offset, qint64 count,
                                             const std::optional<QString>& authorID,
                                             RecordHandler<std::optional<Archives>> completion);
    void
    getResultDealForTournamentWithCategoryID(qint64 categoryID, const QString& tournamentID,
                                             RecordHandler<std::optional<ResultDealTournament>> completion);
    void getResultForDealWithDealID(const QString& dealID, qint64 categoryID, qint64 offset,
                                    qint64 nbMaxResult, bool groupByContract, bool followed,
                                    RecordHandler<ResultsForDealPtr> completion);
    void getDealResultSummaryWithDealID(const QString& dealID, qint64 categoryID,
                                        qint64 nbMaxMostPlayedContracts,
                                        RecordHandler<std::optional<DealResultSummary>> completion);
    void getGameSummaryForReplayDealWithDealID(const QString& dealID, qint64 categoryID,
                                               RecordHandler<std::optional<ReplayResult>> completion);

    // ---- Series, summaries and rankings ----

    void getSerieSummary2(bool rankingExtract, qint64 nbRankingItems,
                          RecordHandler<std::optional<SerieRankingForPlayer2>> completion);
    void getRankingSerie2WithSerie(const QString& serie, qint64 offset, qint64 nbMaxResult, bool followed,
                                   RecordHandler<std::optional<SeriesRanking>> completion);
    void getPreviousRankingSerieWithPreviousSerie(const QString& previousSerie, qint64 offset,
                                                  qint64 nbMaxResult,
                                                  RecordHandler<std::optional<SeriesRanking>> completion);
    void getTrainingSummary(RecordHandler<std::optional<TrainingSummary>> completion);
    // Resets the last free-training result of a result type (1 match points, 2 IMP).
    void resetLastResultForPlayerWithCategoryID(qint64 categoryID, qint64 resultType, BoolHandler completion);
    // The elite tournaments summary.
    void
    getSerieTopChallengeSummaryWithNbArchives(qint64 nbArchives,
                                              RecordHandler<std::optional<ChallengeSerieData>> completion);
    void getEasyTournamentsSummaryWithNbArchives(qint64 nbArchives,
                                                 RecordHandler<std::optional<ChallengeSerieData>> completion);
    void getMainRankingWithType(const QString& type, const QString& options, qint64 offset,
                                qint64 nbMaxResult, RecordHandler<MainRankingDataPtr> completion);

private:
    CoreServer& m_server;
};

} // namespace qv
