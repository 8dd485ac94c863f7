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
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

#include <cmath>

namespace qv {

namespace {
constexpr qint64 kSessionExpired = 10133;
constexpr int kCloseCodeServerError = 1011; // QWebSocketProtocol::CloseCodeBadOperation

int milliseconds(double seconds) {
    // A zero or broken period would make a timer spin.
    if (!(seconds > 0.001))
        return 1;
    return int(std::min(seconds * 1000.0, 2147483647.0));
}
} // namespace

EventManager::EventManager(CoreServer& coreServer, QObject* parent)
    : QObject(parent)
    , m_coreServer(coreServer) {
    if (QVPrivileges::sharedPrivileges().serverChange() &&
        UserDefaults::standard().integerForKey(udLibraryKey) == int(SocketLibrary::none))
        m_library = SocketLibrary::none;

    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_timerKind == TimerKind::keepAlive)
            alive();
        else if (m_timerKind == TimerKind::polling)
            getEvents();
    });
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, &EventManager::checkSocketIsOpen);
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
    m_socket->sendTextMessage(text);
    return true;
}

// ---- Modes ----

void EventManager::setMode(Mode mode) {
    if (mode == m_mode)
        return;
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
        m_socket->open(m_socketUrl);
    }
    stopTimer();
    scheduleTimerLater(TimerKind::keepAlive);
}

void EventManager::stop() {
    if (m_mode == Mode::webSocket)
        closeWebSocket();
    stopTimer();
    // A check left pending would switch a stopped channel to polling.
    cancelSocketCheck();
    m_socketCheckState = 0;
    m_webSocketFailureCount = 0;
}

void EventManager::setPollingIntervalsWithSlow(double slow, double intermediate, double fast) {
    m_intervalSlow = slow;
    m_intervalIntermediate = intermediate;
    m_intervalFast = fast;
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
    if (!m_canEnqueue || !m_coreServer.hasSession())
        return;
    m_canEnqueue = false;
    QVLog::info(QStringLiteral("******************** get Events ********************"));
    QPointer<EventManager> self(this);
    EventService(m_coreServer)
        .getEventsWithLastTimestamp(
            m_latestTimeStamp, m_tableID,
            [self](const std::optional<QList<QVEventPtr>>& events, const ErrorPtr& error) {
                if (self)
                    self->eventsReceived(events, error);
            });
}

void EventManager::eventsReceived(const std::optional<QList<QVEventPtr>>& events, const ErrorPtr& error) {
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
    if (m_library != SocketLibrary::platform || !m_socket)
        return;
    QWebSocket* socket = m_socket;
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    socket->close();
    socket->deleteLater();
}

void EventManager::reopenSocket() {
    if (!m_coreServer.hasSession())
        return;
    if (m_webSocketFailureCount <= kMaxWebSocketFailures && m_socketFailureCount < kMaxKeepAliveTimeouts) {
        if (m_mode == Mode::webSocket) {
            QVLog::info(QStringLiteral("reopen socket"));
            start(false);
        }
        return;
    }
    QVLog::info(QStringLiteral("reopen socket HTTP"));
    setMode(Mode::polling);
    start(false);
}

void EventManager::alive() {
    // A failed socket whose end was never reported.
    if (m_socket && m_socketErrored && m_socket->state() == QAbstractSocket::UnconnectedState) {
        socketClosed(m_socketSerial);
        return;
    }
    if (m_lastPingDate && m_mode == Mode::webSocket) {
        const QDateTime now = Clock::now();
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
    m_webSocketFailureCount = 0;
    m_lastPingDate.reset();
    m_checkTimer.start(milliseconds(m_socketCheckInterval));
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
    m_lastPingDate = Clock::now();
    m_socketFailureCount = 0;
    m_socketValid = true;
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
    closeWebSocket();
    postSocketStateChanged();
    ++m_webSocketFailureCount;
    reopenSocket();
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
    postSocketStateChanged();
    ++m_webSocketFailureCount;
    // The server is in trouble: no reopening at once; the keep-alive tick tries again later.
    if (code != kCloseCodeServerError)
        reopenSocket();
}

void EventManager::handleSocketMessage(const QString& text) {
    QVLog::verbose(QStringLiteral("webSocket didReceiveMessage ") + text);
    if (text == kKeepAliveText) {
        m_lastPingDate = Clock::now();
        m_socketFailureCount = 0;
        m_socketValid = true;
        return;
    }
    cancelSocketCheck();
    m_canEnqueue = true;
    m_socketValid = true;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        QVLog::error(parseError.errorString());
    } else if (document.isArray()) {
        const QJsonArray array = document.array();
        bool allObjects = true;
        for (const QJsonValue& element : array)
            allObjects = allObjects && element.isObject();
        if (allObjects) {
            QList<QVEventPtr> events;
            events.reserve(array.size());
            for (const QJsonValue& element : array)
                events.append(QVEvent::fromDictionary(element.toObject()));
            dispatchEvents(events);
        }
    }

    if (m_socket) {
        const QJsonObject ack{{QStringLiteral("lastTS"), JsonReader::truncateToInt64(m_latestTimeStamp)}};
        m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact)));
    }
}

} // namespace qv
