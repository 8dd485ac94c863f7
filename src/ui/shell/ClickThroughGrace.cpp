#include "ui/shell/ClickThroughGrace.h"

#include <QEvent>

namespace qv {

ClickThroughGrace* ClickThroughGrace::grant(QWidget* popup, QWidget* veil, int ms) {
    if (!popup || ms <= 0)
        return nullptr;
    return new ClickThroughGrace(popup, veil, ms);
}

ClickThroughGrace::ClickThroughGrace(QWidget* popup, QWidget* veil, int ms)
    : QObject(popup)
    , m_popup(popup)
    , m_veil(veil) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(ms);
    connect(&m_timer, &QTimer::timeout, this, &ClickThroughGrace::end);
    popup->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (veil) {
        m_veilWasTransparent = veil->testAttribute(Qt::WA_TransparentForMouseEvents);
        veil->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    popup->installEventFilter(this);
}

bool ClickThroughGrace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_popup && m_active) {
        if (event->type() == QEvent::Paint && !m_timer.isActive())
            m_timer.start();
        else if (event->type() == QEvent::Hide)
            end();
    }
    return QObject::eventFilter(watched, event);
}

void ClickThroughGrace::end() {
    if (!m_active)
        return;
    m_active = false;
    m_timer.stop();
    if (m_popup) {
        m_popup->removeEventFilter(this);
        m_popup->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    if (m_veil)
        m_veil->setAttribute(Qt::WA_TransparentForMouseEvents, m_veilWasTransparent);
    deleteLater();
}

} // namespace qv
