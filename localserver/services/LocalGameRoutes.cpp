/*
 * Seats a player at a bridge table with three robots, plays the deal through the game requests and
 * stores the finished game. A start finds or begins a tournament under a key, deals its next board
 * and hands out a table; startGame then lets play begin, and afterAction carries each accepted
 * action on to the session's events, the robots and the end. m_tables holds the open games and
 * m_tournaments the progress, tied together by runningGameID. Both are also kept in the server
 * state, from which restoreTables rebuilds them. Replays use the same tables but leave the
 * progress and the stored games alone.
 */
#include "services/LocalGameRoutes.h"

#include "core/GameServer.h"
#include "engine/LocalBiddingSystem.h"
#include "engine/LocalLessonBook.h"
#include "services/LocalFederationRoutes.h"
#include "services/LocalModeRoutes.h"
#include "services/LocalResultRoutes.h"
#include "state/DealIds.h"
#include "state/LocalModeStore.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimer>

#include <algorithm>

namespace qv::local {

namespace {

const QString kGame = QStringLiteral("game");
const QString kGameID = QStringLiteral("gameIDstr");
// Indexed by seat in the order north, east, south, west. The 0 is a gap for the player: whoever
// seats a game copies the array and fills seats[kUserSeat] before using it.
const std::array<qint64, 4> kRobotIDs{-2, -3, 0, -4};

// Also the answer when the table is not there or belongs to another player, so the client sees one
// refusal for these cases and for playing out of turn.
ScriptedAnswer notCurrentPlayer() {
    return ScriptedAnswer::exception(QStringLiteral("GAME_NOT_CURRENT_PLAYER"),
                                     QStringLiteral("not your turn"));
}

// Callers test for None before they come here. It shares the last branch so that the switch names
// each value and still ends in an answer.
ScriptedAnswer refusal(LocalGame::Refusal refusal) {
    switch (refusal) {
    case LocalGame::Refusal::BidNotValid:
        return ScriptedAnswer::exception(QStringLiteral("GAME_BID_NOT_VALID"),
                                         QStringLiteral("bid not valid"));
    case LocalGame::Refusal::CardNotValid:
        return ScriptedAnswer::exception(QStringLiteral("GAME_CARD_NOT_VALID"),
                                         QStringLiteral("card not valid"));
    case LocalGame::Refusal::NotCurrentPlayer:
    case LocalGame::Refusal::None:
        break;
    }
    return notCurrentPlayer();
}

// Some requests are answered under "status" and others under "result", as with playBid and claim;
// the two helpers are not interchangeable.
ScriptedAnswer status(bool value) {
    return ScriptedAnswer::data(QJsonObject{{QStringLiteral("status"), value}});
}

ScriptedAnswer result(bool value) {
    return ScriptedAnswer::data(QJsonObject{{QStringLiteral("result"), value}});
}

// The conventions of a play or start request as the client sends them: profiles by number, free
// profiles as texts of a bounded length. They are kept with each game.
bool conventionsFit(const QJsonObject& in) {
    // A missing field passes, but one sent with another type, null included, does not.
    for (const char* key : {"conventionProfil", "cardsConventionProfil"})
        if (const QJsonValue v = in.value(QLatin1String(key)); !v.isUndefined() && !v.isDouble())
            return false;
    // The length is counted in UTF-16 units, and a text of exactly kMaxConventionValue still
    // passes.
    for (const char* key : {"conventionValue", "cardsConventionValue"})
        if (const QJsonValue v = in.value(QLatin1String(key));
            !v.isUndefined() && (!v.isString() || v.toString().size() > LocalGameRoutes::kMaxConventionValue))
            return false;
    return true;
}

ScriptedAnswer conventionsRefused() {
    return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                     QStringLiteral("conventions"));
}

// Type 1 marks a robot and 0 a person. The name is left out when empty, which is how robots and
// players without an account are sent.
QJsonObject seatJson(qint64 playerID, const QString& pseudo) {
    QJsonObject player{{QStringLiteral("playerID"), playerID},
                       {QStringLiteral("type"), LocalGame::isRobotID(playerID) ? 1 : 0}};
    if (!pseudo.isEmpty())
        player.insert(QStringLiteral("pseudo"), pseudo);
    return player;
}

} // namespace

// Registers the handlers of the "game" requests. They capture this, so the object is made a child
// of the server, and they find their table again at each request instead of holding on to one.
LocalGameRoutes::LocalGameRoutes(GameServer& server, LocalServerState& state)
    : QObject(&server)
    , m_state(state) {
    // The tables are rebuilt from the state whenever it reports being opened, not here, where its
    // data may not have been read yet.
    connect(&state, &LocalServerState::opened, this, &LocalGameRoutes::restoreTables);

    server.addRoute(kGame, QStringLiteral("startGame"), [this](const RecordedRequest& r) {
        Table* table = tableFor(r);
        if (!table)
            return notCurrentPlayer();
        if (!conventionsFit(r.json()))
            return conventionsRefused();
        if (table->begun) {
            // Opened again: what the game logged went to the table closed before, so this one is
            // told who is to act now, and its robots go on from there.
            table->waiting = false;
            // The waiting flag has to be cleared before this point, because runRobots returns at
            // once for a table that waits.
            log(*table, table->game->begin());
            runRobots(table->gameID);
            keepRow(table->gameID);
        } else {
            // Goes into the kept row with the first action, so a restored table knows that play
            // had begun. Bids, cards and claims are refused until it is set.
            table->begun = true;
            // The game is played, and kept, with the conventions the player starts it with. A
            // profile of 0 is the client's "as the table was opened": the play request's stays.
            const QJsonObject in = r.json();
            for (const char* field :
                 {"conventionProfil", "conventionValue", "cardsConventionProfil", "cardsConventionValue"}) {
                const QJsonValue value = in.value(QLatin1String(field));
                // A number of 0 or less leaves the earlier value. If the table was opened with
                // profile 3, a start with 0 keeps 3 and a start with 5 replaces it. Texts replace
                // the earlier one even when empty.
                if (!value.isUndefined() && !(value.isDouble() && value.toInteger() <= 0))
                    table->conventions.insert(QLatin1String(field), value);
            }
            afterAction(*table, table->game->begin());
        }
        return result(true);
    });
    server.addRoute(kGame, QStringLiteral("playBid"), [this](const RecordedRequest& r) {
        Table* table = tableFor(r);
        if (!table || !table->begun)
            return notCurrentPlayer();
        // The request names no seat: the player acts as kUserSeat and the game decides whether
        // that is allowed. A refused bid is answered before afterAction, so it leaves no event and
        // does not set the robots going.
        LocalGame::Result played =
            table->game->playBid(kUserSeat, r.json().value(QLatin1String("bid")).toString());
        if (played.refusal != LocalGame::Refusal::None)
            return refusal(played.refusal);
        afterAction(*table, played.events);
        return status(true);
    });
    server.addRoute(kGame, QStringLiteral("playCard"), [this](const RecordedRequest& r) {
        Table* table = tableFor(r);
        if (!table || !table->begun)
            return notCurrentPlayer();
        // The card takes the same path as a bid. Once afterAction has run, the table may be
        // finished and gone, so nothing reads it afterwards.
        LocalGame::Result played =
            table->game->playCard(kUserSeat, r.json().value(QLatin1String("card")).toString());
        if (played.refusal != LocalGame::Refusal::None)
            return refusal(played.refusal);
        afterAction(*table, played.events);
        return status(true);
    });
    server.addRoute(kGame, QStringLiteral("claim"), [this](const RecordedRequest& r) {
        Table* table = tableFor(r);
        if (!table || !table->begun)
            return notCurrentPlayer();
        // A missing number becomes -1, which is no count of tricks. A claim that the game does not
        // take is an ordinary answer of false, not an exception.
        const auto events =
            table->game->claim(kUserSeat, r.json().value(QLatin1String("numTricks")).toInteger(-1));
        if (!events)
            return result(false);
        afterAction(*table, *events);
        return result(true);
    });
    server.addRoute(kGame, QStringLiteral("setClaimSpreadResponse"), [this](const RecordedRequest& r) {
        Table* table = tableFor(r);
        if (!table)
            return notCurrentPlayer();
        auto events = table->game->answerSpread(r.json().value(QLatin1String("response")).toBool());
        if (!events)
            return status(false);
        // A refused spread left the table's clicks off: the seat to act is told again.
        const LocalGame& game = *table->game;
        // Needed only when the answer produced no event of its own, the game goes on and a person
        // is to act. If a robot is next, afterAction sets it going, and its move is the news.
        // Masking with 3 keeps the seat within the four letters.
        if (events->isEmpty() && !game.isFinished() && !game.robotMustAct())
            events->append({QStringLiteral("CURRENT_PLAYER"),
                            QString(QStringLiteral("NESW").at(game.currentPlayer() & 3)), game.step()});
        afterAction(*table, *events);
        return status(true);
    });
    server.addRoute(kGame, QStringLiteral("getPlayBidInformation"), [this](const RecordedRequest& r) {
        // The table is asked for only to admit the request. The explanation is worked out from the
        // bids sent with it, not from those of the game.
        if (!tableFor(r))
            return notCurrentPlayer();
        return ScriptedAnswer::data(
            LocalBiddingSystem::informationForSequence(r.json().value(QLatin1String("bids")).toString()));
    });
    server.addRoute(kGame, QStringLiteral("leaveGame"), [this](const RecordedRequest& r) {
        const QString gameID = r.json().value(kGameID).toString();
        const auto it = m_tables.constFind(gameID);
        if (it == m_tables.constEnd())
            return status(true); // already over
        // Compared by player, not by session, so a player who has signed in again can still leave
        // the game.
        if ((*it)->playerID != m_state.playerFor(r).value_or(0))
            return notCurrentPlayer();
        // A replay stores nothing: leaving one is no withdrawal.
        if (!(*it)->replay) {
            // The limit is checked before anything changes, so a refused player still has the
            // table and can play the deal.
            if (auto refused = withdrawalRefusal(r))
                return *refused;
            noteWithdrawal((*it)->playerID);
        }
        const QString key = (*it)->tournamentKey;
        // This copy keeps the table alive after it is erased below, since its game is still needed
        // for the forfeit.
        const auto table = *it;
        m_tables.erase(it);
        // Has to follow the erase: keepRow passes on an empty row only for a game that m_tables no
        // longer holds.
        keepRow(gameID);
        if (m_tournaments.contains(key))
            m_tournaments[key].runningGameID.clear();
        // The forfeit is stored before saveProgress, which drops a tournament whose last deal is
        // over, while the record takes its tournament id and scoring from that entry.
        if (!table->replay && !table->game->isFinished())
            storeForfeit(*table, *table->game);
        saveProgress();
        return status(true);
    });
}

