#include "FuzzInput.h"
#include "server/CoreServer.h"
#include "events/EventManager.h"
#include "events/QVEvent.h"

#include <QJsonArray>

#include <memory>

namespace {

// Hooks that do nothing, so that every branch of the dispatch runs as far as it can.
qv::EventHooks idleHooks() {
    qv::EventHooks h;
    h.chatMessageFromDictionary = [](const QJsonObject&) { return qv::EventHooks::ChatMessage{}; };
    h.playerKickedFromChatroom = [](const QString&) {};
    h.teamChatroomID = [] { return std::optional<QString>(QStringLiteral("team")); };
    h.addTeamChatMessage = [] {};
    h.getTeamSummary = [](std::function<void()> done) { done(); };
    h.setTournamentBadgesDirty = [] {};
    h.updateTournamentBadgesIfNeeded = [] {};
    h.endSession = [] {};
    h.closePopup = [] {};
    h.openLoginView = [](bool, const QString&) {};
    h.showInfoPopup = [](const QString&, const QString&, const QString&, std::function<void()> ok) {
        if (ok)
            ok();
    };
    return h;
}

} // namespace

// An event batch as the socket or the polling answer brings it: read into events, then dispatched.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qv::fuzz::ensureApplication();
    static auto* client = [] {
        auto* c = new qv::CoreServer;
        auto manager = std::make_unique<qv::EventManager>(*c);
        manager->setHooks(idleHooks());
        c->setEventManager(std::move(manager));
        return c;
    }();
    auto* manager = static_cast<qv::EventManager*>(client->eventManager());
    const QJsonDocument document = qv::fuzz::json(data, size);
    QList<qv::QVEventPtr> events;
    for (const QJsonValue& element : document.array())
        if (element.isObject())
            if (qv::QVEventPtr event = qv::QVEvent::fromDictionary(element.toObject()))
                events.append(event);
    manager->dispatchEvents(events);
    // What the dispatch left for later runs now, so that nothing piles up between inputs.
    QCoreApplication::sendPostedEvents();
    return 0;
}
