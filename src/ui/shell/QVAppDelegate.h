#pragma once

#include "ui/shell/ClickVeil.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QUrl>

#include <functional>

class QWidget;

namespace qv {

// The application delegate: runs the launch sequence once, builds the menu bar, turns the window's
// events into process-wide notifications and dims the window behind its sheets (window-modal
// dialogs).
class QVAppDelegate : public QObject {
    Q_OBJECT
public:
    // False when nothing could open the address.
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit QVAppDelegate(QMainWindow* window, QObject* parent = nullptr);
    ~QVAppDelegate() override;

    // Fusion with a light palette, whatever the desktop theme.
    static void setupAppearance();

    void applicationDidFinishLaunching();
    // Its first step: settings changed from here on are saved shortly after the first window has
    // painted, or after launchSaveLimitMs() when nothing paints.
    void holdSavesUntilFirstPaint();
    bool hasLaunched() const { return m_launched; }

    QMainWindow* window() const { return m_window; }
    QMenu* menuQuavindel() const { return m_menuApplication; }
    QMenu* menuAbout() const { return m_menuAbout; }
    QMenu* menuEdit() const { return m_menuEdit; }
    // The menu item with that tag, or none (items the platform has no use for are left out).
    QAction* menuItem(int tag) const { return m_items.value(tag); }
    void setMenuItemHidden(int tag, bool hidden);
    bool validateMenuItem(const QAction* item) const;
    // Brings the items' enabled state up to date; a menu does it as it opens.
    void validateMenuItems();
    // An edit item is available while the focus is on a text it can work on.
    void validateEditItems();

    bool lockMenuItemsQV() const { return m_lockMenuItemsQV; }
    void setLockMenuItemsQV(bool lock);

    void showMainApplicationWindow();
    // The About box: the application's icon, name, version, what it is and its copyright.
    void showAbout();
    void checkForUpdates();
    void onPrivacyPolicy();
    void onTermsOfUse();
    void onSiteWeb();
    // Tests: where the site pages go instead of the default browser.
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    // The product site's address of a page ("/go-terms-only"; "/" for the home page).
    static QUrl siteAddress(const QString& path);

    // The proposed sheet rectangle with its y lowered by half of (content height − sheet height),
    // in bottom-up coordinates; a missing view counts as height 0.
    static QRectF positionSheet(const QWidget* contentView, const QWidget* sheet, const QRectF& proposed);
    void addBackground();
    void removeBackground(bool animated);
    ClickVeil* backgroundView() const { return m_backgroundView; }

    // A resize burst ends after this quiet period.
    int liveResizeQuietMs() const { return m_liveResizeTimer.interval(); }
    void setLiveResizeQuietMs(int ms) { m_liveResizeTimer.setInterval(ms); }
    int launchSaveLimitMs() const { return m_launchSaveLimitMs; }
    void setLaunchSaveLimitMs(int ms) { m_launchSaveLimitMs = ms; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void releaseMenuItems();
    void setMenuTitles();
    QAction* addItem(QMenu* menu, int tag, const QString& title, const std::function<void()>& action);
    void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState);
    void windowResized(const QSize& size);
    bool isSheet(const QWidget* widget) const;
    void sheetShown(QWidget* sheet);
    void releaseLaunchSaves();
    void openSitePage(const QString& path);

    QPointer<QMainWindow> m_window;
    QPointer<QMenu> m_menuApplication;
    QPointer<QMenu> m_menuAbout;
    QPointer<QMenu> m_menuEdit;
    QHash<int, QPointer<QAction>> m_items;
    QPointer<ClickVeil> m_backgroundView;
    QPointer<QWidget> m_sheet;
    QTimer m_liveResizeTimer;
    // The window's place is kept as it changes, not only as the window closes: a client stopped
    // without closing it (the desktop session ending, the process killed) comes back as it was left.
    QTimer m_placementSaveTimer;
    UrlOpener m_opener;
    bool m_lockMenuItemsQV = false;
    bool m_launched = false;
    bool m_launchSavesHeld = false;
    bool m_painted = false;
    int m_launchSaveLimitMs = 2000;
    int m_launchSaveAfterPaintMs = 300;
};

} // namespace qv