// Finds the player's unfinished tournament by its id or by the id of the deal dealt last, then
// forfeits the running deal and those still to come. It does not ask withdrawalRefusal: a caller
// that applies the daily limit does so beforehand. False means there was nothing to leave.
bool LocalGameRoutes::leaveTournament(const RecordedRequest& request, const QString& tournamentID,
                                      qint64 category, const QString& dealID) {
    loadProgress();
    const qint64 playerID = m_state.playerFor(request).value_or(0);
    // Only the caller's own tournament still in progress can be left.
    const QString prefix = QStringLiteral("%1/").arg(playerID);
    QString key;
    for (auto it = m_tournaments.cbegin(); it != m_tournaments.cend(); ++it) {
        const bool named =
            it->id == tournamentID || (!dealID.isEmpty() && DealIds::of(it->id, it->lastIndex) == dealID);
        // The prefix ends in a slash, so player 1 does not match the keys of player 12.
        if (it.key().startsWith(prefix) && named && it->category == category &&
            (it->lastIndex < it->dealCount || !it->runningGameID.isEmpty()))
            key = it.key();
    }
    if (key.isEmpty())
        return false;
    // Leaving a whole tournament counts as one withdrawal, however many deals are forfeited with
    // it.
    noteWithdrawal(playerID);

    // loadProgress has already run, so takeNumber adds no entry to m_tournaments while this
    // reference is held.
    Tournament& tournament = m_tournaments[key];
    if (const auto running = m_tables.take(tournament.runningGameID))
        storeForfeit(*running, *running->game, true);
    keepRow(tournament.runningGameID);
    tournament.runningGameID.clear();
    // The deals not dealt yet count as forfeited too.
    std::array<qint64, 4> seats = kRobotIDs;
    seats[kUserSeat] = playerID;
    // With 5 deals and deal 2 at the table, deal 2 is forfeited above from its own game, and deals
    // 3, 4 and 5 here from fresh ones.
    for (qint64 index = tournament.lastIndex + 1; index <= tournament.dealCount; ++index) {
        Table left;
        left.gameID = QStringLiteral("G%1").arg(takeNumber());
        left.playerID = playerID;
        left.tournamentKey = key;
        left.index = index;
        left.dealID = DealIds::of(tournament.id, index);
        // Dealt from the tournament's own seed, so the forfeit records the board the player would
        // have been given.
        const LocalGame game(LocalBoard::forBoard(index, seedOf(tournament)), seats);
        storeForfeit(left, game, true);
    }
    // Marks the tournament as played out, upon which saveProgress drops it and the next start
    // under this key begins another.
    tournament.lastIndex = tournament.dealCount;
    saveProgress();
    return true;
}

// Gives none while the player may still withdraw. A count from another day is ignored, so no timer
// has to reset it. Days change at midnight UTC, and the refusal comes once kMaxWithdrawalsPerDay
// withdrawals have been made.
std::optional<ScriptedAnswer> LocalGameRoutes::withdrawalRefusal(const RecordedRequest& request) const {
    const auto it = m_withdrawals.constFind(m_state.playerFor(request).value_or(0));
    if (it == m_withdrawals.constEnd() || it->day != Clock::now().toUTC().date() ||
        it->count < kMaxWithdrawalsPerDay)
        return std::nullopt;
    return ScriptedAnswer::exception(
        QStringLiteral("COMMON_PARAMETER_NOT_VALID"), QStringLiteral("too many withdrawals today"),
        {{"localizedMessage",
          QStringLiteral("You have withdrawn %1 times today: you can withdraw again tomorrow. Until then "
                         "this deal waits for you to play it.")
              .arg(kMaxWithdrawalsPerDay)}});
}

void LocalGameRoutes::noteWithdrawal(qint64 playerID) {
    const QDate today = Clock::now().toUTC().date();
    Withdrawals& made = m_withdrawals[playerID];
    // The first withdrawal of a new day starts again from 0, and so does a new entry, whose day is
    // not today.
    if (made.day != today)
        made = {today, 0};
    ++made.count;
}

// A player has one tournament in progress per key. Free training by player 7 in pairs or IMP gives
// "7/playTournamentTraining/1/type1" or ".../type2", while a named tournament ends in its id. Code
// elsewhere relies on the player id and slash coming first.
QString LocalGameRoutes::keyOf(qint64 playerID, const QString& endPoint, qint64 category,
                               const QString& tournamentID, qint64 resultType) {
    // Without an id, each kind of result has a tournament of its own (free training's IMP and pairs).
    return QStringLiteral("%1/%2/%3/%4")
        .arg(playerID)
        .arg(endPoint)
        .arg(category)
        .arg(tournamentID.isEmpty() ? QStringLiteral("type%1").arg(resultType) : tournamentID);
}

