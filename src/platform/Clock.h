#pragma once

#include <QDateTime>

#include <functional>

namespace qv {

// The current time, replaceable in tests so that nothing has to sleep through long intervals.
class Clock {
public:
    using Source = std::function<QDateTime()>;

    static QDateTime now();
    // Seconds since 1970 with their fraction.
    static double nowSecs();
    static void setSource(Source source);
    static void resetSource();
};

} // namespace qv
