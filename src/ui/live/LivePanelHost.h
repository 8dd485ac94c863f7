#pragma once

namespace qv {

class LiveViewerCore;
class QVXChatRoomContainerViewController;

// What the panels of the live bar (comments, display settings, event list) need of the viewer and
// its bar. The viewer implements it; the bar hands it to each panel it creates, before the panel
// is shown, and calls the panel's viewWillAppear, viewDidAppear and viewWillDisappear as it swaps
// tabs (the settings panel's windowResized once after showing it, the event list's reloadQueue
// after each processed step). Panels hold it without owning it.
class LivePanelHost {
public:
    virtual ~LivePanelHost() = default;

    // The viewer's engine: the followed table, its rooms and languages, the commenting right, the
    // chat window, the event store, live mode and replay.
    virtual LiveViewerCore* core() const = 0;
    // Enables or disables the bar's tab buttons (while a panel loads).
    virtual void setButtonsEnabled(bool enabled) = 0;
    // The board re-reads the display settings, rebuilds its hands and lays itself out again.
    virtual void reloadBoard() = 0;
    // The commentary container on show, or none. The panel owns it; the viewer keeps a weak
    // reference only, to hand it later chat windows (updateChatroomInterval).
    virtual void setChatRoomContainer(QVXChatRoomContainerViewController* container) = 0;
};

} // namespace qv
