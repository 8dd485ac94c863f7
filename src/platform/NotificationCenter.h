#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace qv {

struct Notification {
    QString name;
    // Identity of the poster; compared, never dereferenced by the center.
    const void* sender = nullptr;
    QVariantMap userInfo;
};

// Process-wide named notifications. Delivery is synchronous, in registration order, on the main
// thread; a post from another thread is queued to the main thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverId = quint64;

    static NotificationCenter& defaultCenter();

    // The observer lives as long as context; with a sender, only that sender's posts are delivered.
    ObserverId addObserver(const QString& name, const QObject* context, Handler handler,
                           const void* sender = nullptr);
    void removeObserver(ObserverId id);
    void removeObserver(const QObject* context);
    void removeObserver(const QObject* context, const QString& name);

    void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {});

    int observerCount(const QString& name) const;

private:
    struct Observer {
        ObserverId id = 0;
        QString name;
        QPointer<const QObject> context;
        const QObject* contextKey = nullptr;
        const void* sender = nullptr;
        Handler handler;
        bool removed = false;
    };

    void deliver(const Notification& notification);
    void prune();

    std::vector<std::shared_ptr<Observer>> m_observers;
    ObserverId m_nextId = 1;
    int m_delivering = 0;
};

} // namespace qv
