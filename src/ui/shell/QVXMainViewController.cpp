/*
 * Runs the main screen: a menu column on the left, one current screen on the right and a stack of
 * screens to go back to. Placing or replacing a screen moves the outgoing one to a hidden shelf,
 * tells the incoming one that it appears, and retires the old one unless it is home or still on
 * the stack. Stack changes are posted as a notification that this class itself observes, and that
 * is how the back button gets its state. A screen loaded while the server is away is remembered
 * and told to appear again once the server is reachable.
 */
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/DuelSetup.h"
#include "ui/shell/PlayerProfileSetup.h"
#include "ui/shell/QVXPopupNotifViewController.h"

#include "calls/ResultService.h"
#include "calls/TournamentService.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "records/Duel.h"
#include "records/DuelHistory.h"
#include "records/TableTournament.h"
#include "session/ConnectionWatch.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/PrivateTournamentScreen.h"
#include "ui/shell/QVXHomeViewController.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXMessagesViewController.h"
#include "ui/shell/QVXNavigationViewController.h"
#include "ui/shell/QVXNotificationsViewController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/QVXStatsViewController.h"
#include "ui/shell/RankingsScreen.h"
#include "ui/shell/RankingsSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SerieRankingSetup.h"
#include "ui/shell/SettingsSetup.h"
#include "ui/shell/ShellArt.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/shell/WebPageSetup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextEdit>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

namespace qv {

namespace {

constexpr int kMenuWidth = 230;
constexpr int kBackLeft = 10;
// Counted as part of the back button's top space: placeCurrent() moves the screen down only by
// what exceeds it.
constexpr int kBackTop = 10;

// The one screen class whose unsaved changes hold back a change of screen, see
// blockedByUnsavedTeam().
const QString kTeamManage = QStringLiteral("QVXTeamManageViewController");

} // namespace

namespace {

// What a screen shown now loads cannot reach the server.
bool serverAway() {
    return QVCore::sharedCore().connectionWatch().serverAway();
}

// The player has typed into one of the screen's fields, which its appearance may fill again.
bool typedInto(const QWidget* screen) {
    // Qt sets this flag on the user's edits and clears it on setText(), so a field filled by the
    // program does not count. The search also goes through nested widgets.
    for (const QLineEdit* field : screen->findChildren<QLineEdit*>())
        if (field->isModified())
            return true;
    // Read-only texts are passed over: the player cannot type there, yet program edits can mark
    // their document as modified.
    for (const QTextEdit* text : screen->findChildren<QTextEdit*>())
        if (!text->isReadOnly() && text->document()->isModified())
            return true;
    for (const QPlainTextEdit* text : screen->findChildren<QPlainTextEdit*>())
        if (!text->isReadOnly() && text->document()->isModified())
            return true;
    return false;
}

} // namespace

// Compares the name the screen reports, not its C++ type; a null screen matches nothing.
bool QVXMainViewController::isClass(const QVXViewController* screen, const QString& screenClass) {
    return screen && screen->screenClass() == screenClass;
}

QVXMainWindowController& QVXMainViewController::wc() {
    return QVXMainWindowController::wController();
}

// Ties screen names to factories. Each factory makes a new screen without a parent; placing it on
// the main screen gives it one.
void QVXMainViewController::registerScreens() {
    ScreenFactory::registerScreen(QStringLiteral("QVXMainViewController"),
                                  [] { return new QVXMainViewController; });
    ScreenFactory::registerScreen(QStringLiteral("QVXHomeViewController"),
                                  [] { return new QVXHomeViewController; });
    ScreenFactory::registerScreen(QStringLiteral("QVXMainMenuViewController"),
                                  [] { return new QVXMainMenuViewController; });
    ScreenFactory::registerScreen(QStringLiteral("QVXNavigationViewController"),
                                  [] { return new QVXNavigationViewController; });
    ScreenFactory::registerScreen(QStringLiteral("QVXMessagesViewController"),
                                  [] { return new QVXMessagesViewController; });
    ScreenFactory::registerScreen(QStringLiteral("QVXStatsViewController"),
                                  [] { return new QVXStatsViewController; });
    ScreenFactory::registerScreen(QStringLiteral("QVXNotificationsViewController"),
                                  [] { return new QVXNotificationsViewController; });
    QVXPopupNotifViewController::registerScreens();
}

QVXMainViewController::QVXMainViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(QStringLiteral("QVXMainViewController"));
    // The view is loaded before the navigator is installed, because placing a screen needs
    // m_rightView and m_shelf.
    loadViewIfNeeded();
    Navigator::install(this);
    // Queued, so the screen is told to appear from the event loop and not in the middle of the
    // watch's own signal.
    connect(&QVCore::sharedCore().connectionWatch(), &ConnectionWatch::reachedAgain, this,
            &QVXMainViewController::appearAgainWhenServerBack, Qt::QueuedConnection);
}

