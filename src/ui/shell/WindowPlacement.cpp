#include "ui/shell/WindowPlacement.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qv {

namespace {

// The window manager's frame is not known before the window first shows: room for a title bar and
// thin borders.
QSize frameAllowance() {
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {8, title + 8};
}

QRect availableFor(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), WindowPlacement::kPreferredSize);
}

// The frame is known once the window is on screen: then it is placed again by its real frame.
class FrameFit : public QObject {
public:
    FrameFit(QWidget* window, bool centre)
        : QObject(window)
        , m_window(window)
        , m_centre(centre) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle() &&
            m_window->windowHandle() != m_handle) {
            m_handle = m_window->windowHandle();
            m_handle->installEventFilter(this);
        } else if (m_handle && watched == m_handle && event->type() == QEvent::Expose &&
                   m_handle->isExposed()) {
            m_window->removeEventFilter(this);
            m_handle->removeEventFilter(this);
            // After the exposure itself, which the platform may follow with the frame's place.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    WindowPlacement::fitFrame(m_window, m_centre);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* m_window;
    QPointer<QWindow> m_handle;
    bool m_centre;
};

} // namespace

QString WindowPlacement::key() {
    return QStringLiteral("MainWindowGeometry");
}

void WindowPlacement::restore(QWidget* window, const UserDefaults& defaults) {
    if (!window)
        return;
    QRect available = availableFor(window);
    QSize room = (available.size() - frameAllowance()).expandedTo(QSize(1, 1));
    window->setMinimumSize(kMinimumSize.boundedTo(room));
    // restoreGeometry keeps a kept window on a screen that is still there, and its maximized state;
    // a window kept on a larger screen than its own now is placed as on a first run.
    if (window->restoreGeometry(defaults.objectForKey(key()).toByteArray())) {
        available = availableFor(window);
        room = (available.size() - frameAllowance()).expandedTo(QSize(1, 1));
        window->setMinimumSize(kMinimumSize.boundedTo(room));
        const QSize kept = window->normalGeometry().size();
        if (kept.width() <= room.width() && kept.height() <= room.height()) {
            new FrameFit(window, false);
            return;
        }
        window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    }
    const QSize size = kPreferredSize.boundedTo(room);
    QRect frame(QPoint(0, 0), size + frameAllowance());
    frame.moveCenter(available.center());
    window->resize(size);
    window->move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
    if (size != kPreferredSize)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    else
        new FrameFit(window, true);
}

void WindowPlacement::fitFrame(QWidget* window, bool centre) {
    if (!window || !window->isVisible() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QRect available = availableFor(window);
    const QRect framed = window->frameGeometry();
    const QSize margins = framed.size() - window->size();
    const QSize room = (available.size() - margins).expandedTo(QSize(1, 1));
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room);
        window->setMinimumSize(window->minimumSize().boundedTo(room));
        window->resize(size);
    }
    QRect frame(framed.topLeft(), size + margins);
    if (centre)
        frame.moveCenter(available.center());
    frame.moveLeft(
        std::clamp(frame.left(), available.left(), available.left() + available.width() - frame.width()));
    frame.moveTop(
        std::clamp(frame.top(), available.top(), available.top() + available.height() - frame.height()));
    if (frame.topLeft() != framed.topLeft())
        window->move(frame.topLeft());
}

void WindowPlacement::save(const QWidget* window, UserDefaults& defaults) {
    if (window)
        defaults.setObject(key(), window->saveGeometry());
}

} // namespace qv
