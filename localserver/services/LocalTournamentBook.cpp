/*
 * Keeps a JSON book inside each account: "archives" maps a list key to an array of tournaments,
 * and "pending" maps a started deal to the tournament it belongs to. A book is created and seeded
 * on first access through bookOf. resume ties a newly started deal to an unfinished tournament by
 * writing a pending entry, and settle later turns that entry into a played deal once the deal's
 * game has finished, so the reads that list tournaments settle first. Qt's JSON values are copied
 * on read, so each change is made on a copy and inserted back level by level, list into lists and
 * lists into book, before the state is saved.
 */
#include "services/LocalTournamentBook.h"

#include "core/GameServer.h"
#include "state/LocalModeStore.h"
#include "state/LocalServerState.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace qv::local {

namespace {

const QString kResult = QStringLiteral("result");
const QString kTournament = QStringLiteral("tournament");
const QString kBook = QStringLiteral("archives");
// In milliseconds, the unit of currentMSecsSinceEpoch, from which archive dates are subtracted.
constexpr qint64 kDay = 24 * 3600 * 1000;

// A function-local static is built on first use, so a seeder can be registered before any book
// object exists.
QList<LocalTournamentBook::Seeder>& seeders() {
    static QList<LocalTournamentBook::Seeder> list;
    return list;
}

ScriptedAnswer invalid(const QString& name) {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"), name);
}

// Makes up deal ids by numbering from 1: tournament "T7" with a count of 2 gives "T7-1" and
// "T7-2". A count of zero or less gives an empty array.
QJsonArray playedDeals(const QString& tournamentID, qint64 count) {
    QJsonArray deals;
    for (qint64 i = 1; i <= count; ++i)
        deals.append(QStringLiteral("%1-%2").arg(tournamentID).arg(i));
    return deals;
}

} // namespace

LocalTournamentBook::LocalTournamentBook(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {}

ScriptedAnswer LocalTournamentBook::archives(const RecordedRequest& r) {
    {
        const auto account = m_state.accountFor(r);
        const QJsonObject in = r.json();
        // Missing or non-numeric fields become -1, which the range check below refuses, so a
        // request has to state all three.
        const qint64 category = in.value(QLatin1String("categoryID")).toInteger(-1);
        const qint64 offset = in.value(QLatin1String("offset")).toInteger(-1);
        const qint64 count = in.value(QLatin1String("count")).toInteger(-1);
        if (!account)
            return ScriptedAnswer::exception(QStringLiteral("SESSION_INVALID_SESSION_ID"),
                                             QStringLiteral("unknown session"));
        if (category < 1 || offset < 0 || count < 0)
            return invalid(QStringLiteral("categoryID, offset or count"));
        const QString author =
            category == 9 ? in.value(QLatin1String("commentedAuthorID")).toString() : QString();
        // A reference into the account, not a copy: what settle changes here is what save then
        // writes.
        QJsonObject& book = bookOf(*account);
        settle(book, account->playerID);
        const QJsonArray all = listOf(book, category, author);
        m_state.save();
        QJsonArray page;
        // Both bounds are needed: with 25 tournaments, offset 20 and count 10 give the five
        // entries 20 to 24. An offset past the end gives an empty page, still with the full
        // totalSize.
        for (qint64 i = offset; i < all.size() && i < offset + count; ++i)
            page.append(all.at(i));
        return ScriptedAnswer::data(
            QJsonObject{{"archives", page}, {"offset", offset}, {"totalSize", all.size()}});
    }
}

// Reaches books seeded from now on; a book already marked as seeded does not run it. Nothing
// filters duplicates, so a seeder added twice runs twice.
void LocalTournamentBook::addSeeder(Seeder seeder) {
    seeders().append(std::move(seeder));
}

// Category 9 has one list per author, so author "12" gives "9/12"; other categories ignore the
// author, and category 3 gives "3". Pending entries store this key too, so changing its form would
// cut them off from their lists.
QString LocalTournamentBook::listKey(qint64 category, const QString& authorID) {
    return category == 9 ? QStringLiteral("9/%1").arg(authorID) : QString::number(category);
}

// Returns a copy, empty when the list does not exist yet; changing it has no effect on the book
// until the caller inserts it back.
QJsonArray LocalTournamentBook::listOf(QJsonObject& book, qint64 category, const QString& authorID) {
    const QJsonArray list = book.value(kBook).toObject().value(listKey(category, authorID)).toArray();
    if (category != 9)
        return list;
    // Books of an earlier version gave every account the same made-up tournaments of each author.
    const QRegularExpression seeded(QStringLiteral("^C%1-[1-9]$").arg(QRegularExpression::escape(authorID)));
    QJsonArray kept;
    for (const QJsonValue& a : list)
        if (!seeded.match(a.toObject().value(QLatin1String("tournamentID")).toString()).hasMatch())
            kept.append(a);
    return kept;
}

// A rank below 1, such as -1, is stored as given; a higher one is replaced by the rank computed
// from the result and the number of players, so passing 1 or 50 makes no difference. The
// underscore in playedDeals_ keeps the parameter from hiding the playedDeals function called here.
QJsonObject LocalTournamentBook::archive(const QString& tournamentID, qint64 daysAgo, bool finished,
                                         qint64 rank, qint64 nbPlayers, double result, qint64 resultType,
                                         qint64 playedDeals_) {
    return QJsonObject{{"tournamentID", tournamentID},
                       {"date", QDateTime::currentMSecsSinceEpoch() - daysAgo * kDay},
                       {"finished", finished},
                       {"rank", rank < 1 ? rank : LocalModeStore::rankFor(result, resultType, nbPlayers)},
                       {"nbPlayers", nbPlayers},
                       {"result", result},
                       {"resultType", resultType},
                       {"countDeal", 4},
                       {"listPlayedDeals", playedDeals(tournamentID, playedDeals_)}};
}

void LocalTournamentBook::seed(LocalAccount& account) {
    QJsonObject lists;
    // The "seeded" mark has to be in the account before the seeders run: they may call
    // addTournament, which comes back through bookOf and would otherwise start seeding again
    // without end.
    QJsonObject book{{kBook, lists}, {"seeded", true}};
    account.book = book;
    for (const Seeder& seeder : seeders())
        seeder(*this, account.playerID);
}

// Every method that needs an account's book gets it here, so seeding happens before the first read
// or write. The returned reference points into the account and can be changed in place.
QJsonObject& LocalTournamentBook::bookOf(LocalAccount& account) {
    if (!account.book.value(QLatin1String("seeded")).toBool()) {
        seed(account);
        m_state.save();
    }
    return account.book;
}

// Does nothing for an unknown player. The same tournament added twice is listed twice, as ids are
// not compared.
void LocalTournamentBook::addTournament(qint64 playerID, qint64 category, const QJsonObject& archiveObject,
                                        const QString& authorID) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return;
    QJsonObject& book = bookOf(*account);
    // For category 9 this list is already filtered, so inserting it back also removes the old
    // made-up entries from the stored book.
    QJsonArray list = listOf(book, category, authorID);
    list.prepend(archiveObject);
    QJsonObject lists = book.value(kBook).toObject();
    lists.insert(listKey(category, authorID), list);
    book.insert(kBook, lists);
    m_state.save();
}

