/*
 * Compares reading a batch of 1,000 game events as JSON with taking the same batch all the way to
 * an observer: parse, QVEvent objects, EventManager, NotificationCenter. The observer's count,
 * checked after the loop, shows that the time covers real deliveries.
 */
#include "BenchTable.h"
#include "platform/NotificationCenter.h"
#include "server/CoreServer.h"
#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A batch of 1,000 game events as the socket brings it.
const QByteArray& gameBatch() {
    static const QByteArray text = [] {
        QByteArray t = "[";
        for (int i = 0; i < 1000; ++i) {
            if (i)
                t += ',';
            // The data of TYPE is JSON inside a JSON string: the raw literal keeps the
            // backslashes, so the outer parse yields it as text, with step 0 in the first event
            // and 999 in the last, still to be parsed by its reader.
            t +=
                R"({"receiverID":1,"senderID":2,"timestamp":)" + QByteArray::number(1000 + i) +
                R"(,"fields":[{"name":"CATEGORY","value":"GAME","data":"4"},{"name":"TYPE","value":"CARD_PLAYED",)"
                R"("data":"{\"card\":\"AS\",\"player\":\"N\",\"step\":)" +
                QByteArray::number(i) + R"(}"}]})";
        }
        t += "]";
        return t;
    }();
    return text;
}

void eventsJsonParse(benchmark::State& state) {
    gameBatch(); // built outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(gameBatch()));
}
BENCHMARK(eventsJsonParse)->Unit(benchmark::kMicrosecond);

// Read into events and dispatched to a listening table, as the socket's message handler does.
void eventsDispatched(benchmark::State& state) {
    qv::CoreServer client;
    auto owned = std::make_unique<qv::EventManager>(client);
    // Taken before the move below, which leaves owned null and makes the client the manager's
    // owner.
    qv::EventManager* manager = owned.get();
    client.setEventManager(std::move(owned));
    QObject table;
    qint64 received = 0;
    qv::NotificationCenter::defaultCenter().addObserver(qv::kNotifGameEvent, &table,
                                                        [&received](const qv::Notification&) { ++received; });
    gameBatch(); // built outside the timing
    for (auto _ : state) {
        const QJsonArray array = QJsonDocument::fromJson(gameBatch()).array();
        QList<qv::QVEventPtr> events;
        events.reserve(array.size());
        for (const QJsonValue& element : array)
            events.append(qv::QVEvent::fromDictionary(element.toObject()));
        manager->dispatchEvents(events);
        // Delivers whatever dispatching has posted to the event queue within the timed round, as
        // no event loop runs here.
        QCoreApplication::sendPostedEvents();
    }
    // Three rounds must give 3,000 notifications; fewer or more is an error.
    if (received != qint64(state.iterations()) * 1000)
        state.SkipWithError("events lost");
}
BENCHMARK(eventsDispatched)->Unit(benchmark::kMicrosecond);

// The times are per batch: 5,000 microseconds a round is 5 per event.
const bool row = qv::bench::compare({"eventsDispatched", "eventsJsonParse", "well under 1 ms per event"});

} // namespace
