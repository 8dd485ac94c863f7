#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace qv::local {

class GameServer;
class LocalGameRoutes;
class LocalServerState;
struct RecordedRequest;
struct ScriptedAnswer;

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

    // "getTournamentArchives" of category 9: the asker's tournaments of the author, newest first,
    // the one under way among them, though no deal of it is finished yet; nothing for another
    // category.
    static std::optional<ScriptedAnswer> archives(const LocalServerState& state, LocalGameRoutes& routes,
                                                  const RecordedRequest& request);
};

} // namespace qv::local
