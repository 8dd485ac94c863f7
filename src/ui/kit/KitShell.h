#pragma once

#include <QtGlobal>

#include <memory>

class QWidget;

namespace qv {

// What the kit's views ask of the window: popovers and popups, the profile and the full-screen
// avatar of a player. The shell installs it; without one these requests do nothing.
class KitShell {
public:
    virtual ~KitShell() = default;

    // The shell takes content and deletes it when the popover or popup closes.
    virtual void showPopover(QWidget* content, QWidget* anchor, bool positionX) = 0;
    virtual void closePopover() = 0;
    virtual void showPopup(QWidget* content) = 0;
    virtual void closePopup() = 0;
    virtual void showProfile(qint64 playerID) = 0;
    virtual void showAvatarFullScreen(qint64 playerID) = 0;
    // Whether the window's current screen is the signed-in main screen.
    virtual bool isMainScreenCurrent() const = 0;

    static void install(std::shared_ptr<KitShell> shell);
    static std::shared_ptr<KitShell> installed();
};

} // namespace qv
