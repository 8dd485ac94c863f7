/*
 * Runs the one main window: it places screens, popups and the activity overlay, and decides when a
 * screen may be deleted. Screens come in through placeScreen and replaceScreen; popups come in
 * through placePopup, placePopupOn and placeModalPopup, which meet in attachPopup. m_stack and
 * m_stackPopup keep earlier ones alive without a parent. A dropped screen goes to retire, which
 * spares what isHeld still finds, so the members must be updated before retire is called.
 * handleError turns errors into popups and, for some codes, into a change of screen.
 */
#include "ui/shell/QVXMainWindowController.h"

#include "ui/kit/UINotifications.h"
#include "ui/shell/DeveloperPopup.h"

#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "platform/SoftwareUpdater.h"
#include "platform/UsageTracker.h"
#include "server/CoreServer.h"
#include "server/QVErrors.h"
#include "session/ConnectionWatch.h"
#include "session/QVCore.h"
#include "shell/URLManager.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/ClickVeil.h"
#include "ui/shell/ConnectionNotice.h"
#include "ui/shell/IntroSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PlaceholderScreen.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ReconnectSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/ShellAccounts.h"
#include "ui/shell/WebPageSetup.h"
#include "ui/shell/WindowActivityOverlay.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMainWindow>
#include <QNetworkReply>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <memory>

namespace qv {

namespace {

// These names are compared with screenClass(), and kWebScreen also creates the help page, so they
// must match the names the screens are registered under.
const QString kWebScreen = QStringLiteral("QVXWebViewController");
const QString kModernWebScreen = QStringLiteral("QVXWKWebViewController");
const QString kSettingsScreen = QStringLiteral("QVXSettingsViewController");
const QString kNoticeScreen = QStringLiteral("QVXPopupNotifViewController");
// The size for web and settings popups when the window has room; layoutPopup cuts it down to the
// content area.
constexpr QSize kLargePopupSize(800, 600);
constexpr double kPopupRadius = 5;
constexpr qreal kVeilAlpha = 0.75;

// The keypad flag is removed before comparing, so a key sent with it still counts. The modifiers
// must match exactly: Ctrl+W closes, while Ctrl+Shift+W does not pass that test. The last test
// adds the platform's own close shortcut.
bool isCloseKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_W && mods == Qt::ControlModifier) || key->matches(QKeySequence::Close);
}

// Returns the holder itself by reference, so that wController can fill it and resetShared can
// empty it.
std::unique_ptr<QVXMainWindowController>& instance() {
    static std::unique_ptr<QVXMainWindowController> shared;
    return shared;
}

// A null screen belongs to no class, so the current screen or popup can be passed without a check.
bool isClass(const QVXViewController* screen, const QString& name) {
    return screen && screen->screenClass() == name;
}

// A null screen would match an entry whose screen has been deleted, so the callers rule out null
// first.
template <typename List> bool holds(const List& list, const QVXViewController* screen) {
    for (const auto& entry : list)
        if (entry == screen)
            return true;
    return false;
}

} // namespace

QVXMainWindowController& QVXMainWindowController::wController() {
    // Main thread only: the function-local static gives the one-time guard.
    auto& shared = instance();
    if (!shared)
        shared.reset(new QVXMainWindowController());
    return *shared;
}

QVXViewController* QVXMainWindowController::vController() {
    return wController().mainViewController();
}

// Destroys the controller, so references obtained earlier from wController() must not be used
// again. The next call to wController() builds a new one without a window.
void QVXMainWindowController::resetShared() {
    instance().reset();
}

QVXMainWindowController::QVXMainWindowController()
    : m_closeKeys(this)
    , m_popupFocus(this)
    , m_infoPopup(
          [](const QString& title, const QString& message, const QString& button, std::function<void()> ok) {
              QVXPopupManager::sharedManager().showInfoPopup(title, message, button, std::move(ok));
          }) {
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(kWindowWillResize, this,
                       [this](const Notification& n) { windowWillResizing(n.userInfo); });
    // These notices come after the change, so the overlay is measured against the window itself.
    // The resize notice above comes before it and brings the new size in its user info.
    for (const QString& name :
         {kWindowDidResize, kNotifWindowDidExitFullScreen, kNotifWindowDidEnterFullScreen})
        center.addObserver(name, this, [this](const Notification&) { fitActivityToWindow(); });
}

// Installed on the application while a freely closable popup is up, so it sees the keys of all
// windows and must pick out those of the main window. The widget test comes first because the cast
// below depends on it. A key that closed the popup is swallowed.
bool QVXMainWindowController::CloseKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    QVXMainWindowController& controller = *m_controller;
    if (static_cast<QWidget*>(watched)->window() != controller.m_window ||
        !isCloseKey(static_cast<QKeyEvent*>(event)))
        return false;
    return controller.closeFreePopup();
}