QJsonArray LocalTournamentBook::tournaments(qint64 playerID, qint64 category, const QString& authorID) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return {};
    // As "getTournamentArchives" would list them: finished deals count as played.
    QJsonObject& book = bookOf(*account);
    settle(book, playerID);
    return listOf(book, category, authorID);
}

// Takes no author, so it suits the categories with a single list. Pending deals are left alone;
// one whose tournament is not in the new list is dropped by settle without being counted.
void LocalTournamentBook::replaceTournaments(qint64 playerID, qint64 category, const QJsonArray& list) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return;
    QJsonObject& book = bookOf(*account);
    QJsonObject lists = book.value(kBook).toObject();
    lists.insert(listKey(category, QString()), list);
    book.insert(kBook, lists);
    m_state.save();
}

// Works on the book in memory and leaves saving to the caller.
void LocalTournamentBook::settle(QJsonObject& book, qint64 playerID) {
    QJsonObject pending = book.value(QLatin1String("pending")).toObject();
    if (pending.isEmpty())
        return;
    // Collected once up front, so that each pending deal needs a single lookup instead of a pass
    // over the games.
    QSet<QString> done;
    for (const auto& game : m_state.games().gamesOf(playerID))
        if (game->finished)
            done.insert(game->record.value(QLatin1String("dealIDstr")).toString());
    QJsonObject lists = book.value(kBook).toObject();
    // The iterator moves on in two ways: by increment when the deal is still running, and by the
    // result of erase when it was settled. Incrementing after erase as well would skip an entry.
    for (auto it = pending.begin(); it != pending.end();) {
        if (!done.contains(it.key())) {
            ++it;
            continue;
        }
        const QJsonObject where = it.value().toObject();
        const QString key = where.value(QLatin1String("list")).toString();
        QJsonArray list = lists.value(key).toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject a = list.at(i).toObject();
            if (a.value(QLatin1String("tournamentID")).toString() !=
                where.value(QLatin1String("tournamentID")).toString())
                continue;
            QJsonArray deals = a.value(QLatin1String("listPlayedDeals")).toArray();
            deals.append(it.key());
            a.insert(QStringLiteral("listPlayedDeals"), deals);
            // With three played deals and a countDeal of 4, the deal just appended makes four and
            // finishes the tournament. An entry without countDeal is taken to have 4.
            if (deals.size() >= a.value(QLatin1String("countDeal")).toInteger(4))
                a.insert(QStringLiteral("finished"), true);
            list.replace(i, a);
        }
        lists.insert(key, list);
        // Removing the entry keeps the deal from being appended again at the next settle.
        it = pending.erase(it);
    }
    book.insert(kBook, lists);
    book.insert(QStringLiteral("pending"), pending);
}

