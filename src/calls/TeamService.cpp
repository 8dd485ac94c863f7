/*
 * Packs the arguments of a team call into a request for the service "team" and pairs it with a
 * reader that turns the raw answer into typed values for the caller's completion. Calls with
 * fields build a small input struct whose toJson() gives the body; calls without fields go through
 * sendTeamRequestWithoutParameters. The caller's completion is moved into the reader and the
 * reader goes to CoreServer::send, so no callback refers back to the TeamService. The key strings
 * in the structs and readers are the contract with the server: a misspelt one still compiles.
 */
#include "calls/TeamService.h"

#include "records/JsonRead.h"
#include "server/CoreServer.h"

namespace qv {

namespace {

// The answer key of the yes/no calls, also read by changeComposition, so a change here reaches all
// of them.
const QString kResult = QStringLiteral("result");

// ---- Request records ----

struct TeamInput {
    // Shared by getTeam and sendRequestToTeamWithTeamID; a field added for one would also travel
    // with the other.
    QString teamID;
    QJsonObject toJson() const { return JsonRecord().set("teamID", teamID).toJson(); }
};

// Filled by position in createTeamWithName. Both fields are strings, so swapping them here without
// changing that call would compile and send the name as the description.
struct CreateTeamInput {
    QString name;
    QString description;
    QJsonObject toJson() const {
        return JsonRecord().set("name", name).set("description", description).toJson();
    }
};

// Holds neither a team ID nor a name: an update through this record can change the description
// only.
struct UpdateTeamInput {
    QString description;
    QJsonObject toJson() const { return JsonRecord().set("description", description).toJson(); }
};

// The body of three calls: changeCaptain, removePlayer and sendRequestToPlayer. Only the endpoint
// name tells them apart.
struct PlayerInput {
    qint64 playerID;
    QJsonObject toJson() const { return JsonRecord().set("playerID", playerID).toJson(); }
};

// Each entry writes its own JSON object and the list order is kept, so three players give an array
// of three objects in the order the caller listed them.
struct ChangeCompositionInput {
    QList<TeamPlayerComposition> players;
    QJsonObject toJson() const {
        QJsonArray array; // an empty composition is still sent, as []
        for (const TeamPlayerComposition& entry : players)
            array.append(entry.toJson());
        return JsonRecord().set("players", array).toJson();
    }
};

// The server spells the profile keys without a final "e".
struct PlayTournamentInput {
    // Two pairs of number and string, filled by position. Exchanging the convention pair with the
    // cards pair would still compile, so keep this order in step with
    // playTeamTournamentWithConventionProfile.
    qint64 conventionProfil;
    QString conventionValue;
    qint64 cardsConventionProfil;
    QString cardsConventionValue;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("conventionProfil", conventionProfil)
            .set("conventionValue", conventionValue)
            .set("cardsConventionProfil", cardsConventionProfil)
            .set("cardsConventionValue", cardsConventionValue)
            .toJson();
    }
};

// The tour is identified by a number, unlike the period in PeriodResultsInput, which is a string.
struct TourResultsInput {
    QString teamID;
    qint64 tourID;
    QJsonObject toJson() const { return JsonRecord().set("teamID", teamID).set("tourID", tourID).toJson(); }
};

// Both IDs are strings and are filled by position, so the compiler won't notice if they are
// exchanged.
struct PeriodResultsInput {
    QString teamID;
    QString periodID;
    QJsonObject toJson() const {
        return JsonRecord().set("teamID", teamID).set("periodID", periodID).toJson();
    }
};

struct RankingInput {
    QString division;
    QString periodID;
    // Both optionals reach set() still wrapped, which is how an absent value leaves its key out.
    // With neither given, the body holds just division, periodID, offset and nbMaxResult.
    // Unwrapping them with a default would send a tour 0 or an empty group instead.
    std::optional<qint64> tourID;
    std::optional<QString> group;
    qint64 offset;
    qint64 nbMaxResult;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("division", division)
            .set("periodID", periodID)
            .set("tourID", tourID)
            .set("group", group)
            .set("offset", offset)
            .set("nbMaxResult", nbMaxResult)
            .toJson();
    }
};

// countryCode is a plain string here, not an optional as in RankingInput, so the caller of this
// record must settle the absent case first. The page size travels as "nbMax", not "nbMaxResult" as
// in the ranking.
struct ListTeamsInput {
    QString search;
    qint64 offset;
    qint64 nbMax;
    bool searchMode;
    QString countryCode;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("search", search)
            .set("offset", offset)
            .set("nbMax", nbMax)
            .set("searchMode", searchMode)
            .set("countryCode", countryCode)
            .toJson();
    }
};

struct SearchPlayerInput {
    QString search;
    // The key "friend" is a C++ keyword and can't name a field, hence the different name.
    bool friendsOnly;
    QString countryCode;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("search", search)
            .set("friend", friendsOnly)
            .set("countryCode", countryCode)
            .toJson();
    }
};

