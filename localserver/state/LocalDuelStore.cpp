/*
 * Keeps the duel records inside the accounts' own JSON and answers questions from them: the status
 * towards an opponent, tallies, wins in a period, duels in play. A player's sides and the order
 * opponents were met in are written by put(), and the readers take them from the account again on
 * each call. What would otherwise need a walk over the accounts, the robot's totals and the duels
 * under way, is kept in a book object the caller passes in. Each of those two records is built
 * from the sides when first needed, then updated as duels start and end.
 */
#include "state/LocalDuelStore.h"

#include "records/JsonRead.h"

#include <QJsonArray>

namespace qv::local {

namespace {

const QString kDuels = QStringLiteral("duels");
// The order opponents were met in, as the object's keys do not keep it.
const QString kOrder = QStringLiteral("order");
const QString kSides = QStringLiteral("sides");

} // namespace

// Eight keys are written whatever their values, so a side that was put never reads back as an
// empty object and `exists` needs no key of its own.
QJsonObject LocalDuelStore::Side::toJson() const {
    QJsonObject o{{"status", status}, {"resetRequest", resetRequest},
                  {"duelID", duelID}, {"tourID", tournamentID},
                  {"wins", wins},     {"losses", losses},
                  {"draws", draws},   {"removed", removed}};
    if (expiration)
        o.insert(QStringLiteral("expiration"), double(expiration->toMSecsSinceEpoch()));
    if (!results.isEmpty())
        o.insert(QStringLiteral("results"), results);
    return o;
}

LocalDuelStore::Side LocalDuelStore::Side::fromJson(const QJsonObject& o) {
    Side s;
    // The object is empty when the opponent was never met: the absent keys below then read as
    // zero, empty or false.
    s.exists = !o.isEmpty();
    s.status = o.value(QLatin1String("status")).toInteger();
    s.resetRequest = o.value(QLatin1String("resetRequest")).toInteger();
    s.duelID = o.value(QLatin1String("duelID")).toString();
    s.tournamentID = o.value(QLatin1String("tourID")).toString();
    s.wins = o.value(QLatin1String("wins")).toInteger();
    s.losses = o.value(QLatin1String("losses")).toInteger();
    s.draws = o.value(QLatin1String("draws")).toInteger();
    s.removed = o.value(QLatin1String("removed")).toBool();
    s.results = o.value(QLatin1String("results")).toArray();
    // A stored date that is no whole number of 64 bits reads as none, never through an undefined cast.
    if (const std::optional<qint64> ms = json::integer(o.value(QLatin1String("expiration"))))
        s.expiration = QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    return s;
}

// The smaller id goes first, so both players arrive at the same text: 9 and 5, or 5 and 9, give
// "duel-5-9". The robot and player 7 give "duel--2-7".
QString LocalDuelStore::duelIDFor(qint64 a, qint64 b) {
    return QStringLiteral("duel-%1-%2").arg(qMin(a, b)).arg(qMax(a, b));
}

namespace {

// The sides alone, keyed by the opponent's id in decimal. An unknown player gives an empty object,
// so callers need no check of their own.
QJsonObject sidesOf(const LocalAccountStore& accounts, qint64 player) {
    const auto account = accounts.byPlayerID(player);
    return account ? account->services.value(kDuels).toObject().value(kSides).toObject() : QJsonObject();
}

// Results kept before the outcome was stored say it by their IMPs.
int outcomeOf(const QJsonObject& result) {
    if (const QJsonValue outcome = result.value(QLatin1String("outcome")); outcome.isDouble())
        return outcome.toInteger() > 0 ? 1 : outcome.toInteger() < 0 ? -1 : 0;
    // With no stored outcome the two results are compared, 12 against 5 giving 1. If both are
    // absent they read as 0 and the duel counts as drawn.
    const double mine = result.value(QLatin1String("resultPlayer1")).toDouble();
    const double theirs = result.value(QLatin1String("resultPlayer2")).toDouble();
    return mine > theirs ? 1 : mine < theirs ? -1 : 0;
}

// A sign of -1 turns the tally to the other party's view: outcomes 1, 1 and -1 on a side become
// one win and two losses, and a draw stays a draw.
LocalDuelStore::Tally tallyOf(const QJsonObject& side, int sign) {
    LocalDuelStore::Tally t;
    for (const QJsonValue& v : side.value(QLatin1String("results")).toArray())
        t.add(sign * outcomeOf(v.toObject()));
    return t;
}

} // namespace

LocalDuelStore::Tally LocalDuelStore::finished(const LocalAccountStore& accounts, qint64 player,
                                               qint64 opponent) {
    // The opponent's side towards the robot is read and mirrored. Both branches count the entries
    // of `results`, not the side's own wins, losses and draws.
    if (player == kRobotID)
        return tallyOf(sidesOf(accounts, opponent).value(QString::number(kRobotID)).toObject(), -1);
    return tallyOf(sidesOf(accounts, player).value(QString::number(opponent)).toObject(), 1);
}

qint64 LocalDuelStore::winsBetween(const LocalAccountStore& accounts, qint64 player, const QDateTime& from,
                                   const QDateTime& until, bool robotOnly) {
    qint64 wins = 0;
    const QJsonObject sides = sidesOf(accounts, player);
    for (auto it = sides.begin(); it != sides.end(); ++it) {
        if (robotOnly && it.key() != QString::number(kRobotID))
            continue;
        for (const QJsonValue& v : it.value().toObject().value(QLatin1String("results")).toArray()) {
            const QJsonObject result = v.toObject();
            // A result without "dateFinish" reads as ended at the epoch, so a `from` later than
            // that leaves it out.
            const QDateTime end = QDateTime::fromMSecsSinceEpoch(
                qint64(result.value(QLatin1String("dateFinish")).toDouble()), Qt::UTC);
            // The start is included and the end is not: from 1000 until 2000, a duel ended at 1000
            // counts and one ended at 2000 does not, so adjoining periods never count the same
            // duel twice.
            if (outcomeOf(result) > 0 && !(from.isValid() && end < from) &&
                !(until.isValid() && end >= until))
                ++wins;
        }
    }
    return wins;
}

namespace {

// The robot's record in the book: "wins", "draws", "losses" and its "opponents". Reading them from
// every account's sides on each request would let a client make the server walk them all.
const QString kRobotDuels = QStringLiteral("robotDuels");

// Takes the book by non-const reference because a mere read may have to build the record and store
// it there.
QJsonObject robotRecord(QJsonObject& book, const LocalAccountStore& accounts) {
    if (const QJsonValue kept = book.value(kRobotDuels); kept.isObject())
        return kept.toObject();
    // A book from before the record: its duels are in the sides, read once.
    LocalDuelStore::Tally all;
    QJsonArray opponents;
    for (const auto& account : accounts.all()) {
        const LocalDuelStore::Tally t =
            LocalDuelStore::finished(accounts, LocalDuelStore::kRobotID, account->playerID);
        if (t.total() == 0)
            continue;
        all.wins += t.wins;
        all.draws += t.draws;
        all.losses += t.losses;
        opponents.append(account->playerID);
    }
    const QJsonObject record{
        {"wins", all.wins}, {"draws", all.draws}, {"losses", all.losses}, {"opponents", opponents}};
    // Stored even when every count is zero, as the object's presence is what stops the next call
    // from walking the accounts again.
    book.insert(kRobotDuels, record);
    return record;
}

} // namespace

void LocalDuelStore::countRobotDuel(QJsonObject& book, const LocalAccountStore& accounts, qint64 opponent,
                                    int outcome) {
    // This must come before the opponent's side gets the new result: if the record is built here,
    // it counts what the sides already hold, and the duel ending now would be added a second time
    // below.
    QJsonObject record = robotRecord(book, accounts);
    // The outcome is the opponent's, so it is reversed for the robot: 1 adds to its losses, -1 to
    // its wins.
    const QString key = outcome < 0   ? QStringLiteral("wins")
                        : outcome > 0 ? QStringLiteral("losses")
                                      : QStringLiteral("draws");
    record.insert(key, record.value(key).toInteger() + 1);
    // His first finished duel with it, read from his side rather than from the whole list.
    if (finished(accounts, kRobotID, opponent).total() == 0) {
        QJsonArray opponents = record.value(QLatin1String("opponents")).toArray();
        opponents.append(opponent);
        record.insert(QStringLiteral("opponents"), opponents);
    }
    book.insert(kRobotDuels, record);
}

namespace {

// The duels being played: each pair's end ("ends", by the pair's duel id, in ms) and the earliest of
// them ("first"), so that a count asked for before any ends reads none of them.
const QString kUnderWay = QStringLiteral("duelsUnderWay");
const QString kEnds = QStringLiteral("ends");
const QString kFirst = QStringLiteral("first");
// A duel kept without an end, which no route makes, runs until then.
constexpr qint64 kNoEnd = 253402300799999;

// Works the earliest end out again from all of them, so callers change only the ends. With none
// left "first" is omitted, which underWay() takes as nothing to expire.
QJsonObject underWayOf(const QJsonObject& ends) {
    QJsonObject record{{kEnds, ends}};
    if (!ends.isEmpty()) {
        qint64 first = kNoEnd;
        for (auto it = ends.begin(); it != ends.end(); ++it)
            first = qMin(first, it.value().toInteger());
        record.insert(kFirst, first);
    }
    return record;
}

QJsonObject underWayRecord(QJsonObject& book, const LocalAccountStore& accounts) {
    if (const QJsonValue kept = book.value(kUnderWay); kept.isObject())
        return kept.toObject();
    // A book from before the record: the players' sides say which duels run, read once.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject ends;
    for (const auto& account : accounts.all()) {
        const QJsonObject sides = sidesOf(accounts, account->playerID);
        for (auto it = sides.begin(); it != sides.end(); ++it) {
            const LocalDuelStore::Side s = LocalDuelStore::Side::fromJson(it.value().toObject());
            const qint64 end = s.expiration ? s.expiration->toMSecsSinceEpoch() : kNoEnd;
            // Both players' sides can tell of the same duel. The pair's shared id makes the second
            // insert replace the first, so it counts once. Sides in another status, removed, or
            // already past their end are left out.
            if (s.status == LocalDuelStore::toPlay && !s.removed && end > now)
                ends.insert(LocalDuelStore::duelIDFor(account->playerID, it.key().toLongLong()), end);
        }
    }
    const QJsonObject record = underWayOf(ends);
    book.insert(kUnderWay, record);
    return record;
}

} // namespace

void LocalDuelStore::noteStarted(QJsonObject& book, const LocalAccountStore& accounts, qint64 a, qint64 b,
                                 const QDateTime& end) {
    QJsonObject ends = underWayRecord(book, accounts).value(kEnds).toObject();
    // A pair has one entry: a new start replaces the end kept for an earlier duel between the two.
    ends.insert(duelIDFor(a, b), end.toMSecsSinceEpoch());
    book.insert(kUnderWay, underWayOf(ends));
}

void LocalDuelStore::noteEnded(QJsonObject& book, const LocalAccountStore& accounts, qint64 a, qint64 b) {
    QJsonObject ends = underWayRecord(book, accounts).value(kEnds).toObject();
    // The entry may be gone already, dropped by underWay() once past its end; the book is then
    // left as it is.
    if (ends.contains(duelIDFor(a, b))) {
        ends.remove(duelIDFor(a, b));
        book.insert(kUnderWay, underWayOf(ends));
    }
}

qint64 LocalDuelStore::underWay(QJsonObject& book, const LocalAccountStore& accounts) {
    const QJsonObject record = underWayRecord(book, accounts);
    QJsonObject ends = record.value(kEnds).toObject();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The ends are walked only once the earliest has come. With ends 1000 and 5000, a call at 900
    // returns 2 without looking at either; a call at 1000 drops the first, returns 1 and keeps
    // 5000 as the new earliest.
    if (const QJsonValue first = record.value(kFirst); first.isDouble() && first.toInteger() <= now) {
        // erase() gives the next valid iterator, so the loop steps forward itself only when it
        // keeps an entry.
        for (auto it = ends.begin(); it != ends.end();)
            it = it.value().toInteger() <= now ? ends.erase(it) : std::next(it);
        book.insert(kUnderWay, underWayOf(ends));
    }
    return ends.size();
}

QList<qint64> LocalDuelStore::finishedOpponents(QJsonObject& book, qint64 player) const {
    QList<qint64> out;
    if (player == kRobotID) {
        for (const QJsonValue& v : robotRecord(book, m_accounts).value(QLatin1String("opponents")).toArray())
            out.append(v.toInteger());
        return out;
    }
    // An opponent with only a pending or running duel has a side but an empty tally, and is
    // skipped.
    for (const qint64 opponent : opponentsOf(player))
        if (finished(m_accounts, player, opponent).total() > 0)
            out.append(opponent);
    return out;
}

void LocalDuelStore::addTotals(QJsonObject& book, const LocalAccountStore& accounts, qint64 player,
                               QJsonObject& record) {
    Tally all;
    if (player == kRobotID) {
        const QJsonObject robot = robotRecord(book, accounts);
        all.wins = robot.value(QLatin1String("wins")).toInteger();
        all.draws = robot.value(QLatin1String("draws")).toInteger();
        all.losses = robot.value(QLatin1String("losses")).toInteger();
    } else {
        // The sides are walked directly rather than through opponentsOf(), which would drop the
        // duels against removed opponents from the totals.
        const QJsonObject sides = sidesOf(accounts, player);
        for (auto it = sides.begin(); it != sides.end(); ++it) {
            const Tally t = tallyOf(it.value().toObject(), 1);
            all.wins += t.wins;
            all.draws += t.draws;
            all.losses += t.losses;
        }
    }
    record.insert(QStringLiteral("nbDuelWin"), all.wins);
    record.insert(QStringLiteral("nbDuelDraw"), all.draws);
    record.insert(QStringLiteral("nbDuelLost"), all.losses);
}

// The whole duels object, with the order as well as the sides, where sidesOf() gives the sides
// alone.
QJsonObject LocalDuelStore::sides(qint64 player) const {
    const auto account = m_accounts.byPlayerID(player);
    return account ? account->services.value(kDuels).toObject() : QJsonObject();
}

LocalDuelStore::Side LocalDuelStore::side(qint64 player, qint64 opponent) const {
    Side s =
        Side::fromJson(sides(player).value(kSides).toObject().value(QString::number(opponent)).toObject());
    // Only the returned copy is lowered; the account keeps the stored status until a put(). An
    // expiry equal to the present moment already counts as past.
    if (s.status != none && s.expiration && *s.expiration <= QDateTime::currentDateTimeUtc()) {
        s.status = none;
        s.expiration.reset();
    }
    // A side never put, or put without an id, gets the pair's usual one, so a caller can have an
    // id here while `exists` is false.
    if (s.duelID.isEmpty())
        s.duelID = duelIDFor(player, opponent);
    return s;
}

// Does nothing for a player without an account, which lets a caller put both sides of a duel
// without testing for the robot.
void LocalDuelStore::put(qint64 player, qint64 opponent, const Side& side) {
    const auto account = m_accounts.byPlayerID(player);
    if (!account)
        return;
    QJsonObject all = account->services.value(kDuels).toObject();
    QJsonObject bySide = all.value(kSides).toObject();
    const QString key = QString::number(opponent);
    // The order grows only on the first side towards an opponent. A removed one keeps his key, so
    // he returns to his old place in the list and is not listed twice.
    if (!bySide.contains(key)) {
        QJsonArray order = all.value(kOrder).toArray();
        order.append(opponent);
        all.insert(kOrder, order);
    }
    // The JSON objects here are copies, so the change has to be put back level by level: side,
    // sides, then the account's services.
    bySide.insert(key, side.toJson());
    all.insert(kSides, bySide);
    account->services.insert(kDuels, all);
}

QList<qint64> LocalDuelStore::opponentsOf(qint64 player) const {
    const QJsonObject all = sides(player);
    QList<qint64> out;
    for (const QJsonValue& v : all.value(kOrder).toArray()) {
        const qint64 opponent = v.toInteger();
        if (!side(player, opponent).removed)
            out.append(opponent);
    }
    return out;
}

// Goes through the stored order and not opponentsOf(), so a removed opponent's duel is found too.
// As side() fills in a missing id, a side stored without one matches by its pair's id.
std::optional<qint64> LocalDuelStore::opponentByDuelID(qint64 player, const QString& duelID) const {
    for (const QJsonValue& v : sides(player).value(kOrder).toArray())
        if (side(player, v.toInteger()).duelID == duelID)
            return v.toInteger();
    return std::nullopt;
}

} // namespace qv::local
