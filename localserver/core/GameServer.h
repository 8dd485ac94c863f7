#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebSocketProtocol>

#include "HeldBytes.h"
#include "Router.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace qv::local {

struct RecordedRequest {
    QString method;
    QString path;                         // without the query
    QString query;                        // without the "?"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QString service; // for POST .../rest/<service>/<endPoint>
    QString endPoint;
    // The HTTP connection it came by, one number per connection for the server's run; 0 for a
    // call that came over a socket.
    quint64 connection = 0;

    QJsonObject json() const;
    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// One scripted answer. By default 200 with a JSON body.
struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool silent = false; // never answer; the connection stays open

    static ScriptedAnswer json(const QJsonValue& value);
    // {"data": value}
    static ScriptedAnswer data(const QJsonValue& value);
    // {"exception": {"type": ..., "message": ..., extra keys}}
    static ScriptedAnswer exception(const QString& type, const QString& message,
                                    const QJsonObject& extra = {});
    static ScriptedAnswer raw(int status, const QByteArray& body,
                              const QByteArray& contentType = "text/plain");
    static ScriptedAnswer noAnswer();

    ScriptedAnswer& delayed(int ms) {
        delayMs = ms;
        return *this;
    }
};

// A fault the server plays instead of the next answers of one end point.
struct AnswerFault {
    enum class Kind {
        drop,              // the connection closes without an answer (HTTP clients resend once)
        delay,             // the answer comes delayMs late
        redirect,          // a 307 to the same path on `origin`
        stallAfterHeaders, // the head with the body's length, then nothing
        dropMidBody,       // half the body, then the connection closes
        trickle,           // the head, then one byte of the body every delayMs
    };
    Kind kind = Kind::drop;
    int count = 1;
    int delayMs = 0;
    QUrl origin;
};

// What happens to the next socket openings.
enum class SocketFault {
    none,
    refuse,                    // the upgrade gets a 403
    hangUpgrade,               // the upgrade is read and never answered
    closeAtOnce,               // accepted, then closed with the code
    closeBeforeFirstKeepAlive, // closed with the code instead of the first keep-alive answer
    closeAfterFirstKeepAlive,  // closed with the code right after the first keep-alive answer
};

