#pragma once

// Made part of every test program (tests/CMakeLists.txt). A QTRY wait, like waitFor below, returns
// as soon as its condition holds, so its timeout only says when to give up; on a loaded machine the
// short ones gave up on answers that were merely late. Each is stretched here, up to half a minute,
// so only a failing test takes longer.
#include <QtCore/qcoreapplication.h>
#include <QtCore/qdeadlinetimer.h>
#include <QtCore/qtestsupport_core.h>
#include <QtTest/qtestcase.h>

#include <algorithm>
#include <utility>

namespace qv::test {

constexpr int kWaitStretch = 6;
constexpr int kLongestStretchedWait = 30000;

constexpr int stretchedWait(int timeout) {
    return std::max(timeout, std::min(timeout * kWaitStretch, kLongestStretchedWait));
}

// QTest::qWaitFor with its bound stretched the same way. A wait that must see nothing happen keeps
// QTest::qWaitFor and its own bound.
template <typename Condition> [[nodiscard]] bool waitFor(Condition condition, int timeout = 5000) {
    return QTest::qWaitFor(std::move(condition), stretchedWait(timeout));
}

// Spins the event loop until the condition holds, without a QTRY's pause between tries: for the
// many short waits of one test, where those pauses would add up. False once `timeoutMs` passes.
template <typename Condition> [[nodiscard]] bool spinUntil(Condition condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace qv::test

// clang-format off
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout) \
    const int qt_test_timeoutValue = ::qv::test::stretchedWait(timeout); \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50; \
    { QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step) } \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)
// clang-format on
