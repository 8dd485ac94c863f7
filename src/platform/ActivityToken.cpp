/*
 * Keeps the release callback in one block shared by all copies of a token, so releasing any copy
 * lets go for all.
 */
#include "platform/ActivityToken.h"

#include <utility>

namespace qv {

ActivityToken::ActivityToken(std::function<void()> release)
    : m_hold(std::make_shared<Hold>()) {
    m_hold->release = std::move(release);
}

ActivityToken::Hold::~Hold() {
    letGo();
}

void ActivityToken::Hold::letGo() {
    // The callback is emptied before it runs, so a nested release or the destructor finds nothing
    // left to call.
    if (auto f = std::exchange(release, nullptr))
        f();
}

void ActivityToken::release() {
    if (m_hold)
        std::exchange(m_hold, nullptr)->letGo();
}

bool ActivityToken::isHeld() const {
    return m_hold && m_hold->release;
}

} // namespace qv
