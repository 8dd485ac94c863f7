#include "events/EventManager.h"

#include "events/EventNotifications.h"
#include "events/EventService.h"
#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/Localization.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"
#include "server/AnswerLimits.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QWebSocket>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr qint64 kSessionExpired = 10133;

int milliseconds(double seconds) {
    // A zero or broken period would make a timer spin.
    if (!(seconds > 0.001))
        return 1;
    return int(std::min(seconds * 1000.0, 2147483647.0));
}

// A period from the server: anything but a positive number gives the default.
double periodOr(double period, double fallback, double minimum) {
    if (!std::isfinite(period) || period <= 0)
        period = fallback;
    return std::max(period, minimum);
}

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}
} // namespace

EventManager::EventManager(CoreServer& coreServer, QObject* parent)
    : QObject(parent)
    , m_coreServer(coreServer) {
    if (QVPrivileges::sharedPrivileges().serverChange() &&
        UserDefaults::standard().integerForKey(udLibraryKey) == int(SocketLibrary::none))
        m_library = SocketLibrary::none;

    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_timerKind == TimerKind::keepAlive) {
            alive();
        } else if (m_timerKind == TimerKind::polling) {
            // A first tick kept from before a frequency change: the period applies from here.
            if (m_timer.interval() != milliseconds(m_pollingInterval))
                m_timer.start(milliseconds(m_pollingInterval));
            getEvents();
        }
    });
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &EventManager::checkSocketIsOpen);
    m_reopenTimer.setSingleShot(true);
    connect(&m_reopenTimer, &QTimer::timeout, this, &EventManager::reopenTimerFired);
    m_checkPassTimer.setSingleShot(true);
    connect(&m_checkPassTimer, &QTimer::timeout, this, [this] { socketCheckPassed(m_checkPassSerial); });
}

EventManager::~EventManager() {
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        delete m_socket;
        m_socket = nullptr;
    }
}

std::unique_ptr<EventChannel> EventManager::make(CoreServer& coreServer) {
    return std::make_unique<EventManager>(coreServer);
}

// ---- Server and socket route ----

void EventManager::setServer(const TargetServer& server) {
    m_server = server;
    m_urlBase = QStringLiteral("https://") + server.host() + QLatin1Char('/') + server.folder() +
                QStringLiteral("wsevent");
}

bool EventManager::isOpen() const {
    return m_library == SocketLibrary::platform && m_socket &&
           m_socket->state() == QAbstractSocket::ConnectedState;
}

bool EventManager::sendText(const QString& text) {
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // A routed call: its body may hold credentials.
    QVLog::verbose(QStringLiteral("webSocket sent call (") + QString::number(text.toUtf8().size()) +
                   QStringLiteral(" bytes)"));
    m_socket->sendTextMessage(text);
    return true;
}

// ---- Modes ----

void EventManager::setMode(Mode mode) {
    if (mode == m_mode)
        return;
    m_lastPoll = PollOutcome::none;
    cancelReopen();
    if (m_mode == Mode::polling) {
        // Also drops a polling timer whose start is still queued.
        cancelTimer();
        m_canEnqueue = true;
        m_mode = mode;
        return;
    }
    if (!m_socket) {
        m_mode = mode;
        return;
    }
    closeWebSocket();
    m_mode = mode;
}

void EventManager::start(bool reset) {
    if (reset)
        m_socketCheckState = 0;
    if (!m_coreServer.hasSession())
        return;
    cancelReopen();
    if (m_mode == Mode::polling) {
        cancelTimer();
        m_canEnqueue = true;
        scheduleTimerLater(TimerKind::polling);
        return;
    }
    closeWebSocket();
    postSocketStateChanged();
    initWebSocket();
    if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState) {
        m_socketValid = false;
        m_openingSince = Clock::watchdogNow();
        m_socket->open(m_socketUrl);
    }
    stopTimer();
    scheduleTimerLater(TimerKind::keepAlive);
    // An address that cannot be made is a failure like any other, or the channel would sit idle.
    if (!m_socket && m_library == SocketLibrary::platform) {
        ++m_webSocketFailureCount;
        reopenSocket();
    }
}

void EventManager::stop() {
    if (m_mode == Mode::webSocket)
        closeWebSocket();
    stopTimer();
    // A check left pending would switch a stopped channel to polling.
    cancelSocketCheck();
    cancelReopen();
    m_checkPassTimer.stop();
    m_socketCheckState = 0;
    m_webSocketFailureCount = 0;
    ++m_pollSerial;
    m_pollOut = false;
}

