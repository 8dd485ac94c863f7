#pragma once

#include "records/CreateChallengeResult.h"
#include "records/GameView.h"
#include "records/RegletteInfo.h"
#include "records/TableTournament.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The calls of the game service ("game"): starting, playing and leaving the game at the table,
// claims, bid explanations, robot advice, and finished games to view or replay.
//
// A light handle on a CoreServer (the shared one by default) that holds no state: make it where it
// is needed. Every call goes through CoreServer::send, so its handler runs later, on the main
// thread, exactly once, and never when the session guard refuses the call. A key that is missing or
// holds another shape gives false or nothing with no error; callers treat that as their own failure.
// The arguments go to the server unchanged; a null text goes as the empty text.
class GameService {
public:
    using BoolHandler = std::function<void(bool result, const ErrorPtr& error)>;
    using RegletteHandler =
        std::function<void(const std::optional<RegletteInfo>& reglette, const ErrorPtr& error)>;
    using GameViewHandler = std::function<void(const std::optional<GameView>& view, const ErrorPtr& error)>;
    using TableTournamentHandler =
        std::function<void(const std::optional<TableTournament>& table, const ErrorPtr& error)>;
    using CreateChallengeHandler =
        std::function<void(const std::optional<CreateChallengeResult>& result, const ErrorPtr& error)>;
    using TextHandler = std::function<void(const std::optional<QString>& text, const ErrorPtr& error)>;

    explicit GameService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    // Reads "result".
    void startGameWithGameID(const QString& gameID, qint64 conventionProfile, const QString& conventionValue,
                             qint64 cardsConventionProfile, const QString& cardsConventionValue,
                             BoolHandler handler);
    // A bid without its seat ("1C", "PA", "X1"); reads "status".
    void playBid(const QString& bid, const QString& gameID, qint64 step, BoolHandler handler);
    // A card, rank then suit ("AS"); reads "status".
    void playCard(const QString& card, const QString& gameID, BoolHandler handler);
    // Reads "status".
    void leaveGame(const QString& gameID, BoolHandler handler);
    // The meaning of the last bid of the running game's auction.
    void getRegletteWithBids(const QString& bids, const QString& gameID, RegletteHandler handler);
    // The meaning of the last bid of a finished deal's auction as that player bid it; the request
    // also carries the user's languages.
    void getRegletteWithBids(const QString& bids, const QString& dealID, qint64 playerID,
                             qint64 tournamentCategory, RegletteHandler handler);
    // Accepts (true) or refuses the claim shown at the table; reads "status".
    void setClaimSpreadResponse(bool response, const QString& gameID, BoolHandler handler);
    // Reads "result".
    void claimWithNumTricks(qint64 numTricks, const QString& gameID, qint64 step, BoolHandler handler);
    void viewGameWithCategoryID(qint64 categoryID, const QString& gameID, GameViewHandler handler);
    // For a result row without a game id.
    void viewGameWithDealID(const QString& dealID, qint64 categoryID, qint64 score, const QString& contract,
                            const QString& lead, GameViewHandler handler);
    // skipBids: replay the card play only.
    void replayWithDealID(const QString& dealID, qint64 categoryID, qint64 conventionProfile,
                          const QString& conventionValue, qint64 cardsConventionProfile,
                          const QString& cardsConventionValue, bool skipBids, TableTournamentHandler handler);
    void resetGameWithGameID(const QString& gameID, CreateChallengeHandler handler);
    void getUlvaneAdvice(TextHandler handler);

private:
    CoreServer& m_server;
};

} // namespace qv
