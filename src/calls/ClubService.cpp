/*
 * Turns each method call into one request to the "club" service. An input record writes the JSON
 * parameters, CoreServer::send carries them, and an adapter or lambda reads the answer by key and
 * passes the result to the completion. The completion is moved into the callback and no callback
 * captures this, so the ClubService handle may be gone before the answer arrives.
 */
#include "calls/ClubService.h"

#include "records/JsonRead.h"
#include "records/JsonRecord.h"
#include "server/AnswerAdapters.h"

namespace qv {

namespace {

const QString kResult = QStringLiteral("result");

struct SearchInput {
    QString search;
    QJsonObject toJson() const { return JsonRecord().set("search", search).toJson(); }
};

// The id stays optional down to the JSON record, so leaving a federation is told apart from
// sending an empty id.
struct FederationInput {
    std::optional<QString> federationID;
    QJsonObject toJson() const { return JsonRecord().set("federationID", federationID).toJson(); }
};

struct ClubsInput {
    QString federationID;
    QString search;
    qint64 offset;
    qint64 nbMax;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("federationID", federationID)
            .set("search", search)
            .set("offset", offset)
            .set("nbMax", nbMax)
            .toJson();
    }
};

struct ClubInput {
    std::optional<QString> clubID;
    QJsonObject toJson() const { return JsonRecord().set("clubID", clubID).toJson(); }
};

// Gives 0 for a missing answer, a missing key or a value that is not an integer, so a caller
// cannot tell these from a real 0.
qint64 integerIn(const Answer& answer, const QString& key) {
    return answer ? json::integer(answer->value(key)).value_or(0) : 0;
}

} // namespace

// insertClub hands this struct straight to send, so it offers the same toJson as the private input
// records.
QJsonObject ClubService::NewClub::toJson() const {
    return JsonRecord()
        .set("federationID", federationID)
        .set("name", name)
        .set("address", address)
        .set("city", city)
        .set("zipCode", zipCode)
        .set("region", region)
        .set("country", country)
        .set("email", email)
        .set("phoneNumber", phoneNumber)
        .set("contactName", contactName)
        .toJson();
}

void ClubService::getFederationsWithSearch(const QString& search, FederationsHandler completion) {
    m_server.send(APIService::club, QStringLiteral("getFederations"), SearchInput{search},
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                      // Calling an empty std::function throws, so a caller that passes no
                      // completion is caught before the answer is decoded.
                      if (completion)
                          AnswerAdapters::handleDecodableArrayResponse<Federation>(
                              answer, error, QStringLiteral("federations"), completion);
                  });
}

void ClubService::setFederationForPlayerWithFederationID(const std::optional<QString>& federationID,
                                                         BoolHandler completion) {
    m_server.send(APIService::club, QStringLiteral("setFederationForPlayer"), FederationInput{federationID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void ClubService::getClubsWithFederationID(const QString& federationID, const QString& search, qint64 offset,
                                           qint64 nbMax, ClubsHandler completion) {
    // The braces fill ClubsInput by position: swapping the two texts, or offset and nbMax, would
    // still compile and ask for the wrong page.
    m_server.send(APIService::club, QStringLiteral("getClubs"),
                  ClubsInput{federationID, search, offset, nbMax},
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                      if (!completion)
                          return;
                      // A failed call ends here with its error and zero counts. Beyond this point
                      // an answer exists, so the completion gets a null error even when "clubs" is
                      // missing.
                      if (!answer) {
                          completion(std::nullopt, 0, 0, error);
                          return;
                      }
                      completion(AnswerAdapters::decodableArray<Club>(answer, QStringLiteral("clubs")),
                                 integerIn(answer, QStringLiteral("offset")),
                                 integerIn(answer, QStringLiteral("totalSize")), nullptr);
                  });
}

void ClubService::insertClub(const NewClub& club, ClubHandler completion) {
    m_server.send(APIService::club, QStringLiteral("insertClub"), club,
                  AnswerAdapters::decodableCompletion<Club>(QStringLiteral("club"), std::move(completion)));
}

void ClubService::setClubForPlayerWithClubID(const std::optional<QString>& clubID, BoolHandler completion) {
    m_server.send(APIService::club, QStringLiteral("setClubForPlayer"), ClubInput{clubID},
                  AnswerAdapters::boolCompletion(kResult, std::move(completion)));
}

void ClubService::getFederationAndClubForPlayer(FederationAndClubHandler completion) {
    m_server.send(ApiRequest::make(APIService::club, QStringLiteral("getFederationAndClubForPlayer"),
                                   ApiRequest::nilParameters),
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                      if (!completion)
                          return;
                      // The two records are decoded independently, so a player with a federation
                      // but no club gets the first and an empty second. The error is passed on
                      // only when there is no answer.
                      completion(
                          AnswerAdapters::decodableValue<Federation>(answer, QStringLiteral("federation")),
                          AnswerAdapters::decodableValue<Club>(answer, QStringLiteral("club")),
                          answer ? nullptr : error);
                  });
}

} // namespace qv