void EventManager::resetTimestamp() {
    m_latestTimeStamp = 0;
    m_dispatched.clear();
    m_dispatchedOrder.clear();
}

void EventManager::setPollingIntervalsWithSlow(double slow, double intermediate, double fast) {
    // A zero or broken period from the server would flood it with polls.
    m_intervalSlow = periodOr(slow, 10, m_minimumPollingInterval);
    m_intervalIntermediate = periodOr(intermediate, 5, m_minimumPollingInterval);
    m_intervalFast = periodOr(fast, 2, m_minimumPollingInterval);
}

void EventManager::setPollingFrequency(PollingFrequency frequency) {
    switch (frequency) {
    case PollingFrequency::fast:
        startPolling(m_intervalFast);
        break;
    case PollingFrequency::intermediate:
        startPolling(m_intervalIntermediate);
        break;
    case PollingFrequency::slow:
        startPolling(m_intervalSlow);
        break;
    }
}

void EventManager::startPolling(double period) {
    if (m_mode == Mode::webSocket)
        return;
    m_pollingInterval = period;
    // A running timer keeps its due time (sooner when the new period says so): changes in quick
    // succession must not put the next poll off for ever.
    if (isPollingRunning()) {
        const int remaining = m_timer.remainingTime();
        if (remaining >= 0 && remaining < milliseconds(period)) {
            m_timer.start(std::max(remaining, 1));
            m_canEnqueue = true;
            return;
        }
    }
    scheduleTimer(TimerKind::polling, period);
    m_canEnqueue = true;
}

// ---- Timers ----

void EventManager::cancelTimer() {
    m_timer.stop();
    m_timerKind = TimerKind::none;
    ++m_timerGeneration;
}

void EventManager::stopTimer() {
    cancelTimer();
    m_canEnqueue = true;
}

void EventManager::scheduleTimer(TimerKind kind, double seconds) {
    cancelTimer();
    m_timerKind = kind;
    m_timer.start(milliseconds(seconds));
}

void EventManager::scheduleTimerLater(TimerKind kind) {
    // After the work in hand; a cancel in between (stop, another start) wins.
    const quint64 generation = m_timerGeneration;
    MainQueue::post(this, [this, generation, kind] {
        if (generation != m_timerGeneration)
            return;
        if (kind == TimerKind::polling) {
            m_canEnqueue = true;
            scheduleTimer(kind, m_pollingInterval);
        } else {
            scheduleTimer(kind, m_keepAliveInterval);
        }
    });
}

void EventManager::cancelSocketCheck() {
    m_checkTimer.stop();
}

void EventManager::postSocketStateChanged() {
    NotificationCenter::defaultCenter().post(kNotifSocketStateChanged);
}

// ---- Polling ----

void EventManager::getEvents() {
    // A frequency change re-opens canEnqueue; the poll out still holds the slot.
    if (!m_canEnqueue || m_pollOut || !m_coreServer.hasSession())
        return;
    m_canEnqueue = false;
    m_pollOut = true;
    const quint64 poll = ++m_pollSerial;
    const std::optional<QString> sessionID = m_coreServer.sessionID();
    QVLog::info(QStringLiteral("******************** get Events ********************"));
    QPointer<EventManager> self(this);
    EventService(m_coreServer)
        .getEventsWithLastTimestamp(
            m_latestTimeStamp, m_tableID,
            [self, poll, sessionID](const std::optional<QList<QVEventPtr>>& events, const ErrorPtr& error) {
                if (self)
                    self->eventsReceived(poll, sessionID, events, error);
            });
}

void EventManager::eventsReceived(quint64 poll, const std::optional<QString>& sessionID,
                                  const std::optional<QList<QVEventPtr>>& events, const ErrorPtr& error) {
    // Stopped since, or asked for a session that has ended: not ours any more.
    if (poll != m_pollSerial)
        return;
    m_pollOut = false;
    m_canEnqueue = true;
    if (sessionID != m_coreServer.sessionID())
        return;
    if (const PollOutcome outcome = !events && error && error->domain() == kErrorDomainTransport
                                        ? PollOutcome::failed
                                        : PollOutcome::reached;
        outcome != m_lastPoll) {
        m_lastPoll = outcome;
        postSocketStateChanged();
    }
    if (events)
        dispatchEvents(*events);
    else if (error && error->code() == kSessionExpired)
        sessionExpired(error);
    else if (error)
        QVLog::warning(QStringLiteral("get events failed..."));
    m_canEnqueue = true;
}

