#pragma once

#include "events/EventHooks.h"
#include "events/QVEvent.h"
#include "server/EventChannel.h"
#include "server/TargetServer.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace qv {

class CoreServer;
class Error;
using ErrorPtr = std::shared_ptr<const Error>;

// The channel through which the game server pushes its events: one WebSocket (event batches, their
// acknowledgement, a text keep-alive and the calls routed over it), or, after the socket has let
// the channel down or when the server context says so, polling of "getEvents". Every batch goes to
// `dispatchEvents`. Owned by the server client; everything runs on the main thread.
class EventManager : public QObject, public EventChannel {
    Q_OBJECT
public:
    enum class Mode { webSocket = 0, polling = 1 };
    enum class PollingFrequency { slow = 0, intermediate = 1, fast = 2 };
    enum class SocketLibrary { platform = 1, none = 2 };

    static inline const QString udLibraryKey = QStringLiteral("WSLibrary");
    static inline const QString kKeepAliveText = QStringLiteral("VELM");

    // With the serverChange privilege the user defaults may select SocketLibrary::none.
    explicit EventManager(CoreServer& coreServer, QObject* parent = nullptr);
    ~EventManager() override;

    // For CoreHooks::makeEventChannel.
    static std::unique_ptr<EventChannel> make(CoreServer& coreServer);

    void setHooks(EventHooks hooks) { m_hooks = std::move(hooks); }
    const EventHooks& hooks() const { return m_hooks; }

    // ---- EventChannel ----
    // Rebuilds the socket address only; an open socket stays as it is.
    void setServer(const TargetServer& server) override;
    bool isOpen() const override;
    bool send(const QString& text) override { return sendText(text); }
    bool sendText(const QString& text);

    // ---- Driven by the session and the game table ----
    Mode mode() const { return m_mode; }
    // Starts nothing; leaving polling cancels its timer, leaving the socket closes it.
    void setMode(Mode mode);
    // Starts the current mode; reset clears the count of socket checks that ended in polling.
    void start(bool reset);
    // Closes the socket and cancels every timer, the pending socket check included; a poll still out
    // is forgotten and its answer dropped.
    void stop();
    // Also forgets which events were dispatched: a new session starts from nothing.
    void resetTimestamp();
    // Taken at the next setPollingFrequency; a running polling timer keeps its period. A period
    // that is not a positive number gives the frequency's default; none is below
    // minimumPollingInterval.
    void setPollingIntervalsWithSlow(double slow, double intermediate, double fast);
    // Polling mode only: the frequency's period from the next tick on; a running timer's next tick
    // stays due when it was (or comes at the new period, when that is sooner).
    void setPollingFrequency(PollingFrequency frequency);
    qint64 tableID() const { return m_tableID; }
    void setTableID(qint64 tableID) { m_tableID = tableID; }

    // Acts on each event in order, then keeps the last event's timestamp unless it is older than the
    // one kept. An event already dispatched is skipped; a forced disconnection ends the batch.
    void dispatchEvents(const QList<QVEventPtr>& events);

    // ---- State ----
    double latestTimeStamp() const { return m_latestTimeStamp; }
    SocketLibrary library() const { return m_library; }
    double intervalSlow() const { return m_intervalSlow; }
    double intervalIntermediate() const { return m_intervalIntermediate; }
    double intervalFast() const { return m_intervalFast; }
    double pollingInterval() const { return m_pollingInterval; }
    int webSocketFailureCount() const { return m_webSocketFailureCount; }
    int socketFailureCount() const { return m_socketFailureCount; }
    int socketCheckState() const { return m_socketCheckState; }
    bool canEnqueue() const { return m_canEnqueue; }
    bool hasSocket() const { return m_socket != nullptr; }
    bool isSocketCheckPending() const { return m_checkTimer.isActive(); }
    bool isKeepAliveRunning() const { return m_timer.isActive() && m_timerKind == TimerKind::keepAlive; }
    bool isPollingRunning() const { return m_timer.isActive() && m_timerKind == TimerKind::polling; }
    bool isPollOut() const { return m_pollOut; }
    // Whether the last poll since polling started reached the server; kNotifSocketStateChanged is
    // posted when it changes.
    enum class PollOutcome { none, reached, failed };
    PollOutcome lastPoll() const { return m_lastPoll; }
    bool isReopenPending() const { return m_reopenAt.has_value(); }
    std::optional<QDateTime> lastPingDate() const { return m_lastPingDate; }

    // ---- Periods, in seconds (tests shorten them) ----
    double keepAliveInterval() const { return m_keepAliveInterval; }
    void setKeepAliveInterval(double seconds) { m_keepAliveInterval = seconds; }
    // Silence after a keep-alive answer beyond which the socket counts as lost.
    double keepAliveTimeout() const { return m_keepAliveTimeout; }
    void setKeepAliveTimeout(double seconds) { m_keepAliveTimeout = seconds; }
    double socketCheckInterval() const { return m_socketCheckInterval; }
    void setSocketCheckInterval(double seconds) { m_socketCheckInterval = seconds; }
    // Reopening waits first delay, doubled at each further failure up to max delay, less a jitter
    // of up to a quarter; measured on the watchdog clock.
    double reopenFirstDelay() const { return m_reopenFirstDelay; }
    double reopenMaxDelay() const { return m_reopenMaxDelay; }
    void setReopenDelays(double first, double max) {
        m_reopenFirstDelay = first;
        m_reopenMaxDelay = max;
    }
    // An opening not completed within this time, on the watchdog clock, counts as a failure.
    double connectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(double seconds) { m_connectTimeout = seconds; }
    double minimumPollingInterval() const { return m_minimumPollingInterval; }
    void setMinimumPollingInterval(double seconds) { m_minimumPollingInterval = seconds; }
    // A socket that dies sooner than this after its opening counts as a failed opening, whatever it
    // answered before: only one that stays this long, with a keep-alive answer, clears the failures.
    double socketSettleTime() const { return m_socketSettleTime; }
    void setSocketSettleTime(double seconds) { m_socketSettleTime = seconds; }

