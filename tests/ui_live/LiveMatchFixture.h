#pragma once

// The local server's ongoing team match followed by the live viewer's engine through a signed-in
// session: the set-up the live screens' tests share. Header-only.

#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"

#include "calls/LiveService.h"
#include "live/LiveViewerCore.h"
#include "ui/live/LiveScreens.h"

#include <QtTest>

#include <memory>

namespace qv::test {

struct LiveMatchFixture {
    // The broadcast is laid out from the server's start: the clock comes first.
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<LocalServerFixture> f;
    std::unique_ptr<LocalClient> client;
    std::unique_ptr<LiveViewerCore> core;
    LiveViewerObserver board;

    local::LocalBroadcast& broadcast() { return f->local.live().broadcast(); }

    // Signed in, with the engine on the first table of the ongoing match, its steps loaded up to
    // a deal with bids. The broadcast lets nothing more out until the clock is moved.
    bool start() {
        clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        f = std::make_unique<LocalServerFixture>();
        if (!f->start())
            return false;
        broadcast().publishTimer().stop();
        f->account(QStringLiteral("Ann"), QStringLiteral("pw-1"));
        client = f->client();
        if (!f->signIn(*client, QStringLiteral("Ann"), QStringLiteral("pw-1")))
            return false;
        LiveScreens::registerScreens();

        LiveEventsPtr events;
        LiveService(*client->server).qvtvGetLiveEvents([&](const LiveEventsPtr& e, const ErrorPtr&) {
            events = e;
        });
        if (!qv::test::waitFor([&] { return events != nullptr; }, 5000) || events->ongoingEvents().isEmpty())
            return false;
        const QVTVLiveEventPtr event = events->ongoingEvents().first();
        core = makeCore(event, event->matches().first(), event->matches().first()->tables().first());
        core->start(&board);
        return qv::test::waitFor(
            [&] {
                const GameStatePtr state = core->coreData().state();
                return state && state->deal && !state->deal->playedBids().isEmpty();
            },
            5000);
    }

    std::unique_ptr<LiveViewerCore> makeCore(const QVTVLiveEventPtr& event, const QVTVMatchPtr& match,
                                             const QVTVTablePtr& table) {
        auto made = std::make_unique<LiveViewerCore>(*client->server);
        made->setEvent(event);
        made->setMatch(match);
        made->setTable(table);
        made->setLoadDelay(0);
        return made;
    }

    void stop() {
        if (core)
            core->stop();
        core.reset();
        if (client && client->events)
            client->events->stop();
        client.reset();
        f.reset();
        clock.reset();
    }
};

} // namespace qv::test
