#pragma once

#include "model/Contract.h"
#include "model/Deal.h"
#include "model/Table.h"
#include "records/RegletteInfo.h"
#include "records/Tournament.h"

#include <QHash>

#include <optional>

namespace qv {

// What the table's views ask of the game table that owns them. Owners without a game table pass
// none; the hands then read NO, 0 and none. Members after the first block answer neutral values
// and do nothing until the game table overrides them.
class GameTableLink {
public:
    virtual ~GameTableLink() = default;

    virtual bool isViewer() const = 0;
    virtual bool displaySouthInLine() const = 0;
    // Points before scaling: the hands stand this far from the table centre during the auction.
    virtual double playedBidSize() const = 0;
    virtual DealPtr deal() const = 0;
    virtual TablePtr table() const = 0;
    virtual qint64 playerID() const = 0;
    virtual bool invertDead() const = 0;

    // --- Read by the side bar and the panels ---
    virtual bool isTrial() const { return false; }
    virtual const TournamentPtr& tournament() const {
        static const TournamentPtr none;
        return none;
    }
    virtual std::optional<QString> gameID() const { return std::nullopt; }
    // None without a partner; -2 is the robot.
    virtual std::optional<qint64> partnerPlayerID() const { return std::nullopt; }
    // The duel opponent's nickname.
    virtual QString duelOpponentPseudo() const { return {}; }
    // Screen position of a seat: 0 top, 1 right, 2 bottom, 3 left, -1 none.
    virtual qint32 positionOfPlayer(qint64 seat) const { return seat < 0 || seat > 3 ? -1 : qint32(seat); }
    // Tricks made by the declarer in the deal on show.
    virtual qint64 Lev() const { return 0; }
    virtual qint64 score() const { return 0; }
    // None when the game is shown without its result; -1 is a result like any other (an IMP lost).
    virtual std::optional<double> tournamentViewResult() const { return std::nullopt; }
    virtual DealPtr viewerDeal() const { return deal(); }
    // The player the viewer panel shows.
    virtual qint64 viewedPlayerID() const { return 0; }
    virtual QString viewedPlayerPseudo() const { return {}; }
    virtual bool viewedPlayerHasAvatar() const { return false; }
    virtual bool viewedPlayerConnected() const { return false; }

    // --- Actions of the panels and the side bar ---
    virtual void endBids(const Contract&) {}
    virtual void loadNextScreen() {}
    virtual void restartReplay() {}
    virtual void close() {}
    virtual void forfaitDeal() {}
    virtual void forfaitTournoi() {}
    virtual void restartDeal() {}
    virtual void replayDeal() {}
    virtual void didSelectBidOutside() {}
    // The meanings of bids already received, by auction text; none without a table.
    virtual QHash<QString, std::optional<RegletteInfo>>* getCache() { return nullptr; }
    virtual void setOpenedDealReport(bool) {}
    // Opens the deal report of deal with that many tricks, with the tournament, the table and the
    // deal's conventions.
    virtual void reportDeal(const DealPtr&, qint64 /*nbTricks*/) {}
};

} // namespace qv