// The game server of the tests and of the local run: HTTP and WebSocket on one loopback port.
// POST /<folder>rest/<service>/<endPoint> and GET of any path answer what is scripted; every request
// is recorded. WebSockets are accepted at any path ending in "wsevent".
class GameServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest&)>;
    using TextHandler = std::function<void(QWebSocket*, const QString&)>;
    // Whether an upgrade request (path, query, headers) may become a socket.
    using UpgradeGuard = std::function<bool(const RecordedRequest&)>;

    // Larger request heads and bodies are refused before they are read whole.
    static constexpr qsizetype kMaxHead = 64 * 1024;
    static constexpr qsizetype kMaxBody = 24 * 1024 * 1024;
    // What the unfinished requests and socket messages of all connections may hold together, as
    // they arrive; the first kHeldShare bytes of each are kept for it, so that the large ones
    // together never leave an ordinary call without room.
    static constexpr qsizetype kMaxHeld = 64 * 1024 * 1024;
    static constexpr qsizetype kHeldShare = 128 * 1024;
    // Connections open at once, HTTP and WebSocket each; an idle HTTP one makes way for a new one.
    static constexpr int kMaxConnections = 64;
    static constexpr int kMaxWebSockets = 64;
    // A request not received whole in this time ends with its connection, and one whose head is not
    // whole in the shorter time too: a head is sent at once, unlike a large body.
    static constexpr int kRequestTimeoutMs = 30000;
    static constexpr int kHeadTimeoutMs = 10000;
    // What was written and not yet taken by the client: over kMaxUnsent on one connection or
    // socket, or over kMaxUnsentTotal on all of them together where this one has something unsent,
    // no further request or socket message is read from it until some of it went out (its next
    // answer may still add one answer). A socket over it for longer than the grace is closed.
    static constexpr qint64 kMaxUnsent = 4 * 1024 * 1024;
    static constexpr qint64 kMaxUnsentTotal = 16 * 1024 * 1024;
    static constexpr int kUnsentGraceMs = 5000;
    // What a refused client still sends is read and dropped, so that the refusal reaches a client
    // that reads only once it has sent everything: up to this much, until it pauses this long (or
    // the request timeout when shorter), and for twice the request timeout at most.
    static constexpr qsizetype kMaxDropped = 64 * 1024 * 1024;
    static constexpr int kDropMs = 10000;
    // What a WebSocket peer may send: a frame, and a message of several frames. A client sends
    // keep-alives, acknowledgements and routed calls there, never an upload.
    static constexpr quint64 kMaxFrame = 1024 * 1024;
    static constexpr quint64 kMaxMessage = kMaxFrame;

    explicit GameServer(QObject* parent = nullptr);
    ~GameServer() override;

    bool listen(quint16 port = 0);
    // The same server over TLS with the given certificate and key (call instead of listen).
    bool listenTls(const QSslConfiguration& configuration, quint16 port = 0);
    // Stops listening and drops every connection; the port stays this process's (refusing every
    // connection) until it listens there again.
    void close();
    quint16 port() const;
    QString host() const; // "127.0.0.1:<port>"
    QUrl baseUrl() const; // "http://127.0.0.1:<port>/" ("https://" over TLS)

    // POST end points: the routes of the services, and what tests script in their place.
    Router& router() { return m_router; }
    // A scripted answer in place of the end point's handler (see Router::script); a queued answer
    // is used once, before it and before the route's guard.
    void setAnswer(const QString& service, const QString& endPoint, const ScriptedAnswer& answer);
    void enqueueAnswer(const QString& service, const QString& endPoint, const ScriptedAnswer& answer);
    void setHandler(const QString& service, const QString& endPoint, Handler handler);
    // A service's own route with its service's guard; a second route for the end point is refused
    // (Router::add), so that no service silently replaces another's.
    bool addRoute(const QString& service, const QString& endPoint, Handler handler);
    bool addRoute(const QString& service, const QString& endPoint, const ScriptedAnswer& answer);
    // A canned stand-in where no service answers (Router::addDefault).
    void addDefaultRoute(const QString& service, const QString& endPoint, Handler handler);
    void addDefaultRoute(const QString& service, const QString& endPoint, const ScriptedAnswer& answer);
    // POST of a path outside "rest/" that ends with the suffix, e.g. "/dealsReporting/".
    void setPostPathHandler(const QString& suffix, Handler handler);
    // POST of any path starting with the prefix, ahead of the services: a path whose last segment
    // is a value, e.g. "/rest/attach/<id>".
    void setPostPrefixHandler(const QString& prefix, Handler handler);
    // GET by path (without query), e.g. "/quavindel-server-ws/startupChecks.json".
    void setGetAnswer(const QString& path, const ScriptedAnswer& answer);
    void setGetHandler(const QString& path, Handler handler);
    // GET of any path starting with the prefix, when no exact path is scripted; a handler set again
    // for the same prefix replaces the first.
    void setGetPrefixHandler(const QString& prefix, Handler handler);
    // Anything not scripted.
    void setFallbackHandler(Handler handler);
    Handler fallbackHandler() const { return m_fallback; }

    void setUpgradeGuard(UpgradeGuard guard) { m_upgradeGuard = std::move(guard); }

    // Time for an unfinished request (kRequestTimeoutMs unless set), and the largest body taken
    // (kMaxBody unless set lower).
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }
    void setBodyLimit(qsizetype bytes) { m_maxBody = std::min(bytes, kMaxBody); }
    // HTTP connections open now, and the bytes their unfinished requests and the unfinished
    // messages of the sockets hold.
    int connectionCount() const { return int(m_connections.size()); }
    qsizetype heldBytes() const { return m_held.total(); }
    // What was written to a socket, or to all connections and sockets together, and not yet sent.
    qint64 unsentBytes(const QWebSocket* socket) const;
    qint64 unsentBytes() const;
    // Whether a socket may be written more now; once it may not, socketDrained tells when it has
    // sent everything. A socket being closed is written nothing more.
    bool mayWrite(const QWebSocket* socket) const;
    // Closes a socket with the code; nothing more goes out on it after its close frame.
    void closeSocket(QWebSocket* socket, QWebSocketProtocol::CloseCode code, const QString& reason);

    // Faults, played in the order injected, each for its count of requests or openings.
    void injectFault(const QString& service, const QString& endPoint, const AnswerFault& fault);
    // The same for a POST outside "rest/" whose path ends with the suffix.
    void injectPathFault(const QString& suffix, const AnswerFault& fault);
    void injectSocketFault(SocketFault fault,
                           QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
                           int count = 1);

    // What a POST end point answers now (a queued answer is used up), without recording the
    // request: the answer of a call that came over the socket.
    // A drop fault makes it silent and a delay fault delays it; the others need HTTP.
    ScriptedAnswer scriptedAnswer(const RecordedRequest& request);

    // Requests, frames and socket addresses are kept for tests to read; the run of the product turns
    // this off, since they hold bodies and credentials and would grow for the life of the process.
    void setRecording(bool on);
    bool isRecording() const { return m_recording; }
    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString& service, const QString& endPoint) const;
    void clearRequests() { m_requests.clear(); }
    // Spins the event loop until count requests were recorded or the time ran out.
    bool waitForRequests(int count, int timeoutMs = 5000);

    // WebSocket side.
    void setRefuseWebSockets(bool refuse) { m_refuseWebSockets = refuse; }
    void setTextHandler(TextHandler handler) { m_textHandler = std::move(handler); }
    // Further handlers, each called for every frame after the one above.
    void addTextHandler(TextHandler handler) { m_extraTextHandlers.append(std::move(handler)); }
    QStringList receivedFrames() const { return m_frames; }
    void clearFrames() { m_frames.clear(); }
    int openSocketCount() const;
    int acceptedSocketCount() const { return m_acceptedSockets; }
    QList<QUrl> socketUrls() const { return m_socketUrls; }
    void pushText(const QString& text);
    void closeSockets(QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal,
                      const QString& reason = {});
    bool waitForSocket(int timeoutMs = 5000);
    bool waitForFrames(int count, int timeoutMs = 5000);

