#include "shell/BubbleQueue.h"

#include "platform/QVLog.h"

#include <utility>

namespace qv {

BubbleQueue::BubbleQueue(BubbleHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host) {}

BubbleQueue::~BubbleQueue() {
    // No close will be reported any more: every bubble still held ends now.
    m_bubble = 0;
    endLater(std::exchange(m_shown, nullptr));
    cleanBubbles();
    runEnded();
}

void BubbleQueue::addBubble(QObject* controller, QObject* sender, uint edge, int posPlayer) {
    m_entries.append({controller, sender, edge, posPlayer, controller && sender});
}

void BubbleQueue::startBubbles() {
    closeBubble();
    if (m_entries.isEmpty())
        return;
    m_host.disableWindowResizing(true);
    show(m_entries.first());
}

void BubbleQueue::show(const Entry& entry) {
    closeBubble();
    const QPointer<QObject> previous = std::exchange(m_shown, nullptr);
    // A close still to be reported for the previous popover no longer advances anything.
    m_bubble = 0;
    m_host.showDimming(entry.sender, entry.posPlayer);
    m_closeCompletion = m_host.closeCompletion(entry.controller);
    if (entry.controller && entry.sender)
        m_bubble = m_host.openPopover(entry.controller, entry.sender, entry.edge);
    if (m_bubble)
        m_shown = entry.controller;
    // A bubble taken off screen by another after the queue was dropped: its close goes unreported.
    if (previous && previous != entry.controller) {
        bool queued = false;
        for (const Entry& e : std::as_const(m_entries))
            queued = queued || e.controller == previous;
        if (!queued)
            endLater(previous);
    }
    release(previous);
    // A bubble whose target is gone or not on screen is skipped: no dimming around nothing.
    if (entry.pointed && !m_bubble)
        removeBackgroundBubble();
}

void BubbleQueue::closeBubble() {
    m_host.removeDimming();
    if (m_bubble)
        m_host.closePopover(m_bubble);
}

void BubbleQueue::cleanBubbles() {
    const QList<Entry> entries = std::exchange(m_entries, {});
    // The bubble on screen stays, and ends when it closes.
    for (const Entry& entry : entries)
        if (entry.controller != m_shown)
            endLater(entry.controller);
}

void BubbleQueue::popoverDidClose(quint64 popover) {
    QVLog::info(QStringLiteral("POPOVER CLOSED %1").arg(popover));
    if (!popover || popover != m_bubble)
        return;
    m_bubble = 0;
    const QPointer<QObject> closed = std::exchange(m_shown, nullptr);
    // The head is the bubble that closed, unless the queue was dropped and filled again since.
    if (!m_entries.isEmpty() && m_entries.first().controller == closed)
        m_entries.removeFirst();
    // Also after cleanBubbles: no dimming stays without its bubble.
    m_host.removeDimming();
    if (m_closeCompletion) {
        m_closeCompletion = false;
        if (closed)
            m_host.runHandler(closed);
    }
    if (!m_entries.isEmpty())
        show(m_entries.first());
    else
        finish();
    release(closed);
}

void BubbleQueue::dimmingClicked() {
    if (m_bubble)
        return;
    removeBackgroundBubble();
}

void BubbleQueue::removeBackgroundBubble() {
    m_host.removeDimming();
    if (m_entries.isEmpty()) {
        cleanBubbles();
        return;
    }
    endLater(m_entries.takeFirst().controller);
    if (!m_entries.isEmpty())
        show(m_entries.first());
    else
        finish();
}

void BubbleQueue::finish() {
    cleanBubbles();
    if (m_host.isWindowResizingDisabled())
        m_host.disableWindowResizing(false);
}

void BubbleQueue::endLater(QObject* controller) {
    if (!controller || m_ended.contains(controller))
        return;
    if (!m_host.closeCompletion(controller)) {
        release(controller);
        return;
    }
    m_ended.append(controller);
    if (m_ended.size() == 1)
        QMetaObject::invokeMethod(this, &BubbleQueue::runEnded, Qt::QueuedConnection);
}

void BubbleQueue::runEnded() {
    const QList<QPointer<QObject>> ended = std::exchange(m_ended, {});
    for (const QPointer<QObject>& controller : ended) {
        if (!controller)
            continue;
        m_host.runHandler(controller);
        release(controller);
    }
}

void BubbleQueue::release(QObject* controller) {
    if (!controller || controller == m_shown || m_ended.contains(controller))
        return;
    for (const Entry& entry : std::as_const(m_entries))
        if (entry.controller == controller)
            return;
    m_host.discard(controller);
}

} // namespace qv
