/*
 * Sends the calls of the "result" service, covering tournament and deal results, archives, series,
 * summaries and rankings, and decodes their answers into typed records. Calls with fields fill a
 * request record whose toJson gives the wire names, then pass it to the server with a completion.
 * That completion either reads the record under a named key or uses the default key through
 * wholeAnswerReader. The archives call builds its own completion because its decoder also needs
 * the requested category, and the reset call does so to read a plain boolean.
 */
#include "calls/ResultService.h"

#include "server/CoreServer.h"

namespace qv {

namespace {

// ---- Request records ----

struct GetResultForTournamentInput {
    // The identifier is a string, and its wire name ends in "str". The same holds for the other
    // tournament and deal identifiers here, apart from that of the deal summary.
    QString tournamentIDstr;
    qint64 offset;
    qint64 nbMaxResult;
    bool followed;
    bool orderFinished;
    // Stands last here although getResultForTournament takes it second. It has the same type as
    // offset and nbMaxResult, so filling the braces in parameter order would compile and mix the
    // numbers up.
    qint64 categoryID;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("tournamentIDstr", tournamentIDstr)
            .set("offset", offset)
            .set("nbMaxResult", nbMaxResult)
            .set("followed", followed)
            .set("orderFinished", orderFinished)
            .set("categoryID", categoryID)
            .toJson();
    }
};

struct GetTournamentArchivesInput {
    qint64 categoryID;
    qint64 offset;
    qint64 count;
    // Filled from the authorID parameter of the archives call. It is the one optional field among
    // these records; the others always have a value to send.
    std::optional<QString> commentedAuthorID;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("categoryID", categoryID)
            .set("offset", offset)
            .set("count", count)
            .set("commentedAuthorID", commentedAuthorID)
            .toJson();
    }
};

// The category comes first in this record, while the other deal records start with the identifier.
struct GetResultDealForTournamentInput {
    qint64 categoryID;
    QString tournamentIDstr;
    QJsonObject toJson() const {
        return JsonRecord().set("categoryID", categoryID).set("tournamentIDstr", tournamentIDstr).toJson();
    }
};

struct GetResultForDealInput {
    QString dealIDstr;
    qint64 categoryID;
    qint64 offset;
    qint64 nbMaxResult;
    // Two neighbouring flags of the same type, matched by position: grouping first, then followed.
    // Swapping them would compile and ask for a different list.
    bool groupByContract;
    bool followed;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("dealIDstr", dealIDstr)
            .set("categoryID", categoryID)
            .set("offset", offset)
            .set("nbMaxResult", nbMaxResult)
            .set("groupByContract", groupByContract)
            .set("followed", followed)
            .toJson();
    }
};

// The summary names its deal "dealID", unlike the other deal calls.
struct GetDealResultSummaryInput {
    QString dealID;
    qint64 categoryID;
    qint64 nbMaxMostPlayedContracts;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("dealID", dealID)
            .set("categoryID", categoryID)
            .set("nbMaxMostPlayedContracts", nbMaxMostPlayedContracts)
            .toJson();
    }
};

// Uses "dealIDstr", so this record cannot stand in for the deal summary record above even though
// both carry a deal and a category.
struct GetResultSummaryForReplayDealInput {
    QString dealIDstr;
    qint64 categoryID;
    QJsonObject toJson() const {
        return JsonRecord().set("dealIDstr", dealIDstr).set("categoryID", categoryID).toJson();
    }
};

struct GetSerieSummary2Input {
    bool rankingExtract;
    qint64 nbRankingItems;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("rankingExtract", rankingExtract)
            .set("nbRankingItems", nbRankingItems)
            .toJson();
    }
};

struct GetRankingSerie2Input {
    QString serie;
    qint64 offset;
    qint64 nbMaxResult;
    // This flag is what sets the record apart from the one for the previous series, which has no
    // such field.
    bool followed;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("serie", serie)
            .set("offset", offset)
            .set("nbMaxResult", nbMaxResult)
            .set("followed", followed)
            .toJson();
    }
};

struct GetPreviousRankingSerieInput {
    // The series goes out under "previousSerie", not "serie", so the two ranking records cannot
    // share one definition.
    QString previousSerie;
    qint64 offset;
    qint64 nbMaxResult;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("previousSerie", previousSerie)
            .set("offset", offset)
            .set("nbMaxResult", nbMaxResult)
            .toJson();
    }
};

struct ResetLastResultForPlayerInput {
    qint64 categoryID;
    qint64 resultType;
    QJsonObject toJson() const {
        return JsonRecord().set("categoryID", categoryID).set("resultType", resultType).toJson();
    }
};