// Accepting and refusing share one endpoint; the flag alone decides, so it is sent in both cases.
struct AnswerRequestInput {
    QString requestID;
    bool accept;
    QJsonObject toJson() const {
        return JsonRecord().set("requestID", requestID).set("accept", accept).toJson();
    }
};

struct RequestInput {
    QString requestID;
    QJsonObject toJson() const { return JsonRecord().set("requestID", requestID).toJson(); }
};

// ---- Answer readers ----

template <typename R, typename F> Completion listReader(const QString& key, F completion) {
    // R, the record type, must be named by the caller, while F is deduced. The key is captured by
    // copy because the reader runs after the caller's temporary string is gone. With an empty
    // completion the answer is dropped undecoded, since calling an empty std::function would
    // throw.
    return [key, completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
        if (completion)
            AnswerAdapters::handleDecodableArrayResponse<R>(answer, error, key, completion);
    };
}

} // namespace

// Takes a reader that is already adapted, so yes/no, record and list calls can all share it. The
// nilParameters marker stands where the other calls pass an input struct.
void TeamService::sendTeamRequestWithoutParameters(const QString& endPoint, Completion reader) {
    m_server.send(ApiRequest::make(APIService::team, endPoint, ApiRequest::nilParameters), std::move(reader));
}

// ---- Championship and teams ----

void TeamService::getTeamSummary(RecordHandler<TeamChampionshipDataPtr> completion) {
    // The adapters' default key is passed here, as in getTeamRanking and listTeamsWithSearch; the
    // other record calls name their own key.
    sendTeamRequestWithoutParameters(
        QStringLiteral("getTeamSummary"),
        AnswerAdapters::decodableCompletion<TeamChampionshipData>(
            AnswerAdapters::handleModelResponseDefaultKey, std::move(completion)));
}

void TeamService::getTeam(const QString& teamID, RecordHandler<TeamPtr> completion) {
    m_server.send(APIService::team, QStringLiteral("getTeam"), TeamInput{teamID},
                  AnswerAdapters::decodableCompletion<Team>("team", std::move(completion)));
}

