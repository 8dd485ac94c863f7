#pragma once

#include "platform/Clock.h"

#include <QTest>
#include <QTimeZone>

#include <functional>

namespace qv::test {

// Installs itself as the clock's source for its lifetime; time moves only when told. The connection
// watchdogs stay on real time unless asked for: only the tests of their time-outs step them.
class ManualClock {
public:
    enum class Watchdogs { realTime, stepped };

    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC),
                         Watchdogs watchdogs = Watchdogs::realTime)
        : m_now(std::move(start)) {
        Clock::setSource([this] { return m_now; });
        if (watchdogs == Watchdogs::stepped)
            Clock::setWatchdogSource([this] { return m_now; });
    }
    explicit ManualClock(Watchdogs watchdogs)
        : ManualClock(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC), watchdogs) {}
    ~ManualClock() {
        Clock::resetWatchdogSource();
        Clock::resetSource();
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    QDateTime now() const { return m_now; }
    void advance(double seconds) { m_now = m_now.addMSecs(qint64(seconds * 1000.0)); }
    void set(const QDateTime& t) { m_now = t; }

    // Moves a step at a time, letting the event loop run between steps, until the condition holds;
    // at most `steps` steps.
    bool advanceUntil(const std::function<bool()>& done, double step = 1, int steps = 120) {
        for (int i = 0; i < steps; ++i) {
            if (done())
                return true;
            advance(step);
            QTest::qWait(20);
        }
        return done();
    }

private:
    QDateTime m_now;
};

} // namespace qv::test
