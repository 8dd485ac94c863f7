/*
 * Draws a coloured banner that slides in along the top of its parent, and presents notices with
 * it. WindowNoticePresenter picks the parent, builds a banner, fills it with setNotice and starts
 * slideIn. A timer or a click leads to hideBanner, which slides the strip out, tells the
 * notification centre that it is gone and deletes the widget a little later. That report must come
 * once per banner, because the centre waits for it, so m_hiding and m_reported guard the way out.
 * The main screen's navigation buttons move down and up along with the banner.
 */
#include "ui/shell/QVXNotificationView.h"

#include "session/QVCore.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/NoticeArt.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextDocument>

namespace qv {

namespace {
// Both times are in milliseconds and shared by all banners; a change applies to animations and
// delays started afterwards.
int gAnimationDuration = 250;
int gDetachDelay = 500;
// The layer's shadow below the strip.
constexpr int kShadow = 4;
constexpr int kIconSide = 30;
constexpr int kButtonSide = 42;
} // namespace

// The avatar flag decides which picture widget is created, the avatar or the icon, so later code
// checks the pointer before using either.
QVXNotificationView::QVXNotificationView(QWidget* parent, bool avatar)
    : QWidget(parent) {
    // No background is filled in, which lets the shadow rows blend with what lies beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
    m_opacity = new QGraphicsOpacityEffect(this);
    // The banner starts fully transparent and becomes visible through the fade in slideIn.
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_titleLabel->setFont(UIDefs::fontOfSize(15));
    // Presses on the text fall through to the banner, so they count as clicks on it.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_titleLabel->setPalette(palette);

    if (avatar) {
        m_avatar = new QVXAvatarView(this);
        m_avatar->setDisplayIcons(false);
        m_avatar->setDontShowConnection(true);
        m_avatar->setClickable(false);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else {
        m_icon = new QLabel(this);
        m_icon->setAlignment(Qt::AlignCenter);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    auto* btn = new QPushButton(QStringLiteral("+"), this);
    btn->setFlat(true);
    btn->setFont(UIDefs::fontOfSize(50));
    btn->setCursor(Qt::PointingHandCursor);
    btn->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent; "
                                      "padding: 0px; }"));
    connect(btn, &QPushButton::clicked, this, &QVXNotificationView::onClick);
    m_btn = btn;

    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QVXNotificationView::hideBanner);
    // The banner is in no layout and follows the parent's width through this filter.
    if (parent)
        parent->installEventFilter(this);
    setGeometry(0, m_top, parent ? parent->width() : 800, kHeight + kShadow);
}

// The call is queued on the centre and captures nothing, so it does not touch the object being
// destroyed.
QVXNotificationView::~QVXNotificationView() {
    // Taken away with its parent before it could slide out: the centre must not wait for it.
    if (!m_reported)
        QMetaObject::invokeMethod(
            &QVXNotificationCenter::sharedCenter(),
            [] { QVXNotificationCenter::sharedCenter().notificationDidDisappear(); }, Qt::QueuedConnection);
}

int QVXNotificationView::animationDuration() {
    return gAnimationDuration;
}

void QVXNotificationView::setAnimationDuration(int ms) {
    gAnimationDuration = ms;
}

int QVXNotificationView::detachDelay() {
    return gDetachDelay;
}

void QVXNotificationView::setDetachDelay(int ms) {
    gDetachDelay = ms;
}

QColor QVXNotificationView::colorForType(qint64 type) {
    switch (type) {
    case 3:
        return QVColors::green();
    case 5:
        return QVColors::purple();
    default:
        return QVColors::red();
    }
}

