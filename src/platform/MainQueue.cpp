#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>

namespace qv {

void MainQueue::post(const QObject* context, std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (!context) {
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
        return;
    }
    // The guard covers a context living on another thread: the call always runs on the main thread.
    QPointer<const QObject> guard(context);
    QMetaObject::invokeMethod(
        app,
        [guard, fn = std::move(fn)] {
            if (guard)
                fn();
        },
        Qt::QueuedConnection);
}

} // namespace qv