void EventManager::sessionExpired(const ErrorPtr& error) {
    // Polling on would raise the same popup at every tick.
    stop();
    if (m_hooks.currentScreenWillDisappear)
        m_hooks.currentScreenWillDisappear();
    if (m_hooks.sessionExpired) {
        m_hooks.sessionExpired(error);
        return;
    }
    if (!m_hooks.showInfoPopup)
        return;
    const auto openLoginView = m_hooks.openLoginView;
    const QString description = error->localizedDescription();
    m_hooks.showInfoPopup(L(QStringLiteral("Warning")), L(QStringLiteral("The session has expired")),
                          L(QStringLiteral("Close")), [openLoginView, description] {
                              if (openLoginView)
                                  openLoginView(false, description);
                          });
}

// ---- WebSocket ----

void EventManager::initWebSocket() {
    const std::optional<QString> sessionID = m_coreServer.sessionID();
    if (!m_urlBase || !m_server || !sessionID || !m_coreServer.hasSession())
        return;
    // Plain ws only towards the local test server, as for the HTTP calls.
    const bool plain = m_coreServer.protocolStr() == QLatin1String("http://") &&
                       CoreServer::isLoopbackHost(m_server->host());
    const QString address = (plain ? QStringLiteral("ws://") : QStringLiteral("wss://")) +
                            m_urlBase->mid(int(QStringLiteral("https://").size())) +
                            QStringLiteral("?sessionID=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(*sessionID));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        QVLog::error(QStringLiteral("initWebSocket invalid URL"));
        return;
    }
    m_socketValid = false;
    m_socketErrored = false;
    if (m_library != SocketLibrary::platform)
        return;

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Refused from its header and closed with 1009, which counts as a failure like any other close.
    m_socket->setMaxAllowedIncomingFrameSize(quint64(AnswerLimits::kMaxSocketFrameBytes));
    m_socket->setMaxAllowedIncomingMessageSize(quint64(AnswerLimits::kMaxSocketMessageBytes));
    m_socketUrl = url;
    const quint64 serial = ++m_socketSerial;
    // Queued: the socket may report a failure from inside `open`, and the channel must never be
    // re-entered from its own calls.
    connect(
        m_socket, &QWebSocket::connected, this, [this, serial] { socketOpened(serial); },
        Qt::QueuedConnection);
    connect(
        m_socket, &QWebSocket::textMessageReceived, this,
        [this, serial](const QString& text) { socketMessage(serial, text); }, Qt::QueuedConnection);
    connect(
        m_socket, &QWebSocket::pong, this, [this, serial] { socketPong(serial); }, Qt::QueuedConnection);
    connect(
        m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
        [this, serial] { socketFailed(serial); }, Qt::QueuedConnection);
    connect(
        m_socket, &QWebSocket::disconnected, this, [this, serial] { socketClosed(serial); },
        Qt::QueuedConnection);
}

void EventManager::closeWebSocket() {
    m_openingSince.reset();
    m_checkPassTimer.stop();
    m_checkElapsed = false;
    if (m_library != SocketLibrary::platform || !m_socket)
        return;
    QWebSocket* socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    // An opening never completed has no close handshake to wait for.
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->close();
    else
        socket->abort();
    socket->deleteLater();
}

void EventManager::reopenSocket() {
    if (!m_coreServer.hasSession())
        return;
    if (m_webSocketFailureCount <= kMaxWebSocketFailures && m_socketFailureCount < kMaxKeepAliveTimeouts) {
        if (m_mode == Mode::webSocket)
            scheduleReopen();
        return;
    }
    QVLog::info(QStringLiteral("reopen socket HTTP"));
    setMode(Mode::polling);
    start(false);
}

