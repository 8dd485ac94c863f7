#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class LocalServerState;
class GameServer;
struct LocalAccount;

// "setLearningProgression" of the local server: the status of each lesson deal a player reports,
// kept with the account by course book, chapter and deal.
class LocalLearningRoutes : public QObject {
public:
    LocalLearningRoutes(GameServer& server, LocalServerState& state);

    // Tricks the declarer's side took in a finished game's record, the claimed ones included.
    static qint64 declarerTricks(const QJsonObject& record);

    // The status last reported for the deal; none when it never was.
    static std::optional<qint64> status(const LocalAccount& account, const QString& book, qint64 chapter,
                                        qint64 deal);
};

} // namespace qv::local
