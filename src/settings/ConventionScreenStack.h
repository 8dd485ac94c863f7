#pragma once

#include <QList>

namespace qv {

// The back stack of a container that shows one child at a time: the first entry is the bottom and
// is never popped.
template <typename T> class ConventionScreenStack {
public:
    struct Pop {
        T* popped = nullptr;
        T* top = nullptr;
    };

    T* current() const { return m_current; }
    const QList<T*>& entries() const { return m_entries; }
    bool contains(const T* screen) const { return m_entries.contains(screen); }
    void clear() {
        m_entries.clear();
        m_current = nullptr;
    }

    // Makes the screen current; false, and nothing pushed, when it already is.
    bool show(T* screen, bool push) {
        if (!screen || screen == m_current)
            return false;
        if (push)
            m_entries.append(screen);
        m_current = screen;
        return true;
    }

    // Drops the top and makes the entry below it current; nothing while one entry is left.
    Pop pop() {
        if (m_entries.size() < 2)
            return {};
        Pop result{m_entries.takeLast(), m_entries.last()};
        m_current = result.top;
        return result;
    }

private:
    QList<T*> m_entries;
    T* m_current = nullptr;
};

} // namespace qv
