#pragma once

// The assembled local server with real clients on it: the server client, its event channel and the
// dispatch, over plain http and ws on loopback. Header-only; only tests that link qv_session
// include it.

#include "CallTestFixture.h"
#include "LocalServer.h"
#include "TestGameServer.h"
#include "engine/LocalGame.h"
#include "services/LocalGameRoutes.h"

#include "events/EventManager.h"
#include "platform/Localization.h"
#include "server/ApiRequest.h"
#include "server/CoreServer.h"
#include "server/LoginResult.h"
#include "server/QVPrivileges.h"

#include <QtTest>

#include <memory>

namespace qv::test {

// One client: its server client, its channel (short periods, so that no test waits for seconds)
// and what its last sign-in got.
struct LocalClient {
    std::unique_ptr<CoreServer> server;
    EventManager* events = nullptr;
    LoginResultPtr login;
    ErrorPtr error;

    QString sessionID() const { return server->sessionID().value_or(QString()); }
};

class LocalServerFixture {
public:
    LocalServer local;

    bool start() {
        UserDefaults::useTemporaryStore();
        QVPrivileges::resetSharedForTesting();
        Localization::shared().setLanguage(QStringLiteral("en"));
        return local.listen();
    }
    TestGameServer& server() { return local.server(); }
    LocalServerState& state() { return local.state(); }

    LocalAccountStore::AccountPtr account(const QString& pseudo, const QString& password) {
        return state().accounts().createOrReset(pseudo, password);
    }

    std::unique_ptr<LocalClient> client() { return clientOf(server()); }

    // A client of any local server; the helpers below take no fixture state.
    static std::unique_ptr<LocalClient> clientOf(TestGameServer& server) {
        auto c = std::make_unique<LocalClient>();
        c->server = makeTestClient(server);
        auto manager = std::make_unique<EventManager>(*c->server);
        c->events = manager.get();
        c->server->setEventManager(std::move(manager));
        c->events->setServer(c->server->server());
        c->events->setKeepAliveInterval(0.05);
        c->events->setSocketCheckInterval(0.4);
        c->events->setMinimumPollingInterval(0.01);
        c->events->setReopenDelays(0.01, 0.05);
        c->events->setPollingIntervalsWithSlow(0.1, 0.1, 0.05);
        return c;
    }

    // Signs in with "login" and waits for the answer; true on success.
    static bool signIn(LocalClient& c, const QString& login, const QString& password) {
        int calls = 0;
        c.login = nullptr;
        c.error = nullptr;
        c.server->login(login, password, std::nullopt,
                        [&](const LoginResultPtr& result, const ErrorPtr& error) {
                            ++calls;
                            c.login = result;
                            c.error = error;
                        });
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000); }();
        return c.login != nullptr;
    }

    // One call on the client's session, waited for: its answer and its error. A body that is not
    // an object is sent as no parameters.
    static std::pair<Answer, ErrorPtr> call(LocalClient& c, APIService service, const QString& endPoint,
                                            const QJsonValue& body = {}) {
        return call(*c.server, service, endPoint, body);
    }
    static std::pair<Answer, ErrorPtr> call(CoreServer& server, APIService service, const QString& endPoint,
                                            const QJsonValue& body = {}) {
        int calls = 0;
        std::pair<Answer, ErrorPtr> outcome;
        server.send(ApiRequest::make(service, endPoint,
                                     body.isObject() ? std::optional(body.toObject()) : std::nullopt),
                    [&](const Answer& answer, const ErrorPtr& error) {
                        ++calls;
                        outcome = {answer, error};
                    });
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000); }();
        return outcome;
    }

    // The first card of the player to play that the rules allow him.
    static QString firstAllowedCard(const Deal& deal) {
        for (const CardPtr& k : deal.playerCards(deal.currentPlayer())->cards())
            if (deal.cardAllowedToBePlayed(k->color(), k->value(), deal.currentPlayer()))
                return k->toString();
        return {};
    }

    // A started table's deal played to its end through the game calls: the player opens with
    // `opening` where he still can, then passes, and plays the first card allowed each turn. True once
    // stored.
    bool playDeal(LocalClient& c, const QString& gameID, const QString& opening = QStringLiteral("1N")) {
        return playDeal(local, *c.server, gameID, opening);
    }
    static bool playDeal(LocalServer& local, CoreServer& server, const QString& gameID,
                         const QString& opening = QStringLiteral("1N")) {
        const auto ok = [&](const QString& endPoint, QJsonObject body) {
            body.insert(QStringLiteral("gameIDstr"), gameID);
            return !call(server, APIService::game, endPoint, body).second;
        };
        if (!ok(QStringLiteral("startGame"), {}))
            return false;
        bool opened = false;
        for (int guard = 0; guard < 120; ++guard) {
            const LocalGame* game = local.gameRoutes().game(gameID);
            if (!game)
                return true;
            bool played = false;
            if (game->phase() == LocalGame::Phase::Auction) {
                const qint64 step = game->step();
                // An opening the robots' bids have passed by is not made.
                played = (!std::exchange(opened, true) &&
                          ok(QStringLiteral("playBid"), {{"bid", opening}, {"step", step}})) ||
                         ok(QStringLiteral("playBid"), {{"bid", QStringLiteral("PA")}, {"step", step}});
            } else {
                played = ok(QStringLiteral("playCard"), {{"card", firstAllowedCard(game->deal())}});
            }
            if (!played)
                return false;
        }
        return false;
    }

    // Starts the channel in the mode, as the session does after a sign-in.
    static void startEvents(LocalClient& c, EventManager::Mode mode) {
        c.events->setMode(mode);
        c.events->start(true);
        if (mode == EventManager::Mode::polling)
            c.events->setPollingFrequency(EventManager::PollingFrequency::fast);
    }
};

} // namespace qv::test
