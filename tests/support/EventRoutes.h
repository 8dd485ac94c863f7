#pragma once

#include "TestGameServer.h"

#include <QJsonArray>
#include <QList>
#include <QObject>

#include <deque>

namespace qv::test {

// The event service of the test game server (it takes the server's text handler). On the event
// socket it answers each "VELM" keep-alive to its sender, records each acknowledgement {"lastTS": n} and
// pushes event batches; "getEvents" answers the queued batches, then empty lists.
class EventRoutes : public QObject {
    Q_OBJECT
public:
    explicit EventRoutes(TestGameServer& server);

    // Answering "VELM" (the default) or staying silent.
    void setAnswerKeepAlive(bool answer) { m_answerKeepAlive = answer; }
    int keepAliveCount() const { return m_keepAlives; }
    // The "lastTS" of every acknowledgement, in order.
    QList<qint64> acknowledgements() const { return m_acks; }
    // Every other text the clients sent.
    QStringList otherFrames() const { return m_other; }
    void clear();

    // One batch to every open socket (the text as it stands, or the array of events).
    void pushText(const QString& text) { m_server.pushText(text); }
    void pushEvents(const QJsonArray& events);
    // The next "getEvents" answers this batch.
    void queuePollEvents(const QJsonArray& events) { m_pollBatches.push_back(events); }

    // An event with fields given as {name, value, data} triples (an empty text leaves a key out).
    static QJsonObject event(qint64 timestamp, const QList<QStringList>& fields, qint64 receiverID = 1,
                             qint64 senderID = -1);

private:
    void onText(QWebSocket* socket, const QString& text);

    TestGameServer& m_server;
    bool m_answerKeepAlive = true;
    int m_keepAlives = 0;
    QList<qint64> m_acks;
    QStringList m_other;
    std::deque<QJsonArray> m_pollBatches;
};

// The routes of the local run: owned by the server.
void installEventRoutes(TestGameServer& server);

} // namespace qv::test