// Watches the whole application while a popup is attached and reacts only to focus that came by
// Tab or Shift+Tab. Focus set by a click or by code, focus inside the popup and focus in another
// window are left alone.
bool QVXMainWindowController::PopupFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QVXViewController* popup = m_controller->m_currentPopup;
    if (!popup || !popup->isVisible() || widget->window() != m_controller->m_window || widget == popup ||
        popup->isAncestorOf(widget))
        return false;
    // Tab went on past the popup's last control (or back past its first), to one under the veil:
    // it comes round to the popup's first control (or its last) instead.
    QWidgetList controls;
    // The number of widgets bounds the walk, so the loop ends even if the focus chain never comes
    // back to the popup.
    const qsizetype chainLength = widget->window()->findChildren<QWidget*>().size() + 1;
    QWidget* w = popup->nextInFocusChain();
    for (qsizetype i = 0; w != popup && i < chainLength; ++i, w = w->nextInFocusChain()) {
        // Controls that are hidden, disabled or not reachable by Tab are passed over, and so are
        // those with a focus proxy, as they would hand the focus on to another widget.
        if (popup->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            controls.append(w);
    }
    // With nothing to focus in the popup, the invisible holder takes the focus, so it does not
    // stay on a control under the veil. Focus set on one of the popup's controls comes through
    // this filter again and passes, as that widget lies inside the popup.
    if (controls.isEmpty())
        m_controller->focusHolder()->setFocus(Qt::OtherFocusReason);
    else
        (reason == Qt::TabFocusReason ? controls.first() : controls.last())->setFocus(reason);
    // The control behind never gets this focus event; the focus has already moved on.
    return true;
}

QVXMainWindowController::~QVXMainWindowController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_window)
        m_window->removeEventFilter(this);
    // Screens held but not shown have no parent: they go with the controller.
    QList<QPointer<QVXViewController>> held = m_stack + m_stackPopup;
    // A screen can be listed twice, as the current one and as a stack entry. The list holds
    // QPointers, so the first delete clears the other entry and nothing is deleted twice.
    held << m_current << m_main << m_currentPopup;
    // The content is taken out before the popover is deleted, so that it is judged like the other
    // held screens and does not go with its frame.
    if (m_popover)
        held << m_popover->takeContent();
    delete m_popover.data();
    for (const auto& screen : held)
        if (screen && !screen->parent())
            delete screen.data();
}

