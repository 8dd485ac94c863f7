#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qv {

// A popup the user did not ask for, coming up while he is about to click, would take the click
// meant for what he saw a moment before. For its first moment the pointer passes through it and
// its veil to the screen beneath; the moment starts at its first paint, so a press while it is
// not yet on screen also goes beneath, and ends early when the popup goes. A pointer still on its
// way to what it aims at keeps the moment going until it pauses, up to kLongestMs.
class ClickThroughGrace : public QObject {
    Q_OBJECT
public:
    // The pause of the pointer that shows the user has seen the popup.
    static constexpr int kSettleMs = 600;
    static constexpr int kLongestMs = 5000;

    // Nothing for ms <= 0. The grace lives as a child of the popup.
    static ClickThroughGrace* grant(QWidget* popup, QWidget* veil, int ms, int settleMs = kSettleMs);

    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClickThroughGrace(QWidget* popup, QWidget* veil, int ms, int settleMs);
    void startOnScreen();
    // Ends once the first moment is over and the pointer has paused.
    void endIfSettled();
    void end();

    QPointer<QWidget> m_popup;
    QPointer<QWidget> m_veil;
    QTimer m_timer;
    QTimer m_settle;
    QTimer m_longest;
    bool m_active = true;
    bool m_veilWasTransparent = false;
};

} // namespace qv