QVXMainViewController::~QVXMainViewController() {
    // Another main screen may have installed itself in the meantime; its registration must stay.
    if (Navigator::current() == this)
        Navigator::install(nullptr);
    // The observer's lambda holds this, so it has to go before the object does.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXMainViewController::initView() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_leftView = new QWidget(this);
    m_leftView->setObjectName(QStringLiteral("leftView"));
    m_leftView->setFixedWidth(kMenuWidth);
    auto* leftLayout = new QHBoxLayout(m_leftView);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_rightView = new QWidget(this);
    m_rightView->setObjectName(QStringLiteral("rightView"));
    // The current screen is in no layout, so eventFilter() has to follow the size of the right
    // view.
    m_rightView->installEventFilter(this);
    layout->addWidget(m_leftView);
    layout->addWidget(m_rightView, 1);

    // Parent of the screens that are off display. As it stays hidden, so do they, while the main
    // screen still owns them.
    m_shelf = new QWidget(this);
    m_shelf->hide();
    // Holds the keyboard focus of a screen that went; out of the Tab chain, and draws nothing.
    m_focusHolder = new QWidget(this);
    m_focusHolder->setObjectName(QStringLiteral("focusHolder"));
    // Qt::ClickFocus leaves out Tab but still lets dropFocus() hand over the focus with
    // setFocus().
    m_focusHolder->setFocusPolicy(Qt::ClickFocus);
    m_focusHolder->setFixedSize(0, 0);

    // Receives the posts of postNavState() too. Just "previous" is used; a post without it reads
    // as false and hides the back button.
    NotificationCenter::defaultCenter().addObserver(
        kNotifNavButtonStateChanged, this, [this](const Notification& n) {
            updateNavButtons(n.userInfo.value(QStringLiteral("previous")).toBool());
        });

    m_mainMenu = new QVXMainMenuViewController(m_leftView);
    m_mainMenu->loadViewIfNeeded();
    leftLayout->addWidget(m_mainMenu);

    // A child of the right view outside any layout, so it floats over the current screen and must
    // be raised again after each new one is placed.
    auto* back = new QVXRoundedButton(m_rightView);
    back->setObjectName(QStringLiteral("backButton"));
    back->setTitle(L(QStringLiteral("Back")));
    back->setTitleColor(Qt::white);
    back->setFont(UIDefs::fontOfSize(16));
    back->setImage(ShellArt::named(QStringLiteral("arrow-back"), QSizeF(22, 22)));
    back->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    back->setImageSize(QSizeF(22, 22));
    back->setShadowOffset(QSizeF(0, 0));
    back->setShadowColor(Qt::transparent);
    back->setShadowBlurRadius(0);
    back->setDrawShadow(false);
    back->setRadius(0);
    back->setColor(Qt::transparent);
    back->setCursor(Qt::PointingHandCursor);
    back->setClickHandler([this](QVXRoundedButton*) { showPrevious(); });
    // At least 90 by 36: a hint of 70 by 40 gives 90 by 40, so a short translation still leaves a
    // wide target.
    back->resize(back->sizeHint().expandedTo(QSize(90, 36)));
    back->move(kBackLeft, m_navButtonsTopSpace);
    // Stays hidden until a posted state reports something to go back to.
    back->hide();
    m_backButton = back;
}

void QVXMainViewController::setNavButtonsTopSpace(int top) {
    m_navButtonsTopSpace = top;
    if (m_backButton)
        m_backButton->move(kBackLeft, top);
    // The screen goes down with the back button, which stays in its header: neither lands on the
    // other's controls, and the banner above covers neither.
    placeCurrent();
}

// The stack holds guarded pointers that turn null when a screen is destroyed elsewhere; those
// entries are left out here.
QList<QVXViewController*> QVXMainViewController::stack() const {
    QList<QVXViewController*> list;
    for (const auto& screen : m_stack)
        if (screen)
            list.append(screen);
    return list;
}

// ---- Content stack ----