Q_SIGNALS:
    void requestReceived(const qv::local::RecordedRequest& request);
    void textReceived(const QString& text);
    void socketConnected();
    // A socket was accepted (it lives as the server's child until it disconnects).
    void webSocketOpened(QWebSocket* socket);
    // All that was written to the socket went out.
    void socketDrained(QWebSocket* socket);

private:
    struct Connection;
    struct EventSocket;
    // Replaces the key's handler, or appends it after the others.
    static void setKeyed(QList<QPair<QString, Handler>>& handlers, const QString& key, Handler handler);
    static bool spinUntil(const std::function<bool()>& done, int timeoutMs);
    void closeAll();
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void handleRequest(QTcpSocket* socket, RecordedRequest request);
    ScriptedAnswer answerFor(const RecordedRequest& request);
    void writeAnswer(QTcpSocket* socket, const ScriptedAnswer& answer);
    void onWebSocket();
    std::optional<AnswerFault> takeFault(const RecordedRequest& request);
    void playFault(QTcpSocket* socket, const RecordedRequest& request, const AnswerFault& fault,
                   const ScriptedAnswer& answer);
    // Hands an upgrade whose head waits unread in the socket to the socket server, or refuses it.
    void upgrade(QTcpSocket* socket, const QByteArray& head);
    void refuseUpgrade(QTcpSocket* socket, const QByteArray& status = "403 Forbidden");
    // Answers with the status, reads no more of the request, and closes once the client has read it.
    void refuseRequest(QTcpSocket* socket, const QByteArray& status);
    // Reads and drops what the client still sends, within bounds, until it closes.
    void dropRest(QTcpSocket* socket);
    // Takes the whole requests out of the socket, reading no further than the request under way, so
    // that an upgrade is handed over unread; false once the connection is no longer read here.
    bool takeRequests(QTcpSocket* socket, Connection& connection);
    // Reads a chunked body: 1 when whole, 0 to wait, -1 when refused.
    int takeChunks(QTcpSocket* socket, Connection& connection);
    void forget(QTcpSocket* socket);
    // Counts what the connection holds; false once that is refused for going over kMaxHeld.
    bool hold(QTcpSocket* socket, Connection& connection);
    // The same for a socket's unfinished message; over the bound the socket is closed.
    void holdMessage(QWebSocket* socket);
    // Makes room for one more connection: an idle one goes, else the one longest sending its head;
    // false when every one is busy.
    bool makeRoom();
    // Whether a connection or socket with this much unsent is read no further.
    bool unsentFull(qint64 unsent) const;
    // Closes the sockets that stayed over the bound for longer than the grace.
    void checkUnsent();
    // Ends a connection whose socket is gone here once the client has taken everything, or else
    // when `evenUntaken` with a reset, so that one that does not read learns of it.
    static void cutOff(int& descriptor, bool evenUntaken);
    void releaseHoldBacks();
    void onSocketText(QWebSocket* socket, const QString& text);

    struct PendingSocketFault {
        SocketFault fault = SocketFault::none;
        QWebSocketProtocol::CloseCode code = QWebSocketProtocol::CloseCodeNormal;
        int count = 0;
    };
    PendingSocketFault takeSocketFault();

    QTcpServer* m_tcp = nullptr;
    QTimer* m_unsentCheck = nullptr;
    QWebSocketServer* m_ws = nullptr;
    QHash<QTcpSocket*, std::shared_ptr<Connection>> m_connections;
    HeldBytes m_held{kMaxHeld, kHeldShare, kMaxConnections + kMaxWebSockets};
    // Refused connections whose rest is being dropped.
    QList<QPointer<QTcpSocket>> m_dropping;
    // Connections handed to the socket server, until their socket opens.
    QList<QPointer<QTcpSocket>> m_upgrading;
    QHash<QWebSocket*, std::shared_ptr<EventSocket>> m_eventSockets;
    int m_requestTimeoutMs = kRequestTimeoutMs;
    qsizetype m_maxBody = kMaxBody;
    quint64 m_nextConnection = 0;
    Router m_router;
    QHash<QString, std::deque<ScriptedAnswer>> m_queued;
    QList<QPair<QString, Handler>> m_postPathHandlers;
    QList<QPair<QString, Handler>> m_postPrefixHandlers;
    QHash<QString, ScriptedAnswer> m_getAnswers;
    QHash<QString, Handler> m_getHandlers;
    QList<QPair<QString, Handler>> m_getPrefixHandlers;
    Handler m_fallback;
    QList<RecordedRequest> m_requests;
    bool m_recording = true;
    bool m_refuseWebSockets = false;
    bool m_tls = false;
    TextHandler m_textHandler;
    QList<TextHandler> m_extraTextHandlers;
    QStringList m_frames;
    QList<QPointer<QWebSocket>> m_sockets;
    QList<QUrl> m_socketUrls;
    int m_acceptedSockets = 0;
    UpgradeGuard m_upgradeGuard;
    QHash<QString, std::deque<AnswerFault>> m_faults;
    std::deque<PendingSocketFault> m_socketFaults;
    // Faults of upgrades handed to the socket server, in the order of their handshakes.
    std::deque<PendingSocketFault> m_acceptFaults;
    QHash<QWebSocket*, PendingSocketFault> m_keepAliveFaults;
    QList<QPointer<QTcpSocket>> m_hanging;
    // Copies of the descriptors of sockets closed for not reading, kept until their grace is over:
    // the system would otherwise go on holding what is unsent, and the client would never learn.
    QList<std::shared_ptr<int>> m_cutOffs;
};

} // namespace qv::local