// Fills the banner before it slides in. The type sets the strip colour, the category chooses the
// icon when there is no avatar, and the action decides whether the button shows.
void QVXNotificationView::setNotice(const Notice& notice) {
    m_type = notice.type;
    m_backgroundType = notice.backgroundType;
    m_action = notice.action;

    // Plain runs from outside, our own formats over them.
    QTextCharFormat regular;
    regular.setFont(UIDefs::fontOfSize(15));
    regular.setForeground(Qt::white);
    AttributedText title(notice.title, regular);
    QTextCharFormat bold;
    bold.setFont(UIDefs::boldFontOfSize(15));
    for (const Notice::Run& run : notice.bold)
        title.addFormat(bold, int(run.start), int(run.length));
    // The format is fixed so that the label renders the HTML below without guessing what kind of
    // text it holds.
    m_titleLabel->setTextFormat(Qt::RichText);
    m_titleLabel->setText(title.toDocument()->toHtml());
    m_titleLabel->setAccessibleName(notice.title);

    if (m_avatar) {
        m_avatar->setPlayerID(notice.playerID, notice.hasAvatar);
    } else if (notice.category == 3) {
        const PlayerInfoPtr player = QVCore::sharedCore().player();
        // Without a player or a profile the series stays an empty string.
        const QString serie = player && player->profile() ? player->profile()->serie() : QString();
        // The image is scaled to device pixels: at a ratio of 2 it is fitted into 60 by 60,
        // keeping its proportions.
        m_icon->setPixmap(BidViewX::imageForSerie(serie, QSizeF(48, 48))
                              .scaled(QSize(kIconSide, kIconSide) * devicePixelRatio(), Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation));
        m_icon->setObjectName(QStringLiteral("serie"));
    } else {
        const QString name = NoticeArt::nameForCategory(notice.category);
        m_icon->setPixmap(NoticeArt::named(name, QSizeF(kIconSide, kIconSide)));
        m_icon->setObjectName(name);
    }
    // The action may have changed the room left for the title without any resize, so the layout is
    // redone here.
    placeChildren();
}

// Setter behind the "noticeViewTop" property that both slide animations drive by name.
void QVXNotificationView::setNoticeViewTop(int top) {
    m_top = top;
    move(0, top);
}

