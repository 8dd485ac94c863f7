#pragma once

#include <memory>

namespace qv {

// A place under the window's blocking activity overlay. The overlay shows while at least one hold
// is kept and goes when the last one lets go, so two screens waiting at once never hide it for each
// other. Letting go twice counts once.
class OverlayHold {
public:
    static std::shared_ptr<OverlayHold> take();
    ~OverlayHold();
    OverlayHold(const OverlayHold&) = delete;
    OverlayHold& operator=(const OverlayHold&) = delete;

    void release();
    static int held();

private:
    OverlayHold() = default;
    bool m_held = true;
};

} // namespace qv