void EventManager::scheduleReopen() {
    // Doubling from the first failure, so that a server that keeps failing sees few connections.
    const int failures = std::clamp(m_webSocketFailureCount + m_socketFailureCount, 1, 30);
    const double step = std::min(m_reopenMaxDelay, m_reopenFirstDelay * std::ldexp(1.0, failures - 1));
    const double delay = step * (0.75 + 0.25 * QRandomGenerator::global()->generateDouble());
    m_reopenAt = Clock::watchdogNow().addMSecs(qint64(delay * 1000.0));
    QVLog::info(QStringLiteral("reopen socket in ") + QString::number(delay, 'f', 1) + QStringLiteral(" s"));
    armReopenTimer();
}

void EventManager::cancelReopen() {
    m_reopenAt.reset();
    m_reopenTimer.stop();
}

void EventManager::armReopenTimer() {
    if (!m_reopenAt)
        return;
    // Never longer than a keep-alive period, so that a watchdog clock moved by hand is seen soon.
    const double remaining = secondsBetween(Clock::watchdogNow(), *m_reopenAt);
    m_reopenTimer.start(milliseconds(std::clamp(remaining, 0.0, m_keepAliveInterval)));
}

void EventManager::reopenTimerFired() {
    if (!m_reopenAt)
        return;
    if (Clock::watchdogNow() < *m_reopenAt) {
        armReopenTimer();
        return;
    }
    m_reopenAt.reset();
    if (m_mode != Mode::webSocket || !m_coreServer.hasSession())
        return;
    QVLog::info(QStringLiteral("reopen socket"));
    start(false);
}

void EventManager::socketLost() {
    closeWebSocket();
    postSocketStateChanged();
    ++m_webSocketFailureCount;
    reopenSocket();
}

void EventManager::alive() {
    // A failed socket whose end was never reported.
    if (m_socket && m_socketErrored && m_socket->state() == QAbstractSocket::UnconnectedState) {
        socketClosed(m_socketSerial);
        return;
    }
    if (m_mode != Mode::webSocket)
        return;
    if (m_socket && m_openingSince && m_socket->state() != QAbstractSocket::ConnectedState &&
        secondsBetween(*m_openingSince, Clock::watchdogNow()) > m_connectTimeout) {
        QVLog::error(QStringLiteral("Web Socket opening timed out"));
        socketLost();
        return;
    }
    // Never dead: without a socket a reopening is always on its way.
    if (!m_socket && !m_reopenAt && m_library == SocketLibrary::platform) {
        reopenSocket();
        return;
    }
    // Only an open socket can fall silent; a lost one is already being reopened.
    if (m_lastPingDate && m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        const QDateTime now = Clock::watchdogNow();
        const double elapsed = double(m_lastPingDate->msecsTo(now)) / 1000.0;
        if (const ServiceStatPtr stat = m_coreServer.stats().webSocketInterval())
            stat->updateWithValue(elapsed, QStringLiteral("alive"));
        if (elapsed > m_keepAliveTimeout) {
            m_lastPingDate = now;
            closeWebSocket();
            postSocketStateChanged();
            ++m_webSocketFailureCount;
            ++m_socketFailureCount;
            reopenSocket();
            return;
        }
    }
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_mode == Mode::webSocket) {
        QVLog::verbose(QStringLiteral("webSocket sent PING"));
        m_socket->sendTextMessage(kKeepAliveText);
    }
}

void EventManager::checkSocketIsOpen() {
    cancelSocketCheck();
    m_canEnqueue = true;
    if (!m_socketValid) {
        closeWebSocket();
        postSocketStateChanged();
    }
    ++m_socketCheckState;
    setMode(Mode::polling);
    start(false);
    postSocketStateChanged();
}

void EventManager::socketOpened(quint64 serial) {
    if (serial != m_socketSerial || !m_socket)
        return;
    // The address holds the session id: only the peer is logged.
    QVLog::info(QStringLiteral("webSocketDidOpen ") + m_socket->peerAddress().toString() + QLatin1Char(':') +
                QString::number(m_socket->peerPort()));
    // Failures count on until the socket has stayed open for a while: a server that accepts and
    // closes soon after, whatever it sent or answered first, must not be hammered.
    m_openingSince.reset();
    m_lastPingDate.reset();
    m_checkElapsed = false;
    m_checkTimer.start(milliseconds(m_socketCheckInterval));
    m_checkPassSerial = serial;
    m_checkPassTimer.start(milliseconds(m_socketSettleTime));
    postSocketStateChanged();
}

void EventManager::socketMessage(quint64 serial, const QString& text) {
    if (serial != m_socketSerial || !m_socket)
        return;
    handleSocketMessage(text);
}

