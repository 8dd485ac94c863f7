#pragma once

#include "core/GameServer.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace qv::local {

// The sign-in payload of a presence request or socket call ({"data": hex}), deciphered with the
// shared key; nothing when the body carries none.
std::optional<QJsonObject> decipheredPayload(const QByteArray& body);
std::optional<QJsonObject> decipheredPayload(const RecordedRequest& request);

// One payload as the server received it.
struct ReceivedPayload {
    QString endPoint;
    QJsonObject payload;
    QByteArray adminHeader; // "x-admin-user", empty when absent
    bool hasAdminHeader = false;
};

// Default answers of the presence service, the startup checks, the avatars and the calls that come
// over the socket. Every sign-in payload that arrives is deciphered and kept. Tests override an
// answer with GameServer::enqueueAnswer, which goes first.
class PresenceRoutes : public QObject {
    Q_OBJECT
public:
    static inline const QString kAvatarPrefix = QStringLiteral("/quavindel-player/");

    // Whether the routes answer the sign-ins and account calls, or leave them to the account store.
    enum class Accounts { scripted, elsewhere };
    explicit PresenceRoutes(GameServer& server, Accounts accounts = Accounts::scripted);

    // A sign-in of any name with any password, on a session of its own.
    ScriptedAnswer signIn(const RecordedRequest& request);

    QList<ReceivedPayload> payloads() const { return m_payloads; }
    void clearPayloads() { m_payloads.clear(); }
    // Socket calls as they came, in the form of the HTTP request they stand for.
    QList<RecordedRequest> socketCalls() const { return m_socketCalls; }
    // The last session id handed out by a sign-in.
    QString lastSessionID() const { return m_lastSessionID; }
    // Where the replies of socket calls go instead of straight to their socket (a session's event
    // log): the socket, the call's id and the reply's text.
    using ReplySink = std::function<void(QWebSocket*, const QString&, const QByteArray&)>;
    void setReplySink(ReplySink sink) { m_replySink = std::move(sink); }
    // The startup-checks paths of the application's information list.
    static QString startupChecksPath();
    static QString startupChecksBackupPath();
    // {"data": ...} with the answer of an anonymous account: {"pseudo", "password"} enciphered.
    static ScriptedAnswer anonymousAccountAnswer(const QJsonObject& account);
    // A picture of the player's own colour for ".../avatar.jpg" under the avatar prefix.
    static ScriptedAnswer avatarAnswer(const RecordedRequest& request);
    // The socket message that carries a reply: one "RPC" event with the request id.
    static QString rpcReplyEvent(const QString& id, const QByteArray& replyText);

private:
    void record(const RecordedRequest& request);
    void answerSocketCall(QWebSocket* socket, const QString& text);

    GameServer& m_server;
    bool m_scriptedAccounts = false;
    QList<ReceivedPayload> m_payloads;
    QList<RecordedRequest> m_socketCalls;
    QSet<QString> m_sessions;
    QString m_lastSessionID;
    int m_accounts = 0;
    ReplySink m_replySink;
};

// Installs the routes on the server (they live as its child) and gives them back.
PresenceRoutes& installPresenceRoutes(GameServer& server);

} // namespace qv::local
