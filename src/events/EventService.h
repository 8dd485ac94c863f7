#pragma once

#include "events/QVEvent.h"
#include "records/QVMessage.h"
#include "server/Error.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

class CoreServer;

// The calls of the event service ("event") whose answers are records of the session layer.
class EventService {
public:
    // The "getEvents" request: both keys are always written.
    struct GetEventsInput {
        double lastTS = 0;
        qint64 tableID = -1;
        QJsonObject toJson() const;
    };

    using EventsCompletion =
        std::function<void(const std::optional<QList<QVEventPtr>>& events, const ErrorPtr& error)>;

    // A page of server messages; offset and totalSize are 0 when the answer lacks them, and the
    // list is absent (not empty) when the answer holds no array of objects under "listMessages".
    using MessagesHandler = std::function<void(const std::optional<QList<QVMessagePtr>>& messages,
                                               qint64 offset, qint64 totalSize, const ErrorPtr& error)>;
    using BoolHandler = std::function<void(bool result, const ErrorPtr& error)>;

    // What the message manager asks for: the service's own messages, of the notification type.
    static constexpr qint64 kServiceSenderID = -1;
    static constexpr qint64 kServiceMessageTypeMask = 2;

    explicit EventService(CoreServer& coreServer)
        : m_coreServer(coreServer) {}

    // The events that follow the timestamp (milliseconds since 1970). Completes on the main thread
    // with the list (possibly empty), or with nothing and the call's error; with neither when the
    // answer holds no array of objects under "listEvent".
    void getEventsWithLastTimestamp(double lastTimestamp, qint64 tableID, EventsCompletion completion);

    void getMessagesWithMask(qint64 mask, qint64 senderID, qint64 offset, qint64 nbMax,
                             MessagesHandler handler);
    // The ids (IDStr) in the given order.
    void setMessageReadWithIDS(const QStringList& ids, BoolHandler handler);

private:
    CoreServer& m_coreServer;
};

} // namespace qv
