#pragma once

#include <functional>

namespace qv {

// What a caller waits on while its popup is up, for the case the popup goes for good without an
// answer: another popup took its place, the window closed it, it went with its screen or never
// showed. Its owner holds it and drops it with itself; the release then runs once, queued on the
// main loop, never inside the call that dropped it. An answer takes the release away: the answer's
// own handling is what the caller waits for then.
class UnansweredRelease {
public:
    UnansweredRelease() = default;
    ~UnansweredRelease();
    UnansweredRelease(const UnansweredRelease&) = delete;
    UnansweredRelease& operator=(const UnansweredRelease&) = delete;

    void set(std::function<void()> release) { m_release = std::move(release); }
    void answered() { m_release = nullptr; }
    bool pending() const { return bool(m_release); }

private:
    std::function<void()> m_release;
};

} // namespace qv
