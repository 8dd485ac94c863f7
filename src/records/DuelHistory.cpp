/*
 * Reads, builds and writes the record of duels between two players: current status, dates, ids,
 * and counts of wins and draws. Records come from JSON through fromDictionnary or from two known
 * players through withPlayers, which leaves the rest at its defaults. Both paths put an empty
 * player where none is given, because toJson and containsMeAsPlayer use the players without a null
 * check. After that only the status can be changed from outside.
 */
#include "records/DuelHistory.h"

#include "platform/JsonReader.h"
#include "platform/QVLog.h"
#include "records/JsonRead.h"
#include "records/JsonRecord.h"

namespace qv {

namespace {

// A player that is not an object is an empty seat, never none.
GamePlayerPtr readPlayer(const JsonReader& r, const QString& key) {
    if (const auto o = r.object(key))
        return GamePlayer::fromDictionary(*o);
    return std::make_shared<GamePlayer>();
}

std::optional<QDateTime> readDate(const JsonReader& r, const QString& key) {
    // The value is a number of milliseconds. If it is missing or not readable as a number, the
    // date is none rather than some early date, so DuelSummary does not take the row for expired.
    if (const auto ms = r.real(key))
        return JsonReader::dateFromMSecs(*ms);
    return std::nullopt;
}

} // namespace

DuelHistoryPtr DuelHistory::fromDictionnary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto h = std::make_shared<DuelHistory>();
    h->m_player1 = readPlayer(r, QStringLiteral("player1"));
    h->m_player2 = readPlayer(r, QStringLiteral("player2"));
    // Separates a missing status from an unusable one: without the key the default noDuel stays
    // silently, while a present value that fails the check also leaves a warning.
    if (r.has(QStringLiteral("status"))) {
        // A status this client does not know must not hide the opponent's row.
        const auto status = json::integer(r.value(QStringLiteral("status")));
        // The enum's first and last values are the bounds, so 3 is accepted and 7 becomes noDuel.
        // A status added after waitingForOpponent is refused until the upper bound here moves with
        // it.
        if (status && *status >= noDuel && *status <= waitingForOpponent)
            h->m_statusType = *status;
        else
            QVLog::warning(QStringLiteral("DuelHistory: unknown status read as no duel"));
    }
    h->m_expirationDate = readDate(r, QStringLiteral("expirationDate"));
    h->m_lastChallengeDate = readDate(r, QStringLiteral("dateLastDuel"));
    h->m_resetRequest = r.int64(QStringLiteral("resetRequest")).value_or(0);
    h->m_duelID = r.text(QStringLiteral("playerDuelIDstr")).value_or(QString());
    h->m_tournamentID = r.text(QStringLiteral("tourIDstr")).value_or(QString());
    h->m_nbWinPlayer1 = r.int64(QStringLiteral("nbWinPlayer1")).value_or(0);
    h->m_nbWinPlayer2 = r.int64(QStringLiteral("nbWinPlayer2")).value_or(0);
    h->m_nbDraw = r.int64(QStringLiteral("nbDraw")).value_or(0);
    return h;
}

DuelHistoryPtr DuelHistory::withPlayers(GamePlayerPtr player1, GamePlayerPtr player2) {
    auto h = std::make_shared<DuelHistory>();
    // A null argument leaves the empty player created with the record, so the member does not
    // become null.
    if (player1)
        h->m_player1 = std::move(player1);
    if (player2)
        h->m_player2 = std::move(player2);
    return h;
}

QJsonObject DuelHistory::toJson() const {
    return JsonRecord()
        .set(QStringLiteral("player1"), m_player1->encode())
        .set(QStringLiteral("player2"), m_player2->encode())
        .set(QStringLiteral("status"), m_statusType)
        .set(QStringLiteral("expirationDate"), m_expirationDate)
        .set(QStringLiteral("dateLastDuel"), m_lastChallengeDate)
        .set(QStringLiteral("resetRequest"), m_resetRequest)
        .set(QStringLiteral("playerDuelIDstr"), m_duelID)
        .set(QStringLiteral("tourIDstr"), m_tournamentID)
        .set(QStringLiteral("nbWinPlayer1"), m_nbWinPlayer1)
        .set(QStringLiteral("nbWinPlayer2"), m_nbWinPlayer2)
        .set(QStringLiteral("nbDraw"), m_nbDraw)
        .toJson();
}

bool DuelHistory::hasHistory() const {
    // Looks only at the finished counts; a running duel with three zero counts has no history yet.
    return m_nbWinPlayer1 != 0 || m_nbWinPlayer2 != 0 || m_nbDraw != 0;
}

bool DuelHistory::containsMeAsPlayer(std::optional<qint64> me) const {
    // Has to come first, as reading an empty optional is undefined. It also keeps a signed-out
    // user from matching a player.
    if (!me)
        return false;
    return *me == m_player1->playerID() || *me == m_player2->playerID();
}

} // namespace qv
