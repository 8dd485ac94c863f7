#pragma once

#include "records/QVTVLiveEvent.h"
#include "ui/shell/QVXViewController.h"

namespace qv {

class LiveBarHost;

// Base of the screens the live viewer shows beside its board. The bar sets the viewer before the
// screen's view loads and tells the screen when it comes and goes (viewWillAppear ...).
class QVXTVViewController : public QVXViewController {
    Q_OBJECT

protected:
    // `event()` below is the live event; the widget's event handler keeps its name too.
    using QVXViewController::event;

public:
    explicit QVXTVViewController(QWidget* parent = nullptr);

    // The live event the screen belongs to; shared, never copied.
    const QVTVLiveEventPtr& event() const { return m_event; }
    void setEvent(const QVTVLiveEventPtr& event) { m_event = event; }

    LiveBarHost* coreVC() const { return m_coreVC; }
    void setCoreVC(LiveBarHost* host) { m_coreVC = host; }

    // Reloads the screen's data when the bar refreshes its open panel; nothing by default.
    virtual void reloadPanel() {}
    // The event list's reload after each processed game step; nothing by default.
    virtual void reloadQueue() {}
    // The settings panel fits itself to the window again; nothing by default.
    virtual void windowResized() {}

private:
    QVTVLiveEventPtr m_event;
    LiveBarHost* m_coreVC = nullptr;
};

} // namespace qv
