#pragma once

#include "ui/shell/QVXViewController.h"
#include <QLabel>

#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

namespace qv {

// The tooltip bubble: a message and an OK button; OK or a click anywhere on it closes it.
class QVXBubbleViewController : public QVXViewController {
    Q_OBJECT
public:
    explicit QVXBubbleViewController(QWidget* parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    bool closeCompletion() const { return m_closeCompletion; }
    void setCloseCompletion(bool on) { m_closeCompletion = on; }
    std::function<void()> handler() const { return m_handler; }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    // Runs once, when the bubble first comes on screen.
    void setShownHandler(std::function<void()> shown) { m_shown = std::move(shown); }
    // How the bubble is closed (default: the popup factory's closeBubble).
    void setCloser(std::function<void()> closer) { m_closer = std::move(closer); }
    // Runs instead of nothing when a screen or a popup covers the target and takes the bubble off
    // screen before the user closed it.
    void setCoveredHandler(std::function<void()> covered) { m_covered = std::move(covered); }
    void runCoveredHandler() {
        if (const auto covered = std::exchange(m_covered, {}))
            covered();
    }
    // Controls of its screen the bubble should not hide: it stands beside its target where it
    // hides none of them; where it must hide one, it closes once the pointer comes over it.
    const QList<QPointer<QWidget>>& keepClear() const { return m_keepClear; }
    void setKeepClear(QList<QPointer<QWidget>> controls) { m_keepClear = std::move(controls); }
    // Controls it keeps clear before those: where it must hide one, it hides one of those instead.
    const QList<QPointer<QWidget>>& keepClearFirst() const { return m_keepClearFirst; }
    void setKeepClearFirst(QList<QPointer<QWidget>> controls) { m_keepClearFirst = std::move(controls); }
    // The view it stands over, that of its target's screen; none: anywhere over its window.
    QWidget* area() const { return m_area; }
    void setArea(QWidget* area) { m_area = area; }
    // Views it leaves clear too where the window has room for that, narrowed if need be.
    const QList<QPointer<QWidget>>& keepClearIfRoom() const { return m_keepClearIfRoom; }
    void setKeepClearIfRoom(QList<QPointer<QWidget>> views) { m_keepClearIfRoom = std::move(views); }

    // Before it loads: the OK button beside the text rather than below it, for a window with
    // little height to spare.
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact) { m_compact = compact; }

    QLabel* bubbleLabel() const { return m_bubbleLabel; }
    QVXRoundedButton* okButton() const { return m_okButton; }

    void onClose();

    void viewDidAppear() override;

protected:
    void initView() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_message;
    bool m_closeCompletion = false;
    bool m_compact = false;
    std::function<void()> m_handler;
    std::function<void()> m_closer;
    std::function<void()> m_shown;
    std::function<void()> m_covered;
    QList<QPointer<QWidget>> m_keepClear;
    QList<QPointer<QWidget>> m_keepClearFirst;
    QPointer<QWidget> m_area;
    QList<QPointer<QWidget>> m_keepClearIfRoom;
    QPointer<QLabel> m_bubbleLabel;
    QPointer<QVXRoundedButton> m_okButton;
};

} // namespace qv
