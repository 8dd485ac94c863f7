/*
 * Lets mouse events pass through a popup and its optional veil for a short time once the popup is
 * painted. That paint starts three timers: the requested time, a settling time that mouse moves
 * restart, and an upper limit. The grace ends when the first two have run out, or at once at the
 * limit or when the popup hides. The object then restores mouse handling and deletes itself.
 */
#include "ui/shell/ClickThroughGrace.h"

#include <QCoreApplication>
#include <QEvent>

namespace qv {

ClickThroughGrace* ClickThroughGrace::grant(QWidget* popup, QWidget* veil, int ms, int settleMs) {
    if (!popup || ms <= 0)
        return nullptr;
    return new ClickThroughGrace(popup, veil, ms, settleMs);
}

ClickThroughGrace::ClickThroughGrace(QWidget* popup, QWidget* veil, int ms, int settleMs)
    : QObject(popup)
    , m_popup(popup)
    , m_veil(veil) {
    for (QTimer* timer : {&m_timer, &m_settle, &m_longest})
        timer->setSingleShot(true);
    m_timer.setInterval(ms);
    m_settle.setInterval(qMax(0, settleMs));
    // The upper limit is never shorter than the requested time.
    m_longest.setInterval(qMax(ms, kLongestMs));
    connect(&m_timer, &QTimer::timeout, this, &ClickThroughGrace::endIfSettled);
    connect(&m_settle, &QTimer::timeout, this, &ClickThroughGrace::endIfSettled);
    connect(&m_longest, &QTimer::timeout, this, &ClickThroughGrace::end);
    popup->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (veil) {
        // The veil may already have let the mouse through, so its setting is kept for end() to
        // restore.
        m_veilWasTransparent = veil->testAttribute(Qt::WA_TransparentForMouseEvents);
        veil->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    // The popup's paint and the pointer's moves, which reach the widgets beneath it.
    QCoreApplication::instance()->installEventFilter(this);
}

bool ClickThroughGrace::eventFilter(QObject* watched, QEvent* event) {
    if (!m_active)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove && m_longest.isActive()) {
        m_settle.start();
    } else if (watched == m_popup) {
        // The limit timer doubles as the mark that the grace has started, so later paints do not
        // restart it.
        if (event->type() == QEvent::Paint && !m_longest.isActive())
            startOnScreen();
        else if (event->type() == QEvent::Hide)
            end();
    }
    return QObject::eventFilter(watched, event);
}

void ClickThroughGrace::startOnScreen() {
    m_timer.start();
    m_settle.start();
    m_longest.start();
}

// Whichever timer finishes last ends the grace. With 400 and 150 ms, a move at 350 keeps the
// settling timer running until 500, so the timeout at 400 does nothing.
void ClickThroughGrace::endIfSettled() {
    if (!m_timer.isActive() && !m_settle.isActive())
        end();
}

void ClickThroughGrace::end() {
    if (!m_active)
        return;
    m_active = false;
    for (QTimer* timer : {&m_timer, &m_settle, &m_longest})
        timer->stop();
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_popup) {
        m_popup->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (m_veil)
        m_veil->setAttribute(Qt::WA_TransparentForMouseEvents, m_veilWasTransparent);
    // Deletion is deferred because end() can run inside this object's own event filter or a
    // timer's signal.
    deleteLater();
}

} // namespace qv
