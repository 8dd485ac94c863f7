#include "platform/Clock.h"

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

double Clock::nowSecs() { return double(now().toMSecsSinceEpoch()) / 1000.0; }

void Clock::setSource(Source s) { source() = std::move(s); }
void Clock::resetSource() { source() = nullptr; }

} // namespace qv
