#include "ui/shell/WindowPlacement.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

// The window manager's frame is not known before the window first shows: room for a title bar and
// thin borders.
QSize frameAllowance() {
    const int title = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {8, title + 8};
}

} // namespace

QString WindowPlacement::key() {
    return QStringLiteral("MainWindowGeometry");
}

void WindowPlacement::restore(QWidget* window, const UserDefaults& defaults) {
    if (!window)
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kPreferredSize);
    const QSize room = (available.size() - frameAllowance()).expandedTo(QSize(1, 1));
    window->setMinimumSize(kMinimumSize.boundedTo(room));
    // restoreGeometry keeps a kept window on a screen that is still there, and its maximized state.
    if (window->restoreGeometry(defaults.objectForKey(key()).toByteArray()))
        return;
    const QSize size = kPreferredSize.boundedTo(room);
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(available.center());
    window->resize(size);
    window->move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
    if (size != kPreferredSize)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void WindowPlacement::save(const QWidget* window, UserDefaults& defaults) {
    if (window)
        defaults.setObject(key(), window->saveGeometry());
}

} // namespace qv
