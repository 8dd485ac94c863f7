/*
 * Asks the event service for the events after a timestamp and turns the "listEvent" array of the
 * answer into QVEvent records for the caller.
 */
#include "session/EventService.h"

#include "server/CoreServer.h"
#include "server/JsonRecord.h"

namespace qv {

QJsonObject EventService::GetEventsInput::toJson() const {
    return JsonRecord().set("lastTS", lastTS).set("tableID", tableID).toJson();
}

void EventService::getEventsWithLastTimestamp(double lastTimestamp, qint64 tableID,
                                              EventsCompletion completion) {
    const auto request = ApiRequest::make(APIService::event, QStringLiteral("getEvents"),
                                          GetEventsInput{lastTimestamp, tableID});
    // The closure holds the completion but not this object, so the service may be destroyed while
    // the request is under way.
    m_coreServer.send(request,
                      [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                          CoreServer::handleDecodableArrayResponse<QVEvent>(
                              answer, error, QStringLiteral("listEvent"), completion);
                      });
}

} // namespace qv
