#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace qv {

// The listeners of one delegate interface T. Listeners are QObjects held weakly: one that is
// destroyed leaves the set by itself. Each listener is held once.
template <typename T> class MulticastDelegate {
public:
    bool isEmpty() const {
        for (const Entry& e : m_entries)
            if (e.guard)
                return false;
        return true;
    }

    void add(T* listener) {
        QObject* object = dynamic_cast<QObject*>(listener);
        Q_ASSERT_X(object, "MulticastDelegate::add", "listeners are QObjects");
        if (!object || contains(listener))
            return;
        prune();
        m_entries.append({QPointer<QObject>(object), listener});
    }

    void remove(T* listener) {
        m_entries.removeIf([listener](const Entry& e) { return !e.guard || e.listener == listener; });
    }

    bool contains(T* listener) const {
        for (const Entry& e : m_entries)
            if (e.guard && e.listener == listener)
                return true;
        return false;
    }

    // Calls the operation once for each listener alive when the pass starts; listeners added or
    // removed by the operation count from the next pass. One destroyed during the pass is skipped.
    void invoke(const std::function<void(T*)>& operation) const {
        const QList<Entry> snapshot = m_entries;
        for (const Entry& e : snapshot)
            if (e.guard)
                operation(e.listener);
    }

private:
    struct Entry {
        QPointer<QObject> guard;
        T* listener = nullptr;
    };

    void prune() {
        m_entries.removeIf([](const Entry& e) { return !e.guard; });
    }

    QList<Entry> m_entries;
};

} // namespace qv
