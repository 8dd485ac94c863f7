/*
 * Seats four players, in the order north 0, east 1, south 2, west 3, and answers questions about
 * them by seat, by player id or by place on the viewer's screen. Tables come from a server
 * dictionary or from initForLin, and both set m_myPlayerID, from which the partner look-ups start.
 * Screen positions are turned into seats by playerAtPosition, and positionForPlayer and
 * stringForPlayer build on it, so a change to its rotation reaches them too.
 */
#include "model/Table.h"

#include "model/BridgeUtils.h"
#include "model/EnvInfo.h"
#include "model/SessionInfo.h"
#include "platform/JsonReader.h"
#include "platform/Localization.h"

namespace qv {

namespace {
// The index is the seat number, so the order must stay as it is.
const char* const kSeatKeys[4] = {"playerNorth", "playerEast", "playerSouth", "playerWest"};

bool isSeat(qint64 seat) {
    return seat >= 0 && seat < 4;
}

// Writes only the fields that are present; the others keep what the player already had.
void readPlayer(const QJsonObject& d, GamePlayer& player) {
    const JsonReader r(d);
    if (const auto v = r.text(QStringLiteral("pseudo")))
        player.setPseudo(*v);
    // Robots are seated with negative ids.
    if (const auto v = r.int64(QStringLiteral("playerID")))
        player.setPlayerID(*v);
    if (const auto v = r.int32(QStringLiteral("type")))
        player.setType(*v);
    if (const auto v = r.int64(QStringLiteral("playerStatus")))
        player.setPlayerStatus(*v);
    if (const auto v = r.boolean(QStringLiteral("avatar")))
        player.setAvatar(*v);
}
} // namespace

Table::Table(qint64 ID)
    : m_ID(ID) {
    // Each seat gets its own object from the start, so the factories can fill players in place
    // without a null test.
    for (int seat = 0; seat < 4; ++seat)
        m_players.append(std::make_shared<GamePlayer>());
}

TablePtr Table::initForLin() {
    auto table = std::make_shared<Table>(0);
    table->m_myPlayerID = -10;
    // The viewer, -10, sits south and so has north, -9, as partner. Type -1 keeps these players
    // out of numHumanPlayer, which counts type 0.
    const qint64 ids[4] = {-9, -8, -10, -7};
    for (int seat = 0; seat < 4; ++seat) {
        table->m_players[seat]->setPlayerID(ids[seat]);
        table->m_players[seat]->setType(-1);
    }
    return table;
}

TablePtr Table::fromDictionary(const QJsonObject& dictionary) {
    auto table = std::make_shared<Table>(-1);
    const JsonReader r(dictionary);
    table->m_ID = r.int64(QStringLiteral("tableID")).value_or(-1);
    // A seat missing from the dictionary keeps its default player, so the later seats do not
    // shift.
    for (int seat = 0; seat < 4; ++seat)
        if (const auto player = r.object(QLatin1String(kSeatKeys[seat])))
            readPlayer(*player, *table->m_players[seat]);
    table->m_leaderID = r.int64(QStringLiteral("leaderID")).value_or(0);
    // The viewer comes from the session, not the dictionary; 0 stands for nobody signed in.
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

// Gives the seat number where getPlayerWithID gives the player; both take the first match in seat
// order.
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

// Wraps from west to north. -1 gives 0, so starting from no seat leads to north.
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
    // Turns the table so that the viewer is at position 2 and the partner at 0: for a viewer in
    // east (1), position 2 gives (2 + 1 + 2) % 4 = 1. A viewer who is not seated leaves seat 0 for
    // every position.
    if (viewer >= 0)
        seat = isSeat(position) ? qint32((position + viewer + 2) % 4) : -1;
    // Swaps the seat for the partner's, which turns the view by half a circle; a position out of
    // range becomes seat 0 here.
    if (invertDead)
        seat = isSeat(seat) ? qint32(partnerForPlayer(seat)) : 0;
    return seat;
}

// Inverts playerAtPosition by trying the four positions, so the two agree on rotation and
// invertDead. For a viewer in east, seat 0 is found at position 1, as (1 + 1 + 2) % 4 = 0.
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
    // The dot takes the place of the last allowed character: with a limit of 11, a pseudo of 12 is
    // cut to 10 plus the dot, and one of 11 is shown whole.
    if (pseudo.size() > limit)
        return Localization::format(QStringLiteral("%@-%@."), {seatName, pseudo.left(limit - 1)});
    return Localization::format(QStringLiteral("%@-%@"), {seatName, pseudo});
}

// 0 means that the viewer is not seated here or that the partner's place holds no player.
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

// False as well for an id that is not at this table.
bool Table::playerHasAvatar(qint64 playerID) const {
    const GamePlayerPtr player = getPlayerWithID(playerID);
    return player && player->avatar();
}

} // namespace qv