// Shared by the top challenge and easy challenge summaries, which differ only in their end point.
// A field added here would go out with both.
struct NbArchivesInput {
    qint64 nbArchives;
    QJsonObject toJson() const { return JsonRecord().set("nbArchives", nbArchives).toJson(); }
};

struct GetMainRankingInput {
    // Both leading fields are strings, so the order of type and options has to match the call.
    QString type;
    QString options;
    qint64 offset;
    qint64 nbMaxResult;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("type", type)
            .set("options", options)
            .set("offset", offset)
            .set("nbMaxResult", nbMaxResult)
            .toJson();
    }
};

// ---- Answer readers ----

template <typename R, typename F> Completion wholeAnswerReader(F completion) {
    // Passes the adapters' default key where other calls name the key of their record. R has to be
    // written out at each call, as it cannot be deduced from the handler; F stays open because
    // some handlers take an optional record and others a pointer, such as MainRankingDataPtr.
    return AnswerAdapters::decodableCompletion<R>(AnswerAdapters::handleModelResponseDefaultKey,
                                                  std::move(completion));
}

} // namespace

// ---- Results and archives ----

void ResultService::getResultForTournament(const QString& tournamentID, qint64 categoryID, qint64 offset,
                                           qint64 nbMaxResult, bool followed, bool orderFinished,
                                           RecordHandler<std::optional<TournamentRanking>> completion) {
    // The arguments are rearranged to fit the record: the category moves from second to last
    // place.
    m_server.send(
        APIService::result, QStringLiteral("getResultForTournament"),
        GetResultForTournamentInput{tournamentID, offset, nbMaxResult, followed, orderFinished, categoryID},
        AnswerAdapters::decodableCompletion<TournamentRanking>("resultTournament", std::move(completion)));
}

void ResultService::getTournamentArchivesWithCategoryID(qint64 categoryID, qint64 offset, qint64 count,
                                                        const std::optional<QString>& authorID,
                                                        RecordHandler<std::optional<Archives>> completion) {
    // The category is captured by value, because the completion runs after this method has
    // returned.
    m_server.send(
        APIService::result, QStringLiteral("getTournamentArchives"),
        GetTournamentArchivesInput{categoryID, offset, count, authorID},
        [categoryID, completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
            // An empty handler cannot be called, so the answer is dropped before anything is
            // decoded.
            if (!completion)
                return;
            // Archives::fromDictionary takes the category as a second argument, which the
            // ready-made completion would not supply. The lambda adds the one from the request: a
            // call for category 7 decodes its answer with 7, whatever the answer itself says.
            AnswerAdapters::handleModelResponse(
                answer, error, AnswerAdapters::handleModelResponseDefaultKey,
                [categoryID](const QJsonObject& o) { return Archives::fromDictionary(o, categoryID); },
                completion);
        });
}

void ResultService::getResultDealForTournamentWithCategoryID(
    qint64 categoryID, const QString& tournamentID,
    RecordHandler<std::optional<ResultDealTournament>> completion) {
    // The key "resultDealTournament" is also used by getResultForDeal, but there it is decoded as
    // another type. Keep each call with its own record type.
    m_server.send(APIService::result, QStringLiteral("getResultDealForTournament"),
                  GetResultDealForTournamentInput{categoryID, tournamentID},
                  AnswerAdapters::decodableCompletion<ResultDealTournament>("resultDealTournament",
                                                                            std::move(completion)));
}

void ResultService::getResultForDealWithDealID(const QString& dealID, qint64 categoryID, qint64 offset,
                                               qint64 nbMaxResult, bool groupByContract, bool followed,
                                               RecordHandler<ResultsForDealPtr> completion) {
    // Despite the key, this answer is read as ResultsForDeal and reaches the handler as a pointer,
    // not as an optional value.
    m_server.send(
        APIService::result, QStringLiteral("getResultForDeal"),
        GetResultForDealInput{dealID, categoryID, offset, nbMaxResult, groupByContract, followed},
        AnswerAdapters::decodableCompletion<ResultsForDeal>("resultDealTournament", std::move(completion)));
}

void ResultService::getDealResultSummaryWithDealID(
    const QString& dealID, qint64 categoryID, qint64 nbMaxMostPlayedContracts,
    RecordHandler<std::optional<DealResultSummary>> completion) {
    // Reads with the default key, unlike the replay summary below, which names its key.
    m_server.send(APIService::result, QStringLiteral("getDealResultSummary"),
                  GetDealResultSummaryInput{dealID, categoryID, nbMaxMostPlayedContracts},
                  wholeAnswerReader<DealResultSummary>(std::move(completion)));
}

