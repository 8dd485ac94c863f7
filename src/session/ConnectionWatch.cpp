#include "session/ConnectionWatch.h"

#include "events/EventManager.h"
#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"

namespace qv {

ConnectionWatch::ConnectionWatch(std::function<EventManager*()> channel, QObject* parent)
    : QObject(parent)
    , m_channel(std::move(channel)) {
    m_graceTimer.setSingleShot(true);
    connect(&m_graceTimer, &QTimer::timeout, this, [this] {
        if (m_channel && m_channel() && !reached())
            setLost(true);
    });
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

void ConnectionWatch::check() {
    // Signed out, or back: nothing to tell. A change that shows neither (the socket giving way to
    // polling) leaves the watch as it was.
    if (!m_channel || !m_channel() || reached()) {
        m_graceTimer.stop();
        setLost(false);
        return;
    }
    if (unreachable() && !m_lost && !m_graceTimer.isActive())
        m_graceTimer.start(m_grace);
}

void ConnectionWatch::setLost(bool lost) {
    if (lost == m_lost)
        return;
    m_lost = lost;
    NotificationCenter::defaultCenter().post(kNotifConnectionLostChanged);
    if (m_changed)
        m_changed(lost);
}

} // namespace qv
