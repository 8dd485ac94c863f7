#pragma once

#include "server/APIService.h"
#include "server/AnswerAdapters.h"
#include "server/ApiRequest.h"
#include "server/CoreHooks.h"
#include "server/Error.h"
#include "server/EventChannel.h"
#include "server/LoginResult.h"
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

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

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
    // A socket request older than this fails with 10003.
    static constexpr double kSocketRequestTimeout = 30.0;
    // An HTTP call ends after this many of its time-outs in all, however its answer trickles in
    // (the transfer time-out restarts at every byte).
    static constexpr double kCallDeadlineFactor = 2.0;
    static constexpr double kStartupChecksTimeout = 30.0;
    static constexpr double kAvatarTimeout = 60.0;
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

    // A reply that came over the socket: the request id and the reply envelope's text. Returns at
    // once; the request's completion runs later on the main thread. A reply without id or text, or
    // for a request that is no longer pending, is ignored.
    void receivedRPCData(const std::optional<QString>& id, const std::optional<QString>& text);
    // Fails the socket requests older than kSocketRequestTimeout with 10003, and the HTTP calls
    // past their deadline with the transfer time-out's error.
    void checkRequestsTimeout();
    int pendingSocketRequestCount() const;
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

    // ---- Startup checks and avatars (plain GETs, no session header) ----

    using DictionaryCompletion = std::function<void(const std::optional<QJsonObject>&, const ErrorPtr&)>;
    using ImageCompletion = std::function<void(const QImage&, const ErrorPtr&)>;

    // The startup-checks document of the current server, from the backup location when the first
    // one fails. Without a configured location it completes at once with nothing and nothing;
    // otherwise later on the main thread, or never when cancelled.
    void getStartupChecks(DictionaryCompletion completion);
    // The URL made from an information-list entry; nothing when the entry is missing or the URL
    // is not valid.
    std::optional<QUrl> startupChecksUrl(const QString& infoKey) const;
    // Downloads a picture whatever the HTTP status (an error page makes no picture and no error)
    // and keeps it in the picture cache when asked. Completes once, on the main thread, also
    // when cancelled. Only https, or http to a loopback host, is fetched.
    void getAvatarWithUrl(const QUrl& url, qint64 playerID, bool cache, ImageCompletion completion);

    // ---- Presence calls; all of them work without a session ----

    using LoginCompletion = std::function<void(const LoginResultPtr&, const ErrorPtr&)>;
    using BoolCompletion = std::function<void(bool, const ErrorPtr&)>;

    // The calls carrying the enciphered payload complete at once, before returning, when it
    // cannot be enciphered (10004). A sign-in answer sets the session id before the completion.
    void login(const QString& login, const QString& password, const std::optional<QString>& adminLogin,
               LoginCompletion completion);
    void loginFacebook(const QString& facebookID, const QString& token, const std::optional<QString>& pseudo,
                       bool createPlayer, LoginCompletion completion);
    void loginApple(const QString& appleID, const QString& email, const std::optional<QString>& firstName,
                    const std::optional<QString>& lastName, const std::optional<QString>& submitPseudo,
                    bool createPlayer, LoginCompletion completion);
    void createAccountWithEmail(const QString& mail, const QString& pseudo, const QString& password,
                                BoolCompletion handler);
    // Completes with the deciphered account object ("pseudo", "password").
    void createAnonymousAccount(DictionaryCompletion completion);
    void sendPasswordWithLogin(const QString& login, BoolCompletion completion);
    void isSessionValid(BoolCompletion completion);
    void resetNursing(BoolCompletion completion);
    void setDevicePushToken(const std::optional<QString>& pushToken, const std::optional<QString>& FCMToken,
                            BoolCompletion handler);
    void setDeviceDeeplinkData(const QString& data, BoolCompletion handler);
    void clearDeviceAccounts(BoolCompletion completion);

    // The answer handlers of the sign-in calls and of the anonymous account.
    void handleLoginAnswer(const Answer& answer, const ErrorPtr& error, const LoginCompletion& completion);
    static void handleAnonymousAccountAnswer(const Answer& answer, const ErrorPtr& error,
                                             const DictionaryCompletion& completion);

protected:
    // The socket route: true when the request went over the socket, false to give it back.
    bool sendOverSocket(const ApiRequestPtr& request, const ServiceStatPtr& stat, const QDateTime& start);
    void sendHTTP(const ApiRequestPtr& request, const ServiceStatPtr& stat, const QDateTime& start);

private:
    using FetchHandler = std::function<void(const std::optional<QByteArray>& bytes, const ErrorPtr& error)>;
    // A GET of the startup checks, timed under "function"; the handler runs on the main thread,
    // never after a cancellation.
    void sendStartupCheckRequest(const QUrl& url, const QString& function, FetchHandler handler);
    void handleStartupCheckResponse(QNetworkReply* reply, const QDateTime& start, const QString& function,
                                    const FetchHandler& handler);
    void readStartupChecks(const std::optional<QByteArray>& bytes, const ErrorPtr& error,
                           const DictionaryCompletion& completion);
    static void readStartupChecksDocument(const QByteArray& bytes, const DictionaryCompletion& completion);
    void fetchAvatar(const QUrl& url, qint64 playerID, bool cache, const ImageCompletion& completion);
    // Sends a presence call whose record is the enciphered payload; false when it could not be
    // made (nothing sent).
    bool sendPayloadCall(const QString& endPoint, const QJsonObject& ownFields,
                         const std::optional<QString>& adminLogin, Completion completion);
    static ErrorPtr payloadError();
    // The completion of a sign-in call; only the newest sign-in may set the session id.
    Completion signInAnswer(const LoginCompletion& completion);
    void handleRPCReply(const QString& id, const QString& text);
    QString scheme() const;
    static ErrorPtr transportError(QNetworkReply* reply);
    // Ended by cancelRunningRequests.
    static bool cancelledByClient(QNetworkReply* reply);
    // Aborts the reply once its answer is announced or read past AnswerLimits::kMaxAnswerBytes; it
    // then fails like a transfer, with its own error.
    static void limitAnswerSize(QNetworkReply* reply);
    static bool abandonedAsTooLarge(QNetworkReply* reply);

    void handleHTTPResponse(QNetworkReply* reply, const ApiRequestPtr& request, const ServiceStatPtr& stat);
    void complete(const ApiRequestPtr& request, const Answer& answer, const ErrorPtr& error);
    static QString makeDeviceID();
    QNetworkAccessManager& network();

    QStringList m_rpcServices;
    // Made by the first request (network()): the first screen is shown without it.
    QNetworkAccessManager* m_network = nullptr;
    QString m_protocolStr;
    double m_timeout = kDefaultTimeout;
    QList<TargetServer> m_servers;
    TargetServer m_server;
    Stats* m_stats = nullptr;
    qint64 m_requestCounter = 0;
    QHash<QString, ApiRequestPtr> m_rpcStore;
    mutable QMutex m_rpcStoreLock; // guards m_rpcStore; not recursive
    QTimer m_watchDog;
    std::optional<QString> m_deviceID;
    std::optional<QString> m_sessionID;
    std::unique_ptr<EventChannel> m_eventManager;
    QSet<QNetworkReply*> m_running;
    quint64 m_signInSerial = 0;
    quint64 m_cancelEpoch = 0;
};

} // namespace qv
