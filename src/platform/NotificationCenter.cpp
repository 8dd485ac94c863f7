/*
 * Keeps a list of observers and calls the handlers whose name and sender match a post. post()
 * delivers inside the call on the main thread and queues a copy from another one. Removal takes
 * two steps: a mark that deliver() sees at once, then an erase by prune() once no delivery is
 * running.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace qv {

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: objects kept by other statics (the window controller) unregister at exit,
    // whichever was made first.
    static NotificationCenter* const center = new NotificationCenter;
    return *center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString& name, const QObject* context,
                                                               Handler handler, const void* sender) {
    auto observer = std::make_shared<Observer>();
    observer->id = m_nextId++;
    observer->name = name;
    observer->context = context;
    // The raw address can still be compared once the QPointer has gone null, which
    // removeObserver() needs when it is called from destroyed(). A null key means an observer
    // without a context.
    observer->contextKey = context;
    observer->sender = sender;
    observer->handler = std::move(handler);
    if (context) {
        // Direct, so that the removal is done before the address can be given to a new object.
        QObject::connect(
            context, &QObject::destroyed, context, [this, context] { removeObserver(context); },
            Qt::DirectConnection);
    }
    m_observers.push_back(observer);
    return observer->id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    for (auto& o : m_observers)
        if (o->id == id)
            o->removed = true;
    prune();
}

void NotificationCenter::removeObserver(const QObject* context) {
    for (auto& o : m_observers)
        if (o->contextKey == context)
            o->removed = true;
    prune();
}

void NotificationCenter::removeObserver(const QObject* context, const QString& name) {
    for (auto& o : m_observers)
        if (o->contextKey == context && o->name == name)
            o->removed = true;
    prune();
}

void NotificationCenter::post(const QString& name, const void* sender, const QVariantMap& userInfo) {
    Notification n{name, sender, userInfo};
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [this, n] { deliver(n); }, Qt::QueuedConnection);
        return;
    }
    deliver(n);
}

int NotificationCenter::observerCount(const QString& name) const {
    return int(std::count_if(m_observers.begin(), m_observers.end(),
                             [&](const auto& o) { return !o->removed && o->name == name; }));
}

void NotificationCenter::deliver(const Notification& notification) {
    // A snapshot lets handlers add or remove observers while we iterate.
    const auto snapshot = m_observers;
    // Counts nested passes: a handler that posts again brings it to 2, and prune() erases only
    // when the outermost pass is back at 0.
    ++m_delivering;
    for (const auto& o : snapshot) {
        // The snapshot shares the observers themselves, so one removed by an earlier handler of
        // this pass is skipped.
        if (o->removed || o->name != notification.name)
            continue;
        // Tells a context that has been destroyed from one that was never given.
        if (o->contextKey && !o->context)
            continue;
        if (o->sender && o->sender != notification.sender)
            continue;
        o->handler(notification);
    }
    --m_delivering;
    prune();
}

void NotificationCenter::prune() {
    if (m_delivering > 0)
        return;
    std::erase_if(m_observers, [](const auto& o) { return o->removed || (o->contextKey && !o->context); });
}

} // namespace qv
