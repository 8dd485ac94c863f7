/*
 * Sends one request without fields to the "message" service and hands the caller the player
 * records read from the answer's "players" list, or the error.
 */
#include "calls/MessageSessionService.h"

namespace qv {

void MessageSessionService::getSuggestedParticipants(PlayersHandler completion) {
    m_server.send(ApiRequest::make(APIService::message, QStringLiteral("getSuggestedParticipants"),
                                   ApiRequest::nilParameters),
                  [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                      // Calling an empty std::function throws, so without a handler the answer is
                      // dropped undecoded.
                      if (completion)
                          AnswerAdapters::handleDecodableArrayResponse<QVPlayerLight>(
                              answer, error, QStringLiteral("players"), completion);
                  });
}

} // namespace qv