void ResultService::getGameSummaryForReplayDealWithDealID(
    const QString& dealID, qint64 categoryID, RecordHandler<std::optional<ReplayResult>> completion) {
    // The end point and the answer key speak of a result summary where the method says game
    // summary; those two strings are what the server sees.
    m_server.send(
        APIService::result, QStringLiteral("getResultSummaryForReplayDeal"),
        GetResultSummaryForReplayDealInput{dealID, categoryID},
        AnswerAdapters::decodableCompletion<ReplayResult>("resultReplayDealSummary", std::move(completion)));
}

// ---- Series, summaries and rankings ----

void ResultService::getSerieSummary2(bool rankingExtract, qint64 nbRankingItems,
                                     RecordHandler<std::optional<SerieRankingForPlayer2>> completion) {
    // The method name matches the end point with its 2, while the answer key is plain
    // "serieSummary".
    m_server.send(
        APIService::result, QStringLiteral("getSerieSummary2"),
        GetSerieSummary2Input{rankingExtract, nbRankingItems},
        AnswerAdapters::decodableCompletion<SerieRankingForPlayer2>("serieSummary", std::move(completion)));
}

void ResultService::getRankingSerie2WithSerie(const QString& serie, qint64 offset, qint64 nbMaxResult,
                                              bool followed,
                                              RecordHandler<std::optional<SeriesRanking>> completion) {
    // The current and the previous ranking share the key "rankingSerie" and the SeriesRanking
    // type, so a change to that record affects both calls.
    m_server.send(APIService::result, QStringLiteral("getRankingSerie2"),
                  GetRankingSerie2Input{serie, offset, nbMaxResult, followed},
                  AnswerAdapters::decodableCompletion<SeriesRanking>("rankingSerie", std::move(completion)));
}

void ResultService::getPreviousRankingSerieWithPreviousSerie(
    const QString& previousSerie, qint64 offset, qint64 nbMaxResult,
    RecordHandler<std::optional<SeriesRanking>> completion) {
    // Takes no followed flag, so a caller cannot limit this ranking the way it can the current
    // one.
    m_server.send(APIService::result, QStringLiteral("getPreviousRankingSerie"),
                  GetPreviousRankingSerieInput{previousSerie, offset, nbMaxResult},
                  AnswerAdapters::decodableCompletion<SeriesRanking>("rankingSerie", std::move(completion)));
}

void ResultService::getTrainingSummary(RecordHandler<std::optional<TrainingSummary>> completion) {
    // The end point ends in 2 although the method name does not. There are no fields to send, so
    // the request is made directly, without a record.
    m_server.send(ApiRequest::make(APIService::result, QStringLiteral("getTrainingSummary2")),
                  wholeAnswerReader<TrainingSummary>(std::move(completion)));
}

void ResultService::resetLastResultForPlayerWithCategoryID(qint64 categoryID, qint64 resultType,
                                                           BoolHandler completion) {
    // Category and result type are both qint64 and are matched by position, category first.
    m_server.send(APIService::result, QStringLiteral("resetLastResultForPlayer"),
                  ResetLastResultForPlayerInput{categoryID, resultType},
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                      // The outcome is read under "status" and not under "result" as in the player
                      // service. The handler is tested first because an empty one cannot be
                      // called.
                      if (completion)
                          AnswerAdapters::handleBoolResponse(answer, error, QStringLiteral("status"),
                                                             completion);
                  });
}

void ResultService::getSerieTopChallengeSummaryWithNbArchives(
    qint64 nbArchives, RecordHandler<std::optional<ChallengeSerieData>> completion) {
    // The top and easy summaries are read as the same type, so nothing in the result tells the
    // caller which of the two it asked for.
    m_server.send(APIService::result, QStringLiteral("getSerieTopChallengeSummary"),
                  NbArchivesInput{nbArchives}, wholeAnswerReader<ChallengeSerieData>(std::move(completion)));
}

void ResultService::getEasyTournamentsSummaryWithNbArchives(
    qint64 nbArchives, RecordHandler<std::optional<ChallengeSerieData>> completion) {
    // The server knows the easy tournaments as "getSerieEasyChallengeSummary", so search for that
    // name and not the method's when following a request.
    m_server.send(APIService::result, QStringLiteral("getSerieEasyChallengeSummary"),
                  NbArchivesInput{nbArchives}, wholeAnswerReader<ChallengeSerieData>(std::move(completion)));
}

void ResultService::getMainRankingWithType(const QString& type, const QString& options, qint64 offset,
                                           qint64 nbMaxResult, RecordHandler<MainRankingDataPtr> completion) {
    // One end point serves every kind of main ranking: type and options go through as given, with
    // no check here, and offset and nbMaxResult choose the part of the list.
    m_server.send(APIService::result, QStringLiteral("getMainRanking"),
                  GetMainRankingInput{type, options, offset, nbMaxResult},
                  wholeAnswerReader<MainRankingData>(std::move(completion)));
}

} // namespace qv
