/*
 * Shows one screen at a time in a content area and keeps earlier ones on a stack for the back
 * button. A screen that leaves is parked under a hidden shelf widget, then either stays on the
 * stack or is deleted by retire. Changes to the stack are announced through the notification
 * centre, and the controller observes the same notification to refresh its own back button. The
 * screens are held by guarded pointers, so one destroyed elsewhere turns into null and is skipped
 * or purged.
 */
#include "ui/shell/QVXNavigationViewController.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UsageTracker.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/ShellArt.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Matches on the class name string, so renaming one of these screens means changing the list too.
// A match gives the "arrow-back" image with a white title, otherwise the grey arrow with the
// normal text colour.
bool hasDarkBackButton(const QString& screenClass) {
    static const QStringList dark{
        QStringLiteral("QVXHomeViewController"), QStringLiteral("QVXGameModeViewController"),
        QStringLiteral("QVXEditProfileViewController"), QStringLiteral("QVXChangeAccountViewController"),
        QStringLiteral("QVXMyAccountViewController")};
    return dark.contains(screenClass);
}

} // namespace

QVXNavigationViewController::QVXNavigationViewController(QWidget* parent)
    : QVXViewController(parent) {
    loadViewIfNeeded();
}

QVXNavigationViewController::~QVXNavigationViewController() {
    // The observer registered in initView captures this, so it must be gone before the object is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXNavigationViewController::initView() {
    setLayerColor(Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 8, 10, 8);
    m_backButton = new QVXRoundedButton(this);
    m_backButton->setTitle(L(QStringLiteral("Back")));
    m_backButton->setTitleColor(Qt::white);
    m_backButton->setFont(UIDefs::fontOfSize(16));
    m_backButton->setImage(ShellArt::named(QStringLiteral("arrow-back"), QSizeF(22, 22)));
    m_backButton->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_backButton->setImageSize(QSizeF(22, 22));
    m_backButton->setShadowOffset(QSizeF(0, 0));
    m_backButton->setShadowColor(Qt::transparent);
    m_backButton->setShadowBlurRadius(0);
    m_backButton->setDrawShadow(false);
    m_backButton->setRadius(0);
    m_backButton->setColor(Qt::transparent);
    m_backButton->setClickHandler([this](QVXRoundedButton*) { showPrevious(); });
    m_backButton->setFixedWidth(100);
    m_backButton->hide();
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    m_titleLabel->setMaximumWidth(500);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_titleLabel->setPalette(palette);
    bar->addWidget(m_backButton);
    bar->addStretch();
    bar->addWidget(m_titleLabel);
    bar->addStretch();
    // Balances the 100 pixel back button on the other side, which keeps the title centred while
    // the button is visible.
    bar->addSpacing(100);
    root->addLayout(bar);
    m_contentView = new QWidget(this);
    // The content area has no layout, so its resize events are watched to fit the current screen
    // by hand.
    m_contentView->installEventFilter(this);
    root->addWidget(m_contentView, 1);
    // Children of a hidden widget are not shown, so detached screens can wait here without losing
    // a parent.
    m_shelf = new QWidget(this);
    m_shelf->hide();

    NotificationCenter::defaultCenter().addObserver(
        QVXMainViewController::kNotifNavButtonStateChanged, this, [this](const Notification& n) {
            // A post without the "previous" key reads as false and hides the button.
            updateNavButtons(n.userInfo.value(QStringLiteral("previous")).toBool());
        });
}

// Returns the live screens, oldest first, leaving out entries whose screen has been destroyed.
QList<QVXViewController*> QVXNavigationViewController::stack() const {
    QList<QVXViewController*> list;
    for (const auto& s : m_stack)
        if (s)
            list.append(s);
    return list;
}

void QVXNavigationViewController::postNavState() {
    // Dead entries go first, or a stack of nulls would still offer a way back.
    m_stack.removeAll(nullptr);
    NotificationCenter::defaultCenter().post(
        QVXMainViewController::kNotifNavButtonStateChanged, nullptr,
        {{QStringLiteral("previous"), !m_stack.isEmpty()}, {QStringLiteral("next"), false}});
}

void QVXNavigationViewController::updateNavButtons(bool previous) {
    // Runs on a later pass of the event loop because callers post the state before place() sets
    // m_current; read at once, the button's look would follow the screen that is leaving. With
    // this as context, the call is dropped if the controller dies first.
    QTimer::singleShot(0, this, [this, previous] {
        if (!m_backButton)
            return;
        const bool dark = m_current && hasDarkBackButton(m_current->screenClass());
        m_backButton->setImage(ShellArt::named(
            dark ? QStringLiteral("arrow-back") : QStringLiteral("arrow-backward-grey"), QSizeF(22, 22)));
        m_backButton->setTitleColor(dark ? QColor(Qt::white) : QVColors::textOnBackground());
        m_backButton->setEnabled(previous);
        m_backButton->setVisible(previous);
    });
}