void LocalGameRoutes::loadProgress() {
    if (m_loaded)
        return;
    // Set before the reading begins, so that a call coming back here while it runs returns at
    // once.
    m_loaded = true;
    const QJsonObject saved = m_state.tournamentBook().value(QLatin1String("games")).toObject();
    // The larger value wins, so that reading the state cannot lower a number already in use.
    m_nextNumber = std::max(m_nextNumber, saved.value(QLatin1String("nextNumber")).toInteger(1));
    // Never a number a stored game already has, whatever the data file holds.
    for (const auto& game : m_state.games().finished())
        m_nextNumber = std::max(m_nextNumber, game->gameID.mid(1).toLongLong() + 1);
    const QJsonObject progress = saved.value(QLatin1String("progress")).toObject();
    for (auto it = progress.begin(); it != progress.end(); ++it) {
        const QJsonObject t = it.value().toObject();
        const QString id = t.value(QLatin1String("id")).toString();
        const qint64 category = t.value(QLatin1String("category")).toInteger();
        // An entry already in memory is newer than the saved one and stays. A saved entry without
        // a deal count gets the one its category has now.
        if (!m_tournaments.contains(it.key()))
            m_tournaments.insert(
                it.key(),
                Tournament{id, t.value(QLatin1String("number")).toInteger(), category,
                           t.value(QLatin1String("resultType")).toInteger(1),
                           t.value(QLatin1String("lastIndex")).toInteger(),
                           t.value(QLatin1String("runningGameID")).toString(),
                           t.value(QLatin1String("dealCount")).toInteger(dealCountFor(category, id)),
                           t.value(QLatin1String("begunAt")).toInteger()});
    }
}

void LocalGameRoutes::saveProgress() {
    // The saved progress is read first: what is written below replaces the whole object, and
    // entries not yet loaded would be lost.
    loadProgress();
    // A tournament played out keeps nothing here: its key's next start begins another, as it would
    // over it, and its games hold the rest. Else every series tournament a player begins or leaves
    // would stay, rewritten with each deal anyone plays.
    for (auto it = m_tournaments.begin(); it != m_tournaments.end();)
        if (!it.key().startsWith(QLatin1String("replay/")) && it->lastIndex >= it->dealCount &&
            it->runningGameID.isEmpty())
            it = m_tournaments.erase(it);
        else
            ++it;
    // Replays are left out, as their tournaments live only as long as their tables and are kept in
    // the table's row.
    QJsonObject progress;
    for (auto it = m_tournaments.cbegin(); it != m_tournaments.cend(); ++it)
        if (!it.key().startsWith(QLatin1String("replay/")))
            progress.insert(it.key(), QJsonObject{{"id", it->id},
                                                  {"number", it->number},
                                                  {"category", it->category},
                                                  {"resultType", it->resultType},
                                                  {"lastIndex", it->lastIndex},
                                                  {"runningGameID", it->runningGameID},
                                                  {"dealCount", it->dealCount},
                                                  {"begunAt", it->begunAt}});
    m_state.tournamentBook().insert(QStringLiteral("games"),
                                    QJsonObject{{"nextNumber", m_nextNumber}, {"progress", progress}});
    m_state.save();
}

// Tables, replays and unnamed tournaments draw from one sequence, so a new training may be "T5"
// with its first game "G6". A number taken is on record only after the next saveProgress.
qint64 LocalGameRoutes::takeNumber() {
    loadProgress();
    return m_nextNumber++;
}

// The lookup is a hook set from outside. Without it, as for a tournament it knows nothing of, the
// general rules hold.
std::optional<LocalGameRoutes::Terms> LocalGameRoutes::termsOf(qint64 category,
                                                               const QString& tournamentID) const {
    return m_termsOf ? m_termsOf(category, tournamentID) : std::nullopt;
}

qint64 LocalGameRoutes::dealCountFor(qint64 category, const QString& tournamentID) const {
    // A lesson's practice deal is one deal, played again as often as the pupil likes.
    if (category == kLessonCategory)
        return 1;
    // Terms with a count of 0 or less name no length, and the usual one is used.
    const std::optional<Terms> own = termsOf(category, tournamentID);
    return own && own->dealCount > 0 ? own->dealCount : kDealCount;
}

// A record without a usable count is taken as one of the usual length, so callers can divide by or
// compare with the result.
qint64 LocalGameRoutes::dealCountOf(const QJsonObject& record) {
    const qint64 count = record.value(QLatin1String("countDeal")).toInteger();
    return count > 0 ? count : kDealCount;
}

qint64 LocalGameRoutes::resultTypeOf(const QJsonObject& record) {
    // Duel games kept by earlier versions say match points, as a duel's play request names none.
    if (record.value(QLatin1String("categoryID")).toInteger() == kDuelCategory)
        return 2;
    return record.value(QLatin1String("resultType")).toInteger(1);
}

// Groups the player's finished games by tournament id, one entry each, newest play first.
// Forfeited deals are stored as finished and so count as played. Games without a tournament id are
// left out.
QList<LocalGameRoutes::Played> LocalGameRoutes::playedTournaments(LocalServerState& state, qint64 playerID,
                                                                  qint64 category) {
    struct Gathered {
        Played played;
        QList<std::pair<qint64, QString>> deals;
    };
    QList<Gathered> gathered;
    for (const auto& game : state.games().gamesOf(playerID)) {
        const QJsonObject& record = game->record;
        if (!game->finished || game->tournamentID.isEmpty() ||
            record.value(QLatin1String("categoryID")).toInteger() != category)
            continue;
        auto it = std::find_if(gathered.begin(), gathered.end(),
                               [&](const Gathered& g) { return g.played.id == game->tournamentID; });
        if (it == gathered.end()) {
            Gathered g;
            g.played.id = game->tournamentID;
            // Scoring and length are taken from the first game met of the tournament; the later
            // ones add their deal and date.
            g.played.resultType = record.value(QLatin1String("resultType")).toInteger(1);
            g.played.dealCount = dealCountOf(record);
            gathered.append(std::move(g));
            // Appending can move the list's storage, so the iterator is taken again.
            it = gathered.end() - 1;
        }
        it->played.lastPlay = std::max(it->played.lastPlay, record.value(QLatin1String("date")).toInteger());
        const QString dealID = record.value(QLatin1String("dealIDstr")).toString();
        // The deal's index goes along as a number, because by text alone deal 10 would sort before
        // deal 9.
        it->deals.append({DealIds::split(dealID).value_or(DealIds::Parts{}).index, dealID});
    }
    // A stable sort, so tournaments last played at the same moment keep the order in which they
    // were met.
    std::stable_sort(gathered.begin(), gathered.end(), [](const Gathered& a, const Gathered& b) {
        return a.played.lastPlay > b.played.lastPlay;
    });
    QList<Played> played;
    for (Gathered& g : gathered) {
        std::sort(g.deals.begin(), g.deals.end());
        for (const auto& deal : std::as_const(g.deals))
            g.played.deals.append(deal.second);
        played.append(std::move(g.played));
    }
    return played;
}

// Gives the entry under the key, and begins a new tournament when there is none or the last one is
// played out. One with a game still running goes on even if its last deal has been dealt. The
// reference points into m_tournaments, so it should not be held while entries are added or
// removed.
LocalGameRoutes::Tournament& LocalGameRoutes::tournamentAt(const QString& key, const QString& tournamentID,
                                                           qint64 category, qint64 resultType) {
    loadProgress();
    Tournament& tournament = m_tournaments[key];
    if (tournament.id.isEmpty() ||
        (tournament.lastIndex >= tournament.dealCount && tournament.runningGameID.isEmpty())) {
        // Every new tournament takes a number, named or not: it forms the id of an unnamed one and
        // seeds the boards of those that are not shared.
        const qint64 number = takeNumber();
        // A private tournament's play request names no scoring: the one its creator chose holds.
        const std::optional<Terms> own = termsOf(category, tournamentID);
        tournament = Tournament{tournamentID.isEmpty() ? QStringLiteral("T%1").arg(number) : tournamentID,
                                number,
                                category,
                                own ? own->resultType : resultType,
                                0,
                                {},
                                dealCountFor(category, tournamentID)};
    }
    return tournament;
}

