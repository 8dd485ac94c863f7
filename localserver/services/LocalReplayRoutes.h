#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalGameRoutes;
class LocalServerState;
class GameServer;

// Replaying a finished deal and the robot's advice for the running game. Tests reach it with
// findChild<LocalReplayRoutes*>() on the server.
class LocalReplayRoutes : public QObject {
    Q_OBJECT
public:
    enum class AdviceMode {
        Answer,         // the robot's choice in the answer
        EmptyThenEvent, // an empty answer, then the choice as an "ADVICE" event
        Silent,         // an empty answer and nothing more
    };

    LocalReplayRoutes(GameServer& server, LocalServerState& state, LocalGameRoutes& games);

    void setAdviceMode(AdviceMode mode) { m_mode = mode; }
    // Replaces the robot's choice (a malformed or illegal advice, say); none restores it.
    void setAdviceOverride(std::optional<QString> advice) { m_override = std::move(advice); }

    // The robot's choice for the seat to act of a running game; empty when none.
    QString robotChoice(const QString& gameID) const;

private:
    LocalServerState& m_state;
    LocalGameRoutes& m_games;
    AdviceMode m_mode = AdviceMode::Answer;
    std::optional<QString> m_override;
};

} // namespace qv::local