void QVXMainViewController::placeContent(QVXViewController* screen, bool addToStack, bool widthFixed) {
    // Showing the current screen again is a no-op, so it gets no second round of appearance calls
    // and is not stacked on itself.
    if (!screen || screen == m_current)
        return;
    // The warning may be answered much later, when the requested screen is already gone; the
    // guarded pointer makes the retry do nothing then.
    QPointer<QVXViewController> target(screen);
    if (blockedByUnsavedTeam([this, target, addToStack, widthFixed] {
            if (target)
                showViewController(target, addToStack, widthFixed);
        }))
        return;
    QVXViewController* old = m_current;
    if (old) {
        // The order matters: the screen hears that it will go while it is still visible, and its
        // focus is moved before hide(), which would pass it on to another control.
        old->viewWillDisappear();
        dropFocus(old);
        old->hide();
        old->setParent(m_shelf);
        old->viewDidDisappear();
    }
    // Stacked before the state is posted, so the back button counts it, and before retire() below,
    // which would otherwise delete it.
    if (addToStack && old)
        m_stack.append(old);
    postNavState();

    m_current = screen;
    m_currentFixed = widthFixed;
    // Forgets the earlier screen in every case; the new one is remembered only if the server is
    // away at this moment.
    m_loadedWhileAway = nullptr;
    if (serverAway())
        m_loadedWhileAway = screen;
    // setParent() hides a widget, hence the show() below. Geometry is set in between, so the
    // screen comes up at its final size.
    screen->setParent(m_rightView);
    screen->loadViewIfNeeded();
    placeCurrent();
    screen->show();
    // The newly parented screen lies on top of its siblings and would cover the button.
    if (m_backButton)
        m_backButton->raise();
    screen->viewWillAppear();
    screen->viewDidAppear();
    QVXPopupManager::sharedManager().closeBubbleOutOfSight();
    UsageTracker::shared().logEvent(QStringLiteral("screen"),
                                    {{QStringLiteral("name"), screen->screenClass()}});
    // Comes last, when m_current and the stack are up to date, since retire() decides from them
    // whether the old screen is still needed.
    retire(old);
}

// Swaps the current screen but leaves the stack as it is, so going back leads where it did before.
// Unlike placeContent(), it does not ask about unsaved team changes, logs no usage event and drops
// a fixed width.
void QVXMainViewController::replaceContent(QVXViewController* screen) {
    if (!screen || screen == m_current)
        return;
    QVXViewController* old = m_current;
    if (old) {
        old->viewWillDisappear();
        dropFocus(old);
        old->hide();
        old->setParent(m_shelf);
        old->viewDidDisappear();
    }
    postNavState();
    m_current = screen;
    m_currentFixed = false;
    m_loadedWhileAway = nullptr;
    if (serverAway())
        m_loadedWhileAway = screen;
    screen->setParent(m_rightView);
    screen->loadViewIfNeeded();
    placeCurrent();
    screen->show();
    if (m_backButton)
        m_backButton->raise();
    screen->viewWillAppear();
    screen->viewDidAppear();
    retire(old);
}

void QVXMainViewController::dropFocus(QWidget* leaving) {
    // Hidden with the focus, a screen would hand it to the next control in the chain, the back
    // button first, which would then wear its focus frame over the next screen's title. The
    // holder keeps it instead, also when the window is activated again.
    QWidget* focused = QApplication::focusWidget();
    if (focused && leaving->isAncestorOf(focused))
        m_focusHolder->setFocus(Qt::OtherFocusReason);
}

// Keeps the current screen for going back before it is replaced: retire() finds it on the stack
// and spares it. The back button is not told here; the next postNavState() counts the entry.
void QVXMainViewController::addCurrentViewControllerToStack() {
    if (m_current)
        m_stack.append(m_current);
}

void QVXMainViewController::showPrevious() {
    // If the player agrees to lose the changes, the whole step back is run again from the start.
    if (blockedByUnsavedTeam([this] { showPrevious(); }))
        return;
    // Destroyed screens go first, so that last() is a live one.
    m_stack.removeAll(nullptr);
    if (!m_stack.isEmpty()) {
        QPointer<QVXViewController> previous = m_stack.last();
        // With home and A on the stack and B current, A is shown and the stack ends up holding
        // home alone.
        showViewController(previous, false, false);
        // Going back does not pass through the menu, so its mark is set here, without running the
        // item's action.
        if (previous && previous == m_home)
            markMenu(1);
        // Taken off after it is shown, and with all its duplicates; otherwise the next step back
        // would ask for the screen already on display.
        m_stack.removeAll(previous);
    }
    // A post made while placing still counted the entry just removed. Button updates run in the
    // order posted, so this later one decides.
    postNavState();
}

void QVXMainViewController::clearStack(bool keepHome) {
    // A copy is needed because retire() spares what is on m_stack: the stack is emptied first,
    // then the dropped screens are offered one by one. Home and the current screen survive even
    // when dropped.
    const auto dropped = m_stack;
    m_stack.clear();
    if (keepHome && m_home)
        m_stack.append(QPointer<QVXViewController>(m_home.data()));
    postNavState();
    for (const auto& screen : dropped)
        retire(screen);
}