// Fills in finished games without a table or events, by robots or with four passes. It uses the
// key that start.endPoint and the category give, so the deals advance the same progress as played
// ones. It stops at a tournament that has a game running, since that deal is the player's to
// finish.
void LocalGameRoutes::playOut(qint64 playerID, const Start& start, const QString& tournamentID,
                              qint64 resultType, qint64 deals, const QDateTime& playedAt, PlayOut how) {
    const QString key =
        keyOf(playerID, QLatin1String(start.endPoint), start.category, tournamentID, resultType);
    for (qint64 i = 0; i < deals; ++i) {
        Tournament& tournament = tournamentAt(key, tournamentID, start.category, resultType);
        if (!tournament.runningGameID.isEmpty() || tournament.lastIndex >= tournament.dealCount)
            break;
        Table table;
        table.gameID = QStringLiteral("G%1").arg(takeNumber());
        table.playerID = playerID;
        table.tournamentKey = key;
        table.index = ++tournament.lastIndex;
        table.dealID = DealIds::of(tournament.id, table.index);
        // A robot takes the player's seat; the game is the player's all the same.
        std::array<qint64, 4> seats = kRobotIDs;
        seats[kUserSeat] = -5;
        LocalGame game(LocalBoard::forBoard(table.index, seedOf(tournament)), seats);
        game.setLatePlaySearch(false);
        // Bounds the loop should a game not come to its end. A deal that is unfinished after this
        // many actions is not stored, and the run stops.
        constexpr int kActionCap = 400;
        for (int step = 0; step < kActionCap && !game.isFinished(); ++step) {
            if (how == PlayOut::PassedOut)
                game.playBid(game.currentPlayer(), QStringLiteral("PA"));
            else
                game.playRobot();
        }
        if (!game.isFinished())
            break;
        QJsonObject record = finishedRecord(table, game);
        // The game was played with a robot's id in the player's seat. The record has to name the
        // player there, third in the order north, east, south, west.
        record.insert(QStringLiteral("seatPlayerIDs"),
                      QJsonArray{game.playerID(0), game.playerID(1), playerID, game.playerID(3)});
        // Replaces the present time set by recordOf. Deals are dated one minute apart: with
        // playedAt at 14:00, the third deal is dated 14:02.
        record.insert(QStringLiteral("date"), playedAt.addSecs(60 * i).toMSecsSinceEpoch());
        store(table, record);
        // Shown as the player's own: its par is searched as for a deal he played.
        if (m_dealt)
            m_dealt(game.board());
    }
    // Saved once after the run, not with each deal.
    saveProgress();
}

// Decides who gets the same cards. For the shared categories the seed depends on the tournament id
// alone, so each player who opens that id meets the same boards. Otherwise it comes from the
// tournament's number, which no other new tournament has: number 4 gives 4 * 7919 + 13 = 31689.
quint64 LocalGameRoutes::seedOf(const Tournament& tournament) {
    // Everyone who plays a tournament of these gets its deals: the same ids name the same boards,
    // and the two partners of a partner training the same cards.
    const bool shared = tournament.category == kDuelCategory || tournament.category == kPrivateCategory ||
                        tournament.category == kPartnerCategory || tournament.category == kDayCategory ||
                        LocalModeStore::isSeriesCategory(tournament.category) ||
                        LocalFederationRoutes::isFederationCategory(tournament.category);
    if (shared && !tournament.id.isEmpty()) {
        // FNV-1a: the same on every run, unlike qHash.
        quint64 hash = 14695981039346656037ULL;
        // Unsigned arithmetic wraps on overflow by definition, which this hash relies on.
        for (const QChar c : tournament.id)
            hash = (hash ^ c.unicode()) * 1099511628211ULL;
        return hash;
    }
    return quint64(tournament.number) * 7919U + 13U;
}

// Describes the game as it stands, finished or not, and adds what only the table and the
// tournament know. The tournament must still be in m_tournaments: without its entry, the id would
// be empty and the game would drop out of the archives.
QJsonObject LocalGameRoutes::recordOf(const Table& table, const LocalGame& game) const {
    const Tournament tournament = m_tournaments.value(table.tournamentKey);
    QJsonObject record = game.currentDeal(table.index, table.dealID);
    for (auto it = table.conventions.begin(); it != table.conventions.end(); ++it)
        record.insert(it.key(), it.value());
    record.insert(kGameID, table.gameID);
    record.insert(QStringLiteral("tourIDstr"), tournament.id);
    record.insert(QStringLiteral("categoryID"), tournament.category);
    record.insert(QStringLiteral("resultType"), tournament.resultType);
    record.insert(QStringLiteral("countDeal"), tournament.dealCount);
    // This and the fields above are read back from stored games: openReplay rebuilds the board
    // from the distribution, and dealCountOf and playedTournaments read the deal count, the
    // category and the scoring.
    record.insert(QStringLiteral("plainDistribution"), game.board().distribution());
    // Strictly rising, so that the game played last is always known.
    m_lastDate = std::max(m_lastDate + 1, QDateTime::currentMSecsSinceEpoch());
    record.insert(QStringLiteral("date"), m_lastDate);
    record.insert(QStringLiteral("seatPlayerIDs"),
                  QJsonArray{game.playerID(0), game.playerID(1), game.playerID(2), game.playerID(3)});
    return record;
}

// Marks the game as finished whatever its record says, so forfeits pass through here as well. It
// reads the tournament id from m_tournaments and so has to run before the entry is dropped. The
// hook is told after the game has been added and can find it in the store.
void LocalGameRoutes::store(const Table& table, const QJsonObject& record) {
    auto stored = std::make_shared<LocalGameRecord>();
    stored->gameID = table.gameID;
    stored->tournamentID = m_tournaments.value(table.tournamentKey).id;
    stored->playerID = table.playerID;
    stored->finished = true;
    stored->record = record;
    m_state.games().add(stored);
    if (m_stored)
        m_stored(*stored);
}

// The game may be half played or not begun at all. withdrawn sets apart the deals given up with a
// whole tournament from a single game left.
void LocalGameRoutes::storeForfeit(const Table& table, const LocalGame& game, bool withdrawn) {
    QJsonObject record = recordOf(table, game);
    // A forfeited deal has a score but no contract: what was bid or played before does not count.
    for (const char* key : {"contract", "declarer", "bidList", "playList", "tricksWinner"})
        record.remove(QLatin1String(key));
    record.insert(QStringLiteral("score"), LocalResultRoutes::kForfeitScore);
    record.insert(QStringLiteral("forfeit"), true);
    if (withdrawn)
        record.insert(QStringLiteral("withdrawn"), true);
    store(table, record);
}

// What is needed to set the table up again: the board, the seats, the calls and the cards, but not
// the robots' state, which tableOf brings back by playing the actions again. restoreTables
// compares rows for equality, so a field that changes without play would make it rebuild tables
// for nothing.
QJsonObject LocalGameRoutes::rowOf(const Table& table) const {
    const LocalGame& game = *table.game;
    const LocalBoard& board = game.board();
    const QJsonObject deal = game.currentDeal(table.index, table.dealID);
    const Tournament tournament = m_tournaments.value(table.tournamentKey);
    QJsonArray seats;
    for (qint64 seat = 0; seat < 4; ++seat)
        seats.append(game.playerID(seat));
    // The waiting and robotPending flags are not kept: a rebuilt table has no timer running, and
    // restoreTables starts its robots itself.
    return QJsonObject{
        {"tableID", table.tableID},
        {"sessionID", table.sessionID},
        {"playerID", table.playerID},
        {"tournamentKey", table.tournamentKey},
        {"index", table.index},
        {"dealID", table.dealID},
        {"conventions", table.conventions},
        {"begun", table.begun},
        {"replay", table.replay},
        {"board", QJsonObject{{"number", board.number()},
                              {"dealer", QString(board.dealer())},
                              {"vulnerability", QString(board.vulnerability())},
                              {"distribution", board.distribution()}}},
        {"seats", seats},
        {"bids", deal.value(QLatin1String("bidList"))},
        {"cards", deal.value(QLatin1String("playList"))},
        {"spread", game.spreadPending()},
        // A replay's tournament is its table's alone and is not in the progress.
        {"tournament", QJsonObject{{"id", tournament.id},
                                   {"number", tournament.number},
                                   {"category", tournament.category},
                                   {"resultType", tournament.resultType},
                                   {"lastIndex", tournament.lastIndex},
                                   {"dealCount", tournament.dealCount}}},
    };
}

