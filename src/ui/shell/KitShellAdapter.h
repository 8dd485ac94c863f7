#pragma once

#include "ui/kit/KitShell.h"

namespace qv {

// The kit's requests carried out by the window controller, the popup factory and the main screen.
class KitShellAdapter : public KitShell {
public:
    void showPopover(QWidget* content, QWidget* anchor, bool positionX) override;
    void closePopover() override;
    void showPopup(QWidget* content) override;
    void closePopup() override;
    void showProfile(qint64 playerID) override;
    void showAvatarFullScreen(qint64 playerID) override;
    bool isMainScreenCurrent() const override;
};

} // namespace qv
