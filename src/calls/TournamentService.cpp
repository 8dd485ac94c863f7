/*
 * Turns each tournament operation of the game server into one request, and its reply into records
 * or flags. A public method names an endpoint, packs its arguments into a JSON object and picks an
 * adapter; the private template call() ties these to the caller's handler and gives the request to
 * the CoreServer. When the reply comes, the adapter reads the keys it expects and runs the
 * handler. Adapters are either lambdas written for one call or readers shared by calls whose
 * answers have the same shape. Nothing is kept between calls: the sole member is a guarded pointer
 * to the server client, tested before a request is sent.
 */
#include "calls/TournamentService.h"

#include "model/BridgeUtils.h"
#include "platform/JsonReader.h"
#include "platform/QVLog.h"
#include "records/JsonRead.h"
#include "records/JsonRecord.h"

#include <QJsonArray>

namespace qv {

namespace {

// The four convention keys that follow a start call's own keys.
JsonRecord& withConventions(JsonRecord& record, qint64 conventionProfile, const QString& conventionValue,
                            qint64 cardsConventionProfile, const QString& cardsConventionValue) {
    // Changes the caller's record in place and returns that same record, so further keys can be
    // chained after these. The reference parameter needs a named record; a temporary such as
    // JsonRecord() cannot bind to it, which is why conventions() exists beside it.
    return record.set("conventionProfil", conventionProfile)
        .set("conventionValue", conventionValue)
        .set("cardsConventionProfil", cardsConventionProfile)
        .set("cardsConventionValue", cardsConventionValue);
}

// Takes the record by value, so a call can pass {} when it has no keys of its own, or a chain
// built on a temporary. A duel start, for example, passes a record holding tournamentIDstr and
// gets back an object with five keys: that one and the four conventions.
QJsonObject conventions(JsonRecord record, qint64 conventionProfile, const QString& conventionValue,
                        qint64 cardsConventionProfile, const QString& cardsConventionValue) {
    return withConventions(record, conventionProfile, conventionValue, cardsConventionProfile,
                           cardsConventionValue)
        .toJson();
}

// The play answers: the object under "tableTournament".
void readTableTournament(const Answer& answer, const ErrorPtr& error,
                         const TournamentService::TableTournamentHandler& handler) {
    AnswerAdapters::handleDecodableResponse<TableTournament>(answer, error, QStringLiteral("tableTournament"),
                                                             handler);
}

// Shared by the calls whose outcome is a boolean under "result". The value of that flag is what
// counts here, unlike leaveTournament(), where the arrival of an answer is enough.
void readResultFlag(const Answer& answer, const ErrorPtr& error,
                    const TournamentService::BoolHandler& handler) {
    AnswerAdapters::handleBoolResponse(answer, error, QStringLiteral("result"), handler);
}

// Wraps what T::fromDictionary() returns in a shared pointer, giving the factory shape that
// handleModelResponse() takes. Records whose own factory is handed over directly, such as
// DuelHistory, do not need it.
template <typename T> auto makeShared(const QJsonObject& o) {
    return std::make_shared<T>(T::fromDictionary(o));
}

} // namespace

// The server client is borrowed, not owned. QPointer turns null by itself when the client is
// destroyed, so a service object that outlives it finds a null pointer in call() instead of a
// dangling one.
TournamentService::TournamentService(CoreServer& core)
    : m_core(&core) {}

// Common path of the public operations. H is the caller's handler type and A is anything callable
// as adapter(answer, error, handler), either a lambda or one of the readers. The template body
// sits in this source file because its uses are here too; it has to stay above them, and a use
// from another source file would not link.
template <typename H, typename A>
void TournamentService::call(const QString& endPoint, std::optional<QJsonObject> parameters, H handler,
                             A adapter) {
    // Reached when the client has been destroyed before the call. Only a warning is logged:
    // nothing is sent and the handler is not run, so a caller gets no completion on this path.
    if (!m_core) {
        QVLog::warning(QStringLiteral("tournament call without a server client: ") + endPoint);
        return;
    }
    // Callers may pass an empty handler when the outcome does not interest them. Adapters run the
    // handler without testing it, and calling an empty std::function throws
    // std::bad_function_call, so a do-nothing handler takes its place. The generic lambda accepts
    // whatever arguments the handler type H has.
    if (!handler)
        handler = [](auto&&...) {};
    // The closure owns the handler and a copy of the adapter, and does not capture this. That lets
    // a caller write TournamentService().someCall(...) on a temporary, which is gone by the time
    // the reply arrives. Capturing this or a member here would break that use.
    m_core->send(ApiRequest::make(APIService::tournament, endPoint, std::move(parameters)),
                 [handler = std::move(handler), adapter](const Answer& answer, const ErrorPtr& error) {
                     // Inside this non-mutable lambda the stored handler is const, so an adapter
                     // must take it by const reference or by value.
                     adapter(answer, error, handler);
                 });
}

// --- Starting and leaving games ---

void TournamentService::playTournamentSerie2WithConventionProfile(qint64 conventionProfile,
                                                                  const QString& conventionValue,
                                                                  qint64 cardsConventionProfile,
                                                                  const QString& cardsConventionValue,
                                                                  TableTournamentHandler handler) {
    // This start has no keys of its own, so the record begins empty and the request carries just
    // the four convention keys.
    call("playTournamentSerie2",
         conventions({}, conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playTrainingTournamentWithConventionProfile(
    qint64 conventionProfile, const QString& conventionValue, qint64 cardsConventionProfile,
    const QString& cardsConventionValue, qint64 resultType, TableTournamentHandler handler) {
    // A named record is needed because withConventions() edits it through a reference. The chained
    // set() acts on the same object, so record.toJson() below contains the conventions and
    // resultType, five keys in all.
    JsonRecord record;
    withConventions(record, conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue)
        .set("resultType", resultType);
    call("playTournamentTraining", record.toJson(), std::move(handler), readTableTournament);
}

void TournamentService::playTournamentTimezoneWithTournamentID(
    const QString& tournamentID, qint64 conventionProfile, const QString& conventionValue,
    qint64 cardsConventionProfile, const QString& cardsConventionValue, TableTournamentHandler handler) {
    // The key for a tournament's identifier depends on the endpoint. Day and duel starts and
    // leaveTournament() use "tournamentIDstr", federation and private starts use "tournamentID",
    // getDuel uses "tourIDstr" and federation registration uses "tourID". Do not make them
    // uniform, since each belongs to its endpoint's request format.
    call("playTournamentTimezone",
         conventions(JsonRecord().set("tournamentIDstr", tournamentID), conventionProfile, conventionValue,
                     cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playTournamentDuel(const QString& tournamentID, qint64 conventionProfile,
                                           const QString& conventionValue, qint64 cardsConventionProfile,
                                           const QString& cardsConventionValue,
                                           TableTournamentHandler handler) {
    call("playTournamentDuel",
         conventions(JsonRecord().set("tournamentIDstr", tournamentID), conventionProfile, conventionValue,
                     cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playTournamentTrainingPartner(qint64 challengeID, TableTournamentHandler handler) {
    // The challenge number is the whole request, yet the answer is read like that of the other
    // starts, as a table under "tableTournament".
    call("playTournamentTrainingPartner", JsonRecord().set("challengeID", challengeID).toJson(),
         std::move(handler), readTableTournament);
}

void TournamentService::playTournamentCommentedWithAuthorID(const QString& authorID, qint64 conventionProfile,
                                                            const QString& conventionValue,
                                                            qint64 cardsConventionProfile,
                                                            const QString& cardsConventionValue,
                                                            TableTournamentHandler handler) {
    call("playTournamentCommented",
         conventions(JsonRecord().set("authorID", authorID), conventionProfile, conventionValue,
                     cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playElitesTournamentWithConventionProfile(qint64 conventionProfile,
                                                                  const QString& conventionValue,
                                                                  qint64 cardsConventionProfile,
                                                                  const QString& cardsConventionValue,
                                                                  TableTournamentHandler handler) {
    // The endpoint is not named after the method: this start goes to
    // playSerieTopChallengeTournament, and the easy one below goes to
    // playSerieEasyChallengeTournament. Search for the endpoint text when following a request.
    call("playSerieTopChallengeTournament",
         conventions({}, conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playEasyTournamentWithConventionProfile(qint64 conventionProfile,
                                                                const QString& conventionValue,
                                                                qint64 cardsConventionProfile,
                                                                const QString& cardsConventionValue,
                                                                TableTournamentHandler handler) {
    call("playSerieEasyChallengeTournament",
         conventions({}, conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playTournamentFederationWithFederation(
    const QString& federation, const QString& tournamentID, qint64 conventionProfile,
    const QString& conventionValue, qint64 cardsConventionProfile, const QString& cardsConventionValue,
    TableTournamentHandler handler) {
    call("playTournamentFederation",
         conventions(JsonRecord().set("federation", federation).set("tournamentID", tournamentID),
                     conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playPrivateTournamentWithTournamentID(
    const QString& tournamentID, const QString& password, qint64 conventionProfile,
    const QString& conventionValue, qint64 cardsConventionProfile, const QString& cardsConventionValue,
    TableTournamentHandler handler) {
    call("playPrivateTournament",
         conventions(JsonRecord().set("tournamentID", tournamentID).set("password", password),
                     conventionProfile, conventionValue, cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::playLearningTournamentWithChapterID(
    const QString& chapterID, qint64 conventionProfile, const QString& conventionValue,
    qint64 cardsConventionProfile, const QString& cardsConventionValue, TableTournamentHandler handler) {
    call("playLearningTournament",
         conventions(JsonRecord().set("chapterID", chapterID), conventionProfile, conventionValue,
                     cardsConventionProfile, cardsConventionValue),
         std::move(handler), readTableTournament);
}

void TournamentService::leaveTournament(const QString& tournamentID, qint64 categoryID, BoolHandler handler) {
    call("leaveTournament",
         JsonRecord().set("tournamentIDstr", tournamentID).set("categoryID", categoryID).toJson(),
         std::move(handler), [](const Answer& answer, const ErrorPtr& error, const BoolHandler& h) {
             // The body is not looked at, so an answer of {"result": false} still reports ok as
             // true with a null error. Without an answer, ok is false and the error is passed on.
             h(answer.has_value(), answer ? ErrorPtr() : error);
         });
}

// --- Duels, challenges and match making ---

void TournamentService::readDuelHistory(const Answer& answer, const ErrorPtr& error,
                                        const DuelHistoryHandler& handler) {
    // Shared by the calls that change a duel: reset, answer to a reset, answer to a request, and a
    // new request. Each gets the updated record under "duelHistory", so a caller can replace the
    // one it holds. Note the double n in this record's factory name, which differs from the other
    // records.
    AnswerAdapters::handleModelResponse(answer, error, QStringLiteral("duelHistory"),
                                        &DuelHistory::fromDictionnary, handler);
}

void TournamentService::readDuelHistoryWithResults(const Answer& answer, const ErrorPtr& error,
                                                   const DuelHistoryResultsHandler& handler) {
    // Both parts come from one answer, so they are read first and delivered together in a single
    // handler call.
    const DuelHistoryPtr history =
        AnswerAdapters::modelValue(answer, QStringLiteral("duelHistory"), &DuelHistory::fromDictionnary);
    std::optional<QList<TournamentDuelResultPtr>> results;
    // Without a history the results stay nullopt and the list is not read, even if the answer has
    // one. This keeps a handler from getting results with no duel to attach them to.
    if (history)
        results = AnswerAdapters::modelArray(answer, QStringLiteral("listTournamentResultDuel"),
                                             &TournamentDuelResult::fromDictionary);
    // The error is passed on only when there is no answer. A null history with a null error
    // therefore means that an answer came but no duel record could be read from it.
    handler(history, results, answer ? ErrorPtr() : error);
}

void TournamentService::getDuelHistoryWithPlayerDuelID(const QString& playerDuelID,
                                                       DuelHistoryResultsHandler handler) {
    call("getDuelHistory", JsonRecord().set("playerDuelID", playerDuelID).toJson(), std::move(handler),
         readDuelHistoryWithResults);
}

void TournamentService::resetDuelHistoryWithDuelID(const QString& duelID, DuelHistoryHandler handler) {
    // The identifier's key changes between the duel calls: "duelID" here, "playerDuelID" for the
    // history, and "playerDuelIDstr" for the two answer calls below, although their parameter is
    // also named duelID.
    call("resetDuelHistory", JsonRecord().set("duelID", duelID).toJson(), std::move(handler),
         readDuelHistory);
}

void TournamentService::getDuelWithTournamentID(const QString& tournamentID, DuelHandler handler) {
    // The showStatus flag is fixed to true and is not offered to callers.
    call("getDuel", JsonRecord().set("tourIDstr", tournamentID).set("showStatus", true).toJson(),
         std::move(handler), [](const Answer& answer, const ErrorPtr& error, const DuelHandler& h) {
             AnswerAdapters::handleDecodableResponse<Duel>(answer, error, QStringLiteral("tournamentDuel"),
                                                           h);
         });
}

void TournamentService::answerDuelResetWithDuelID(const QString& duelID, bool answer,
                                                  DuelHistoryHandler handler) {
    call("answerDuelReset", JsonRecord().set("playerDuelIDstr", duelID).set("answer", answer).toJson(),
         std::move(handler), readDuelHistory);
}

void TournamentService::answerDuelRequestWithDuelID(const QString& duelID, bool answer,
                                                    DuelHistoryHandler handler) {
    call("answerDuelRequest", JsonRecord().set("playerDuelIDstr", duelID).set("answer", answer).toJson(),
         std::move(handler), readDuelHistory);
}

void TournamentService::requestDuelWithPlayerID(qint64 playerID, DuelHistoryHandler handler) {
    call("requestDuel", JsonRecord().set("playerID", playerID).toJson(), std::move(handler), readDuelHistory);
}

void TournamentService::createChallengeWithCategoryID(qint64 categoryID, qint64 partnerID,
                                                      const QString& settings,
                                                      CreateChallengeHandler handler) {
    call("createChallenge",
         JsonRecord()
             .set("categoryID", categoryID)
             .set("partnerID", partnerID)
             .set("settings", settings)
             .toJson(),
         std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const CreateChallengeHandler& h) {
             // No key is given to this adapter: the result is decoded from the answer object
             // itself, not from an object nested in it.
             AnswerAdapters::handleDecodableRootResponse<CreateChallengeResult>(answer, error, h);
         });
}

void TournamentService::setChallengeResponseWithChallengeID(qint64 challengeID, bool response,
                                                            BoolHandler handler) {
    call("setChallengeResponse",
         JsonRecord().set("challengeID", challengeID).set("response", response).toJson(), std::move(handler),
         readResultFlag);
}

void TournamentService::getDuelsWithFriends(bool friends, qint64 offset, qint64 nbMax,
                                            DuelSummaryHandler handler) {
    // The adapter runs after this method has returned, so it keeps its own copy of friends. Two
    // requests in flight, one with true and one with false, each mark their summary with their own
    // value.
    call("getDuels", JsonRecord().set("friends", friends).set("offset", offset).set("nbMax", nbMax).toJson(),
         std::move(handler),
         [friends](const Answer& answer, const ErrorPtr& error, const DuelSummaryHandler& h) {
             // The inner lambda wraps the caller's handler to add a step before it. It holds h by
             // reference, which relies on the helper running it during this call; if it were
             // stored for later, h would have to be copied.
             AnswerAdapters::handleDecodableRootResponse<DuelSummary>(
                 answer, error, [&h, friends](const DuelSummaryPtr& summary, const ErrorPtr& e) {
                     // The summary is null when the call failed or could not be decoded, and then
                     // goes through untouched with its error. Otherwise the flag is set before the
                     // handler runs, so the handler never sees a summary without it.
                     if (summary)
                         summary->setIsFriends(friends);
                     h(summary, e);
                 });
         });
}

void TournamentService::removePlayerFromDuelListWithPlayerID(qint64 playerID, BoolHandler handler) {
    call("removePlayerFromDuelList", JsonRecord().set("playerID", playerID).toJson(), std::move(handler),
         readResultFlag);
}

void TournamentService::setMatchMakingEnabledWithEnabled(bool enabled, DateHandler handler) {
    call("setMatchMakingEnabled", JsonRecord().set("enabled", enabled).toJson(), std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const DateHandler& h) {
             AnswerAdapters::handleDateResponse(answer, error, QStringLiteral("dateExpiration"), h);
         });
}

// --- Commented deals and lessons ---

void TournamentService::readDealComment(const Answer& answer, const ErrorPtr& error,
                                        const DealCommentHandler& handler) {
    // Shared by ordinary and lesson deals, whose requests differ only in the endpoint. The record
    // is built from "dealCommented" first, then completed from keys at the top level of the
    // answer.
    DealCommentPtr comment =
        AnswerAdapters::modelValue(answer, QStringLiteral("dealCommented"), &DealComment::fromDictionary);
    // A non-null comment also stands for the presence of an answer, which the dereference below
    // depends on. Moving the reader out of this block would need its own test of answer.
    if (comment) {
        // The player's own result sits next to the commented deal, not inside it.
        const JsonReader r(*answer);
        // An absent trick count becomes 0, so the record cannot tell a player who took no tricks
        // from an answer without the key. The declarer and the contract are treated differently:
        // when their text is absent the setter is skipped and the record keeps what its factory
        // gave it.
        comment->setNbTricksPlayer(r.int64("nbTricksPlayer").value_or(0));
        if (const auto declarer = r.text("declarerPlayer"))
            comment->setDeclarerPlayer(BridgeUtils::playerForLetter(*declarer));
        if (const auto contract = r.text("contractPlayer"))
            comment->setContractPlayer(Contract::fromContract(*contract, -1));
    }
    handler(comment, answer ? ErrorPtr() : error);
}

void TournamentService::listAuthorComments(AuthorsHandler handler) {
    // Passing nullopt means the request has no parameter object at all, as opposed to an empty
    // one.
    call("listAuthorComments", std::nullopt, std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const AuthorsHandler& h) {
             AnswerAdapters::handleDecodableArrayResponse<AuthorComments>(answer, error,
                                                                          QStringLiteral("authors"), h);
         });
}

void TournamentService::getDealCommentedWithDealID(const QString& dealID, DealCommentHandler handler) {
    call("getDealCommented", JsonRecord().set("dealID", dealID).toJson(), std::move(handler),
         readDealComment);
}

void TournamentService::getLearningDealCommentedWithDealID(const QString& dealID,
                                                           DealCommentHandler handler) {
    call("getLearningDealCommented", JsonRecord().set("dealID", dealID).toJson(), std::move(handler),
         readDealComment);
}

void TournamentService::setLearningProgressionWithStatus(qint64 status, const QString& kb, qint64 chapter,
                                                         qint64 deal, BoolHandler handler) {
    call("setLearningProgression",
         JsonRecord().set("status", status).set("kb", kb).set("chapter", chapter).set("deal", deal).toJson(),
         std::move(handler), readResultFlag);
}

// --- Day tournaments, badges and federations ---

void TournamentService::readTimezoneTournaments(const Answer& answer, const ErrorPtr& error,
                                                const TimezoneTournamentsHandler& handler) {
    // Used on every exit below. It is null whenever an answer came, so a malformed answer is
    // reported as nullopt lists with no error, while a failed call gives nullopt lists with its
    // error.
    const ErrorPtr passed = answer ? ErrorPtr() : error;
    // A failed call yields a null JSON value here, so the array test below covers a failed call, a
    // missing key and a value of the wrong type in one place.
    const QJsonValue value = answer ? answer->value(QStringLiteral("tournaments")) : QJsonValue();
    if (!value.isArray())
        return handler(std::nullopt, passed);
    // Positions are the indexes the time-zone settings store: nothing is sorted or dropped.
    QList<QList<TournamentPtr>> lists;
    for (const QJsonValue& inner : value.toArray()) {
        // One bad element rejects the whole answer instead of being skipped, because skipping
        // would shift the ones after it. In [[a, 7, c]] the 7 is not an object; leaving it out
        // would move c from index 2 to index 1, and a stored index would then point at the wrong
        // tournament.
        if (!inner.isArray())
            return handler(std::nullopt, passed);
        QList<TournamentPtr> tournaments;
        for (const QJsonValue& t : inner.toArray()) {
            if (!t.isObject())
                return handler(std::nullopt, passed);
            tournaments.append(Tournament::tournamentWithDictionary(t.toObject()));
        }
        lists.append(tournaments);
    }
    // An empty outer array arrives here and gives an empty list, which is distinct from the
    // nullopt used for unreadable answers. Empty inner arrays are kept as well, so they still hold
    // their position.
    handler(lists, passed);
}

void TournamentService::readRegistration(const Answer& answer, const ErrorPtr& error,
                                         const RegistrationHandler& handler) {
    // With no answer the flag and the count are placeholders, and the error is what the handler
    // should look at.
    if (!answer)
        return handler(false, 0, error);
    const JsonReader r(*answer);
    // Missing keys fall back to false and 0 with a null error. An answer of
    // {"nbPlayersRegistered": 12} gives (false, 12, null), the same as one whose result is
    // explicitly false.
    handler(r.boolean("result").value_or(false), r.int64("nbPlayersRegistered").value_or(0), nullptr);
}

void TournamentService::getTimezoneTournaments(TimezoneTournamentsHandler handler) {
    call("getTimezoneTournaments", std::nullopt, std::move(handler), readTimezoneTournaments);
}

void TournamentService::getTournamentBadges(TournamentBadgesHandler handler) {
    call("getTournamentBadges", std::nullopt, std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const TournamentBadgesHandler& h) {
             AnswerAdapters::handleDecodableResponse<TournamentBadges>(answer, error,
                                                                       QStringLiteral("tournamentBadges"), h);
         });
}

void TournamentService::getFederationSummary(const QString& federation, PEDataHandler handler) {
    call("getFederationSummary", JsonRecord().set("federation", federation).toJson(), std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const PEDataHandler& h) {
             AnswerAdapters::handleDecodableRootResponse<PEData>(answer, error, h);
         });
}

void TournamentService::setFederationSettingsWithLicence(const QString& licence, const QString& federation,
                                                         BoolHandler handler) {
    call("setFederationSettings", JsonRecord().set("licence", licence).set("federation", federation).toJson(),
         std::move(handler), readResultFlag);
}

void TournamentService::registerTournamentFederationWithFederation(const QString& federation,
                                                                   const QString& tourID, bool registerPlayer,
                                                                   RegistrationHandler handler) {
    call("registerTournamentFederation",
         JsonRecord()
             .set("federation", federation)
             .set("tourID", tourID)
             .set("register", registerPlayer)
             .toJson(),
         std::move(handler), readRegistration);
}

void TournamentService::getInstantTournamentWithFederation(const QString& federation,
                                                           FederalTournamentHandler handler) {
    call("getInstantTournament", JsonRecord().set("federation", federation).toJson(), std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const FederalTournamentHandler& h) {
             // This record goes through makeShared() so that the handler receives a shared
             // pointer.
             AnswerAdapters::handleModelResponse(answer, error, QStringLiteral("tournament"),
                                                 makeShared<FederalTournament>, h);
         });
}

// --- Private tournaments ---

void TournamentService::readPrivateTournamentList(const Answer& answer, const ErrorPtr& error,
                                                  const PrivateTournamentListHandler& handler) {
    // A failed call gives nullopt and zero counts, so a caller that pages through results must
    // test the list or the error before it uses the two numbers.
    if (!answer)
        return handler(std::nullopt, 0, 0, error);
    const JsonReader r(*answer);
    // The offset handed on is the one in the answer, not the one requested. If 40 was asked for
    // and the answer has no offset, the handler gets 0, so a caller must not take it as an echo of
    // its request.
    handler(AnswerAdapters::modelArray(answer, QStringLiteral("results"), &PrivateTournament::fromDictionary),
            r.int64("offset").value_or(0), r.int64("totalSize").value_or(0), nullptr);
}

void TournamentService::getPrivateTournamentSummaryWithNbMaxTournaments(
    qint64 nbMaxTournaments, PrivateTournamentsDataHandler handler) {
    call("getPrivateTournamentSummary", JsonRecord().set("nbMaxTournaments", nbMaxTournaments).toJson(),
         std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const PrivateTournamentsDataHandler& h) {
             AnswerAdapters::handleDecodableRootResponse<PrivateTournamentsData>(answer, error, h);
         });
}

void TournamentService::createPrivateTournamentPropertiesWithProperties(
    const PrivateTournamentProperties& properties, PrivateTournamentHandler handler) {
    // The properties are turned into JSON right here, before the request is sent, so the caller's
    // object need not live until the reply. They are nested under "properties" instead of being
    // spread over the top level.
    call("createPrivateTournamentProperties", JsonRecord().set("properties", properties.toJson()).toJson(),
         std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const PrivateTournamentHandler& h) {
             AnswerAdapters::handleDecodableResponse<PrivateTournament>(answer, error,
                                                                        QStringLiteral("tournament"), h);
         });
}

void TournamentService::removePrivateTournamentPropertiesWithPropertiesID(const QString& propertiesID,
                                                                          BoolHandler handler) {
    call("removePrivateTournamentProperties", JsonRecord().set("propertiesID", propertiesID).toJson(),
         std::move(handler), readResultFlag);
}

void TournamentService::changePasswordPrivateTournamentWithPropertiesID(const QString& propertiesID,
                                                                        const QString& newPassword,
                                                                        BoolHandler handler) {
    // The new password travels under the plain key "password"; the current one is not part of the
    // request.
    call("changePasswordPrivateTournament",
         JsonRecord().set("propertiesID", propertiesID).set("password", newPassword).toJson(),
         std::move(handler), readResultFlag);
}

void TournamentService::listPrivateTournamentsWithSearch(const QString& search, const QString& nbDeals,
                                                         qint64 rankingType, const QString& accessRule,
                                                         const QString& countryCode, qint64 offset,
                                                         qint64 nbMax, bool favorite,
                                                         PrivateTournamentListHandler handler) {
    // All eight criteria are set on the record without conditions, so leaving one unused is
    // expressed by its value. The number of deals is text while the ranking type is a number, and
    // the types should be kept as they are.
    call("listPrivateTournaments",
         JsonRecord()
             .set("search", search)
             .set("nbDeals", nbDeals)
             .set("rankingType", rankingType)
             .set("accessRule", accessRule)
             .set("countryCode", countryCode)
             .set("offset", offset)
             .set("nbMax", nbMax)
             .set("favorite", favorite)
             .toJson(),
         std::move(handler), readPrivateTournamentList);
}

void TournamentService::getPlayerPrivateTournaments(PropertiesListHandler handler) {
    // Despite the method's name, the endpoint and the answer deal in tournament properties, so the
    // handler gets a list of settings records, not of tournaments.
    call("getPlayerPrivateTournamentProperties", std::nullopt, std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const PropertiesListHandler& h) {
             AnswerAdapters::handleDecodableArrayResponse<PrivateTournamentProperties>(
                 answer, error, QStringLiteral("properties"), h);
         });
}

void TournamentService::setPrivateTournamentFavoriteWithPropertiesID(const QString& propertiesID,
                                                                     bool favorite, BoolHandler handler) {
    call("setPrivateTournamentFavorite",
         JsonRecord().set("propertiesID", propertiesID).set("favorite", favorite).toJson(),
         std::move(handler), readResultFlag);
}

void TournamentService::getPrivateTournamentWithTournamentID(const QString& tournamentID,
                                                             const QString& password,
                                                             PrivateTournamentDataHandler handler) {
    // Opening a tournament takes a tournamentID, whereas removal, password change and favorites
    // act on a propertiesID. The two identifiers are both strings, so the compiler will not catch
    // a mix-up.
    call("getPrivateTournament",
         JsonRecord().set("tournamentID", tournamentID).set("password", password).toJson(),
         std::move(handler),
         [](const Answer& answer, const ErrorPtr& error, const PrivateTournamentDataHandler& h) {
             AnswerAdapters::handleDecodableRootResponse<PrivateTournamentData>(answer, error, h);
         });
}

} // namespace qv