// The reverse of rowOf. It gives no table for a row of the wrong shape, for an action the rules
// refuse and for a game already over. The tournament is not entered here; restoreTables sees to
// that.
std::shared_ptr<LocalGameRoutes::Table> LocalGameRoutes::tableOf(const QJsonObject& row) {
    const QJsonObject board = row.value(QLatin1String("board")).toObject();
    const QString dealer = board.value(QLatin1String("dealer")).toString();
    const QString vulnerability = board.value(QLatin1String("vulnerability")).toString();
    const QString distribution = board.value(QLatin1String("distribution")).toString();
    const QJsonArray seatList = row.value(QLatin1String("seats")).toArray();
    // One character each for dealer and vulnerability, and 52 for the distribution, one per card.
    // at(0) below depends on this check.
    if (dealer.size() != 1 || vulnerability.size() != 1 || distribution.size() != 52 || seatList.size() != 4)
        return nullptr;
    auto table = std::make_shared<Table>();
    table->tableID = row.value(QLatin1String("tableID")).toInteger();
    table->gameID = QStringLiteral("G%1").arg(table->tableID);
    table->sessionID = row.value(QLatin1String("sessionID")).toString();
    table->playerID = row.value(QLatin1String("playerID")).toInteger();
    table->tournamentKey = row.value(QLatin1String("tournamentKey")).toString();
    table->index = row.value(QLatin1String("index")).toInteger();
    table->dealID = row.value(QLatin1String("dealID")).toString();
    table->conventions = row.value(QLatin1String("conventions")).toObject();
    table->begun = row.value(QLatin1String("begun")).toBool();
    table->replay = row.value(QLatin1String("replay")).toBool();
    std::array<qint64, 4> seats{};
    for (qsizetype seat = 0; seat < 4; ++seat)
        seats[seat] = seatList.at(seat).toInteger();
    table->game = std::make_unique<LocalGame>(LocalBoard(board.value(QLatin1String("number")).toInteger(1),
                                                         dealer.at(0), vulnerability.at(0), distribution),
                                              seats);
    LocalGame& game = *table->game;
    // Set before the cards are played again, because it bears on who may play for the dummy.
    game.setDeclarerPlaysDummy(
        row.value(QLatin1String("tournament")).toObject().value(QLatin1String("category")) ==
        QJsonValue(kPartnerCategory));
    // The robots choose by the cards and the calls alone: the same actions bring the same game.
    const auto actions = [&row](const char* key) {
        return row.value(QLatin1String(key)).toString().split(u'-', Qt::SkipEmptyParts);
    };
    // Only the first two characters of an entry are the call, and the seat is whoever's turn it
    // is, so the order of the list is all that places them. Cards are read the same way.
    for (const QString& call : actions("bids"))
        if (game.playBid(game.currentPlayer(), call.left(2)).refusal != LocalGame::Refusal::None)
            return nullptr;
    // A card from dummy's hand has to come from the seat that controls it, not from the dummy.
    for (const QString& card : actions("cards"))
        if (game.playCard(game.controllerOf(game.currentPlayer()), card.left(2)).refusal !=
            LocalGame::Refusal::None)
            return nullptr;
    if (game.isFinished())
        return nullptr;
    // The spread comes last, because it was offered in the position that the calls and cards have
    // now reached.
    if (row.value(QLatin1String("spread")).toBool())
        game.spreadByRobotDeclarer();
    return table;
}

// Brings the state's copy in line with m_tables: the table's present row, or an empty one when the
// game is no longer there. Change m_tables first, then call this. An empty id, as of a tournament
// without a running game, is ignored.
void LocalGameRoutes::keepRow(const QString& gameID) {
    if (gameID.isEmpty())
        return;
    const auto table = m_tables.value(gameID);
    m_state.keepTable(gameID, table ? rowOf(*table) : QJsonObject());
}

// Rebuilds the progress and the tables from the state, also after a change that the state took
// back. Progress is read first, since it decides which of the kept tables are still wanted.
void LocalGameRoutes::restoreTables() {
    // The progress as the state holds it: after a change it refused, not as that change moved it
    // on. A replay's is held here alone.
    for (auto it = m_tournaments.begin(); it != m_tournaments.end();)
        it = it.key().startsWith(QLatin1String("replay/")) ? std::next(it) : m_tournaments.erase(it);
    m_loaded = false;
    loadProgress();
    QHash<QString, std::shared_ptr<Table>> tables;
    const QHash<QString, QJsonObject>& rows = m_state.tables();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        // A table whose row still matches is kept as it is, along with its pending robot move and
        // its waiting flag. Only those that differ are built again.
        if (const auto held = m_tables.value(it.key()); held && rowOf(*held) == it.value()) {
            tables.insert(it.key(), held);
            continue;
        }
        const auto table = tableOf(it.value());
        // The game id is derived from the row's table number, and a row filed under another id is
        // passed over.
        if (!table || table->gameID != it.key())
            continue;
        const QJsonObject t = it.value().value(QLatin1String("tournament")).toObject();
        // A replay's tournament is not in the saved progress and is made again from its row, with
        // this game as the running one, so that it passes the test below.
        if (table->replay && !m_tournaments.contains(table->tournamentKey))
            m_tournaments.insert(table->tournamentKey,
                                 Tournament{t.value(QLatin1String("id")).toString(),
                                            t.value(QLatin1String("number")).toInteger(),
                                            t.value(QLatin1String("category")).toInteger(),
                                            t.value(QLatin1String("resultType")).toInteger(1),
                                            t.value(QLatin1String("lastIndex")).toInteger(), table->gameID,
                                            t.value(QLatin1String("dealCount")).toInteger(kDealCount)});
        // Only the game its tournament is playing: any other was left or dealt again.
        if (m_tournaments.value(table->tournamentKey).runningGameID != table->gameID)
            continue;
        // Numbers given out from here on stay above that of a restored table, so its game id is
        // not used twice.
        m_nextNumber = std::max(m_nextNumber, table->tableID + 1);
        tables.insert(it.key(), table);
    }
    // Replaced only now, because the loop still looks up the held tables. Games without an
    // accepted row are let go here.
    m_tables = tables;
    // A robot whose turn came just before the restart plays once the server runs.
    for (const auto& table : std::as_const(m_tables))
        if (table->begun && table->game->robotMustAct())
            QMetaObject::invokeMethod(
                this,
                [this, gameID = table->gameID] {
                    // Runs later from the event loop and holds the id, not the table, as the game
                    // may have been left by then; runRobots does nothing for an id it does not
                    // find.
                    runRobots(gameID);
                    keepRow(gameID);
                    m_state.save();
                },
                Qt::QueuedConnection);
}

LocalGameRoutes::~LocalGameRoutes() = default;

