#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qv::local {

class LocalChatRoutes;
class LocalServerState;

// A robot of the roster answers a player who writes in a private tournament's room, a while after,
// with one of a few lines, so that one person offline sees other players' messages there. Off
// until given a delay.
class LocalRoomChatter : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerAfterMs = 4000;

    LocalRoomChatter(LocalServerState& state, LocalChatRoutes& chat, QObject* parent = nullptr);

    // Milliseconds before the answer; below 0 nobody answers.
    void setAnswerDelay(int ms) { m_delayMs = ms; }
    static QStringList lines();

private:
    void answer(const QString& chatroomID);

    LocalServerState& m_state;
    LocalChatRoutes& m_chat;
    int m_delayMs = -1;
    // Rooms with an answer on its way: several messages get one answer.
    QSet<QString> m_due;
};

} // namespace qv::local
