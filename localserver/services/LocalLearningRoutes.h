#pragma once

#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct LocalAccount;

// "setLearningProgression" of the local server: the status of each lesson deal a player reports,
// kept with the account by course book, chapter and deal.
class LocalLearningRoutes {
public:
    LocalLearningRoutes() = delete;

    static void install(GameServer& server, LocalServerState& state);

    // The status last reported for the deal; none when it never was.
    // Tricks the declarer's side took, from the winners' seat letters.
    static qint64 declarerTricks(const QString& winners, const QString& declarer);

    static std::optional<qint64> status(const LocalAccount& account, const QString& book, qint64 chapter,
                                        qint64 deal);
};

} // namespace qv::local
