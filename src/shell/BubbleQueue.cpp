#include "shell/BubbleQueue.h"

#include "platform/QVLog.h"

#include <utility>

namespace qv {

BubbleQueue::BubbleQueue(BubbleHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host) {}

BubbleQueue::~BubbleQueue() {
    const QPointer<QObject> shown = std::exchange(m_shown, nullptr);
    cleanBubbles();
    release(shown);
}

void BubbleQueue::addBubble(QObject* controller, QObject* sender, uint edge, int posPlayer) {
    m_entries.append({controller, sender, edge, posPlayer});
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
    const bool pointed = entry.controller && entry.sender;
    if (pointed)
        m_bubble = m_host.openPopover(entry.controller, entry.sender, entry.edge);
    if (m_bubble)
        m_shown = entry.controller;
    release(previous);
    // A bubble whose target is not on screen is skipped: no dimming around nothing.
    if (pointed && !m_bubble)
        removeBackgroundBubble();
}

void BubbleQueue::closeBubble() {
    m_host.removeDimming();
    if (m_bubble)
        m_host.closePopover(m_bubble);
}

void BubbleQueue::cleanBubbles() {
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry& entry : entries)
        release(entry.controller);
}

void BubbleQueue::popoverDidClose(quint64 popover) {
    QVLog::info(QStringLiteral("POPOVER CLOSED %1").arg(popover));
    if (!popover || popover != m_bubble)
        return;
    m_bubble = 0;
    const QPointer<QObject> closed = std::exchange(m_shown, nullptr);
    QPointer<QObject> head;
    if (!m_entries.isEmpty())
        head = m_entries.takeFirst().controller;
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
    if (head != closed)
        release(head);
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
    const QPointer<QObject> head = m_entries.takeFirst().controller;
    if (!m_entries.isEmpty())
        show(m_entries.first());
    else
        finish();
    release(head);
}

void BubbleQueue::finish() {
    cleanBubbles();
    if (m_host.isWindowResizingDisabled())
        m_host.disableWindowResizing(false);
}

void BubbleQueue::release(QObject* controller) {
    if (!controller || controller == m_shown)
        return;
    for (const Entry& entry : std::as_const(m_entries))
        if (entry.controller == controller)
            return;
    m_host.discard(controller);
}

} // namespace qv
