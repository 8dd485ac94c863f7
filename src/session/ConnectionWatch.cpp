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
        if (unreachable())
            setLost(true);
    });
    NotificationCenter::defaultCenter().addObserver(kNotifSocketStateChanged, this,
                                                    [this](const Notification&) { check(); });
}

ConnectionWatch::~ConnectionWatch() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

bool ConnectionWatch::unreachable() const {
    EventManager* channel = m_channel ? m_channel() : nullptr;
    if (!channel)
        return false;
    if (channel->mode() == EventManager::Mode::polling)
        return channel->lastPollFailed() && (channel->isPollingRunning() || channel->isPollOut());
    // A socket being reopened after its loss; one never asked for (signed out) is no loss.
    return !channel->isOpen() && (channel->hasSocket() || channel->isReopenPending());
}

void ConnectionWatch::check() {
    if (!unreachable()) {
        m_graceTimer.stop();
        setLost(false);
        return;
    }
    if (!m_lost && !m_graceTimer.isActive())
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
