/*
 * Registers two session-guarded tournament calls: one stores the status a player reports for a
 * lesson deal, the other returns the expert's comment of a practice deal. Statuses live in the
 * account's services object, nested by book, chapter and deal, and status() walks the same nesting
 * to read one back. The comment call turns a deal id into an entry of the lesson book, then goes
 * through the finished games of that deal to decide whether the asker may read it.
 */
#include "services/LocalLearningRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalLessonBook.h"
#include "state/DealIds.h"
#include "state/LocalServerState.h"

namespace qv::local {

namespace {

const QString kLearning = QStringLiteral("learning");
// Beyond what any book of the course holds (a dozen chapters of some ten deals): the progress kept
// for a player stays bounded whatever a client sends.
constexpr qint64 kMaxChapter = 32;
// Deal numbers start at 0 and both limits are inclusive, so a player holds at most 4 books x 32
// chapters x 129 deals = 16512 statuses.
constexpr qint64 kMaxDeal = 128;

// The name becomes a key of the stored progress, so only these exact, case-sensitive names may
// pass.
bool isBook(const QString& book) {
    static const QStringList books{"KB1", "KB2", "KB3", "KB4"};
    return books.contains(book);
}

// The expert's comment of a practice deal the asker has played.
ScriptedAnswer dealCommented(LocalServerState& state, const RecordedRequest& r) {
    const QString dealID = r.json().value(QLatin1String("dealID")).toString();
    const std::optional<DealIds::Parts> parts = DealIds::split(dealID);
    const std::optional<LocalLessonBook::Entry> entry =
        parts ? LocalLessonBook::find(parts->tournamentID) : std::nullopt;
    // Each lookup runs only if the one before it succeeded, so a board implies an entry. The
    // single test below thus covers an id that can't be split, an unknown lesson and a missing
    // board, and the later uses of entry rely on it.
    const std::optional<LocalBoard> board = entry ? LocalLessonBook::board(*entry) : std::nullopt;
    if (!board)
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("dealID"));
    const qint64 playerID = state.playerFor(r).value_or(0);
    bool playedByOthers = false;
    // A practice deal played again keeps its deal id: the pupil's last game of it counts.
    LocalGameStore::GamePtr last;
    for (const LocalGameStore::GamePtr& game : state.games().finishedOfDeal(dealID)) {
        // Games under another deal id or category neither become the pupil's last game nor set
        // playedByOthers.
        if (game->record.value(QLatin1String("dealIDstr")).toString() != dealID ||
            game->record.value(QLatin1String("categoryID")).toInteger() != 22)
            continue;
        // Game ids are compared as numbers after their first character: as text, 10 would come
        // before 9. The greatest number wins, whatever order the store returns the games in.
        if (game->playerID != playerID)
            playedByOthers = true;
        else if (!last || game->gameID.mid(1).toLongLong() > last->gameID.mid(1).toLongLong())
            last = game;
    }
    // The asker's own game is tested first, so it is enough even when others played the deal too.
    // The deal, its bidding and nbTricks come from the book; nbTricksPlayer, declarerPlayer and
    // contractPlayer come from the asker's record.
    if (last) {
        const QJsonObject& record = last->record;
        const QString declarer = record.value(QLatin1String("declarer")).toString();
        QJsonObject deal{{"dealIDstr", dealID},
                         {"dealer", QString(entry->dealer)},
                         {"vulnerability", QString(entry->vulnerability)},
                         {"distribution", board->encipheredDistribution()},
                         {"bidList", LocalLessonBook::bidList(*entry)},
                         {"contract", entry->contract},
                         {"declarer", QString(entry->declarer)}};
        return ScriptedAnswer::data(
            QJsonObject{{"dealCommented", QJsonObject{{"deal", deal},
                                                      {"commentsBids", entry->commentsBids},
                                                      {"commentsCards", entry->commentsCards},
                                                      {"nbTricks", entry->tricks}}},
                        {"nbTricksPlayer", LocalLearningRoutes::declarerTricks(record)},
                        {"declarerPlayer", declarer},
                        {"contractPlayer", record.value(QLatin1String("contract")).toString()}});
    }
    // Another player's deal is not the asker's to read.
    if (playedByOthers)
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("dealID"));
    return ScriptedAnswer::exception(QStringLiteral("RESULT_DEAL_NOT_PLAYED"), QStringLiteral("dealID"));
}

} // namespace

qint64 LocalLearningRoutes::declarerTricks(const QJsonObject& record) {
    // Counted when the game ended; the trick winners' letters stop at a claim.
    return record.value(QLatin1String("nbTricks")).toInteger();
}

std::optional<qint64> LocalLearningRoutes::status(const LocalAccount& account, const QString& book,
                                                  qint64 chapter, qint64 deal) {
    // A missing level reads as an empty object, so a book, chapter or deal without a report ends
    // in an undefined value, not an error. The numbers are looked up as decimal text, the form
    // they are stored in.
    const QJsonValue value = account.services.value(kLearning)
                                 .toObject()
                                 .value(book)
                                 .toObject()
                                 .value(QString::number(chapter))
                                 .toObject()
                                 .value(QString::number(deal));
    // 0 is a status a player can report, so absence is told by the value's type and not by
    // comparing with 0.
    if (!value.isDouble())
        return std::nullopt;
    return value.toInteger();
}

// The handlers hold a reference to state, which must outlive the routes; the object itself belongs
// to the server as its QObject child.
LocalLearningRoutes::LocalLearningRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server) {
    using Type = Router::Param::Type;
    server.router().add(
        {QStringLiteral("tournament"),
         QStringLiteral("setLearningProgression"),
         Router::Guard::session,
         {{"status", Type::integer}, {"kb"}, {"chapter", Type::integer}, {"deal", Type::integer}},
         [&state](const RecordedRequest& r) {
             const QJsonObject body = r.json();
             const qint64 status = body.value(QLatin1String("status")).toInteger();
             const QString book = body.value(QLatin1String("kb")).toString();
             const qint64 chapter = body.value(QLatin1String("chapter")).toInteger();
             const qint64 deal = body.value(QLatin1String("deal")).toInteger();
             if (status < 0 || status > 2 || !isBook(book) || chapter < 1 || chapter > kMaxChapter ||
                 deal < 0 || deal > kMaxDeal)
                 return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                                  QStringLiteral("status, kb, chapter or deal"));
             const auto account = state.accountFor(r);
             if (!account)
                 return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                                  QStringLiteral("unknown session"));
             // QJsonObject is a value type, so each level read here is a copy. The change goes
             // into the innermost one, then each level is put back into the one above; leaving out
             // a step would lose the report. Status 1 for KB2, chapter 3, deal 5 ends up under
             // KB2, "3", "5", and the other deals keep theirs.
             QJsonObject learning = account->services.value(kLearning).toObject();
             QJsonObject chapters = learning.value(book).toObject();
             QJsonObject deals = chapters.value(QString::number(chapter)).toObject();
             // A later report replaces the earlier one, even with a lower status.
             deals.insert(QString::number(deal), status);
             chapters.insert(QString::number(chapter), deals);
             learning.insert(book, chapters);
             account->services.insert(kLearning, learning);
             state.save();
             return ScriptedAnswer::data(QJsonObject{{"result", true}});
         }});
    server.router().add({QStringLiteral("tournament"),
                         QStringLiteral("getLearningDealCommented"),
                         Router::Guard::session,
                         {{"dealID"}},
                         [&state](const RecordedRequest& r) { return dealCommented(state, r); }});
}

} // namespace qv::local