// The completion gets only a yes or no, not the new team; a caller that wants the record has to
// ask for it with a further call.
void TeamService::createTeamWithName(const QString& name, const QString& description,
                                     BoolHandler completion) {
    m_server.send(APIService::team, QStringLiteral("createTeam"), CreateTeamInput{name, description},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void TeamService::updateTeam(const QString& description, BoolHandler completion) {
    m_server.send(APIService::team, QStringLiteral("updateTeam"), UpdateTeamInput{description},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

// The request names no team and goes out at once, so any confirmation by the user must come before
// this call.
void TeamService::deleteTeam(BoolHandler completion) {
    sendTeamRequestWithoutParameters(QStringLiteral("deleteTeam"),
                                     AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void TeamService::leaveTeam(BoolHandler completion) {
    sendTeamRequestWithoutParameters(QStringLiteral("leaveTeam"),
                                     AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void TeamService::changeCaptainWithPlayerID(qint64 playerID, BoolHandler completion) {
    m_server.send(APIService::team, QStringLiteral("changeCaptain"), PlayerInput{playerID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void TeamService::removePlayerWithPlayerID(qint64 playerID, BoolHandler completion) {
    m_server.send(APIService::team, QStringLiteral("removePlayer"), PlayerInput{playerID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

// Needs its own reader because a refusal carries a second value, the list of pseudos, which
// boolCompletion has no place for.
void TeamService::changeComposition(const QList<TeamPlayerComposition>& players,
                                    CompositionHandler completion) {
    m_server.send(APIService::team, QStringLiteral("changeComposition"), ChangeCompositionInput{players},
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                      if (!completion)
                          return;
                      // Three outcomes: no readable result gives false, no list and the call's
                      // error; true gives true and no list; false gives false with the list under
                      // "listPseudo". The last two pass an empty error, so callers tell a refusal
                      // from a failure by the error, not by the bool. The answer is dereferenced
                      // only once a result has been read from it, so the missing case must stay
                      // first.
                      const std::optional<bool> result = AnswerAdapters::boolValue(answer, kResult);
                      if (!result)
                          completion(false, std::nullopt, error);
                      else if (*result)
                          completion(true, std::nullopt, ErrorPtr());
                      else
                          completion(false, json::stringList(answer->value("listPseudo")), ErrorPtr());
                  });
}

void TeamService::playTeamTournamentWithConventionProfile(
    qint64 conventionProfile, const QString& conventionValue, qint64 cardsConventionProfile,
    const QString& cardsConventionValue, RecordHandler<std::optional<TableTournament>> completion) {
    // The team tour is played through the team service, not the tournament service.
    m_server.send(
        APIService::team, QStringLiteral("playTournament"),
        PlayTournamentInput{conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue},
        AnswerAdapters::decodableCompletion<TableTournament>("tableTournament", std::move(completion)));
}

// Shares the key "results" with getPeriodResultWithTeamID, but the entries are decoded as
// TourResult; the template argument is what separates the two readers.
void TeamService::getTourResultWithTeamID(const QString& teamID, qint64 tourID,
                                          ListHandler<TourResultPtr> completion) {
    m_server.send(APIService::team, QStringLiteral("getTourResults"), TourResultsInput{teamID, tourID},
                  listReader<TourResult>("results", std::move(completion)));
}

void TeamService::getPeriodResultWithTeamID(const QString& teamID, const QString& periodID,
                                            ListHandler<PeriodResultPtr> completion) {
    m_server.send(APIService::team, QStringLiteral("getPeriodResults"), PeriodResultsInput{teamID, periodID},
                  listReader<PeriodResult>("results", std::move(completion)));
}

// The offset and page size are sent as given, with no range check here.
void TeamService::getTeamRanking(const QString& division, const QString& periodID,
                                 const std::optional<qint64>& tourID, const std::optional<QString>& group,
                                 qint64 offset, qint64 nbMaxResult,
                                 RecordHandler<TeamRankingResultPtr> completion) {
    m_server.send(APIService::team, QStringLiteral("getRanking"),
                  RankingInput{division, periodID, tourID, group, offset, nbMaxResult},
                  AnswerAdapters::decodableCompletion<TeamRankingResult>(
                      AnswerAdapters::handleModelResponseDefaultKey, std::move(completion)));
}

// ---- Requests and searches ----

void TeamService::listTeamsWithSearch(const QString& search, qint64 offset, qint64 nbMax, bool searchMode,
                                      const std::optional<QString>& countryCode,
                                      RecordHandler<TeamSearchResultPtr> completion) {
    // value_or turns an absent country into an empty string before the record is built, because
    // ListTeamsInput has no way to express "none".
    m_server.send(APIService::team, QStringLiteral("listTeams"),
                  ListTeamsInput{search, offset, nbMax, searchMode, countryCode.value_or(QString())},
                  AnswerAdapters::decodableCompletion<TeamSearchResult>(
                      AnswerAdapters::handleModelResponseDefaultKey, std::move(completion)));
}

// Has no offset or page size, unlike listTeamsWithSearch: the completion gets the players of this
// one answer as a plain list.
void TeamService::searchPlayerWithSearch(const QString& search, bool friendsOnly,
                                         const std::optional<QString>& countryCode,
                                         ListHandler<TeamPlayerPtr> completion) {
    m_server.send(APIService::team, QStringLiteral("searchPlayer"),
                  SearchPlayerInput{search, friendsOnly, countryCode.value_or(QString())},
                  listReader<TeamPlayer>("players", std::move(completion)));
}

// Reads the same key, "requests", as listRequestsForPlayer but decodes TeamRequest entries, so the
// two readers can't be exchanged.
void TeamService::listRequestsForTeam(ListHandler<TeamRequestPtr> completion) {
    sendTeamRequestWithoutParameters(QStringLiteral("listRequestsForTeam"),
                                     listReader<TeamRequest>("requests", std::move(completion)));
}

void TeamService::listRequestsForPlayer(ListHandler<PlayerRequestPtr> completion) {
    sendTeamRequestWithoutParameters(QStringLiteral("listRequestsForPlayer"),
                                     listReader<PlayerRequest>("requests", std::move(completion)));
}

// Answers with a record under the singular key "request", where the listing calls read "requests".
void TeamService::sendRequestToTeamWithTeamID(const QString& teamID,
                                              RecordHandler<TeamRequestPtr> completion) {
    m_server.send(APIService::team, QStringLiteral("sendRequestToTeam"), TeamInput{teamID},
                  AnswerAdapters::decodableCompletion<TeamRequest>("request", std::move(completion)));
}

void TeamService::sendRequestToPlayerWithPlayerID(qint64 playerID,
                                                  RecordHandler<PlayerRequestPtr> completion) {
    m_server.send(APIService::team, QStringLiteral("sendRequestToPlayer"), PlayerInput{playerID},
                  AnswerAdapters::decodableCompletion<PlayerRequest>("request", std::move(completion)));
}

// Refusing is this call with accept false; cancelRequestWithRequestID is a separate endpoint that
// carries no flag.
void TeamService::answerRequestWithRequestID(const QString& requestID, bool accept, BoolHandler completion) {
    m_server.send(APIService::team, QStringLiteral("answerRequest"), AnswerRequestInput{requestID, accept},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void TeamService::cancelRequestWithRequestID(const QString& requestID, BoolHandler completion) {
    m_server.send(APIService::team, QStringLiteral("cancelRequest"), RequestInput{requestID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

} // namespace qv
