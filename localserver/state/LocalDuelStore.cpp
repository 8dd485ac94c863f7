/*
 * Keeps duels as JSON in the services of each account, with one side per player and opponent.
 * Single sides are read through side, which applies the expiration, and written through put, which
 * also records the order in which opponents first appeared. A put changes one player's account, so
 * a change that concerns both players takes a call for each.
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
    // toJson writes status and the counts unconditionally, so a stored side is not empty; exists
    // is false when nothing was stored for the opponent.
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

// The smaller ID goes first so that both players get the same text: 7 against 3 and 3 against 7
// both give duel-3-7.
QString LocalDuelStore::duelIDFor(qint64 a, qint64 b) {
    return QStringLiteral("duel-%1-%2").arg(qMin(a, b)).arg(qMax(a, b));
}

// Sums the stored sides directly, removed opponents included. An unknown player gets three zeros.
void LocalDuelStore::addTotals(const LocalAccountStore& accounts, qint64 player, QJsonObject& record) {
    qint64 wins = 0;
    qint64 draws = 0;
    qint64 losses = 0;
    if (const auto account = accounts.byPlayerID(player))
        for (const QJsonValue& v : account->services.value(kDuels).toObject().value(kSides).toObject()) {
            const Side s = Side::fromJson(v.toObject());
            wins += s.wins;
            draws += s.draws;
            losses += s.losses;
        }
    record.insert(QStringLiteral("nbDuelWin"), wins);
    record.insert(QStringLiteral("nbDuelDraw"), draws);
    record.insert(QStringLiteral("nbDuelLost"), losses);
}

// Returns the whole duels object, order as well as sides, as a copy: changes to it do not reach
// the account.
QJsonObject LocalDuelStore::sides(qint64 player) const {
    const auto account = m_accounts.byPlayerID(player);
    return account ? account->services.value(kDuels).toObject() : QJsonObject();
}

LocalDuelStore::Side LocalDuelStore::side(qint64 player, qint64 opponent) const {
    Side s =
        Side::fromJson(sides(player).value(kSides).toObject().value(QString::number(opponent)).toObject());
    // A status whose expiration has come reads as none, in the returned copy alone; the account
    // keeps the old value until a put overwrites it. The wins, losses and draws are untouched.
    if (s.status != none && s.expiration && *s.expiration <= QDateTime::currentDateTimeUtc()) {
        s.status = none;
        s.expiration.reset();
    }
    // An opponent with no stored side still gets the common ID, so a duelID here does not prove
    // that a duel exists; exists tells that.
    if (s.duelID.isEmpty())
        s.duelID = duelIDFor(player, opponent);
    return s;
}

// JSON objects are held by value, so each level is copied out, changed and inserted back; leaving
// out one insert would lose the change. An unknown player is ignored without notice.
void LocalDuelStore::put(qint64 player, qint64 opponent, const Side& side) {
    const auto account = m_accounts.byPlayerID(player);
    if (!account)
        return;
    QJsonObject all = account->services.value(kDuels).toObject();
    QJsonObject bySide = all.value(kSides).toObject();
    const QString key = QString::number(opponent);
    // The opponent joins the order at the first put only, which avoids duplicates and keeps his
    // place when he is removed and later returns.
    if (!bySide.contains(key)) {
        QJsonArray order = all.value(kOrder).toArray();
        order.append(opponent);
        all.insert(kOrder, order);
    }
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

// Unlike opponentsOf, this also finds removed opponents. Going through side lets it match duels
// whose stored ID is empty by their derived one.
std::optional<qint64> LocalDuelStore::opponentByDuelID(qint64 player, const QString& duelID) const {
    for (const QJsonValue& v : sides(player).value(kOrder).toArray())
        if (side(player, v.toInteger()).duelID == duelID)
            return v.toInteger();
    return std::nullopt;
}

} // namespace qv::local