    // Log level from which message bodies are written (never those of replies to routed calls).
    static constexpr qint64 kDeveloperLogLevel = 3;

    // Failures after which the socket gives way to polling for the rest of the session.
    static constexpr int kMaxWebSocketFailures = 4;
    static constexpr int kMaxKeepAliveTimeouts = 4;

private:
    enum class TimerKind { none, keepAlive, polling };

    void initWebSocket();
    void closeWebSocket();
    void stopTimer();
    void cancelTimer();
    void scheduleTimer(TimerKind kind, double seconds);
    void scheduleTimerLater(TimerKind kind);
    void cancelSocketCheck();
    void startPolling(double period);
    void reopenSocket();
    void scheduleReopen();
    void cancelReopen();
    void armReopenTimer();
    void reopenTimerFired();
    void postSocketStateChanged();
    void socketLost();

    void getEvents();
    void eventsReceived(quint64 poll, const std::optional<QString>& sessionID,
                        const std::optional<QList<QVEventPtr>>& events, const ErrorPtr& error);
    void sessionExpired(const ErrorPtr& error);
    void alive();
    void checkSocketIsOpen();

    void socketOpened(quint64 serial);
    void socketMessage(quint64 serial, const QString& text);
    void socketPong(quint64 serial);
    void socketFailed(quint64 serial);
    void socketClosed(quint64 serial);
    void handleSocketMessage(const QString& text);
    void socketCheckPassed(quint64 serial);
    void keepAliveAnswered();

    // The dispatch.
    void dispatchEvent(const QVEventPtr& event);
    void dispatchChatMessage(const QJsonObject& object);
    void dispatchTeam();
    void dispatchPlayer(const QString& type, const QString& data);
    void dispatchDisconnect(const QString& reason);
    // False for an event seen before (same timestamp and fields); remembers it otherwise.
    bool firstSighting(const QVEvent& event);

    CoreServer& m_coreServer;
    EventHooks m_hooks;

    QWebSocket* m_socket = nullptr;
    // The address of the current socket, opened by `start`; never logged (it holds the session id).
    QUrl m_socketUrl;
    // Tells the current socket's callbacks from those of sockets already let go.
    quint64 m_socketSerial = 0;
    // The current socket reported an error; its `disconnected` ends it.
    bool m_socketErrored = false;
    Mode m_mode = Mode::webSocket;
    SocketLibrary m_library = SocketLibrary::platform;
    double m_intervalFast = 2;
    double m_intervalIntermediate = 5;
    double m_intervalSlow = 10;
    qint64 m_tableID = -1;
    PollOutcome m_lastPoll = PollOutcome::none;
    int m_webSocketFailureCount = 0;
    int m_socketFailureCount = 0;
    double m_latestTimeStamp = 0;
    std::optional<TargetServer> m_server;
    std::optional<QString> m_urlBase;
    QTimer m_timer;
    TimerKind m_timerKind = TimerKind::none;
    // Bumped whenever the timer slot is cancelled, so that a deferred start that lost the race does
    // nothing.
    quint64 m_timerGeneration = 0;
    QTimer m_checkTimer;
    bool m_canEnqueue = true;
    bool m_socketValid = false;
    std::optional<QDateTime> m_lastPingDate;
    double m_pollingInterval = 10;
    int m_socketCheckState = 0;
    double m_socketCheckInterval = 5;
    double m_keepAliveInterval = 5;
    double m_keepAliveTimeout = 10;
    double m_reopenFirstDelay = 1;
    double m_reopenMaxDelay = 30;
    double m_connectTimeout = 10;
    double m_minimumPollingInterval = 1;

    // A reopening waiting for its back-off; its timer wakes often enough to follow the watchdog clock.
    std::optional<QDateTime> m_reopenAt;
    QTimer m_reopenTimer;
    // When the current socket began opening; none once it opened.
    std::optional<QDateTime> m_openingSince;
    // Fires when the current socket has stayed open for the settle time; only then do failures count
    // anew.
    QTimer m_checkPassTimer;
    quint64 m_checkPassSerial = 0;
    double m_socketSettleTime = 30;
    // The current socket stayed open for the settle time; its keep-alive answers make failures count
    // anew.
    bool m_checkElapsed = false;

    // The poll that is out, if any; answers of any other are dropped.
    quint64 m_pollSerial = 0;
    bool m_pollOut = false;
    // Set by a forced disconnection: the rest of the batch belongs to a session that is gone.
    bool m_batchEnded = false;
    // Recently dispatched events, oldest first, bounded.
    std::deque<QByteArray> m_dispatchedOrder;
    QSet<QByteArray> m_dispatched;
};

} // namespace qv