// Leaves no current screen, and a stack of home alone if home exists. The outgoing screen gets no
// disappearance calls here.
void QVXMainViewController::clean() {
    const auto dropped = m_stack;
    m_stack.clear();
    if (m_home)
        m_stack.append(QPointer<QVXViewController>(m_home.data()));
    QVXViewController* old = m_current;
    // Cleared before retire(), which would otherwise spare the old screen as the current one.
    m_current = nullptr;
    if (old) {
        old->hide();
        old->setParent(m_shelf);
    }
    postNavState();
    retire(old);
    for (const auto& screen : dropped)
        retire(screen);
}

void QVXMainViewController::addHomeToStack() {
    ensureHome();
    // Put at the bottom, so the screens already stacked are gone back to first.
    m_stack.prepend(QPointer<QVXViewController>(m_home.data()));
    postNavState();
}

QVXViewController* QVXMainViewController::getPreviousViewController() const {
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

QString QVXMainViewController::currentContentClass() const {
    return m_current ? m_current->screenClass() : QString();
}

bool QVXMainViewController::screenIsDuels() const {
    return isClass(m_current, QStringLiteral("QVXDuelPageViewController"));
}

void QVXMainViewController::selectMenuItem(int itemType) {
    if (m_mainMenu)
        m_mainMenu->selectItem(itemType);
}

// Either action may be empty; its button then just closes the warning.
void QVXMainViewController::showNotSavedWarning(std::function<void()> yes, std::function<void()> no) {
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    // The first button reads "No" and the second "Yes"; each closes the warning before its action.
    popups.showChoicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("teamChangesNotSaved")), L(QStringLiteral("No")),
        L(QStringLiteral("Yes")),
        [no] {
            QVXPopupManager::sharedManager().closePopup();
            if (no)
                no();
        },
        [yes] {
            QVXPopupManager::sharedManager().closePopup();
            if (yes)
                yes();
        });
}

// True means the caller must stop at once: the warning is up, and retry runs later if the player
// answers yes. Answering no leaves everything as it was.
bool QVXMainViewController::blockedByUnsavedTeam(std::function<void()> retry) {
    if (!isClass(m_current, kTeamManage))
        return false;
    if (!m_current->holdsUnsavedChanges())
        return false;
    QPointer<QVXViewController> team(m_current);
    showNotSavedWarning(
        [team, retry] {
            // The changes are given up before the retry, which passes through this check again.
            if (team)
                team->keepNoChanges();
            retry();
        },
        {});
    return true;
}

// Asks before signing out. The name hides QObject::disconnect() within this class, so that one
// needs its qualified name here. Yes is the first button, the reverse of the unsaved changes
// warning.
void QVXMainViewController::disconnect() {
    QPointer<QVXMainViewController> self(this);
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("disconnectwarning")), L(QStringLiteral("Yes")),
        L(QStringLiteral("Cancel")),
        [] {
            // The popup goes and the session ends (timers, channel) before the sign-in road opens.
            QVXPopupManager::sharedManager().closePopup();
            // The stored sign-in values are overwritten and synchronized while the session still
            // stands; ending it and opening the sign-in view come after.
            UserDefaults& defaults = UserDefaults::standard();
            defaults.setString(QStringLiteral("password"), QString());
            defaults.setString(QStringLiteral("fbID"), QString());
            defaults.setString(QStringLiteral("token"), QString());
            defaults.setString(QStringLiteral("lastConnection"), QStringLiteral("QUAVINDEL"));
            defaults.synchronize();
            QVCore::sharedCore().disconnect();
            wc().openLoginView(false);
        },
        [] { QVXPopupManager::sharedManager().closePopup(); });
}

void QVXMainViewController::postNavState() {
    // Without this, a stack of destroyed screens would still show the back button.
    m_stack.removeAll(nullptr);
    NotificationCenter::defaultCenter().post(
        kNotifNavButtonStateChanged, nullptr,
        {{QStringLiteral("previous"), !m_stack.isEmpty()}, {QStringLiteral("next"), false}});
}