// Pending entries are keyed by deal, so the tournament is found by going through the values. If
// several deals belong to it, the first in key order is returned; an unknown session gives an
// empty string.
QString LocalTournamentBook::runningDealOf(const RecordedRequest& r, const QString& tournamentID) {
    const auto account = m_state.accountFor(r);
    if (!account)
        return {};
    const QJsonObject pending = bookOf(*account).value(QLatin1String("pending")).toObject();
    for (auto it = pending.begin(); it != pending.end(); ++it)
        if (it.value().toObject().value(QLatin1String("tournamentID")).toString() == tournamentID)
            return it.key();
    return {};
}

void LocalTournamentBook::finishTournament(const RecordedRequest& r, const QString& tournamentID) {
    if (const auto account = m_state.accountFor(r))
        finish(account->playerID, tournamentID);
}

void LocalTournamentBook::finish(qint64 playerID, const QString& tournamentID) {
    const auto account = m_state.accounts().byPlayerID(playerID);
    if (!account)
        return;
    QJsonObject& book = bookOf(*account);
    // Adds the deals already completed before the tournament is closed. A deal still running keeps
    // its pending entry and is added to the played deals later, even though the tournament is then
    // finished.
    settle(book, account->playerID);
    QJsonObject lists = book.value(kBook).toObject();
    // The id alone does not tell the category, so all lists are searched and each match is marked.
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        QJsonArray list = it.value().toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject a = list.at(i).toObject();
            if (a.value(QLatin1String("tournamentID")).toString() != tournamentID)
                continue;
            a.insert(QStringLiteral("finished"), true);
            list.replace(i, a);
        }
        it.value() = list;
    }
    book.insert(kBook, lists);
    m_state.save();
}

// Takes the start answer by value and rewrites it. It comes back unchanged when the session is
// unknown, no unfinished tournament fits, or the answer has no "tableTournament", as with an
// exception.
ScriptedAnswer LocalTournamentBook::resume(const RecordedRequest& r, ScriptedAnswer answer, qint64 category) {
    {
        const auto account = m_state.accountFor(r);
        if (!account)
            return answer;
        QJsonObject& book = bookOf(*account);
        const qint64 type = r.json().value(QLatin1String("resultType")).toInteger(0);
        const QJsonArray list = listOf(book, category, QString());
        QString resumed;
        for (const QJsonValue& v : list) {
            const QJsonObject a = v.toObject();
            // Lists are newest first, so the first match is the latest unfinished tournament. In
            // category 1 the scoring type must match the request too; other categories resume
            // whatever is open.
            if (!a.value(QLatin1String("finished")).toBool() &&
                (category != 1 || a.value(QLatin1String("resultType")).toInteger() == type)) {
                resumed = a.value(QLatin1String("tournamentID")).toString();
                break;
            }
        }
        QJsonObject root = QJsonDocument::fromJson(answer.body).object();
        QJsonObject data = root.value(QLatin1String("data")).toObject();
        QJsonObject table = data.value(QLatin1String("tableTournament")).toObject();
        if (resumed.isEmpty() || table.isEmpty())
            return answer;
        QJsonObject tournament = table.value(QLatin1String("tournament")).toObject();
        // Just the tournament's id is swapped; the deal and the rest of the table stay as the
        // start call made them.
        tournament.insert(QStringLiteral("tourIDstr"), resumed);
        table.insert(QStringLiteral("tournament"), tournament);
        data.insert(QStringLiteral("tableTournament"), table);
        root.insert(QStringLiteral("data"), data);
        answer.body = QJsonDocument(root).toJson(QJsonDocument::Compact);
        const QString dealID =
            table.value(QLatin1String("currentDeal")).toObject().value(QLatin1String("dealIDstr")).toString();
        // Without a deal id there is nothing for settle to match against a finished game, so no
        // pending entry is written.
        if (!dealID.isEmpty()) {
            QJsonObject pending = book.value(QLatin1String("pending")).toObject();
            pending.insert(dealID,
                           QJsonObject{{"list", listKey(category, QString())}, {"tournamentID", resumed}});
            book.insert(QStringLiteral("pending"), pending);
            m_state.save();
        }
        return answer;
    }
}

} // namespace qv::local