// The last value names the request field that holds the tournament id. With nullptr the request
// names none, and the player goes on with the unnamed tournament of that request and scoring.
QList<LocalGameRoutes::Start> LocalGameRoutes::starts() {
    return {
        {"tournament", "playTournamentTraining", 1, nullptr},
        {"tournament", "playTournamentDuel", 5, "tournamentIDstr"},
        {"tournament", "playTournamentTimezone", 6, "tournamentIDstr"},
        {"tournament", "playTournamentSerie2", 8, nullptr},
        {"tournament", "playTournamentCommented", 9, "authorID"},
        {"tournament", "playSerieTopChallengeTournament", 10, nullptr},
        {"tournament", "playTournamentFederation", 11, "tournamentID"},
        {"tournament", "playPrivateTournament", 15, "tournamentID"},
        {"tournament", "playSerieEasyChallengeTournament", 29, nullptr},
        {"tournament", "playLearningTournament", 22, "chapterID"},
        {"team", "playTournament", 12, nullptr},
    };
}

ScriptedAnswer LocalGameRoutes::start(const RecordedRequest& request, const Start& s) {
    // Without a key this is an undefined value that reads as an empty text, the same as a field
    // that was not sent.
    const QJsonValue id = s.idKey ? request.json().value(QLatin1String(s.idKey)) : QJsonValue();
    // A practice deal of the lesson course is one the lesson book holds, nothing else.
    if (s.category == kLessonCategory && !LocalLessonBook::find(id.toString()))
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("chapterID"));
    // A commented tournament is an author's own: any other text would make a tournament each.
    if (s.category == 9) {
        const QJsonArray authors = LocalModeRoutes::authors();
        if (std::none_of(authors.begin(), authors.end(), [&id](const QJsonValue& a) {
                return a.toObject().value(QLatin1String("authorID")).toString() == id.toString();
            }))
            return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                             QStringLiteral("authorID"));
    }
    // Ids may come as numbers or texts: 42 and "42" lead to the same tournament.
    return start(request, s.category, id.isDouble() ? QString::number(id.toInteger()) : id.toString());
}

ScriptedAnswer LocalGameRoutes::start(const RecordedRequest& request, qint64 category,
                                      const QString& tournamentID) {
    return startAt(request, category, tournamentID, std::nullopt);
}

// Goes on with the player's unnamed tournament whatever scoring the request asks for, trying
// scoring 1 before 2. The key found is handed over, so that startAt does not form another from the
// request. None means nothing is in progress.
std::optional<ScriptedAnswer> LocalGameRoutes::goOnUnnamed(const RecordedRequest& request, qint64 category) {
    loadProgress();
    const qint64 playerID = m_state.playerFor(request).value_or(0);
    for (const qint64 resultType : {1, 2}) {
        const QString key = keyOf(playerID, request.endPoint, category, QString(), resultType);
        const auto it = m_tournaments.constFind(key);
        if (it != m_tournaments.constEnd() && it->category == category && !it->id.isEmpty() &&
            (it->lastIndex < it->dealCount || !it->runningGameID.isEmpty()))
            return startAt(request, category, QString(), key);
    }
    return std::nullopt;
}

// The one way to a table for a tournament: it gives back the running game, deals a lost one again
// or deals the next. at names the tournament's key directly; otherwise it is formed from the
// request. The request is checked before tournamentAt, so a refused one leaves no tournament
// behind.
ScriptedAnswer LocalGameRoutes::startAt(const RecordedRequest& request, qint64 category,
                                        const QString& tournamentID, const std::optional<QString>& at) {
    const QString sessionID = QString::fromUtf8(request.header("sessionID"));
    const qint64 playerID = m_state.playerFor(request).value_or(0);
    const QJsonObject in = request.json();
    if (!conventionsFit(in))
        return conventionsRefused();
    // Each scoring has a tournament of its own: only those that exist are named.
    if (const QJsonValue type = in.value(QLatin1String("resultType"));
        !type.isUndefined() && type != QJsonValue(1) && type != QJsonValue(2))
        return ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                         QStringLiteral("resultType"));
    // A day tournament is scored as its list is, a team championship tour and a duel in IMPs as
    // the team's and the duel's results are: their play requests name no scoring.
    std::optional<qint64> own;
    if (category == kDayCategory)
        own = LocalModeStore::dayResultType(tournamentID);
    else if (category == kTeamCategory || category == kDuelCategory)
        own = 2;
    else if (LocalModeStore::isSeriesCategory(category))
        own = LocalModeStore::seriesResultType(category);
    // A scoring that belongs to the category wins over the request's; with neither, 1 is used.
    const qint64 resultType = own ? *own : in.value(QLatin1String("resultType")).toInteger(1);
    const QString key = at.value_or(keyOf(playerID, request.endPoint, category, tournamentID, resultType));
    Tournament& tournament = tournamentAt(key, tournamentID, category, resultType);
    // An entry already in progress may hold another scoring, and the category's own is put in its
    // place. With a key given, the tournament keeps the scoring it has.
    if (own && !at)
        tournament.resultType = resultType;

    // A game not yet over is given back, also to a new session of its player (a client that quit
    // or signed in again): its deal is neither dealt twice nor played again from its start. Its
    // events go to the session that asked for it. Until the table opened on it starts, its robots
    // wait: the answer's deal stays the game's.
    if (const auto running = m_tables.value(tournament.runningGameID);
        running && running->playerID == playerID) {
        // Only a begun table has robots to hold back. One not begun is set going by its first
        // startGame.
        running->waiting = running->begun;
        // Events are logged under the table's session, so without this change the new session
        // would hear nothing of the game.
        if (running->sessionID != sessionID) {
            running->sessionID = sessionID;
            keepRow(running->gameID);
        }
        return ScriptedAnswer::data(
            QJsonObject{{QStringLiteral("tableTournament"), tableTournament(*running)}});
    }
    // Its table gone, closed for a newer one: the same deal is dealt again.
    const bool again = !tournament.runningGameID.isEmpty();
    // With no game running the id is empty, and this and the next line change nothing.
    m_tables.remove(tournament.runningGameID);
    keepRow(tournament.runningGameID);

    auto table = std::make_shared<Table>();
    const qint64 number = takeNumber();
    table->tableID = number;
    table->gameID = QStringLiteral("G%1").arg(number);
    table->sessionID = sessionID;
    table->playerID = playerID;
    table->tournamentKey = key;
    // If deal 3 was running and its table is gone, deal 3 is dealt again; if deal 3 is finished,
    // this moves on to 4. The lower bound of 1 is for an entry that names a running game but no
    // deal.
    table->index = again ? std::max<qint64>(tournament.lastIndex, 1) : ++tournament.lastIndex;
    tournament.lastIndex = table->index;
    if (tournament.begunAt == 0)
        tournament.begunAt = QDateTime::currentMSecsSinceEpoch();
    table->dealID = DealIds::of(tournament.id, table->index);
    for (const char* field :
         {"conventionProfil", "conventionValue", "cardsConventionProfil", "cardsConventionValue"})
        if (in.contains(QLatin1String(field)))
            table->conventions.insert(QLatin1String(field), in.value(QLatin1String(field)));
    std::array<qint64, 4> seats = kRobotIDs;
    seats[kUserSeat] = playerID;
    std::optional<LocalBoard> board;
    // A lesson's board comes from the lesson book. For the other categories, and if the book has
    // none, it is dealt from the seed, which gives the same cards again for a deal whose table was
    // lost.
    if (category == kLessonCategory)
        if (const auto entry = LocalLessonBook::find(tournamentID))
            board = LocalLessonBook::board(*entry);
    table->game = std::make_unique<LocalGame>(
        board.value_or(LocalBoard::forBoard(table->index, seedOf(tournament))), seats);
    table->game->setDeclarerPlaysDummy(category == kPartnerCategory);
    // Set before the table is seated and the progress saved, because restoreTables accepts a table
    // only if its tournament names it as running. The tournament reference is not used after seat,
    // which may remove a closed replay's entry.
    tournament.runningGameID = table->gameID;
    seat(table);
    keepRow(table->gameID);
    saveProgress();
    // The hook gets the board once the table is in place and saved; a game merely given back does
    // not come this far.
    if (m_dealt)
        m_dealt(table->game->board());
    return ScriptedAnswer::data(QJsonObject{{QStringLiteral("tableTournament"), tableTournament(*table)}});
}