void QVXNotificationView::slideIn(double hideInterval) {
    show();
    raise();
    animateNavButtons(60);
    // Neither animation has a start value, so each begins from the property's current value.
    auto* group = new QParallelAnimationGroup(this);
    auto* fade = new QPropertyAnimation(m_opacity, "opacity", group);
    fade->setEndValue(1.0);
    fade->setDuration(gAnimationDuration);
    auto* slide = new QPropertyAnimation(this, "noticeViewTop", group);
    slide->setEndValue(0);
    slide->setDuration(gAnimationDuration);
    connect(group, &QAbstractAnimation::finished, this, [this, hideInterval] {
        // The interval is in seconds and counts from the end of the slide: 2.5 gives 2500 ms. Zero
        // or less leaves the banner up until it is clicked. A banner already on its way out must
        // not arm the timer.
        if (hideInterval > 0 && !m_hiding)
            m_hideTimer.start(int(hideInterval * 1000));
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void QVXNotificationView::hideBanner() {
    if (m_hiding)
        return;
    // Set first, so that a second click or the timer cannot start another slide and report twice.
    m_hiding = true;
    m_hideTimer.stop();
    // The buttons stay down while another banner waits to slide in.
    if (QVXNotificationCenter::sharedCenter().queueSize() == 0)
        animateNavButtons(10);
    auto* group = new QParallelAnimationGroup(this);
    auto* fade = new QPropertyAnimation(m_opacity, "opacity", group);
    fade->setEndValue(0.0);
    fade->setDuration(gAnimationDuration);
    auto* slide = new QPropertyAnimation(this, "noticeViewTop", group);
    // This leaves the four shadow rows inside the parent, but the fade to zero hides them.
    slide->setEndValue(-kHeight);
    slide->setDuration(gAnimationDuration);
    connect(group, &QAbstractAnimation::finished, this, [this] {
        QTimer::singleShot(gDetachDelay, this, [this] { deleteLater(); });
        // Set before the centre is told, so the destructor does not report the same banner again.
        m_reported = true;
        Q_EMIT disappeared();
        QVXNotificationCenter::sharedCenter().notificationDidDisappear();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void QVXNotificationView::onClick() {
    if (m_hiding)
        return;
    if (m_action) {
        QVXNotificationCenter::sharedCenter().cancelAllNotifications();
        // Posted rather than called, with the centre as context, so the action runs after this
        // handler returns and does not depend on the banner still existing.
        QMetaObject::invokeMethod(&QVXNotificationCenter::sharedCenter(), m_action, Qt::QueuedConnection);
    }
    hideBanner();
}

// Does nothing unless the main screen is the current one. The callers here pass 60 while a banner
// comes in and 10 for the resting place.
void QVXNotificationView::animateNavButtons(int top) {
    auto* main =
        qobject_cast<QVXMainViewController*>(QVXMainWindowController::wController().currentViewController());
    if (!main)
        return;
    // Owned by the main screen, so it cannot outlive the object it animates.
    auto* animation = new QPropertyAnimation(main, "navButtonsTopSpace", main);
    animation->setEndValue(top);
    animation->setDuration(gAnimationDuration);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize QVXNotificationView::sizeHint() const {
    return {parentWidget() ? parentWidget()->width() : 800, kHeight + kShadow};
}

bool QVXNotificationView::eventFilter(QObject* watched, QEvent* event) {
    // The resize triggers resizeEvent, which lays out the children again.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        resize(parentWidget()->width(), kHeight + kShadow);
    return QWidget::eventFilter(watched, event);
}

void QVXNotificationView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void QVXNotificationView::placeChildren() {
    const int w = width();
    if (m_icon)
        m_icon->setGeometry(10, 10, kIconSide, kIconSide);
    if (m_avatar)
        m_avatar->setGeometry(10, 10, kIconSide, kIconSide);
    m_btn->setGeometry(w - kButtonSide - 16, 10, kButtonSide, kButtonSide);
    m_btn->setVisible(bool(m_action));
    // With a width of 800 and an action, the title spans 50 to 742, just where the button begins.
    // Without an action it runs to 800.
    m_titleLabel->setGeometry(50, 16, m_action ? w - 108 : w - 50, 24);
}

void QVXNotificationView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), kHeight), colorForType(m_type));
    // The shadow fades from a quarter-dark black to nothing over the rows below the strip.
    QLinearGradient shadow(0, kHeight, 0, kHeight + kShadow);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, kHeight, width(), kShadow), shadow);
}

void QVXNotificationView::mousePressEvent(QMouseEvent* event) {
    // Accepted so that the press does not travel on to the parent under the banner.
    event->accept();
    onClick();
}

// ---- Presenter ----

WindowNoticePresenter& WindowNoticePresenter::shared() {
    static WindowNoticePresenter presenter;
    return presenter;
}

void WindowNoticePresenter::install() {
    QVXNotificationCenter& center = QVXNotificationCenter::sharedCenter();
    // An already installed presenter is kept, and repeated calls change nothing.
    if (!center.presenter())
        center.setPresenter(&shared());
}

bool WindowNoticePresenter::screenIsGame() const {
    return QVXMainWindowController::wController().screenIsGame();
}

void WindowNoticePresenter::present(const Notice& notice) {
    // A notice can name its own parent widget; if that is missing or not a widget, the main
    // window's content view is used.
    QWidget* parent = qobject_cast<QWidget*>(notice.parent.data());
    if (!parent)
        parent = QVXMainWindowController::wController().contentView();
    if (!parent) {
        // No window: the notice is over at once, so that the next one is not held up.
        QMetaObject::invokeMethod(
            &QVXNotificationCenter::sharedCenter(),
            [] { QVXNotificationCenter::sharedCenter().notificationDidDisappear(); }, Qt::QueuedConnection);
        return;
    }
    // A player ID of -1 means no player, so the banner gets a category icon instead of an avatar.
    auto* banner = new QVXNotificationView(parent, notice.playerID != -1);
    banner->setNotice(notice);
    m_current = banner;
    banner->slideIn(notice.hideInterval);
}

void WindowNoticePresenter::noticesEnded() {
    // Brings the buttons back up, which hideBanner leaves undone while notices are still queued.
    QVXNotificationView::animateNavButtons(10);
}

} // namespace qv
