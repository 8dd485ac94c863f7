#include "shell/QVXNotificationCenter.h"

#include "platform/QVLog.h"

#include <algorithm>
#include <memory>

namespace qv {

namespace {
std::unique_ptr<QVXNotificationCenter>& instance() {
    static std::unique_ptr<QVXNotificationCenter> shared;
    return shared;
}
} // namespace

void Notice::boldFirst(const QString& text) {
    if (text.isEmpty())
        return;
    const qsizetype at = title.indexOf(text);
    if (at >= 0)
        bold.append({at, text.size()});
}

QVXNotificationCenter& QVXNotificationCenter::sharedCenter() {
    auto& shared = instance();
    if (!shared)
        shared = std::make_unique<QVXNotificationCenter>();
    return *shared;
}

void QVXNotificationCenter::resetShared() {
    instance().reset();
}

void QVXNotificationCenter::showNotice(const Notice& notice, bool showOnTable) {
    if (!showOnTable && m_presenter && m_presenter->screenIsGame())
        return;
    const auto waiting = notice.thread.isEmpty()
                             ? m_queue.end()
                             : std::find_if(m_queue.begin(), m_queue.end(),
                                            [&](const Notice& n) { return n.thread == notice.thread; });
    // A burst of messages gives one banner for the room with its newest text, not one each.
    if (waiting != m_queue.end())
        *waiting = notice;
    else
        m_queue.append(notice);
    if (m_displaying)
        return;
    // Set at once, so that notices appended in the same turn wait for the banner.
    m_displaying = true;
    QMetaObject::invokeMethod(this, &QVXNotificationCenter::showQueuedNotification, Qt::QueuedConnection);
}

void QVXNotificationCenter::showQueuedNotification() {
    QVLog::info(QStringLiteral("showQueuedNotification"));
    if (m_queue.isEmpty() || !m_presenter) {
        // Cancelled before its turn came: nothing shows, so nothing will report an end either.
        m_displaying = false;
        return;
    }
    m_displaying = true;
    const Notice notice = m_queue.takeFirst();
    m_presenter->present(notice);
}

void QVXNotificationCenter::notificationDidDisappear() {
    if (!m_queue.isEmpty()) {
        showQueuedNotification();
        return;
    }
    m_displaying = false;
    if (m_presenter)
        m_presenter->noticesEnded();
}

} // namespace qv
