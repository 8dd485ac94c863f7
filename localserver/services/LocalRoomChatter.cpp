/*
 * Posts one robot line in a tournament room some time after an account's player writes there. The
 * signal of a written message marks the room as due and starts a one-shot timer, and the timer's
 * call clears the mark, seats the robot and writes through the chat routes.
 */
#include "services/LocalRoomChatter.h"

#include "services/LocalChatRoomRoutes.h"
#include "services/LocalChatRoutes.h"
#include "state/LocalServerState.h"

#include <QTimer>

namespace qv::local {

LocalRoomChatter::LocalRoomChatter(LocalServerState& state, LocalChatRoutes& chat, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_chat(chat) {
    connect(&m_chat, &LocalChatRoutes::messageWritten, this, [this](const QString& roomID, qint64 authorID) {
        const LocalChatRoom* room = m_state.chat().room(roomID);
        // Robots answer people, never one another.
        if (m_delayMs < 0 || !room || room->type != LocalChatRoomRoutes::kTournamentRoomType ||
            !m_state.accounts().byPlayerID(authorID) || m_due.contains(roomID))
            return;
        m_due.insert(roomID);
        // The room travels by id because it may be gone when the timer fires, and with this as
        // context a destroyed chatter gets no call.
        QTimer::singleShot(m_delayMs, this, [this, roomID] { answer(roomID); });
    });
}

QStringList LocalRoomChatter::lines() {
    return {QStringLiteral("Well played!"),
            QStringLiteral("I went down one there."),
            QStringLiteral("Did you find the heart lead?"),
            QStringLiteral("Tough deal for East-West."),
            QStringLiteral("I would have opened 1NT."),
            QStringLiteral("Good luck on the next one.")};
}

void LocalRoomChatter::answer(const QString& roomID) {
    m_due.remove(roomID);
    LocalChatRoom* room = m_state.chat().room(roomID);
    if (!room)
        return;
    const qint64 robot = LocalChatRoutes::kRobotNorth;
    // The robot sits in the tournament too: it has played the room's deal.
    if (!room->participants.contains(robot))
        room->participants.append(robot);
    room->finishedBy.insert(robot);
    const QStringList all = lines();
    // The message count picks the line: with 6 lines, a room of 8 messages gets index 2, the heart
    // lead question.
    m_chat.write(robot, roomID, all.at(int(room->messages.size() % all.size())));
}

} // namespace qv::local