void EventManager::socketPong(quint64 serial) {
    if (serial != m_socketSerial || !m_socket)
        return;
    QVLog::verbose(QStringLiteral("webSocket received PONG"));
    keepAliveAnswered();
}

void EventManager::keepAliveAnswered() {
    m_lastPingDate = Clock::watchdogNow();
    m_socketFailureCount = 0;
    m_socketValid = true;
    // The socket stayed open for the settle time before its first answer came.
    if (m_checkElapsed)
        m_webSocketFailureCount = 0;
}

void EventManager::socketFailed(quint64 serial) {
    if (serial != m_socketSerial || !m_socket)
        return;
    QVLog::error(QStringLiteral("Web Socket did fail with error ") + m_socket->errorString());
    m_socketErrored = true;
    // A failure that ends the connection is followed by `disconnected`, which counts it once and
    // reads the close code (a server's close may race its own error report).
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    cancelSocketCheck();
    m_canEnqueue = true;
    socketLost();
}

void EventManager::socketClosed(quint64 serial) {
    if (serial != m_socketSerial || !m_socket)
        return;
    const int code = int(m_socket->closeCode());
    const bool wasClean =
        !m_socketErrored && m_socket->closeCode() != QWebSocketProtocol::CloseCodeAbnormalDisconnection;
    QVLog::error(QStringLiteral("Web Socket did close with code ") + QString::number(code) +
                 QStringLiteral(" reason:") + m_socket->closeReason() + QStringLiteral(" wasClean:") +
                 (wasClean ? QStringLiteral("true") : QStringLiteral("false")));
    cancelSocketCheck();
    m_canEnqueue = true;
    QWebSocket* socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->deleteLater();
    m_openingSince.reset();
    m_checkPassTimer.stop();
    m_checkElapsed = false;
    postSocketStateChanged();
    ++m_webSocketFailureCount;
    // A server in trouble (1011) gets the same back-off as any other failure, never silence.
    reopenSocket();
}

void EventManager::socketCheckPassed(quint64 serial) {
    // Only a keep-alive answer shows that the socket carries traffic both ways; events alone do not
    // (a server may send them and drop every socket at its first keep-alive).
    if (serial != m_socketSerial || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_checkElapsed = true;
    if (m_lastPingDate)
        m_webSocketFailureCount = 0;
}

void EventManager::handleSocketMessage(const QString& text) {
    const QString size =
        QStringLiteral(" (") + QString::number(text.toUtf8().size()) + QStringLiteral(" bytes)");
    if (text == kKeepAliveText) {
        QVLog::verbose(QStringLiteral("webSocket didReceiveMessage keep-alive"));
        keepAliveAnswered();
        return;
    }
    cancelSocketCheck();
    m_canEnqueue = true;
    m_socketValid = true;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    QList<QVEventPtr> events;
    bool batch = false;
    if (parseError.error != QJsonParseError::NoError) {
        QVLog::verbose(QStringLiteral("webSocket didReceiveMessage undecodable") + size);
        QVLog::error(parseError.errorString());
    } else if (document.isArray()) {
        const QJsonArray array = document.array();
        batch = std::all_of(array.begin(), array.end(), [](const QJsonValue& e) { return e.isObject(); });
        if (batch) {
            events.reserve(array.size());
            for (const QJsonValue& element : array)
                events.append(QVEvent::fromDictionary(element.toObject()));
        }
    }
    if (parseError.error == QJsonParseError::NoError) {
        // Replies to routed calls carry what the calls returned: never their bodies.
        bool reply = false;
        for (const QVEventPtr& event : std::as_const(events))
            reply = reply ||
                    (!event->fields().isEmpty() && event->fields().first()->value() == QLatin1String("RPC"));
        QVLog::verbose(
            QStringLiteral("webSocket didReceiveMessage ") +
            (batch ? QStringLiteral("events ") + QString::number(events.size()) : QStringLiteral("other")) +
            size);
        if (!reply && QVLog::logLevel() >= kDeveloperLogLevel)
            QVLog::verbose(text);
    }
    if (batch)
        dispatchEvents(events);

    if (m_socket) {
        const QJsonObject ack{{QStringLiteral("lastTS"), JsonReader::truncateToInt64(m_latestTimeStamp)}};
        m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact)));
    }
}

} // namespace qv
