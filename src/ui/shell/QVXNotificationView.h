#pragma once

#include "shell/QVXNotificationCenter.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QGraphicsOpacityEffect;

namespace qv {

class QVXAvatarView;

// One notice banner: a 50-high strip in the colour of its type that slides down from the top of
// its parent, stays for its interval and slides back up. A click runs its action and hides it.
class QVXNotificationView : public QWidget {
    Q_OBJECT
    // The top edge's distance to the parent's top: −50 out of sight, 0 shown.
    Q_PROPERTY(int noticeViewTop READ noticeViewTop WRITE setNoticeViewTop)
public:
    static constexpr int kHeight = 50;

    QVXNotificationView(QWidget* parent, bool avatar);
    ~QVXNotificationView() override;

    // The toolkit's default animation, and the wait before a hidden banner is removed.
    static int animationDuration();
    static void setAnimationDuration(int ms);
    static int detachDelay();
    static void setDetachDelay(int ms);
    // The banner colour of a notice type.
    static QColor colorForType(qint64 type);

    void setNotice(const Notice& notice);
    // Slides in; then hides after the interval when it is above 0.
    void slideIn(double hideInterval);
    // Once only: a click makes the pending hide void.
    void hideBanner();
    void onClick();

    int noticeViewTop() const { return m_top; }
    void setNoticeViewTop(int top);
    qint64 notificationType() const { return m_type; }
    qint64 backgroundType() const { return m_backgroundType; }
    bool hasAction() const { return bool(m_action); }
    bool isHiding() const { return m_hiding; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* icon() const { return m_icon; }
    QVXAvatarView* avatar() const { return m_avatar; }
    QAbstractButton* btn() const { return m_btn; }
    QGraphicsOpacityEffect* opacity() const { return m_opacity; }

    // Moves the main screen's navigation buttons, when it is the window's current screen.
    static void animateNavButtons(int top);

    QSize sizeHint() const override;

Q_SIGNALS:
    void disappeared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void placeChildren();

    qint64 m_type = 0;
    qint64 m_backgroundType = 0;
    std::function<void()> m_action;
    int m_top = -kHeight;
    bool m_hiding = false;
    bool m_reported = false;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_icon = nullptr;
    QVXAvatarView* m_avatar = nullptr;
    QAbstractButton* m_btn = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QTimer m_hideTimer;
};

// Shows the centre's notices on the main window.
class WindowNoticePresenter : public NoticePresenter {
public:
    static WindowNoticePresenter& shared();
    // Makes it the shared centre's presenter, unless one is installed.
    static void install();

    bool screenIsGame() const override;
    void present(const Notice& notice) override;
    void noticesEnded() override;

    QVXNotificationView* current() const { return m_current; }

private:
    QPointer<QVXNotificationView> m_current;
};

} // namespace qv
