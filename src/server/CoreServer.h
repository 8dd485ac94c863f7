#pragma once

#include "server/APIService.h"
#include "server/AnswerAdapters.h"
#include "server/ApiRequest.h"
#include "server/CoreHooks.h"
#include "server/Error.h"
#include "server/EventChannel.h"
#include "server/Stats.h"
#include "server/TargetServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace qv {

// What the reply envelope reads into: exactly one of the two is set.
struct ParsedResponse {
    Answer answer;
    ErrorPtr error;
};

// The one client of the game server. Every call is an ApiRequest handed to `send`; it goes as an
// HTTP POST with a JSON body, or over the event socket when that route accepts it. Completions
// always run later on the main thread, at most once; a call refused by the session guard, a call
// whose URL cannot be made and a call cancelled by `cancelRunningRequests` never complete.
class CoreServer : public QObject, public AnswerAdapters {
    Q_OBJECT
public:
    using ApiRequest = qv::ApiRequest;
    using APIService = qv::APIService;

    static constexpr double kDefaultTimeout = 30.0;
    static constexpr int kWatchDogIntervalMs = 1000;
    static inline const QString kUnknownDeviceID = QStringLiteral("unknown device id");

    // Made on first use.
    static CoreServer& shared();
    // Tests: replace the shared client, or drop it so that the next `shared` makes a new one.
    static void installShared(std::unique_ptr<CoreServer> instance);
    static void resetShared();

    // Installed by the higher layers; read at each use.
    static void setHooks(CoreHooks hooks);
    static const CoreHooks& hooks();

    explicit CoreServer(QObject* parent = nullptr);
    ~CoreServer() override;

    // The selectable servers; hosts from Config "productionHost" and "developmentHost".
    static QList<TargetServer> defaultServers();
    static TargetServer productionServer();

    QStringList rpcServices() const { return m_rpcServices; }
    void setRpcServices(const QStringList& services) { m_rpcServices = services; }

    // Scheme in front of every URL. "http://" is used only for a loopback host; any other host is
    // reached over "https://".
    QString protocolStr() const { return m_protocolStr; }
    void setProtocolStr(const QString& protocol) { m_protocolStr = protocol; }
    // Seconds before a transfer without progress fails.
    double timeout() const { return m_timeout; }
    void setTimeout(double seconds) { m_timeout = seconds; }

    QList<TargetServer> servers() const { return m_servers; }
    void setServers(const QList<TargetServer>& servers) { m_servers = servers; }
    TargetServer server() const { return m_server; }
    void setServer(const TargetServer& server) { m_server = server; }

    Stats& stats() const { return *m_stats; }
    qint64 requestCounter() const { return m_requestCounter; }
    void setRequestCounter(qint64 value) { m_requestCounter = value; }

    std::optional<QString> deviceID() const { return m_deviceID; }
    void setDeviceID(const std::optional<QString>& id) { m_deviceID = id; }
    // Never logged.
    std::optional<QString> sessionID() const { return m_sessionID; }
    void setSessionID(const std::optional<QString>& id) { m_sessionID = id; }
    bool hasSession() const { return m_sessionID.has_value(); }

    EventChannel* eventManager() const { return m_eventManager.get(); }
    void setEventManager(std::unique_ptr<EventChannel> channel);

    // A request record as the HTTP body: compact JSON, whole numbers as JSON integers. Nothing when
    // the record holds a value JSON cannot carry (NaN, infinity).
    static std::optional<QByteArray> encodeParameters(const QJsonObject& parameters);

    // The session guard: true with a session id. Without one it refuses; outside a reconnection it
    // also queues the sign-in screen with the "connectionTimeOut" text.
    bool ensureSession();
    void restoreTargetServer();
    // Makes the server current and tells the accounts manager and the event channel; stores the
    // choice only with the serverChange privilege.
    void setTargetServer(const TargetServer& server);
    ServiceStatPtr statsForService(APIService service) const;
    bool shouldUseSocket(const ApiRequest& request) const;

    void send(const ApiRequestPtr& request, Completion completion);
    template <RequestRecord R>
    void send(APIService service, const QString& endPoint, const R& record, Completion completion) {
        send(ApiRequest::make(service, endPoint, record), std::move(completion));
    }

    void checkRequestsTimeout();
    // Cancels every running HTTP call and forgets every pending socket call; none of them completes.
    void cancelRunningRequests();
    // Signing out: cancels everything, then forgets the session id.
    void resetSession();

    // The URL text of a call on the current server.
    QString urlString(const ApiRequest& request) const;
    // Reads a reply envelope (HTTP body or socket reply).
    static ParsedResponse parseResponse(const QByteArray& bytes, const QString& endPoint,
                                        const ApiRequestPtr& request);
    // Seconds since 1970 as the shortest round-trip decimal, always with a decimal point.
    static QByteArray timestampText(double secondsSince1970);
    static bool isLoopbackHost(const QString& host);

    // Requests sent over HTTP and not finished yet.
    int runningRequestCount() const { return int(m_running.size()); }

protected:
    // The socket route: true when the request went over the socket, false to give it back.
    bool sendOverSocket(const ApiRequestPtr& request, const ServiceStatPtr& stat, const QDateTime& start);
    void sendHTTP(const ApiRequestPtr& request, const ServiceStatPtr& stat, const QDateTime& start);

private:
    void handleHTTPResponse(QNetworkReply* reply, const ApiRequestPtr& request, const ServiceStatPtr& stat);
    void complete(const ApiRequestPtr& request, const Answer& answer, const ErrorPtr& error);
    static QString makeDeviceID();

    QStringList m_rpcServices;
    QNetworkAccessManager* m_session = nullptr;
    QString m_protocolStr;
    double m_timeout = kDefaultTimeout;
    QList<TargetServer> m_servers;
    TargetServer m_server;
    Stats* m_stats = nullptr;
    qint64 m_requestCounter = 0;
    QHash<QString, ApiRequestPtr> m_rpcStore;
    QMutex m_rpcStoreLock; // guards m_rpcStore; not recursive
    QTimer m_watchDog;
    std::optional<QString> m_deviceID;
    std::optional<QString> m_sessionID;
    std::unique_ptr<EventChannel> m_eventManager;
    QSet<QNetworkReply*> m_running;
};

} // namespace qv