// The client's picture of the table, for a new game, a resumed one and a replay alike. It reads
// the position from the game as it stands, so a resumed deal shows the calls and cards so far.
QJsonObject LocalGameRoutes::tableTournament(const Table& table) const {
    const Tournament tournament = m_tournaments.value(table.tournamentKey);
    const auto account = m_state.accounts().byPlayerID(table.playerID);
    const QString pseudo = account ? account->pseudo : QString();
    static const char* const kSeatKeys[4] = {"playerNorth", "playerEast", "playerSouth", "playerWest"};
    QJsonObject tableJson{{QStringLiteral("tableID"), table.tableID},
                          {QStringLiteral("leaderID"), table.playerID}};
    for (qint64 seat = 0; seat < 4; ++seat) {
        const qint64 id = table.game->playerID(seat);
        // Only the player's own seat gets a name.
        tableJson.insert(QLatin1String(kSeatKeys[seat]),
                         seatJson(id, seat == kUserSeat ? pseudo : QString()));
    }
    const QJsonArray dealIDs = DealIds::ofTournament(tournament.id, tournament.dealCount);
    const QJsonObject tournamentJson{{QStringLiteral("tourIDstr"), tournament.id},
                                     {QStringLiteral("categoryID"), tournament.category},
                                     {QStringLiteral("countDeal"), tournament.dealCount},
                                     {QStringLiteral("currentDealIndex"), table.index},
                                     {QStringLiteral("arrayDealIDstr"), dealIDs},
                                     {QStringLiteral("resultType"), tournament.resultType}};
    QJsonObject deal = table.game->currentDeal(table.index, table.dealID);
    // Laid over the deal, as recordOf does for the stored game, so both show the conventions in
    // force.
    for (auto it = table.conventions.begin(); it != table.conventions.end(); ++it)
        deal.insert(it.key(), it.value());
    const qint64 played = m_state.games().playedBy(table.playerID);
    return QJsonObject{{QStringLiteral("table"), tableJson},
                       {QStringLiteral("tournament"), tournamentJson},
                       {QStringLiteral("currentDeal"), deal},
                       {kGameID, table.gameID},
                       {QStringLiteral("conventionProfil"),
                        table.conventions.value(QLatin1String("conventionProfil")).toInteger(0)},
                       {QStringLiteral("nbPlayedDeals"), played}};
}

// Gives the table named in the request if it belongs to the request's player, whichever session
// opened it. m_tables owns it: the pointer is good only until the game finishes or is left.
LocalGameRoutes::Table* LocalGameRoutes::tableFor(const RecordedRequest& request) {
    const auto table = m_tables.value(request.json().value(kGameID).toString());
    if (!table || table->playerID != m_state.playerFor(request).value_or(0))
        return nullptr;
    return table.get();
}

// The pointer belongs to the table, so look it up again after an action instead of keeping it.
const LocalGame* LocalGameRoutes::game(const QString& gameID) const {
    const auto table = m_tables.value(gameID);
    return table ? table->game.get() : nullptr;
}

// Replays are passed over, because they carry the id of the tournament they come from. -1 means
// that no deal of it is at a table.
qint64 LocalGameRoutes::runningIndex(qint64 playerID, const QString& tournamentID) const {
    for (const auto& table : m_tables)
        if (table->playerID == playerID && !table->replay && !table->game->isFinished() &&
            m_tournaments.value(table->tournamentKey).id == tournamentID)
            return table->index;
    return -1;
}

// The scoring in the key is 1, which matters only without a tournament id: it is then the unnamed
// tournament of that scoring that is looked up. A named one is found whatever its scoring. None
// covers both not begun and played out.
std::optional<QJsonObject> LocalGameRoutes::underWay(qint64 playerID, const QString& endPoint,
                                                     qint64 category, const QString& tournamentID) {
    loadProgress();
    const auto it = m_tournaments.constFind(keyOf(playerID, endPoint, category, tournamentID, 1));
    if (it == m_tournaments.constEnd() || it->id.isEmpty() || it->lastIndex < 1 ||
        (it->lastIndex >= it->dealCount && it->runningGameID.isEmpty()))
        return std::nullopt;
    // The deal dealt last is still to finish while its game runs.
    const bool running = !it->runningGameID.isEmpty();
    // With deal 3 at the table, the current index is 3 and 2 deals are played. Between deals the
    // index is -1 and all 3 count.
    return QJsonObject{{"tourIDstr", it->id},
                       {"categoryID", it->category},
                       {"countDeal", it->dealCount},
                       {"currentDealIndex", running ? it->lastIndex : -1},
                       {"arrayDealIDstr", DealIds::ofTournament(it->id, it->dealCount)},
                       {"resultType", it->resultType},
                       {"resultPlayer", QJsonObject{{"nbDealPlayed", it->lastIndex - (running ? 1 : 0)}}}};
}

// Lists what is under way by the same test as underWay, but for every request name and scoring of
// the category.
QList<LocalGameRoutes::Begun> LocalGameRoutes::begun(qint64 playerID, qint64 category) {
    loadProgress();
    const QString prefix = QStringLiteral("%1/").arg(playerID);
    QList<Begun> out;
    for (auto it = m_tournaments.cbegin(); it != m_tournaments.cend(); ++it)
        if (it.key().startsWith(prefix) && it->category == category && !it->id.isEmpty() &&
            it->lastIndex >= 1 && (it->lastIndex < it->dealCount || !it->runningGameID.isEmpty()))
            out.append({it->id, it->resultType, it->begunAt, it->dealCount});
    return out;
}

// Tells whether the spread took place: the game reports no events when it did not. The row is kept
// with the pending spread, which tableOf sets again after a restart.
bool LocalGameRoutes::spreadByRobotDeclarer(const QString& gameID) {
    const auto table = m_tables.value(gameID);
    if (!table)
        return false;
    const LocalGameEvents events = table->game->spreadByRobotDeclarer();
    log(*table, events);
    keepRow(gameID);
    m_state.save();
    return !events.isEmpty();
}

