/*
 * Counts the live holds in s_held: take() shows the overlay on the step from 0 to 1, and
 * release(), also run by the destructor, hides it on the step back to 0.
 */
#include "ui/federations/OverlayHold.h"

#include "ui/shell/QVXMainWindowController.h"

namespace qv {

namespace {
int s_held = 0;
} // namespace

std::shared_ptr<OverlayHold> OverlayHold::take() {
    if (s_held++ == 0)
        QVXMainWindowController::wController().showActivityIndicator();
    return std::shared_ptr<OverlayHold>(new OverlayHold);
}

OverlayHold::~OverlayHold() {
    release();
}

void OverlayHold::release() {
    if (!std::exchange(m_held, false))
        return;
    if (--s_held == 0)
        QVXMainWindowController::wController().hideActivityIndicator();
}

int OverlayHold::held() {
    return s_held;
}

} // namespace qv
