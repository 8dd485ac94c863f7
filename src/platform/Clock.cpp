/*
 * Supplies the app's time, the watchdogs' time and the server's time from replaceable functions
 * held in static slots. An empty slot falls back to the system clock, a zero offset or no server
 * context. Server time is built on the app's time, so a replaced source moves both, while the
 * watchdog source stays apart. The slots are plain statics without a lock.
 */
#include "platform/Clock.h"

#include <cmath>

namespace qv {

namespace {
Clock::Source& source() {
    static Clock::Source s;
    return s;
}
} // namespace

QDateTime Clock::now() {
    const auto& s = source();
    return s ? s().toUTC() : QDateTime::currentDateTimeUtc();
}

double Clock::nowSecs() {
    return double(now().toMSecsSinceEpoch()) / 1000.0;
}

void Clock::setSource(Source s) {
    source() = std::move(s);
}
void Clock::resetSource() {
    source() = nullptr;
}

namespace {
Clock::Source& watchdogSource() {
    static Clock::Source s;
    return s;
}
} // namespace

QDateTime Clock::watchdogNow() {
    const auto& s = watchdogSource();
    return s ? s().toUTC() : QDateTime::currentDateTimeUtc();
}

void Clock::setWatchdogSource(Source s) {
    watchdogSource() = std::move(s);
}
void Clock::resetWatchdogSource() {
    watchdogSource() = nullptr;
}

namespace {
std::function<double()>& offsetProvider() {
    static std::function<double()> p;
    return p;
}
} // namespace

QDateTime Clock::serverNow() {
    // The offset is in seconds and is rounded to whole milliseconds: 1.2346 s moves the time by
    // 1235 ms.
    return now().addMSecs(qRound64(serverTimeOffset() * 1000.0));
}

double Clock::serverTimeOffset() {
    const auto& p = offsetProvider();
    const double offset = p ? p() : 0.0;
    // An infinite or NaN offset could not be turned into milliseconds, so it counts as no offset.
    return std::isfinite(offset) ? offset : 0.0;
}

void Clock::setServerTimeOffsetProvider(std::function<double()> provider) {
    offsetProvider() = std::move(provider);
}

namespace {
struct ContextProvider {
    std::function<bool()> hasContext;
    std::function<std::optional<QDateTime>()> serverDate;
};
ContextProvider& contextProvider() {
    static ContextProvider p;
    return p;
}
} // namespace

bool Clock::hasServerContext() {
    const auto& p = contextProvider();
    return p.hasContext && p.hasContext();
}

std::optional<QDateTime> Clock::serverDate() {
    const auto& p = contextProvider();
    if (!p.serverDate)
        return std::nullopt;
    const std::optional<QDateTime> date = p.serverDate();
    // An invalid date is reported as none, so a caller that gets a value can use it without
    // checking it again.
    if (!date || !date->isValid())
        return std::nullopt;
    return date->toUTC();
}

void Clock::setServerContextProvider(std::function<bool()> hasContext,
                                     std::function<std::optional<QDateTime>()> serverDate) {
    // Both functions are replaced together, so the context flag and the date come from the same
    // installation.
    contextProvider() = {std::move(hasContext), std::move(serverDate)};
}

} // namespace qv