// Sets up a stored deal for another try. It gets a tournament of its own under "replay/" and the
// table's number, so the player's progress in the real one does not move, and finish keeps the
// outcome aside instead of storing it.
ScriptedAnswer LocalGameRoutes::openReplay(const RecordedRequest& request, const QJsonObject& record,
                                           qint64 category, bool skipBids) {
    if (!conventionsFit(request.json()))
        return conventionsRefused();
    const QString dealID = record.value(QLatin1String("dealIDstr")).toString();
    const QString dealer = record.value(QLatin1String("dealer")).toString();
    const QString vulnerability = record.value(QLatin1String("vulnerability")).toString();
    const qint64 index = record.value(QLatin1String("index")).toInteger(1);
    const qint64 tableNumber = takeNumber();
    const QString key = QStringLiteral("replay/%1").arg(tableNumber);
    // The tournament's deal ids are "D<number>-<index>": the replay keeps the deal's own.
    const qint64 number = dealID.section(u'-', 0, 0).mid(1).toLongLong();
    m_tournaments.insert(key, Tournament{record.value(QLatin1String("tourIDstr")).toString(),
                                         number,
                                         category,
                                         record.value(QLatin1String("resultType")).toInteger(1),
                                         index,
                                         {},
                                         dealCountOf(record)});

    auto table = std::make_shared<Table>();
    table->tableID = tableNumber;
    table->gameID = QStringLiteral("G%1").arg(table->tableID);
    table->sessionID = QString::fromUtf8(request.header("sessionID"));
    table->playerID = m_state.playerFor(request).value_or(0);
    table->tournamentKey = key;
    table->index = index;
    table->dealID = dealID;
    table->replay = true;
    const QJsonObject in = request.json();
    for (const char* field :
         {"conventionProfil", "conventionValue", "cardsConventionProfil", "cardsConventionValue"})
        if (in.contains(QLatin1String(field)))
            table->conventions.insert(QLatin1String(field), in.value(QLatin1String(field)));
    std::array<qint64, 4> seats = kRobotIDs;
    seats[kUserSeat] = table->playerID;
    // A function, because the board may have to be set up a second time. Empty fields in the
    // record fall back to dealer north and no vulnerability.
    const auto deal = [&] {
        table->game = std::make_unique<LocalGame>(
            LocalBoard(index, dealer.isEmpty() ? u'N' : dealer.at(0),
                       vulnerability.isEmpty() ? u'-' : vulnerability.at(0),
                       record.value(QLatin1String("plainDistribution")).toString()),
            seats);
        table->game->setDeclarerPlaysDummy(category == kPartnerCategory);
    };
    deal();
    if (skipBids) {
        const QStringList calls =
            record.value(QLatin1String("bidList")).toString().split(u'-', Qt::SkipEmptyParts);
        // The recorded calls are made for whichever seat is to bid, robots included, so the replay
        // opens at the first card with the auction of the stored game.
        for (const QString& call : calls)
            table->game->playBid(table->game->currentPlayer(), call.left(2));
        // A passed-out auction leaves no card play to replay: the deal is bid again.
        if (table->game->isFinished())
            deal();
    }
    // Names the replay as running, as for other tournaments, but no progress is saved, since
    // saveProgress leaves replays out.
    m_tournaments[key].runningGameID = table->gameID;
    seat(table);
    keepRow(table->gameID);
    return ScriptedAnswer::data(QJsonObject{{QStringLiteral("tableTournament"), tableTournament(*table)}});
}

// Adds the table, then closes the player's oldest ones beyond kMaxTablesPerPlayer. Table numbers
// rise with time, so sorting by them puts the oldest first and the table just added last.
void LocalGameRoutes::seat(const std::shared_ptr<Table>& table) {
    m_tables.insert(table->gameID, table);
    QList<std::shared_ptr<Table>> held;
    for (const auto& t : std::as_const(m_tables))
        if (t->playerID == table->playerID)
            held.append(t);
    if (held.size() <= kMaxTablesPerPlayer)
        return;
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a->tableID < b->tableID; });
    // held shares ownership of the tables, so removing one from m_tables does not destroy it while
    // its id and key are still needed.
    for (qsizetype k = 0; k < held.size() - kMaxTablesPerPlayer; ++k) {
        const std::shared_ptr<Table>& oldest = held.at(k);
        m_tables.remove(oldest->gameID);
        keepRow(oldest->gameID);
        // Another table's tournament keeps its running game: its deal is dealt again.
        if (oldest->replay)
            m_tournaments.remove(oldest->tournamentKey);
    }
}

// Goes by session, unlike tableFor, so a table that has passed to a newer session is no longer
// found for the old one.
QString LocalGameRoutes::runningGameOf(const RecordedRequest& request) const {
    const QString sessionID = QString::fromUtf8(request.header("sessionID"));
    for (const auto& table : m_tables)
        if (table->sessionID == sessionID && !table->game->isFinished())
            return table->gameID;
    return {};
}

// An event for a game that is no longer at a table is dropped.
void LocalGameRoutes::logEvent(const QString& gameID, const LocalGameEvent& event) {
    if (const auto table = m_tables.value(gameID))
        log(*table, {event});
}

// Events go to the session the table has at this moment, which startAt changes when another
// session resumes the game.
void LocalGameRoutes::log(const Table& table, const LocalGameEvents& events) {
    for (const LocalGameEvent& e : events)
        m_state.appendEvent(table.sessionID, e.toJson(table.playerID, 0, table.tableID, table.gameID));
}

// The common way on after an accepted action. Its events are logged before those of the robots or
// the end, so the client receives them in playing order, and the row is kept last, when the
// robots' immediate moves are in it.
void LocalGameRoutes::afterAction(Table& table, const LocalGameEvents& events) {
    log(table, events);
    // A copy, since finish may release the last hold on the table, and the id is still needed
    // afterwards.
    const QString gameID = table.gameID;
    if (table.game->isFinished())
        finish(gameID);
    else
        runRobots(gameID);
    keepRow(gameID);
}

// Does nothing when a move is already scheduled, when the table waits to be opened again or when a
// person is to act, so it can be called after any change without doubling the robots' moves.
void LocalGameRoutes::runRobots(const QString& gameID) {
    const auto table = m_tables.value(gameID);
    if (!table || table->robotPending || table->waiting || !table->game->robotMustAct())
        return;
    // Without a delay the robots play on in one go, until a person is to act or the game ends, and
    // the end is dealt with here.
    if (m_robotDelayMs <= 0) {
        log(*table, table->game->playRobots());
        if (table->game->isFinished())
            finish(gameID);
        return;
    }
    // One robot at a time, so that a person at the table sees each move.
    table->robotPending = true;
    // The timer holds the id and looks the table up when it fires, because the game may be gone by
    // then.
    QTimer::singleShot(m_robotDelayMs, this, [this, gameID] {
        const auto table = m_tables.value(gameID);
        if (!table)
            return; // left meanwhile
        // Cleared before afterAction, which calls runRobots for the next robot; with the flag
        // still set, the chain would stop after one move.
        table->robotPending = false;
        // A table opened again meanwhile waits: the move is not made, and startGame sets the
        // robots going once more.
        if (!table->waiting) {
            afterAction(*table, table->game->playRobot());
            m_state.save();
        }
    });
}

void LocalGameRoutes::finish(const QString& gameID) {
    // Taking the table out first makes a second call for the same game return at once, so a game
    // is stored once.
    const auto table = m_tables.take(gameID);
    if (!table)
        return;
    keepRow(gameID);
    if (m_tournaments.contains(table->tournamentKey))
        m_tournaments[table->tournamentKey].runningGameID.clear();
    // The tournament entry is removed only after the record is made, as recordOf reads it. Just
    // the latest replay of a player is held, each new one taking the place of the last.
    if (table->replay) {
        m_lastReplays.insert(table->playerID, finishedRecord(*table, *table->game));
        m_tournaments.remove(table->tournamentKey);
        return;
    }

    // Stored before saveProgress, which drops the tournament after its last deal, while the record
    // and the store still read its id.
    store(*table, finishedRecord(*table, *table->game));
    saveProgress();
}

std::optional<QJsonObject> LocalGameRoutes::lastReplay(qint64 playerID) const {
    const auto it = m_lastReplays.constFind(playerID);
    if (it == m_lastReplays.constEnd())
        return std::nullopt;
    return *it;
}

// Adds to recordOf what only a finished game has, so it is to be called after the end. playOut and
// finish share it, and games played out by robots have the same fields as the player's own.
QJsonObject LocalGameRoutes::finishedRecord(const Table& table, const LocalGame& game) const {
    QJsonObject record = recordOf(table, game);
    record.insert(QStringLiteral("score"), game.score());
    record.insert(QStringLiteral("nbTricks"), game.declarerTricks());
    record.insert(QStringLiteral("claimed"), game.deal().claimed());
    // Who claimed and how many tricks appear only for a claimed game; readers have to look at
    // "claimed" first.
    if (game.deal().claimed()) {
        record.insert(QStringLiteral("claimer"),
                      QString(QStringLiteral("NESW").at(game.deal().playerThatClaimed() & 3)));
        record.insert(QStringLiteral("claimedTricks"), game.deal().numClaimedTrick());
    }
    // A deal without a contract was passed out, and it is stored with "PA" in the contract's
    // place. Forfeits do not come through here and keep no contract at all.
    if (!record.contains(QStringLiteral("contract")))
        record.insert(QStringLiteral("contract"), QStringLiteral("PA"));
    return record;
}

} // namespace qv::local
