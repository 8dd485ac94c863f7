/*
 * Watches the application's events to remember the last input, and holds back at most one action
 * until m_pauseMs have passed without any. whenQuiet starts a single-shot timer for the time left;
 * input does not restart it, so check measures again when it fires and waits for the rest.
 */
#include "ui/kit/InputPause.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <utility>

namespace qv {

InputPause& InputPause::shared() {
    static InputPause* pause = new InputPause;
    return *pause;
}

InputPause::InputPause() {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &InputPause::check);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void InputPause::setPauseMs(int ms) {
    m_pauseMs = ms;
    // Lets check judge the waiting action by the new length.
    if (m_run)
        m_timer.start(0);
}

bool InputPause::isQuiet() const {
    return !m_sinceInput.isValid() || m_sinceInput.elapsed() >= m_pauseMs;
}

void InputPause::whenQuiet(QObject* context, std::function<void()> run) {
    if (isQuiet()) {
        if (context)
            run();
        return;
    }
    m_context = context;
    m_run = std::move(run);
    m_timer.start(int(std::max<qint64>(1, m_pauseMs - m_sinceInput.elapsed())));
}

void InputPause::check() {
    if (!m_run)
        return;
    if (!isQuiet()) {
        // With a pause of 1500 ms and input 1000 ms ago, waits another 500.
        m_timer.start(int(std::max<qint64>(1, m_pauseMs - m_sinceInput.elapsed())));
        return;
    }
    // Emptied before the call, so that run may itself call whenQuiet without losing the new
    // action.
    const std::function<void()> run = std::exchange(m_run, {});
    if (std::exchange(m_context, nullptr))
        run();
}

bool InputPause::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_sinceInput.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv
