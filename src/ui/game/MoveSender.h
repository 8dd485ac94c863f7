#pragma once

#include "calls/GameService.h"
#include "server/Error.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace qv {

struct TableState;

// Sends the user's moves at the table: calls and cards with one retry, deciding what a failure does
// to the table, and claims and answers to a claim, whose answers go back to the one who asked.
// A move that never reached the server waits for it, however long it is away, and is sent again
// (a call or card without spending an attempt; a claim or an answer to one without its asker
// hearing of the failure), so an outage leaves the user at the deal. Nothing that comes back after
// the table closed reaches it, and nothing is sent again once it closed.
class MoveSender : public QObject {
    Q_OBJECT
public:
    // What a move needs of the table it was made at.
    class Table {
    public:
        virtual ~Table() = default;
        virtual void close() = 0;
        // True when the error says that the tournament is over; the table has told the user then.
        virtual bool checkTournamentExpired(const ErrorPtr& error) = 0;
        // Tells the user why a move failed.
        virtual void showError(const ErrorPtr& error) = 0;
    };
    using Answer = std::function<void(bool ok, const ErrorPtr& error)>;

    // The table's state gives the game and the step of its deal at the moment of each move.
    MoveSender(Table& table, const TableState& state, GameService game, QObject* parent = nullptr);

    // Sends a call or a card; a failure is tried again until `attempts` are used up.
    void playBid(const QString& text, unsigned attempts);
    void playCard(const QString& text, unsigned attempts);
    // Claims the tricks left; the answer says whether the other side accepted. `waiting` runs each
    // time the claim found the server away and waits to be sent again.
    void claim(qint64 numTricks, Answer answer, std::function<void()> waiting = {});
    // Accepts or refuses the other side's claim.
    void answerClaim(bool accept, Answer answer);

    // How long a move that could not reach the server waits before it is sent again.
    std::chrono::milliseconds unreachedDelay() const { return m_unreachedDelay; }
    void setUnreachedDelay(std::chrono::milliseconds delay) { m_unreachedDelay = delay; }

private:
    // `attempts` were left for the move that failed; `resend` sends it again with the attempts given.
    void sendFailed(const ErrorPtr& error, unsigned attempts,
                    const std::function<void(unsigned attempts)>& resend);
    // Sends with `send` until the request reaches the server, then gives its answer.
    void untilReached(std::function<void(Answer sent)> send, Answer answer, std::function<void()> waiting);
    // The answer for the table, or nothing once it closed or this sender went.
    Answer forTable(Answer answer);

    Table& m_table;
    const TableState& m_state;
    GameService m_game;
    std::chrono::milliseconds m_unreachedDelay{2000};
};

} // namespace qv
