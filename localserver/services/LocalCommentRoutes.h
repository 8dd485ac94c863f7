#pragma once

#include <QObject>
#include <QString>

namespace qv::local {

class GameServer;
class LocalServerState;

// "getDealCommented" of the local server: the authors' comments on the deals of their commented
// tournaments, next to the asker's own result.
class LocalCommentRoutes : public QObject {
public:
    LocalCommentRoutes(GameServer& server, LocalServerState& state);

    // The author's comments on the bidding and the play of one deal of the author's tournament.
    struct Comments {
        QString bids;
        QString cards;
    };
    static Comments commentsFor(const QString& authorID, qint64 dealIndex);
};

} // namespace qv::local