// Picks the back button's look: a listed screen gets the "arrow-back" image and a white title, any
// other the grey arrow and the normal text colour. With no current screen the name is empty and
// not listed.
bool QVXMainViewController::hasDarkBackButton(const QString& screenClass) {
    static const QStringList dark{QStringLiteral("QVXHomeViewController"),
                                  QStringLiteral("QVXGameModeViewController"),
                                  QStringLiteral("QVXEditProfileViewController"),
                                  QStringLiteral("QVXChangeAccountViewController"),
                                  QStringLiteral("QVXMyAccountViewController"),
                                  QStringLiteral("QVXFederationViewController"),
                                  QStringLiteral("QVXPlayerProfileViewController"),
                                  QStringLiteral("QVXChatMainViewController"),
                                  QStringLiteral("QVXNewChatViewController"),
                                  QStringLiteral("QVXEditChatViewController"),
                                  QStringLiteral("QVXChatOptionsViewController"),
                                  QStringLiteral("QVXRemoveChatParticipantsViewController"),
                                  QStringLiteral("QVXSuggestClubViewController")};
    return dark.contains(screenClass);
}

void QVXMainViewController::updateNavButtons(bool previous) {
    // The current screen is read on the next pass, once the change that posted is complete.
    QTimer::singleShot(0, this, [this, previous] {
        if (!m_backButton)
            return;
        const bool dark = hasDarkBackButton(currentContentClass());
        m_backButton->setImage(ShellArt::named(
            dark ? QStringLiteral("arrow-back") : QStringLiteral("arrow-backward-grey"), QSizeF(22, 22)));
        m_backButton->setTitleColor(dark ? QColor(Qt::white) : QVColors::textOnBackground());
        m_backButton->setEnabled(previous);
        m_backButton->setVisible(previous);
        m_backButton->raise();
        m_backButton->update();
    });
}

void QVXMainViewController::placeCurrent() {
    if (!m_current || !m_rightView)
        return;
    // Only the space beyond kBackTop moves the screen: a top space of 10 gives 0, and 50 gives 40,
    // which also makes the screen 40 lower in height. A smaller top space is held at 0.
    const QRect area = m_rightView->rect().adjusted(0, std::max(0, m_navButtonsTopSpace - kBackTop), 0, 0);
    if (m_currentFixed) {
        // Centred: an area 200 wider than the fixed width leaves 100 on each side. In a narrower
        // area x turns negative and both sides are cut equally.
        const int width = kFixedWidth;
        m_current->setGeometry(area.x() + (area.width() - width) / 2, area.y(), width, area.height());
    } else {
        m_current->setGeometry(area);
    }
}

bool QVXMainViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_rightView && event->type() == QEvent::Resize)
        placeCurrent();
    // The resize is only observed; it still goes on to the right view.
    return QVXViewController::eventFilter(watched, event);
}

// Deletes a screen that nothing here needs any more. The current screen, home and stacked screens
// are kept, so it can be called on any outgoing screen once the stack is settled.
void QVXMainViewController::retire(QVXViewController* screen) {
    if (!screen || screen == m_current || screen == m_home)
        return;
    for (const auto& held : m_stack)
        if (held == screen)
            return;
    screen->hide();
    // Deferred because the change may come from a handler inside this very screen, which has to
    // return first.
    screen->deleteLater();
}

// For a screen that was placed while the server still seemed reachable and failed afterwards; it
// then gets the same second appearance as one loaded while away.
void QVXMainViewController::currentFailedForServerAway() {
    m_loadedWhileAway = m_current;
}

void QVXMainViewController::appearAgainWhenServerBack() {
    // Taken and cleared in one step, so a second signal does not make the same screen appear
    // twice.
    QPointer<QVXViewController> screen = std::exchange(m_loadedWhileAway, nullptr);
    // Hidden behind a window screen, the main screen's own appearance shows it again later; home
    // and a few others read what they miss by themselves. What the player typed stays as typed.
    if (!screen || screen != m_current || !isVisible() || screen == m_home ||
        screen->readsAgainWhenServerBack() || screen->holdsUnsavedChanges() || typedInto(screen))
        return;
    screen->viewWillAppear();
    // The first call may lead to the screen's destruction, so the guarded pointer is checked
    // again.
    if (screen)
        screen->viewDidAppear();
}

void QVXMainViewController::markMenu(int type) {
    if (m_mainMenu)
        m_mainMenu->updateWithType(type);
}

// The main screen passes its own appearance on, so the current screen and the menu refresh when it
// comes back from behind a window screen.
void QVXMainViewController::viewWillAppear() {
    if (m_current)
        m_current->viewWillAppear();
    if (m_mainMenu)
        m_mainMenu->viewWillAppear();
}

void QVXMainViewController::viewDidAppear() {
    // Placed first, so the current screen has its proper geometry when it hears that it has
    // appeared.
    placeCurrent();
    if (m_current)
        m_current->viewDidAppear();
    if (m_mainMenu)
        m_mainMenu->viewDidAppear();
}

} // namespace qv
