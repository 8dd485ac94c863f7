/*
 * Sends three calls of the event service through the core server: fetching events, fetching a page
 * of messages and marking messages as read. Each method packs its arguments into a small input
 * struct whose toJson names the keys of the request, then sends it with a lambda that owns the
 * caller's callback until the answer comes. The lambda decodes the answer and passes the outcome
 * on. Nothing is kept between calls, so the lambdas do not capture the service itself.
 */
#include "events/EventService.h"

#include "records/JsonRead.h"
#include "records/JsonRecord.h"
#include "server/CoreServer.h"

namespace qv {

namespace {

struct GetMessagesInput {
    qint64 sender;
    qint64 offset;
    qint64 nbMax;
    qint64 typeMask;
    QJsonObject toJson() const {
        return JsonRecord()
            .set("sender", sender)
            .set("offset", offset)
            .set("nbMax", nbMax)
            .set("typeMask", typeMask)
            .toJson();
    }
};

struct SetMessageReadInput {
    QStringList listID;
    QJsonObject toJson() const { return JsonRecord().set("listID", listID).toJson(); }
};

} // namespace

QJsonObject EventService::GetEventsInput::toJson() const {
    return JsonRecord().set("lastTS", lastTS).set("tableID", tableID).toJson();
}

void EventService::getEventsWithLastTimestamp(double lastTimestamp, qint64 tableID,
                                              EventsCompletion completion) {
    const auto request = ApiRequest::make(APIService::event, QStringLiteral("getEvents"),
                                          GetEventsInput{lastTimestamp, tableID});
    m_coreServer.send(request,
                      [completion = std::move(completion)](const Answer& answer, const ErrorPtr& error) {
                          CoreServer::handleDecodableArrayResponse<QVEvent>(
                              answer, error, QStringLiteral("listEvent"), completion);
                      });
}

void EventService::getMessagesWithMask(qint64 mask, qint64 senderID, qint64 offset, qint64 nbMax,
                                       MessagesHandler handler) {
    // The braces fill GetMessagesInput by position, so mask, the first parameter here, goes last.
    // All four members are qint64, so a swapped pair would still compile.
    m_coreServer.send(
        APIService::event, QStringLiteral("getMessages"), GetMessagesInput{senderID, offset, nbMax, mask},
        [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
            if (!handler)
                return;
            // Without an answer there is nothing to decode: the handler gets no list, zeros and
            // the call's error. The return keeps the code below from dereferencing an empty
            // answer.
            if (!answer) {
                handler(std::nullopt, 0, 0, error);
                return;
            }
            handler(CoreServer::decodableArray<QVMessage>(answer, QStringLiteral("listMessages")),
                    json::integer(answer->value(QStringLiteral("offset"))).value_or(0),
                    json::integer(answer->value(QStringLiteral("totalSize"))).value_or(0), ErrorPtr());
        });
}

void EventService::setMessageReadWithIDS(const QStringList& ids, BoolHandler handler) {
    m_coreServer.send(APIService::event, QStringLiteral("setMessageRead"), SetMessageReadInput{ids},
                      [handler = std::move(handler)](const Answer& answer, const ErrorPtr& error) {
                          // The request goes out even without a handler; only the decoding of its
                          // result is skipped.
                          if (handler)
                              CoreServer::handleBoolResponse(answer, error, QStringLiteral("result"),
                                                             handler);
                      });
}

} // namespace qv
