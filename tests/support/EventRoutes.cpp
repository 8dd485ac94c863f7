/*
 * Plays the server's side of the event service over two roads: texts on the event socket and the
 * "getEvents" call. Incoming texts are sorted into keep-alives, acknowledgements and the rest,
 * which tests then read back. Pushed events go straight to the sockets, while queued batches wait
 * in m_pollBatches until polls use them up.
 */
#include "EventRoutes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

namespace qv::test {

EventRoutes::EventRoutes(TestGameServer& server)
    : QObject(&server)
    , m_server(server) {
    server.setTextHandler([this](QWebSocket* socket, const QString& text) { onText(socket, text); });
    server.setHandler(QStringLiteral("event"), QStringLiteral("getEvents"), [this](const RecordedRequest&) {
        QJsonArray batch;
        // Each poll takes one batch, oldest first: with two queued, the third poll gets an empty
        // "listEvent".
        if (!m_pollBatches.empty()) {
            batch = m_pollBatches.front();
            m_pollBatches.pop_front();
        }
        return ScriptedAnswer::data(QJsonObject{{QStringLiteral("listEvent"), batch}});
    });
}

// Whether keep-alives are answered is a setting, not a record, so it survives this.
void EventRoutes::clear() {
    m_keepAlives = 0;
    m_acks.clear();
    m_other.clear();
    m_pollBatches.clear();
}

void EventRoutes::pushEvents(const QJsonArray& events) {
    pushText(QString::fromUtf8(QJsonDocument(events).toJson(QJsonDocument::Compact)));
}

QJsonObject EventRoutes::event(qint64 timestamp, const QList<QStringList>& fields, qint64 receiverID,
                               qint64 senderID) {
    QJsonArray list;
    for (const QStringList& f : fields) {
        QJsonObject field;
        static const char* const keys[] = {"name", "value", "data"};
        // A short list is allowed and texts past the third are ignored: {"a", "", "c"} gives only
        // "name" and "data".
        for (int i = 0; i < 3 && i < f.size(); ++i)
            if (!f.at(i).isEmpty())
                field.insert(QLatin1String(keys[i]), f.at(i));
        list.append(field);
    }
    return QJsonObject{{QStringLiteral("receiverID"), receiverID},
                       {QStringLiteral("senderID"), senderID},
                       {QStringLiteral("timestamp"), timestamp},
                       {QStringLiteral("fields"), list}};
}

void EventRoutes::onText(QWebSocket* socket, const QString& text) {
    if (text == QLatin1String("VELM")) {
        ++m_keepAlives;
        if (m_answerKeepAlive)
            socket->sendTextMessage(text);
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject object = document.object();
    // The match is strict: {"lastTS": 5, "x": 1} or a quoted number lands in m_other. Text that is
    // not JSON gives a null document and lands there too.
    if (document.isObject() && object.size() == 1 && object.value(QStringLiteral("lastTS")).isDouble()) {
        m_acks.append(object.value(QStringLiteral("lastTS")).toInteger());
        return;
    }
    m_other.append(text);
}

void installEventRoutes(TestGameServer& server) {
    // Not leaked: the constructor makes the server its parent.
    new EventRoutes(server);
    // No service message yet; marking read always succeeds.
    server.setAnswer(QStringLiteral("event"), QStringLiteral("getMessages"),
                     ScriptedAnswer::data(QJsonObject{{QStringLiteral("listMessages"), QJsonArray()},
                                                      {QStringLiteral("offset"), 0},
                                                      {QStringLiteral("totalSize"), 0}}));
    server.setAnswer(QStringLiteral("event"), QStringLiteral("setMessageRead"),
                     ScriptedAnswer::data(QJsonObject{{QStringLiteral("result"), true}}));
}

} // namespace qv::test
