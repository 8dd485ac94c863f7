/*
 * Registers two routes under "game": one reopens a deal the caller has finished as a replay, the
 * other gives the robot's advice for the caller's running game. The lookups run through the stored
 * games and the game routes, and the advice comes from the bidding engine or the card engine,
 * depending on the phase. The mode and the override are read at each advice request, so a change
 * counts from the next one.
 */
#include "services/LocalReplayRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalBiddingSystem.h"
#include "engine/LocalCardPlayer.h"
#include "model/Hand.h"
#include "services/LocalGameRoutes.h"
#include "state/LocalServerState.h"

#include <QTimer>

namespace qv::local {

LocalReplayRoutes::LocalReplayRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games)
    : QObject(&server)
    , m_state(state)
    , m_games(games) {
    const QString game = QStringLiteral("game");
    server.addRoute(game, QStringLiteral("replay"), [this](const RecordedRequest& r) {
        const QJsonObject in = r.json();
        const QString dealID = in.value(QLatin1String("dealIDstr")).toString();
        const qint64 playerID = m_state.playerFor(r).value_or(0);
        // Only a finished game of the caller with this deal is reopened, and the first match wins.
        for (const auto& stored : m_state.games().gamesOf(playerID)) {
            if (stored->finished && stored->record.value(QLatin1String("dealIDstr")).toString() == dealID)
                return m_games.openReplay(r, stored->record,
                                          in.value(QLatin1String("categoryID")).toInteger(),
                                          in.value(QLatin1String("skipBids")).toBool());
        }
        return ScriptedAnswer::exception(QStringLiteral("DEAL_NOT_FOUND"), QStringLiteral("deal not played"));
    });
    server.addRoute(game, QStringLiteral("getUlvaneAdvice"), [this](const RecordedRequest& r) {
        const QString gameID = m_games.runningGameOf(r);
        if (gameID.isEmpty())
            return ScriptedAnswer::exception(QStringLiteral("GAME_NOT_FOUND"), QStringLiteral("no game"));
        const QString advice = m_override.value_or(robotChoice(gameID));
        if (m_mode == AdviceMode::Answer)
            return ScriptedAnswer::data(QJsonObject{{QStringLiteral("result"), advice}});
        if (m_mode == AdviceMode::EmptyThenEvent) {
            // The step is taken now, while the event goes out from the event loop once this
            // handler has returned its empty answer. With this object as the timer's context, the
            // call is dropped if the object is destroyed first.
            const qint64 step = m_games.game(gameID) ? m_games.game(gameID)->step() : 0;
            QTimer::singleShot(0, this, [this, gameID, advice, step] {
                m_games.logEvent(gameID, {QStringLiteral("ADVICE"), advice, step});
            });
        }
        return ScriptedAnswer::data(QJsonObject{{QStringLiteral("result"), QString()}});
    });
}

QString LocalReplayRoutes::robotChoice(const QString& gameID) const {
    const LocalGame* game = m_games.game(gameID);
    if (!game || game->isFinished())
        return {};
    const Deal& deal = game->deal();
    if (game->phase() == LocalGame::Phase::Auction) {
        QList<QVBid> calls;
        for (const QVBidPtr& bid : deal.playedBids())
            calls.append(*bid);
        const HandPtr hand = deal.playerCards(deal.currentPlayer());
        if (!hand)
            return {};
        QVBid call = LocalBiddingSystem::chooseCall(LocalHandShape::fromHand(*hand), calls,
                                                    game->board().isVulnerable(deal.currentPlayer()));
        // A choice the auction would not accept is replaced by a pass.
        if (!LocalBiddingSystem::isLegalNextCall(calls, call))
            call = QVBid(QVBid::kPass, QVBid::kSpecialColor, -1, false);
        return QVBid::stringForBidWithValue(call.value(), call.color()).value_or(QString());
    }
    // Past the auction the advice is a card, or an empty string when none is chosen.
    const CardPtr card = LocalCardPlayer::chooseCard(deal);
    return card ? card->toString() : QString();
}

} // namespace qv::local
