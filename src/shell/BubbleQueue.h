#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace qv {

// What the bubble queue asks of the window: the dimming with its hole, the popover and the
// window's resizing. Popovers are named by numbers the host gives; 0 is none.
class BubbleHost {
public:
    virtual ~BubbleHost() = default;

    // The controller's close-completion flag (false for a controller that has none).
    virtual bool closeCompletion(QObject* controller) const = 0;
    // Runs the handler of the controller, when it has one.
    virtual void runHandler(QObject* controller) = 0;
    // Puts the dimming over the current screen, with the sender left visible.
    virtual void showDimming(QObject* sender, int posPlayer) = 0;
    virtual void removeDimming() = 0;
    // Opens the popover beside the sender; 0 when the sender is in no window.
    virtual quint64 openPopover(QObject* controller, QObject* sender, uint edge) = 0;
    // Closes it; the host reports the close later through BubbleQueue::popoverDidClose.
    virtual void closePopover(quint64 popover) = 0;
    virtual void disableWindowResizing(bool disable) = 0;
    virtual bool isWindowResizingDisabled() const = 0;
    // A controller the queue no longer holds or shows.
    virtual void discard(QObject* controller) = 0;
};

// The queue of tooltip bubbles: shown one at a time over a dimmed screen, the head staying in the
// queue until its bubble closes. The window cannot be resized while bubbles show.
// Every bubble ends exactly once as if it had closed, also one that never shows (its target gone
// or off screen, the queue dropped): whoever waits for its close is never left waiting.
class BubbleQueue : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QPointer<QObject> controller;
        QPointer<QObject> sender;
        uint edge = 0;
        int posPlayer = 0;
        // A sender was given: the bubble shows beside it or not at all.
        bool pointed = false;
    };

    explicit BubbleQueue(BubbleHost& host, QObject* parent = nullptr);
    ~BubbleQueue() override;

    void addBubble(QObject* controller, QObject* sender, uint edge, int posPlayer = 0);
    void startBubbles();
    void closeBubble();
    void cleanBubbles();
    // A click on the dimming: advances when no bubble popover is open (an open one closes by
    // itself on a click outside it, and its close advances).
    void dimmingClicked();
    void popoverDidClose(quint64 popover);

    qsizetype count() const { return m_entries.size(); }
    quint64 bubble() const { return m_bubble; }
    QObject* shownController() const { return m_shown; }
    // What the bubble on screen points at; none without one.
    QObject* shownSender() const {
        return m_bubble && !m_entries.isEmpty() ? m_entries.first().sender : nullptr;
    }

private:
    void show(const Entry& entry);
    void removeBackgroundBubble();
    void finish();
    // A bubble that leaves without a close of its own to be reported: its close handling runs
    // later, never inside the call that dropped it.
    void endLater(QObject* controller);
    void runEnded();
    // Hands the controller back to the host once nothing here holds it.
    void release(QObject* controller);

    BubbleHost& m_host;
    QList<Entry> m_entries;
    quint64 m_bubble = 0;
    QPointer<QObject> m_shown;
    bool m_closeCompletion = false;
    QList<QPointer<QObject>> m_ended;
};

} // namespace qv