void QVXNavigationViewController::place(QVXViewController* screen, bool widthFixed) {
    m_current = screen;
    m_currentFixed = widthFixed;
    screen->setNavigationController(this);
    // setParent hides a widget, which is why show() has to follow below.
    screen->setParent(m_contentView);
    screen->loadViewIfNeeded();
    const QRect area = m_contentView->rect();
    // Centres the fixed column by splitting the spare width in two. In an area narrower than
    // kFixedWidth the offset is negative and both edges are cut off.
    if (widthFixed)
        screen->setGeometry(area.x() + (area.width() - QVXMainViewController::kFixedWidth) / 2, area.y(),
                            QVXMainViewController::kFixedWidth, area.height());
    else
        screen->setGeometry(area);
    screen->show();
    // A screen with an empty title leaves the previous text standing.
    if (!screen->titleString().isEmpty())
        setTitle(screen->titleString());
}

// Parks the current screen on the shelf with its disappear callbacks around the move. m_current
// still points to it afterwards, so the caller must replace or clear it.
void QVXNavigationViewController::detachCurrent() {
    if (!m_current)
        return;
    m_current->viewWillDisappear();
    m_current->hide();
    m_current->setParent(m_shelf);
    m_current->viewDidDisappear();
}

// Deletes a screen that nothing here refers to any more. It spares the current screen and stacked
// ones, so callers must update m_current and m_stack before calling it.
void QVXNavigationViewController::retire(QVXViewController* screen) {
    if (!screen || screen == m_current)
        return;
    for (const auto& s : m_stack)
        if (s == screen)
            return;
    // Deferred, since the call may come from a handler of the very screen being dropped.
    screen->deleteLater();
}

// With A on the stack and B current, showing C leaves A and B stacked. With addToStack false only
// A remains and B is deleted by retire. Null or the screen already shown is ignored.
void QVXNavigationViewController::showViewController(QVXViewController* screen, bool addToStack,
                                                     bool widthFixed) {
    if (!screen || screen == m_current)
        return;
    QVXViewController* old = m_current;
    detachCurrent();
    if (old && addToStack)
        m_stack.append(old);
    postNavState();
    place(screen, widthFixed);
    screen->viewWillAppear();
    screen->viewDidAppear();
    UsageTracker::shared().logEvent(QStringLiteral("screen"),
                                    {{QStringLiteral("name"), screen->screenClass()}});
    retire(old);
}

// Swaps the current screen without pushing it. The old one is deleted unless it is already on the
// stack, for instance through addCurrentViewControllerToStack.
void QVXNavigationViewController::showControllerWithCurrentRemove(QVXViewController* screen) {
    if (!screen || screen == m_current)
        return;
    postNavState();
    QVXViewController* old = m_current;
    detachCurrent();
    m_current = nullptr;
    place(screen, false);
    screen->viewWillAppear();
    screen->viewDidAppear();
    retire(old);
}

// The screen stays visible while stacked, and no state is posted, so the back button does not
// change until the next post.
void QVXNavigationViewController::addCurrentViewControllerToStack() {
    if (m_current)
        m_stack.append(m_current);
}

void QVXNavigationViewController::showPrevious() {
    m_stack.removeAll(nullptr);
    if (!m_stack.isEmpty()) {
        QPointer<QVXViewController> previous = m_stack.last();
        // The leaving screen is not pushed, so it is deleted and there is no way forward to it.
        showViewController(previous, false);
        // Removed only after the switch, during which the posted state still counted this entry.
        // The post below corrects it: with a single stacked screen, true is sent first and then
        // false.
        m_stack.removeAll(previous);
    }
    postNavState();
}

void QVXNavigationViewController::clearStack() {
    const auto dropped = m_stack;
    // Emptied before the loop, because retire keeps whatever it still finds on the stack. The copy
    // holds the screens to drop.
    m_stack.clear();
    postNavState();
    for (const auto& s : dropped)
        retire(s);
}

// Drops the current screen and the whole stack. Unlike detachCurrent, it calls neither disappear
// callback.
void QVXNavigationViewController::clean() {
    const auto dropped = m_stack;
    m_stack.clear();
    QVXViewController* old = m_current;
    if (old) {
        old->hide();
        old->setParent(m_shelf);
    }
    // Must come before retire(old), which would otherwise spare the screen as the current one.
    m_current = nullptr;
    postNavState();
    retire(old);
    for (const auto& s : dropped)
        retire(s);
}

// Walks from the newest entry back to the first live one and leaves the stack unchanged.
QVXViewController* QVXNavigationViewController::getPreviousViewController() const {
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

bool QVXNavigationViewController::screenIsDuels() const {
    return m_current && m_current->screenClass() == QLatin1String("QVXDuelPageViewController");
}

void QVXNavigationViewController::setTitle(const QString& title) {
    m_titleLabel->setMaximumWidth(500);
    m_titleLabel->setText(title);
}

// Passes the panel's own appearance on to the screen inside it.
void QVXNavigationViewController::viewWillAppear() {
    if (m_current)
        m_current->viewWillAppear();
}

void QVXNavigationViewController::viewDidAppear() {
    if (m_current)
        m_current->viewDidAppear();
}

bool QVXNavigationViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_contentView && event->type() == QEvent::Resize && m_current) {
        const QRect area = m_contentView->rect();
        // Repeats the geometry rule of place(), so the two must be changed together.
        if (m_currentFixed)
            m_current->setGeometry(area.x() + (area.width() - QVXMainViewController::kFixedWidth) / 2,
                                   area.y(), QVXMainViewController::kFixedWidth, area.height());
        else
            m_current->setGeometry(area);
    }
    return QVXViewController::eventFilter(watched, event);
}

} // namespace qv
