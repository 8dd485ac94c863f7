/*
 * Sends the live-broadcast calls and turns their answers into records. Each method packs its
 * arguments into a small input struct, whose toJson builds the request body, and hands
 * CoreServer::send a completion that decodes the answer later. wholeAnswer reads the entire answer
 * as one record and listAnswer reads an array under one key. The game-events and unsubscribe calls
 * use their own lambdas, because their handlers take other values.
 */
#include "calls/LiveService.h"

#include "records/JsonRead.h"
#include "records/JsonRecord.h"

namespace qv {

namespace {

struct TableInput {
    QString tableID;
    QJsonObject toJson() const { return JsonRecord().set("tableID", tableID).toJson(); }
};

struct EventInput {
    QString eventID;
    QJsonObject toJson() const { return JsonRecord().set("eventID", eventID).toJson(); }
};

struct RankingInput {
    QString contestID;
    QString tableID;
    QJsonObject toJson() const {
        return JsonRecord().set("contestID", contestID).set("tableID", tableID).toJson();
    }
};

// The whole answer as one record; the error only without an answer.
template <typename T, typename F> Completion wholeAnswer(F completion) {
    // The handler is moved into the closure, which keeps it alive until the answer arrives.
    return [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
        // An empty handler skips the decoding too; calling an empty std::function would throw
        // std::bad_function_call. The inner lambda borrows completion by reference, so it has to
        // be called before the helper returns.
        if (completion)
            CoreServer::handleModelResponse(
                answer, error, AnswerAdapters::handleModelResponseDefaultKey,
                [](const QJsonObject& o) { return T::fromDictionary(o); },
                [&](const auto& record, const ErrorPtr& e) { completion(record, e); });
    };
}

template <typename T, typename F> Completion listAnswer(const QString& key, F completion) {
    // key is copied, since the caller's string may be gone when the answer arrives.
    return [key, completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
        if (completion)
            CoreServer::handleModelArrayResponse(
                answer, error, key, [](const QJsonObject& o) { return T::fromDictionary(o); },
                [&](const auto& list, const ErrorPtr& e) { completion(list, e); });
    };
}

} // namespace

void LiveService::qvtvGetLiveEvents(LiveEventsHandler completion) {
    m_server.send(ApiRequest::make(APIService::live, QStringLiteral("getLiveEventsAndMatches"),
                                   ApiRequest::nilParameters),
                  wholeAnswer<LiveEvents>(std::move(completion)));
}

void LiveService::getMatchesWithEventID(const QString& eventID, MatchesHandler completion) {
    m_server.send(APIService::live, QStringLiteral("getMatches"), EventInput{eventID},
                  listAnswer<QVTVMatch>(QStringLiteral("matches"), std::move(completion)));
}

void LiveService::getGameEventsAndSubscribeWithTableID(const QString& tableID, GameEventsHandler completion) {
    // Five handler arguments come from one answer, which neither wholeAnswer nor listAnswer can
    // deliver.
    m_server.send(
        APIService::live, QStringLiteral("getGameEventsAndSubscribe"), TableInput{tableID},
        [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
            if (!completion)
                return;
            // This test guards the answer-> reads below, which need a held value.
            if (!answer) {
                completion(std::nullopt, false, nullptr, std::nullopt, error);
                return;
            }
            const auto events =
                AnswerAdapters::modelArray(answer, QStringLiteral("gameEvents"), [](const QJsonObject& o) {
                    return QVTVGameEvent::fromDictionary(o);
                });
            const bool commentator =
                AnswerAdapters::boolValue(answer, QStringLiteral("commentator")).value_or(false);
            // A missing key yields an undefined QJsonValue and a JSON null is no object either;
            // both become an empty object, so fromDictionary still runs and builds the match from
            // that.
            const QJsonValue match = answer->value(QLatin1String("match"));
            const auto languages = json::stringList(answer->value(QLatin1String("supportedLangs")));
            completion(events, commentator,
                       QVTVMatch::fromDictionary(match.isObject() ? match.toObject() : QJsonObject()),
                       languages, ErrorPtr());
        });
}

void LiveService::unsubscribeLiveTable(const QString& tableID, SuccessHandler completion) {
    m_server.send(APIService::team, QStringLiteral("unsubscribe"), TableInput{tableID},
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr&) {
                      // Only the presence of an answer counts, not its content: a body of
                      // {"result": false} would still report true.
                      if (completion)
                          completion(answer.has_value());
                  });
}

void LiveService::qvtvGetDealsResultsWithTableID(const QString& tableID, DealResultsHandler completion) {
    m_server.send(APIService::live, QStringLiteral("getDealsResult"), TableInput{tableID},
                  wholeAnswer<QVTVDealResults>(std::move(completion)));
}

void LiveService::qvtvGetRankingWithContestID(const QString& contestID, const QString& tableID,
                                              RankingHandler completion) {
    // RankingInput is filled by position and both fields are strings, so swapping the two ids
    // would compile unnoticed.
    m_server.send(APIService::live, QStringLiteral("getRanking"), RankingInput{contestID, tableID},
                  listAnswer<QVTVRanking>(QStringLiteral("teamsRanking"), std::move(completion)));
}

void LiveService::qvtvListDealsWithTableID(const QString& tableID, TableDealsHandler completion) {
    m_server.send(APIService::live, QStringLiteral("listDeals"), TableInput{tableID},
                  wholeAnswer<QVTVTableDeals>(std::move(completion)));
}

} // namespace qv