// Moves the controller to a window and builds its content there: the connection notice above, the
// stacked screens below. Passing the same window again does nothing, and null only lets go of the
// old one. Until a window is set, screens and popups are recorded but not shown.
void QVXMainWindowController::setWindow(QMainWindow* window) {
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    // The new window has not been fixed in size yet. If a resize block is in force,
    // applyResizeBlock at the end puts it on this window too.
    m_fixedSize = false;
    if (!window)
        return;
    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("contentView"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_connectionNotice = new ConnectionNotice(content);
    layout->addWidget(m_connectionNotice);
    m_screens = new QStackedWidget(content);
    layout->addWidget(m_screens);
    window->setCentralWidget(content);
    m_content = content;
    content->installEventFilter(this);
    window->installEventFilter(this);
    // Read directly and not through setMinimised, so no screen is told that it appeared or
    // disappeared.
    m_minimised = window->isMinimized();
    applyResizeBlock();
}

QLabel* QVXMainWindowController::connectionNotice() const {
    return m_connectionNotice;
}

// ---- Window-level screens ----

void QVXMainWindowController::showLaunch() {
    // m_main is cleared before the startup screen opens, because isHeld would otherwise keep the
    // old main screen. It is retired last, once another screen has become current; if none did, it
    // is still m_current and survives.
    QVXViewController* old = m_main;
    m_main = nullptr;
    open(QStringLiteral("QVXStartupViewController"), ScreenPlace::window());
    retire(old);
}

// Returns to the one main screen, built on first need and kept in m_main, so its content is as the
// user left it. The old history is copied and cleared first but retired only after the switch,
// when the screen that was current no longer counts as held.
void QVXMainWindowController::showMain() {
    const auto dropped = m_stack;
    m_stack.clear();
    if (!m_main)
        m_main = ScreenFactory::create(QStringLiteral("QVXMainViewController"));
    showViewController(m_main);
    retireAll(dropped);
    // The factory hands out a plain screen; one that does not offer MainScreen is shown and
    // nothing more is asked of it.
    auto* main = dynamic_cast<MainScreen*>(m_main.data());
    if (!main)
        return;
    const QVXViewController* current = main->getCurrentViewController();
    const QString content = current ? current->screenClass() : QString();
    // The main screen may still show one of these two from before; then it goes back one step in
    // its own content history.
    if (content == QLatin1String("QVXPerPairSettingViewController") ||
        content == QLatin1String("QVXSeriesTournamentViewController"))
        main->showPrevious();
}

void QVXMainWindowController::showAdmin() {
    DeveloperPopup::showAdmin();
}

void QVXMainWindowController::openIntro(const std::optional<QString>& pseudo,
                                        const std::optional<QString>& password) {
    open(QStringLiteral("QVXIntroViewController"), IntroSetup{pseudo, password}, ScreenPlace::window(true));
}

// Chooses the way back in from the flag, the message and the stored accounts. With two accounts,
// flag false, a message and no stored password, the reconnect screen opens with the message. With
// no account and flag false, the launch screen opens. The remaining cases reach the sign-in
// screen, with the intro placed first when flag is true and the current account has no password.
void QVXMainWindowController::openLoginView(bool flag, const QString& message) {
    QVLog::info(QStringLiteral("openLoginView"));
    QVariantMap attributes;
    if (!message.isEmpty())
        attributes.insert(QStringLiteral("message"), message);
    UsageTracker::shared().logEvent(QStringLiteral("openLoginView"), attributes);

    // Without an account store the count is 0. The conditions below test the count before they use
    // m_accounts, so a null store is not dereferenced.
    const int accounts = m_accounts ? m_accounts->numberOfAccounts() : 0;
    if (accounts > 0 && !flag && !message.isEmpty() && !m_accounts->currentHasPassword()) {
        open(QStringLiteral("QVXReconnectViewController"), ReconnectSetup{message}, ScreenPlace::window());
        return;
    }
    if (accounts == 0 && !flag) {
        showLaunch();
        return;
    }
    // Cleared before the new screen opens and retired after it, for the same reason as in
    // showLaunch.
    QVXViewController* old = m_main;
    m_main = nullptr;
    if (flag && accounts > 0 && !m_accounts->currentHasPassword()) {
        // No keyring kept the password, and a guest never knew his: alone, the sign-in screen would
        // leave him no road. The intro stands behind it, as when he had answered Yes there.
        clearStack();
        openIntro(std::nullopt, std::nullopt);
        open(QStringLiteral("QVXSignInViewController"), ScreenPlace::window(true));
    } else {
        open(QStringLiteral("QVXSignInViewController"), ScreenPlace::window());
    }
    retire(old);
    // Comes last, so the message lies over the sign-in screen already in place.
    if (!message.isEmpty() && m_infoPopup)
        m_infoPopup(L(QStringLiteral("Information")), message, L(QStringLiteral("Close")), {});
}

// Makes a screen the current one, optionally adding it to the history. Placing the current screen
// again does nothing, so it gets no second round of appear calls.
void QVXMainWindowController::placeScreen(QVXViewController* screen, bool addToStack) {
    if (!screen || screen == m_current)
        return;
    QVXViewController* old = m_current;
    // While the window is minimised the screens have already been told that they disappeared, so
    // the calls are left out here and below. setMinimised tells whichever screen is current on
    // restoring that it appears.
    if (old && !m_minimised) {
        old->viewWillDisappear();
        old->viewDidDisappear();
    }
    // The new screen goes on the stack, not the old one, so the top is normally the screen being
    // shown. showPrevious counts on this.
    if (addToStack)
        m_stack.append(screen);
    detachScreen(old);
    m_current = screen;
    installScreen(screen);
    if (!m_minimised) {
        screen->viewWillAppear();
        screen->viewDidAppear();
    }
    // The old screen stops being held only when m_current has moved on, so this must follow the
    // assignment. If it is still in m_stack it lives on, hidden and without a parent.
    retire(old);
    QVXPopupManager::sharedManager().closeBubbleOutOfSight();
}

// Swaps the screen without touching m_stack. The replaced screen is deleted unless the history or
// another member still holds it.
void QVXMainWindowController::replaceScreen(QVXViewController* screen) {
    if (!screen || screen == m_current)
        return;
    QVXViewController* old = m_current;
    if (old && !m_minimised)
        old->viewWillDisappear();
    detachScreen(old);
    m_current = nullptr;
    m_current = screen;
    installScreen(screen);
    if (!m_minimised) {
        screen->viewWillAppear();
        screen->viewDidAppear();
    }
    retire(old);
}

// With [A, B], B is taken off, A is shown and B is retired, leaving [A]. With fewer than two
// entries there is nothing to go back to. B leaves the stack before the switch, as otherwise it
// would still count as held.
void QVXMainWindowController::showPrevious() {
    if (m_stack.size() < 2)
        return;
    QVXViewController* below = m_stack.at(m_stack.size() - 2);
    QPointer<QVXViewController> top = m_stack.takeLast();
    showViewController(below);
    retire(top);
}

// The members are cleared before retiring, because retire asks isHeld. The screen now shown
// survives, as it is still m_current.
void QVXMainWindowController::clearStack() {
    const auto dropped = m_stack;
    m_stack.clear();
    retireAll(dropped);
}

bool QVXMainWindowController::screenIsLogin() const {
    return isClass(m_current, QStringLiteral("QVXSignInViewController"));
}

bool QVXMainWindowController::screenIsGame() const {
    return isClass(m_current, QStringLiteral("GameViewControllerX"));
}

// Entries whose screen was deleted elsewhere are left out, so the list can be shorter than
// m_stack.
QList<QVXViewController*> QVXMainWindowController::stack() const {
    QList<QVXViewController*> out;
    for (const auto& s : m_stack)
        if (s)
            out.append(s);
    return out;
}

// Before a window is set there is no stacked widget and the screen is only recorded by the caller.
// The view is loaded before it is added, so it is complete when it becomes visible.
void QVXMainWindowController::installScreen(QVXViewController* screen) {
    if (!m_screens)
        return;
    screen->loadViewIfNeeded();
    m_screens->addWidget(screen);
    m_screens->setCurrentWidget(screen);
    screen->show();
}

// Works only on a screen that sits in the stacked widget. Once it has no parent the window no
// longer deletes it; retire or the destructor has to.
void QVXMainWindowController::detachScreen(QVXViewController* screen) {
    if (!screen || !m_screens || screen->parentWidget() != m_screens)
        return;
    m_screens->removeWidget(screen);
    screen->hide();
    screen->setParent(nullptr);
}

// ---- Popups ----

void QVXMainWindowController::placePopup(QVXViewController* popup, bool addToStack, bool boardCentering) {
    if (!popup || popup == m_currentPopup)
        return;
    // The veil goes up before the popup is attached, since attachPopup raises the popup above
    // whatever is there.
    addNoclickView();
    if (addToStack)
        m_stackPopup.append(popup);
    if (!popup->hasLayer())
        popup->setLayerColor(Qt::white);
    // A radius of 0 counts as not chosen and becomes 5; another radius set by the popup is kept,
    // as is its own layer colour above.
    if (popup->cornerRadius() == 0)
        popup->setCornerRadius(kPopupRadius);
    attachPopup(popup, boardCentering ? PopupPlacement::Board : PopupPlacement::Centred, nullptr);
}

// Centres the popup on a given view and adds a shadow. White and the standard radius are applied
// whatever the popup had, unlike in placePopup. It does not join m_stackPopup, so it is deleted
// once replaced or closed unless something else holds it. The popup owns the shadow.
void QVXMainWindowController::placePopupOn(QVXViewController* popup, QWidget* view) {
    if (!popup || popup == m_currentPopup)
        return;
    closePopover();
    addNoclickView();
    popup->setLayerColor(Qt::white);
    popup->setCornerRadius(kPopupRadius);
    auto* shadow = new QGraphicsDropShadowEffect(popup);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(5);
    shadow->setOffset(0, 0);
    popup->setGraphicsEffect(shadow);
    attachPopup(popup, PopupPlacement::OnView, view);
}

// Lays the popup over the whole content area and so puts up no veil of its own.
void QVXMainWindowController::placeModalPopup(QVXViewController* popup, bool addToStack) {
    if (!popup || popup == m_currentPopup)
        return;
    closePopover();
    if (addToStack)
        m_stackPopup.append(popup);
    attachPopup(popup, PopupPlacement::Covering, nullptr);
}

// The common end of the three ways to place a popup. It takes the old popup out, records the new
// one with its placement and anchor, which layoutPopup reads, then loads, shows and raises it.
// Without a content area the popup is recorded but not shown.
void QVXMainWindowController::attachPopup(QVXViewController* popup, PopupPlacement placement,
                                          QWidget* anchor) {
    QPointer<QVXViewController> previous = m_currentPopup;
    if (previous && !m_minimised)
        previous->viewWillDisappear();
    detachCurrentPopup();
    m_currentPopup = popup;
    m_placement = placement;
    m_popupAnchor = anchor;
    popup->loadViewIfNeeded();
    if (!m_minimised)
        popup->viewWillAppear();
    popup->installEventFilter(this);
    qApp->installEventFilter(&m_popupFocus);
    // popupLetsGo looks at m_currentPopup, so this test has to follow the assignment above. Popups
    // that must be answered get the focus filter but not the close keys.
    if (popupLetsGo())
        qApp->installEventFilter(&m_closeKeys);
    if (m_content) {
        popup->setParent(m_content);
        layoutPopup();
        popup->show();
        popup->raise();
    }
    if (!m_minimised)
        popup->viewDidAppear();
    // The replaced popup survives if m_stackPopup still lists it; otherwise it is deleted now that
    // it is no longer current.
    retire(previous);
    QVXPopupManager::sharedManager().closeBubbleOutOfSight();
}

// Takes the popup out of the window without deleting it; the caller retires it. The filters
// installed by attachPopup are removed here, so the two methods must stay in step.
void QVXMainWindowController::detachCurrentPopup() {
    QVXViewController* popup = m_currentPopup;
    m_currentPopup = nullptr;
    if (!popup)
        return;
    qApp->removeEventFilter(&m_closeKeys);
    qApp->removeEventFilter(&m_popupFocus);
    popup->removeEventFilter(this);
    // Hidden with its focus, it would hand the focus to the next control of the window, the back
    // button first, which would wear its focus frame.
    if (popup->isAncestorOf(QApplication::focusWidget()) || popup->hasFocus())
        focusHolder()->setFocus(Qt::OtherFocusReason);
    popup->hide();
    popup->setParent(nullptr);
}

void QVXMainWindowController::layoutPopup() {
    QVXViewController* popup = m_currentPopup;
    if (!popup || !m_content)
        return;
    // A covering popup takes the whole area, whatever size it asks for.
    if (m_placement == PopupPlacement::Covering) {
        popup->setGeometry(m_content->rect());
        return;
    }
    // The popup's wished size, raised to its minimum and then cut to its maximum.
    QSize size = popup->sizeHint().expandedTo(popup->minimumSize()).boundedTo(popup->maximumSize());
    // In a content area of 700 by 500, a web or settings popup gets 700 by 500 instead of 800 by
    // 600. A centred popup wishing 900 by 400 gets 700 by 400, or 750 by 400 if its minimum width
    // is 750. One placed on a view keeps its own size.
    if (m_placement != PopupPlacement::OnView &&
        (isClass(popup, kWebScreen) || isClass(popup, kModernWebScreen) || isClass(popup, kSettingsScreen))) {
        // Never larger than the window's content: a popup cut off at the edges loses its way out.
        size = kLargePopupSize.boundedTo(m_content->size());
        popup->setFixedSize(size);
    } else if (m_placement == PopupPlacement::Centred) {
        // The same for any other popup that would outgrow the window, as far as its own minimum allows.
        size = size.boundedTo(m_content->size()).expandedTo(popup->minimumSize());
    }
    popup->resize(size);
    positionPopup();
}

void QVXMainWindowController::positionPopup() {
    QVXViewController* popup = m_currentPopup;
    if (!popup || !m_content || m_placement == PopupPlacement::Covering)
        return;
    QWidget* target = nullptr;
    switch (m_placement) {
    case PopupPlacement::Centred:
        target = m_content;
        break;
    case PopupPlacement::Board:
        // When the current screen has no board there is no target, and the popup stays where it
        // is.
        target = m_current ? m_current->boardView() : nullptr;
        break;
    case PopupPlacement::OnView:
        target = m_popupAnchor;
        break;
    case PopupPlacement::Covering:
        break;
    }
    if (!target)
        return;
    // Both corners are taken in window coordinates and subtracted, which gives the target's place
    // inside m_content, the popup's parent. A target at (300, 200) with the content at (0, 30)
    // starts at (300, 170). If it measures 200 by 100, a popup of 100 by 60 lands at (350, 190).
    const QRect frame(target->mapTo(m_window, QPoint(0, 0)) - m_content->mapTo(m_window, QPoint(0, 0)),
                      target->size());
    QRect rect(QPoint(0, 0), popup->size());
    rect.moveCenter(frame.center());
    popup->move(rect.topLeft());
}

// Turns the popup already attached, for instance a covering one, into a centred one with a veil.
// The new veil is raised above everything at first, so the popup has to be raised again at the
// end.
void QVXMainWindowController::showCurrentPopup() {
    QVXViewController* popup = m_currentPopup;
    if (!popup)
        return;
    popup->setLayerColor(Qt::white);
    if (popup->cornerRadius() == 0)
        popup->setCornerRadius(kPopupRadius);
    addNoclickView();
    m_placement = PopupPlacement::Centred;
    if (isClass(popup, kWebScreen))
        popup->setFixedSize(kLargePopupSize);
    layoutPopup();
    popup->raise();
}

// Closes the current popup and, with clearStack, drops the stacked ones too. Without it a popup
// still in m_stackPopup is hidden but stays alive for a later return. detachCurrentPopup clears
// m_currentPopup before anything is retired, or the popup would still count as held.
void QVXMainWindowController::closePopup(bool clearStack) {
    removeNoclickView();
    QPointer<QVXViewController> popup = m_currentPopup;
    if (popup && !m_minimised) {
        popup->viewWillDisappear();
        popup->viewDidDisappear();
    }
    detachCurrentPopup();
    QList<QPointer<QVXViewController>> dropped;
    if (clearStack) {
        dropped = m_stackPopup;
        m_stackPopup.clear();
    }
    dropped << popup;
    retireAll(dropped);
}

void QVXMainWindowController::clearPopupStack() {
    const auto dropped = m_stackPopup;
    m_stackPopup.clear();
    retireAll(dropped);
}

// With [A, B], A is put up covering the content, then B is taken off the stack and retired. During
// the switch B still counts as held, so it is let go only here. With fewer than two entries
// nothing happens.
void QVXMainWindowController::showPreviousPopup() {
    if (m_stackPopup.size() < 2)
        return;
    QVXViewController* below = m_stackPopup.at(m_stackPopup.size() - 2);
    showModalPopup(below, false);
    QPointer<QVXViewController> top = m_stackPopup.takeLast();
    retire(top);
}

// Goes back to the oldest popup: from [A, B, C], A is shown again and B and C are retired. The
// list of dropped popups still contains A, but A is current by then, so retire passes over it. An
// empty stack just closes what is open.
void QVXMainWindowController::showFirstPopup() {
    if (m_stackPopup.isEmpty()) {
        closePopup();
        return;
    }
    const auto dropped = m_stackPopup;
    QVXViewController* first = dropped.first();
    m_stackPopup.clear();
    showPopup(first, true);
    retireAll(dropped);
}

// Keeps a popup alive while another takes its place, by listing it where isHeld looks. A popup
// already listed is not added twice.
void QVXMainWindowController::holdPopup(QVXViewController* popup) {
    if (popup && !holds(m_stackPopup, popup))
        m_stackPopup.append(popup);
}

// Ends a hold. The popup is deleted unless it is still current; then it stays until it is closed
// or replaced.
void QVXMainWindowController::releasePopup(QVXViewController* popup) {
    if (!popup)
        return;
    m_stackPopup.removeAll(popup);
    retire(popup);
}

// Returns a function that brings the present popup back later. Without a popup the function is
// empty and calling it would throw, so the caller has to test it first.
std::function<void()> QVXMainWindowController::keepCurrentPopup() {
    const QPointer<QVXViewController> kept(m_currentPopup);
    if (!kept)
        return {};
    // One the stack holds already keeps its place there.
    const bool stacked = holds(m_stackPopup, kept);
    if (!stacked)
        holdPopup(kept);
    return [this, kept, stacked] {
        if (!kept)
            return;
        if (m_currentPopup != kept)
            showPopup(kept);
        // Released only after it is shown again; in the other order retire would delete it. An
        // entry that was on the stack beforehand stays there.
        if (!stacked)
            releasePopup(kept);
    };
}

// Index 0 is the oldest popup. An index outside the stack gives null.
QVXViewController* QVXMainWindowController::getPopupAtIndex(qsizetype index) const {
    if (index < 0 || index >= m_stackPopup.size())
        return nullptr;
    return m_stackPopup.at(index);
}

// Names the popups that may be dismissed by Escape, by the close shortcuts or by a click on the
// veil. Others have to be closed by their own controls. Without a popup the answer is false.
bool QVXMainWindowController::popupLetsGo() const {
    const QVXViewController* popup = m_currentPopup;
    return qobject_cast<const PlaceholderScreen*>(popup) || isClass(popup, kWebScreen) ||
           isClass(popup, kModernWebScreen) || isClass(popup, kSettingsScreen) ||
           isClass(popup, kNoticeScreen);
}

// The result tells the key filter whether the key was used up.
bool QVXMainWindowController::closeFreePopup() {
    if (!popupLetsGo())
        return false;
    // The settings window goes with whatever it opened above it.
    closePopup(isClass(m_currentPopup, kSettingsScreen));
    return true;
}

bool QVXMainWindowController::currentPopupIsWeb() const {
    return isClass(m_currentPopup, kWebScreen);
}

// ---- Overlay ----

void QVXMainWindowController::addNoclickView() {
    // The old veil goes first, so two never lie on top of each other and darken the window twice.
    removeNoclickView();
    if (!m_content)
        return;
    auto* veil = new ClickVeil(QVColors::textOnBackground(), kVeilAlpha, m_content);
    veil->setGeometry(m_content->rect());
    // A click beside the popup closes it only when popupLetsGo agrees; otherwise the veil just
    // absorbs it.
    connect(veil, &ClickVeil::pressed, this, [this] { closeFreePopup(); });
    veil->show();
    veil->raise();
    // The line that says the server is away stays readable over the veil; the popup, raised
    // next, still lies above both.
    if (m_connectionNotice)
        m_connectionNotice->raise();
    m_background = veil;
}

void QVXMainWindowController::removeNoclickView() {
    if (m_background) {
        m_background->hide();
        // Deleted later, not at once: a click on the veil reaches this method from the veil's own
        // signal, so the veil must outlive the call.
        m_background->deleteLater();
    }
    m_background = nullptr;
}

// ---- Activity ----

ActivityToken QVXMainWindowController::holdActivity() {
    // Holds are counted, so overlapping work shares one overlay. Two holds make 2, the first
    // release leaves 1 and the overlay stays, the second makes 0 and takes it down.
    ++m_activityHolds;
    raiseActivity();
    const QPointer<QVXMainWindowController> self(this);
    return ActivityToken([self] {
        if (!self)
            return;
        if (--self->m_activityHolds == 0)
            self->dropActivity();
    });
}

// Puts one overlay over the whole window, blocks resizing and locks the menu. dropActivity undoes
// the same things, so a change here needs its counterpart there.
void QVXMainWindowController::raiseActivity() {
    if (m_activity || !m_window)
        return;
    auto* overlay = new WindowActivityOverlay(m_window);
    m_activity = overlay;
    fitActivityToWindow();
    setResizable(false);
    if (m_appDelegate) {
        m_appDelegate->setMenuItemHidden(14, true);
        m_appDelegate->setLockMenuItemsQV(true);
    }
    // Noted before the overlay takes the focus. With the focus on the overlay, keys no longer go
    // to the control beneath that had it.
    m_focusBeforeActivity = QApplication::focusWidget();
    overlay->show();
    overlay->raise();
    overlay->setFocus();
}

void QVXMainWindowController::dropActivity() {
    if (m_activity) {
        // The focus goes back where it was; hidden with it, the overlay would hand it to the next
        // control of the window, the back button first, which would wear its focus frame.
        if (m_activity->hasFocus()) {
            QWidget* before = m_focusBeforeActivity;
            // The earlier widget may have been deleted, hidden or moved to another window during
            // the wait; then the invisible holder takes the focus. If the focus has already left
            // the overlay, for instance for a popup, it is not moved at all.
            if (before && before->isVisible() && before->window() == m_window)
                before->setFocus(Qt::OtherFocusReason);
            else
                focusHolder()->setFocus(Qt::OtherFocusReason);
        }
        m_activity->hide();
        m_activity->deleteLater();
    }
    m_activity = nullptr;
    setResizable(true);
    if (m_appDelegate) {
        m_appDelegate->setMenuItemHidden(14, false);
        m_appDelegate->setLockMenuItemsQV(false);
    }
}

// An invisible resting place for the focus. It has no size, Tab does not stop at it, and it is
// shown because a hidden widget cannot hold the focus. It is built again when the main window has
// changed.
QWidget* QVXMainWindowController::focusHolder() {
    if (!m_focusHolder || m_focusHolder->window() != m_window) {
        delete m_focusHolder.data();
        m_focusHolder = new QWidget(m_window);
        m_focusHolder->setObjectName(QStringLiteral("focusHolder"));
        m_focusHolder->setFocusPolicy(Qt::ClickFocus);
        m_focusHolder->setFixedSize(0, 0);
        m_focusHolder->show();
    }
    return m_focusHolder;
}

// No layout manages the overlay, so its size is set by hand after each change of the window.
void QVXMainWindowController::fitActivityToWindow() {
    if (m_activity && m_window)
        m_activity->setGeometry(m_window->rect());
}

// Gives the overlay the coming size ahead of the window. A notice without a size yields an invalid
// QSize and is ignored.
void QVXMainWindowController::windowWillResizing(const QVariantMap& userInfo) {
    if (!m_activity || !m_window || userInfo.isEmpty())
        return;
    const QSize size = userInfo.value(QStringLiteral("size")).toSizeF().toSize();
    if (size.isValid())
        m_activity->setGeometry(QRect(QPoint(0, 0), size));
}

// ---- Window state ----

void QVXMainWindowController::disableWindowResizing(bool disable) {
    setResizable(!disable);
}

void QVXMainWindowController::setResizable(bool resizable) {
    m_resizeBlocked = !resizable;
    applyResizeBlock();
}

void QVXMainWindowController::applyResizeBlock() {
    // Fixed sizes, not window flags: changing the flags re-creates and hides the native window. A
    // maximized or full-screen window is left as it is: a fixed size takes it out of that state.
    if (!m_window)
        return;
    // The wish stays in m_resizeBlocked even when it cannot be applied. A block asked for while
    // maximized takes hold when the window returns to normal, since the window state event calls
    // this again.
    const bool fix =
        m_resizeBlocked && !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    // Only a change goes further. Fixing a window twice would save the fixed size, say 1024 by
    // 720, as its limits, and releasing it would leave it stuck at that size.
    if (fix == m_fixedSize)
        return;
    if (fix) {
        m_savedMinimum = m_window->minimumSize();
        m_savedMaximum = m_window->maximumSize();
        m_window->setFixedSize(m_window->size());
    } else {
        m_window->setMinimumSize(m_savedMinimum);
        m_window->setMaximumSize(m_savedMaximum);
    }
    m_fixedSize = fix;
}

bool QVXMainWindowController::isFullScreen() const {
    return m_window && m_window->isFullScreen();
}

// ---- Help ----

QVXViewController* QVXMainWindowController::helpViewController(const QString& anchor, bool showCloseBtn) {
    // Builds the help page and leaves showing it to the caller. An empty anchor means the whole
    // help and is counted as "Global".
    const QString language = L(QStringLiteral("helpLng"), QStringLiteral("LocalizedHelpers"));
    UsageTracker::shared().logContentView(anchor.isEmpty() ? QStringLiteral("Global") : anchor,
                                          QStringLiteral("Help"), QString(),
                                          {{QStringLiteral("language"), language}});
    WebPageSetup setup;
    setup.url = URLManager::shared().getFAQURLWithAnchor(anchor).value_or(QUrl());
    setup.showCloseBtn = showCloseBtn;
    QVXViewController* web = ScreenFactory::create(kWebScreen, setup);
    // QVXMainViewController::showHelp recognises the help page by this title, so both must use the
    // same text.
    if (web)
        web->setTitleString(L(QStringLiteral("Help")));
    return web;
}

void QVXMainWindowController::openHelp(const QString& anchor) {
    showPopup(helpViewController(anchor, true));
}

// ---- Lifetime of screens ----

bool QVXMainWindowController::isHeld(const QVXViewController* screen) const {
    // Null counts as held, which lets retire ignore it. These are the places that keep a screen
    // alive; a new member that stores one must be added here, or retire would delete a screen
    // still in use.
    if (!screen)
        return true;
    return screen == m_current || screen == m_main || screen == m_currentPopup || holds(m_stack, screen) ||
           holds(m_stackPopup, screen) || (m_popover && m_popover->content() == screen);
}

void QVXMainWindowController::retire(QVXViewController* screen) {
    if (!screen || isHeld(screen))
        return;
    screen->hide();
    // Deletion waits for the event loop, because the call may come from one of the screen's own
    // handlers. Until then the screen is only hidden.
    screen->deleteLater();
}

void QVXMainWindowController::retireAll(const QList<QPointer<QVXViewController>>& screens) {
    // An entry already deleted reads as null and is skipped.
    for (const auto& screen : screens)
        retire(screen);
}

// ---- Window events ----

void QVXMainWindowController::setMinimised(bool minimised) {
    // Window state events also come for maximizing and full screen, so an unchanged value must not
    // reach the screens a second time.
    if (minimised == m_minimised)
        return;
    m_minimised = minimised;
    // The screens see minimising as leaving and restoring as coming back, once each way.
    QList<QVXViewController*> shown;
    if (m_current)
        shown << m_current;
    if (m_currentPopup)
        shown << m_currentPopup;
    for (QVXViewController* screen : shown) {
        if (minimised) {
            screen->viewWillDisappear();
            screen->viewDidDisappear();
        } else {
            screen->viewWillAppear();
            screen->viewDidAppear();
        }
    }
}

// Watches three objects: the popup for its own size, the content area for a new size or layout,
// and the window for size and state. It only reacts and lets the events go on to their receivers.
bool QVXMainWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_currentPopup && event->type() == QEvent::Resize) {
        // A popup that sizes itself (a picture once loaded) stays centred.
        positionPopup();
    } else if (watched == m_content &&
               (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        if (m_background)
            m_background->setGeometry(m_content->rect());
        // The connection notice shares the layout with the screens, and a layout request comes
        // through here too, so the popup is sized and centred afresh.
        layoutPopup();
    } else if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            fitActivityToWindow();
        else if (event->type() == QEvent::WindowStateChange) {
            setMinimised(m_window->isMinimized());
            applyResizeBlock();
        }
    }
    return QObject::eventFilter(watched, event);
}

