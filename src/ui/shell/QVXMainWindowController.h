#pragma once

#include "platform/ActivityToken.h"
#include "server/Error.h"
#include "ui/shell/ClickVeil.h"
#include "ui/shell/PopoverFrame.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/WindowActivityOverlay.h"
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStackedWidget>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace qv {

class ConnectionNotice;
class ShellAccounts;

// The controller of the one window: the window-level screen and its stack, one popup at a time
// laid over the window with a stack for popup flows, one popover, the blocking activity overlay
// and the help page. Popups are child widgets of the content area, never nested event loops.
// It is the ScreenNavigation: its show operations below are doors onto that road.
class QVXMainWindowController : public QObject, public ScreenNavigation {
    Q_OBJECT
public:
    // Shows an information popup (title, message, button, handler); installed by the popup factory.
    using InfoPopupPresenter =
        std::function<void(const QString&, const QString&, const QString&, std::function<void()>)>;

    static QVXMainWindowController& wController();
    // The main screen, none before the first showMain.
    static QVXViewController* vController();
    // Tests: drop the instance (and every screen it holds); the next wController makes a new one.
    static void resetShared();

    ~QVXMainWindowController() override;

    // ---- ScreenNavigation ----
    QVXViewController* show(QVXViewController* screen, const ScreenPlace& place) override;
    void close(QVXViewController* screen) override;
    QVXViewController* current() const override;

    QMainWindow* window() const { return m_window; }
    void setWindow(QMainWindow* window);
    QWidget* contentView() const { return m_content; }
    // The line that says the server cannot be reached.
    QLabel* connectionNotice() const;
    QVAppDelegate* appDelegate() const { return m_appDelegate; }
    void setAppDelegate(QVAppDelegate* delegate) { m_appDelegate = delegate; }
    ShellAccounts* accounts() const { return m_accounts; }
    void setAccounts(ShellAccounts* accounts) { m_accounts = accounts; }
    void setInfoPopupPresenter(InfoPopupPresenter presenter) { m_infoPopup = std::move(presenter); }

    // ---- Window-level screens ----
    void showLaunch();
    void showMain();
    void openIntro(const std::optional<QString>& pseudo, const std::optional<QString>& password);
    void openLoginView(bool flag, const QString& message = {});
    void showViewController(QVXViewController* screen, bool addToStack = false);
    void showControllerWithCurrentRemove(QVXViewController* screen);
    void showPrevious();
    bool hasPrevious() const { return m_stack.size() > 1; }
    void clearStack();
    bool screenIsLogin() const;
    bool screenIsGame() const;
    QList<QVXViewController*> stack() const;

    QVXViewController* currentViewController() const { return m_current; }
    void setCurrentViewController(QVXViewController* screen) { m_current = screen; }
    QVXViewController* mainViewController() const { return m_main; }
    void setMainViewController(QVXViewController* screen) { m_main = screen; }
    bool debugQVLive() const { return m_debugQVLive; }
    void setDebugQVLive(bool on) { m_debugQVLive = on; }
    // The developer pages; nothing without the server-change privilege.
    void showAdmin();

    // ---- Popups ----
    void showPopup(QVXViewController* popup, bool addToStack = false, bool boardCentering = false);
    void showPopupCenteredOn(QVXViewController* popup, QWidget* view);
    void showModalPopup(QVXViewController* popup, bool addToStack = false);
    void showCurrentPopup();
    void closePopup(bool clearStack = false);
    void clearPopupStack();
    void showPreviousPopup();
    void showFirstPopup();
    // A popup that must outlive a popup shown over it (its error) holds a place on the popup stack
    // until it lets go; once let go, it goes unless it is shown.
    void holdPopup(QVXViewController* popup);
    void releasePopup(QVXViewController* popup);
    // Keeps the popup shown for a notice shown in its place; what it returns shows it again, with
    // what was typed in it.
    std::function<void()> keepCurrentPopup();
    QVXViewController* getPopupAtIndex(qsizetype index) const;
    qsizetype countPopupStack() const { return m_stackPopup.size(); }
    bool hasPreviousPopup() const { return m_stackPopup.size() > 1; }
    bool popupShown() const { return m_currentPopup != nullptr; }
    bool currentPopupIsWeb() const;
    QVXViewController* currentPopup() const { return m_currentPopup; }
    // Popups without buttons of their own to leave by (pages, parts still coming) close by Escape,
    // the window's close keys or a click outside them; true when one was closed.
    bool popupLetsGo() const;
    bool closeFreePopup();
    ClickVeil* background() const { return m_background; }

    // ---- Popover, overlay, activity ----
    void showPopover(QVXViewController* content, QWidget* sender, bool positionX);
    void closePopover();
    PopoverFrame* popover() const { return m_popover; }
    QWidget* popoverSender() const { return m_popoverSender; }
    void addNoclickView();
    void removeNoclickView();
    // A counted hold on the overlay, released by the token: the overlay stays while any is held.
    [[nodiscard]] ActivityToken holdActivity();
    int activityHolds() const { return m_activityHolds; }
    WindowActivityOverlay* activityWindow() const { return m_activity; }

    // ---- Window state ----
    void disableWindowResizing(bool disable);
    // Whether the user may resize the window; a maximized or full-screen window keeps its state and
    // is never given a fixed size (a window manager drops the maximized state of a fixed-size window).
    bool isResizable() const { return !m_resizeBlocked; }
    bool hasFixedSize() const { return m_fixedSize; }
    bool isFullScreen() const;

    // ---- Errors ----
    // Logs the error and shows the popup its code calls for; completion runs only for codes
    // without an action of their own, after the popup's button.
    void handleError(const ErrorPtr& error, std::function<void()> completion = {});
    // The error in place of `popup` when it is the one shown, the popup back after it with what was
    // typed in it, then `back`; codes the handler only logs leave the popup where it was. Another
    // popup shown: the error alone.
    void handleErrorOverPopup(QVXViewController* popup, const ErrorPtr& error,
                              std::function<void()> back = {});

    // ---- Help ----
    QVXViewController* helpViewController(const QString& anchor, bool showCloseBtn = false);
    void openHelp(const QString& anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class PopupPlacement { Centred, Board, OnView, Covering };

    QVXMainWindowController();

    void windowWillResizing(const QVariantMap& userInfo);
    void fitActivityToWindow();
    void raiseActivity();
    void dropActivity();
    QWidget* focusHolder();
    void placeScreen(QVXViewController* screen, bool addToStack);
    void replaceScreen(QVXViewController* screen);
    void placePopup(QVXViewController* popup, bool addToStack, bool boardCentering);
    void placePopupOn(QVXViewController* popup, QWidget* view);
    void placeModalPopup(QVXViewController* popup, bool addToStack);
    void placePopover(QVXViewController* content, QWidget* sender, bool positionX);
    void installScreen(QVXViewController* screen);
    void detachScreen(QVXViewController* screen);
    void attachPopup(QVXViewController* popup, PopupPlacement placement, QWidget* anchor);
    void detachCurrentPopup();
    void layoutPopup();
    void positionPopup();
    bool isHeld(const QVXViewController* screen) const;
    void retire(QVXViewController* screen);
    void retireAll(const QList<QPointer<QVXViewController>>& screens);
    void setMinimised(bool minimised);
    void setResizable(bool resizable);
    void applyResizeBlock();

    // Watches the keys of the whole window while a free popup is shown.
    class CloseKeys : public QObject {
    public:
        explicit CloseKeys(QVXMainWindowController* controller)
            : m_controller(controller) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        QVXMainWindowController* m_controller;
    };

    // Keeps Tab and Backtab within the popup shown: the veil stops the pointer, not the keys.
    class PopupFocus : public QObject {
    public:
        explicit PopupFocus(QVXMainWindowController* controller)
            : m_controller(controller) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        QVXMainWindowController* m_controller;
    };

    CloseKeys m_closeKeys;
    PopupFocus m_popupFocus;
    QPointer<QMainWindow> m_window;
    QPointer<QWidget> m_content;
    QPointer<QStackedWidget> m_screens;
    QPointer<ConnectionNotice> m_connectionNotice;
    QPointer<QVAppDelegate> m_appDelegate;
    ShellAccounts* m_accounts = nullptr;
    InfoPopupPresenter m_infoPopup;

    QPointer<QVXViewController> m_current;
    QPointer<QVXViewController> m_main;
    QList<QPointer<QVXViewController>> m_stack;
    QPointer<QVXViewController> m_currentPopup;
    QList<QPointer<QVXViewController>> m_stackPopup;
    PopupPlacement m_placement = PopupPlacement::Centred;
    QPointer<QWidget> m_popupAnchor;
    QPointer<ClickVeil> m_background;
    QPointer<PopoverFrame> m_popover;
    QPointer<QWidget> m_popoverSender;
    QPointer<WindowActivityOverlay> m_activity;
    // Where the focus was when the overlay took it, and where it goes when that is gone.
    QPointer<QWidget> m_focusBeforeActivity;
    QPointer<QWidget> m_focusHolder;
    int m_activityHolds = 0;
    bool m_debugQVLive = false;
    bool m_resizeBlocked = false;
    bool m_fixedSize = false;
    QSize m_savedMinimum;
    QSize m_savedMaximum;
    bool m_minimised = false;
    // A session-expired notice was shown for the session that ended last.
    bool m_sessionEndReported = false;
};

} // namespace qv
