#include "model/Table.h"

#include "model/BridgeUtils.h"
#include "model/EnvInfo.h"
#include "model/SessionInfo.h"
#include "platform/Localization.h"

#include <QJsonValue>

#include <cmath>

namespace qv {

namespace {
const char* const kSeatKeys[4] = {"playerNorth", "playerEast", "playerSouth", "playerWest"};

bool isSeat(qint64 seat) {
    return seat >= 0 && seat < 4;
}

// An integral JSON number as a 64-bit value; anything else is absent.
std::optional<qint64> integerValue(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double n = value.toDouble();
    if (!std::isfinite(n) || std::abs(n) >= 9.2e18)
        return std::nullopt;
    return value.toInteger(qint64(n));
}

// Player ids are unsigned on the server; values past the signed range wrap as they do there.
std::optional<qint64> unsignedValue(const QJsonValue& value) {
    if (const auto n = integerValue(value))
        return n;
    if (!value.isDouble())
        return std::nullopt;
    const double n = value.toDouble();
    if (n >= 0 && n < 18446744073709551616.0)
        return qint64(quint64(n));
    return std::nullopt;
}

void readPlayer(const QJsonObject& d, GamePlayer& player) {
    if (const QJsonValue v = d.value(QLatin1String("pseudo")); v.isString())
        player.setPseudo(v.toString());
    if (const auto n = unsignedValue(d.value(QLatin1String("playerID"))))
        player.setPlayerID(*n);
    if (const auto n = integerValue(d.value(QLatin1String("type"))))
        player.setType(qint32(*n));
    if (const auto n = integerValue(d.value(QLatin1String("playerStatus"))))
        player.setPlayerStatus(*n);
    if (const QJsonValue v = d.value(QLatin1String("avatar")); v.isBool())
        player.setAvatar(v.toBool());
    else if (v.isDouble())
        player.setAvatar(v.toDouble() != 0);
}
} // namespace

Table::Table(qint64 ID)
    : m_ID(ID) {
    for (int seat = 0; seat < 4; ++seat)
        m_players.append(std::make_shared<GamePlayer>());
}

TablePtr Table::initForLin() {
    auto table = std::make_shared<Table>(0);
    table->m_myPlayerID = -10;
    const qint64 ids[4] = {-9, -8, -10, -7};
    for (int seat = 0; seat < 4; ++seat) {
        table->m_players[seat]->setPlayerID(ids[seat]);
        table->m_players[seat]->setType(-1);
    }
    return table;
}

TablePtr Table::fromDictionary(const QJsonObject& dictionary) {
    auto table = std::make_shared<Table>(-1);
    if (const auto n = integerValue(dictionary.value(QLatin1String("tableID"))))
        table->m_ID = *n;
    for (int seat = 0; seat < 4; ++seat) {
        const QJsonValue v = dictionary.value(QLatin1String(kSeatKeys[seat]));
        if (v.isObject())
            readPlayer(v.toObject(), *table->m_players[seat]);
    }
    if (const auto n = integerValue(dictionary.value(QLatin1String("leaderID"))))
        table->m_leaderID = *n;
    table->m_myPlayerID = SessionInfo::playerID().value_or(0);
    return table;
}

qint32 Table::numHumanPlayer() const {
    qint32 humans = 0;
    for (const GamePlayerPtr& player : m_players)
        if (player && player->type() == 0)
            ++humans;
    return humans;
}

GamePlayerPtr Table::getPlayer(qint64 seat) const {
    return seat >= 0 && seat < m_players.size() ? m_players.at(seat) : nullptr;
}

GamePlayerPtr Table::getPlayerWithID(qint64 playerID) const {
    for (const GamePlayerPtr& player : m_players)
        if (player && player->playerID() == playerID)
            return player;
    return nullptr;
}

qint64 Table::playerForPlayerID(qint64 playerID) const {
    for (qint64 seat = 0; seat < 4; ++seat) {
        const GamePlayerPtr player = getPlayer(seat);
        if (player && player->playerID() == playerID)
            return seat;
    }
    return -1;
}

qint64 Table::partnerForPlayer(qint64 seat) {
    return isSeat(seat) ? (seat + 2) % 4 : -1;
}

qint64 Table::nextPlayerForPlayer(qint64 seat) {
    return seat < 3 ? seat + 1 : 0;
}

qint64 Table::previousPlayerForPlayer(qint64 seat) {
    return seat < 1 ? 3 : seat - 1;
}

qint32 Table::playerAtPosition(qint64 position, qint64 myPlayerId, bool invertDead) const {
    if (m_players.isEmpty())
        return -1;
    const qint64 viewer = playerForPlayerID(myPlayerId);
    qint32 seat = 0;
    if (viewer >= 0)
        seat = isSeat(position) ? qint32((position + viewer + 2) % 4) : -1;
    if (invertDead)
        seat = isSeat(seat) ? qint32(partnerForPlayer(seat)) : 0;
    return seat;
}

qint32 Table::positionForPlayer(qint64 seat, qint64 myPlayerId, bool invertDead) const {
    for (qint32 position = 0; position < 4; ++position)
        if (playerAtPosition(position, myPlayerId, invertDead) == seat)
            return position;
    return -1;
}

std::optional<QString> Table::stringForPlayer(qint64 position, qint64 myPlayerId, bool invertDead) const {
    const qint32 seat = playerAtPosition(position, myPlayerId, invertDead);
    if (seat == -1)
        return std::nullopt;
    if (!isMultiplayer())
        return BridgeUtils::fullStringForPlayer(seat);
    const GamePlayerPtr player = getPlayer(seat);
    if (!player)
        return std::nullopt;
    if (!player->pseudo())
        return BridgeUtils::fullStringForPlayer(seat);
    const QString seatName = BridgeUtils::stringForPlayer(seat);
    const QString& pseudo = *player->pseudo();
    const qsizetype limit = EnvInfo::runningOnOSX() ? 16 : 11;
    if (pseudo.size() > limit)
        return Localization::format(QStringLiteral("%@-%@."), {seatName, pseudo.left(limit - 1)});
    return Localization::format(QStringLiteral("%@-%@"), {seatName, pseudo});
}

qint64 Table::partnerID() const {
    const qint64 seat = playerForPlayerID(m_myPlayerID);
    if (seat == -1)
        return 0;
    const GamePlayerPtr partner = getPlayer(partnerForPlayer(seat));
    return partner ? partner->playerID() : 0;
}

QString Table::partnerPseudo() const {
    const GamePlayerPtr partner = getPlayerWithID(partnerID());
    return partner ? partner->pseudo().value_or(QString()) : QString();
}

bool Table::playerHasAvatar(qint64 playerID) const {
    const GamePlayerPtr player = getPlayerWithID(playerID);
    return player && player->avatar();
}

} // namespace qv
