#pragma once

#include "server/Error.h"

#include <functional>

namespace qv {

class GameViewControllerX;
struct TableState;

// Sends the user's calls and cards with one retry, and decides what a failure does to the table.
class MoveSender {
public:
    MoveSender(GameViewControllerX& screen, TableState& state);

    void playBid(const QString& text, unsigned retryCounter);
    void sendFailed(const ErrorPtr& error, unsigned attemptsLeft, std::function<void()> retry);
    void playCard(const QString& text, unsigned retryCounter);

private:
    GameViewControllerX& m_screen;
    TableState& m_state;
};

} // namespace qv
