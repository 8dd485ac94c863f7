#pragma once

#include "server/Error.h"
#include "session/QVEvent.h"

#include <QJsonObject>
#include <QList>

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

    explicit EventService(CoreServer& coreServer)
        : m_coreServer(coreServer) {}

    // The events that follow the timestamp (milliseconds since 1970). Completes on the main thread
    // with the list (possibly empty), or with nothing and the call's error; with neither when the
    // answer holds no array of objects under "listEvent".
    void getEventsWithLastTimestamp(double lastTimestamp, qint64 tableID, EventsCompletion completion);

private:
    CoreServer& m_coreServer;
};

} // namespace qv
