#pragma once

namespace qv {

// Told when a count-down's end date has passed.
class CountDownDelegate {
public:
    virtual ~CountDownDelegate() = default;
    virtual void countDownExpired() = 0;
};

} // namespace qv
