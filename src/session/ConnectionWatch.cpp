#include "session/ConnectionWatch.h"

#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"

#include <QNetworkReply>
#include <QPointer>

namespace qv {

ConnectionWatch::ConnectionWatch(std::function<EventManager*()> channel, QObject* parent)
    : QObject(parent)
    , m_channel(std::move(channel)) {
    m_graceTimer.setSingleShot(true);
    connect(&m_graceTimer, &QTimer::timeout, this, [this] {
        if (m_channel && m_channel() && !reached())
            setLost(true);
    });
    m_probeTimer.setSingleShot(true);
    connect(&m_probeTimer, &QTimer::timeout, this, &ConnectionWatch::probe);
    // Read once the channel has finished its change: it posts before it schedules its reopening.
    NotificationCenter::defaultCenter().addObserver(
        kNotifSocketStateChanged, this, [this](const Notification&) {
            QMetaObject::invokeMethod(this, &ConnectionWatch::check, Qt::QueuedConnection);
        });
}

ConnectionWatch::~ConnectionWatch() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

bool ConnectionWatch::unreachable() const {
    EventManager* channel = m_channel ? m_channel() : nullptr;
    if (!channel)
        return false;
    if (channel->mode() == EventManager::Mode::polling)
        return channel->lastPoll() == EventManager::PollOutcome::failed;
    // A socket being reopened after its loss; one never asked for is no loss.
    return !channel->isOpen() && (channel->hasSocket() || channel->isReopenPending());
}

bool ConnectionWatch::reached() const {
    EventManager* channel = m_channel ? m_channel() : nullptr;
    if (!channel)
        return false;
    if (channel->mode() == EventManager::Mode::polling)
        return channel->lastPoll() == EventManager::PollOutcome::reached;
    return channel->isOpen();
}

bool ConnectionWatch::isUnreachableError(const ErrorPtr& error) {
    return error && error->domain() == kErrorDomainTransport &&
           error->code() != QNetworkReply::OperationCanceledError;
}

void ConnectionWatch::check() {
    if (!m_channel || !m_channel()) {
        // Signed out: nothing to tell, unless a sign-in found the server away.
        m_graceTimer.stop();
        m_wasUnreachable = false;
        m_everReached = false;
        if (!m_signedOutLoss) {
            m_told = false;
            setLost(false);
        }
        return;
    }
    m_signedOutLoss = false;
    m_probeTimer.stop();
    if (reached()) {
        m_graceTimer.stop();
        serverReached();
        return;
    }
    // A change that shows neither (the socket giving way to polling) leaves the watch as it was.
    if (unreachable()) {
        m_wasUnreachable = m_everReached;
        // A poll that got no answer is the loss itself: no reopening at once may make up for it,
        // and the next poll is a whole period away.
        if (m_channel()->mode() == EventManager::Mode::polling) {
            m_graceTimer.stop();
            setLost(true);
        } else if (!m_lost && !m_graceTimer.isActive()) {
            m_graceTimer.start(m_grace);
        }
    }
}

bool ConnectionWatch::serverAway() const {
    return m_lost || (m_everReached && unreachable());
}

void ConnectionWatch::serverReached() {
    const bool again = m_wasUnreachable || m_lost;
    if (m_channel && m_channel())
        m_everReached = true;
    m_wasUnreachable = false;
    m_signedOutLoss = false;
    m_told = false;
    setLost(false);
    if (again)
        Q_EMIT reachedAgain();
}

void ConnectionWatch::signInUnreachable() {
    if (m_channel && m_channel())
        return;
    m_signedOutLoss = true;
    setLost(true);
    if (!isProbing())
        m_probeTimer.start(m_probeInterval);
}

void ConnectionWatch::probe() {
    if (!m_signedOutLoss || !m_probe)
        return;
    m_probeRunning = true;
    const QPointer<ConnectionWatch> self(this);
    m_probe([self](bool answered) {
        if (!self)
            return;
        self->m_probeRunning = false;
        // A session that started meanwhile watches its own channel.
        if (!self->m_signedOutLoss)
            return;
        if (answered)
            self->serverReached();
        else
            self->m_probeTimer.start(self->m_probeInterval);
    });
}

bool ConnectionWatch::tellUnreachable() {
    const bool down = serverAway();
    if (down && m_told)
        return false;
    if (down)
        m_told = true;
    return true;
}

void ConnectionWatch::setLost(bool lost) {
    if (lost == m_lost)
        return;
    m_lost = lost;
    if (!lost) {
        m_signedOutLoss = false;
        m_probeTimer.stop();
    }
    NotificationCenter::defaultCenter().post(kNotifConnectionLostChanged);
    if (m_changed)
        m_changed(lost);
}

} // namespace qv
