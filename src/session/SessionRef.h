#pragma once

#include "session/QVCore.h"

#include <QPointer>

namespace qv {

// The session as it was when a call was made: true while that session lasts, so that an answer
// belonging to a finished session is dropped.
class SessionRef {
public:
    explicit SessionRef(QVCore* core)
        : m_core(core)
        , m_generation(core ? core->sessionGeneration() : 0) {}
    explicit operator bool() const { return m_core && m_core->sessionGeneration() == m_generation; }
    QVCore* operator->() const { return m_core.data(); }
    QVCore* data() const { return m_core.data(); }

private:
    QPointer<QVCore> m_core;
    quint64 m_generation;
};

} // namespace qv