// Reports an error and then returns to the popup it arose in, after which back runs. A popup that
// is no longer current gets the plain error report.
void QVXMainWindowController::handleErrorOverPopup(QVXViewController* popup, const ErrorPtr& error,
                                                   std::function<void()> back) {
    if (!popup || currentPopup() != popup) {
        handleError(error);
        return;
    }
    const QPointer<QVXViewController> held(popup);
    // The error popup will replace this one, and attachPopup would delete it if it were not held.
    holdPopup(popup);
    handleError(error, [this, held, back = std::move(back)] {
        if (!held)
            return;
        // Shown before it is released, so that it is current when the hold ends and retire spares
        // it.
        showPopup(held);
        releasePopup(held);
        if (back)
            back();
    });
    // handleError may show nothing, for instance for code 10151 or an outage already told. The
    // popup is then still in place and needs no hold.
    if (currentPopup() == popup)
        releasePopup(popup);
}

// Logs the error, then picks the answer by its domain and code. A null error has code 0 and ends
// in the default case.
void QVXMainWindowController::handleError(const ErrorPtr& error, std::function<void()> completion) {
    const qint64 code = error ? error->code() : 0;
    const QString systemText = error ? error->localizedDescription() : QString();
    QVLog::warning(Localization::format(
        QStringLiteral("Error:%@ %@ "),
        {error ? error->domain() + QLatin1Char(' ') + QString::number(code) : QStringLiteral("none"),
         systemText}));
    // The network layer's own wording ("Connection refused") is for the log; the user reads the
    // error table's. Its codes are not the table's, so none of the cases below takes them.
    if (error && error->domain() == kErrorDomainTransport && code != QNetworkReply::OperationCanceledError) {
        if (MainScreen* main = qv::mainScreen())
            main->currentFailedForServerAway();
        QVCore& core = QVCore::sharedCore();
        // Signed out (a first deal's account, a sign-in): the line says it too, and when it is back.
        if (!core.coreServer().hasSession())
            core.connectionWatch().signInUnreachable();
        // Once told, the rest of the outage is said by the line over the window.
        if (!core.connectionWatch().tellUnreachable()) {
            // Queued, so it runs after this call has returned, just as it would after a popup.
            // handleErrorOverPopup can therefore finish its own check first.
            if (completion)
                QMetaObject::invokeMethod(this, std::move(completion), Qt::QueuedConnection);
            return;
        }
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("Quavindel")),
            QVErrors::stringForError(code == QNetworkReply::TimeoutError ? QVErrors::kTimeout
                                                                         : QVErrors::kServerNotResponding),
            L(QStringLiteral("Ok")), std::move(completion));
        return;
    }
    const QString& text = systemText;
    auto& popups = QVXPopupManager::sharedManager();
    const QString ok = L(QStringLiteral("Ok"));
    switch (code) {
    case 10006:
    case 10116:
        popups.showInfoPopup(L(QStringLiteral("Quavindel")), text, ok,
                             [] { SoftwareUpdater::shared().checkForUpdatesInBackground(); });
        return;
    case 10104:
        // The text is captured by value, because the user answers the popup after this method has
        // returned and its locals are gone.
        popups.showInfoPopup(L(QStringLiteral("Warning")), text, ok, [text] {
            QVLog::info(QStringLiteral("handleError errorCommonServerMaintenance"));
            wController().openLoginView(false, text);
        });
        return;
    case 10133:
        // The calls and the event channel out when the session ended each report it: the user is
        // told once, until a new session has started.
        if (QVCore::sharedCore().isReconnecting() ||
            (m_sessionEndReported && !QVCore::sharedCore().coreServer().hasSession()))
            return;
        // Set before the disconnect and the popup, so further reports of the same end are ignored.
        // It need not be cleared: once a new session exists, hasSession() lets the next expiry
        // through.
        m_sessionEndReported = true;
        QVCore::sharedCore().disconnect();
        // The popup tells it: the sign-in road opens without saying it again.
        popups.showInfoPopup(L(QStringLiteral("Warning")), L(QStringLiteral("The session has expired")), ok,
                             [] {
                                 QVLog::info(QStringLiteral("openLoginView errorSessionInvalidSessionId"));
                                 wController().openLoginView(false, QString());
                             });
        return;
    // This code is written to the log above and nothing is shown to the user.
    case 10151:
        return;
    case 10217:
        popups.showInfoPopup(L(QStringLiteral("Warning")), text, L(QStringLiteral("Close")), [] {
            // Closing the message leads to the existing home screen, if there is a main screen at
            // that moment.
            if (MainScreen* main = mainScreen())
                main->showHome(false);
        });
        return;
    default:
        popups.showInfoPopup(L(QStringLiteral("Quavindel")), text, ok, std::move(completion));
        return;
    }
}

} // namespace qv
