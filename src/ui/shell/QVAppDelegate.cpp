/*
 * Sets up the main window's menu bar, runs the launch steps once, veils the window behind its
 * modal dialogs and reports window changes as notifications. The constructor builds the menus
 * before launch. Menu items are filed by number, and titles, enabling and handlers look them up by
 * it. One event filter on the application drives the rest: it spots dialogs opening and closing,
 * turns resizes and state changes into posts, and schedules saves of the window's place. Settings
 * writes are held from the start of launch until shortly after the first paint, or until a time
 * limit.
 */
#include "ui/shell/QVAppDelegate.h"

#include "platform/AppInfo.h"
#include "platform/Config.h"
#include "platform/CrashReporter.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/SoftwareUpdater.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "server/CoreServer.h"
#include "session/QVCache.h"
#include "session/QVCore.h"
#include "shell/LaunchDefaults.h"
#include "shell/QVDynamicLinkManager.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/ClickVeil.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/SettingsSetup.h"
#include "ui/shell/ShellArt.h"
#include "ui/shell/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QThreadPool>
#include <QWindowStateChangeEvent>

namespace qv {

namespace {

// The opacity the veil reaches once faded in; it starts from 0.
constexpr qreal kSheetVeilAlpha = 0.25;
constexpr int kSheetFadeMs = 200;

void post(const QString& name, const QVariantMap& info = {}) {
    NotificationCenter::defaultCenter().post(name, nullptr, info);
}

// Only white space starts a new word, and the rest of each word is lowered: "our WEB site" becomes
// "Our Web Site", while "e-mail" becomes "E-mail".
QString capitalisedWords(const QString& text) {
    QString out = text;
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        } else {
            c = c.toLower();
        }
    }
    return out;
}

// Texts of the menus fall back to the empty text, not to their key.
QString menuText(const QString& key) {
    // A text equal to its key counts as missing, so a translation spelled exactly like its key
    // would come out empty too.
    const QString text = L(key);
    return text == key ? QString() : text;
}

} // namespace

QVAppDelegate::QVAppDelegate(QMainWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window) {
    // Each resize restarts this timer, so it fires once, 300 ms after the last of a run, and marks
    // the end of the live resize.
    m_liveResizeTimer.setSingleShot(true);
    m_liveResizeTimer.setInterval(300);
    connect(&m_liveResizeTimer, &QTimer::timeout, this, [] { post(kWindowDidLiveResize); });
    // Moves, resizes and state changes restart it, so a drag is saved once, 500 ms after it stops.
    // The window is checked as the timer fires, since it may have been hidden or minimised in the
    // meantime.
    m_placementSaveTimer.setSingleShot(true);
    m_placementSaveTimer.setInterval(500);
    connect(&m_placementSaveTimer, &QTimer::timeout, this, [this] {
        if (m_window && m_window->isVisible() && !m_window->isMinimized())
            WindowPlacement::save(m_window, UserDefaults::standard());
    });
    // The window, its dialogs and the desktop's task list show the application's own icon.
    QApplication::setWindowIcon(ShellArt::applicationIcon());
    // The menu bar is made in the client's style, which reads its icons when they are first drawn.
    setupAppearance();
    buildMenus();
    // One filter on the application sees the window's events and those of its sheets.
    qApp->installEventFilter(this);
    QVXMainWindowController::wController().setAppDelegate(this);
}

QVAppDelegate::~QVAppDelegate() {
    qApp->removeEventFilter(this);
    // Timers bound to this object no longer fire once it is gone, so a hold still in force has to
    // be lifted here or the settings would stay unsaved.
    releaseLaunchSaves();
}

// Runs from the constructor and again at launch, so whatever is added here must bear being done
// twice.
void QVAppDelegate::setupAppearance() {
    QVXUtils::setupAppearence();
    QApplication::setQuitOnLastWindowClosed(true);
}

void QVAppDelegate::applicationDidFinishLaunching() {
    // A second call would connect the quit handler again. The flag also tells the event filter
    // that launch has begun: a window closed before that does not save its place.
    if (m_launched)
        return;
    m_launched = true;
    UserDefaults& defaults = UserDefaults::standard();
    // Comes before the steps below that change settings, so that their writes fall under the hold.
    holdSavesUntilFirstPaint();

    setupAppearance();
    defaults.registerDefaults({{QStringLiteral("NSApplicationCrashOnExceptions"), true}});
    CrashReporter::shared().start();
    UsageTracker::shared().activate();
    LaunchDefaults::updateLastVersion(defaults, AppInfo::shortVersion(), CrashReporter::shared());
    SoftwareUpdater::shared().setAutomaticallyChecksForUpdates(true);
    SoftwareUpdater::shared().checkForUpdatesInBackground();

    // The shared cache is fetched here, on the launching thread, and the worker gets only its
    // pointer and a copy of the old version number; it must not refer to locals of this function,
    // which may have returned by then.
    QVCache* cache = &QVCache::sharedCache();
    LaunchDefaults::initialiseUserDefaultsIfNeeded(
        defaults, QVCore::sharedCore().appVersionNumber(), [cache](qint64 old) {
            // Files only; launch does not wait for it.
            QThreadPool::globalInstance()->start([cache, old] { cache->clearDataCacheForVersion(old); });
        });

    if (m_window) {
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
    }
    // Quitting from the menu closes no window: the place is kept then too.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_window && m_window->isVisible())
            WindowPlacement::save(m_window, UserDefaults::standard());
    });
    // The controller is given its window before it is asked to show the launch screen in it, and
    // deep links are looked at only after that.
    QVXMainWindowController& controller = QVXMainWindowController::wController();
    controller.setWindow(m_window);
    controller.showLaunch();
    setMenuTitles();
    QVDynamicLinkManager::manager().checkDeepLinking();
    defaults.setBool(QStringLiteral("WebAutomaticSpellingCorrectionEnabled"), false);
}

// The number is stored twice: in the item, where validateMenuItem reads it, and as the key in
// m_items. A number used again would replace the earlier item in the lookup. The menu owns the
// item; an empty action leaves it unconnected.
QAction* QVAppDelegate::addItem(QMenu* menu, int tag, const QString& title,
                                const std::function<void()>& action) {
    QAction* item = menu->addAction(title);
    item->setData(tag);
    if (action)
        connect(item, &QAction::triggered, this, action);
    m_items.insert(tag, item);
    return item;
}

void QVAppDelegate::buildMenus() {
    // Without a window no menu exists, which is why the methods that touch menus or items check
    // for null first.
    if (!m_window)
        return;
    QMenuBar* bar = m_window->menuBar();
    m_menuApplication = bar->addMenu(QApplication::applicationName());
    // Where the updater is not available, item 20 does not exist and setMenuTitles passes it over.
    if (SoftwareUpdater::shared().isAvailable())
        addItem(m_menuApplication, 20, QString(), [this] { checkForUpdates(); });
    m_menuApplication->addSeparator();
    // The check is repeated as the item runs, because its shortcut can trigger it without the menu
    // having been opened and validated.
    QAction* settings = addItem(m_menuApplication, 10, menuText(QStringLiteral("menuSettingsQV")), [this] {
        if (!validateMenuItem(menuItem(10)))
            return;
        ScreenNavigation::shared().open(QStringLiteral("QVXSettingsViewController"),
                                        SettingsSetup{.inPopup = true}, ScreenPlace::popup(true));
    });
    settings->setShortcut(QKeySequence::Preferences);
    m_menuApplication->addSeparator();
    addItem(m_menuApplication, 14, menuText(QStringLiteral("menuMainWindowQV")),
            [this] { showMainApplicationWindow(); });
    QAction* minimise = addItem(m_menuApplication, 11, QString(), [this] {
        if (m_window)
            m_window->showMinimized();
    });
    minimise->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    m_menuApplication->addSeparator();
    QAction* quit = addItem(m_menuApplication, 15, QString(), [] { QApplication::quit(); });
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    m_menuEdit = bar->addMenu(QString());
    // These names are slots looked up at run time on whichever widget has the focus, so any widget
    // that offers, say, copy() is served without being known here.
    const std::pair<const char*, QKeySequence::StandardKey> editItems[] = {
        {"undo", QKeySequence::Undo}, {"redo", QKeySequence::Redo},   {"cut", QKeySequence::Cut},
        {"copy", QKeySequence::Copy}, {"paste", QKeySequence::Paste}, {"selectAll", QKeySequence::SelectAll}};
    for (const auto& [slot, key] : editItems) {
        QAction* item = m_menuEdit->addAction(QString::fromLatin1(slot));
        // The visible text is replaced by a translated title below; the object name keeps the
        // slot's name for validateEditItems.
        item->setObjectName(QString::fromLatin1(slot));
        item->setShortcut(key);
        item->setShortcutContext(Qt::ApplicationShortcut);
        const QByteArray method(slot);
        connect(item, &QAction::triggered, this, [method] {
            QWidget* focus = QApplication::focusWidget();
            // The lookup wants the full signature, "copy()", while the call takes the bare name,
            // "copy". A focus widget without that slot is left alone.
            if (focus && focus->metaObject()->indexOfMethod(QByteArray(method + "()").constData()) >= 0)
                QMetaObject::invokeMethod(focus, method.constData());
        });
    }
    // Matched to editItems by position: index 2 is "cut" in both lists. Adding or moving an entry
    // in one means doing the same in the other.
    const QStringList editTitles{tr("Undo"), tr("Redo"),  tr("Cut"),
                                 tr("Copy"), tr("Paste"), tr("Select All")};
    for (int i = 0; i < m_menuEdit->actions().size() && i < editTitles.size(); ++i)
        m_menuEdit->actions().at(i)->setText(editTitles.at(i));
    connect(m_menuEdit, &QMenu::aboutToShow, this, &QVAppDelegate::validateEditItems);
    // Their shortcuts follow the focus too.
    connect(qApp, &QApplication::focusChanged, this, &QVAppDelegate::validateEditItems);
    validateEditItems();

    m_menuAbout = bar->addMenu(QString());
    QAction* guide = addItem(m_menuAbout, 26, QString(), [this] {
        if (validateMenuItem(menuItem(26)))
            QVXMainWindowController::wController().openHelp(QString());
    });
    guide->setShortcut(QKeySequence::HelpContents);
    m_menuAbout->addSeparator();
    addItem(m_menuAbout, 23, QString(), [this] { onPrivacyPolicy(); });
    addItem(m_menuAbout, 24, QString(), [this] { onTermsOfUse(); });
    addItem(m_menuAbout, 25, QString(), [this] { onSiteWeb(); });
    m_menuAbout->addSeparator();
    QAction* about = addItem(m_menuAbout, 22, QString(), [this] { showAbout(); });
    about->setMenuRole(QAction::AboutRole);
    setMenuTitles();
    for (QMenu* menu : {m_menuApplication.data(), m_menuAbout.data()}) {
        connect(menu, &QMenu::aboutToShow, this, &QVAppDelegate::validateMenuItems);
        // Closed, the menu leaves its shortcuts to the items, which check again as they run.
        connect(menu, &QMenu::aboutToHide, this, &QVAppDelegate::releaseMenuItems);
    }
}

// Being window-modal and a child of the main window, the box counts as a sheet, so the event
// filter veils the window and centres it. open() returns at once and the box deletes itself when
// closed.
void QVAppDelegate::showAbout() {
    const QString name = QApplication::applicationName();
    auto* box = new QMessageBox(QMessageBox::NoIcon, LF(QStringLiteral("aboutTitle"), name),
                                LF(QStringLiteral("aboutVersion"), name, AppInfo::shortVersion()),
                                QMessageBox::Ok, m_window);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(L(QStringLiteral("aboutDescription")) + QStringLiteral("\n\n") +
                            AppInfo::value(QStringLiteral("NSHumanReadableCopyright")).toString() +
                            QStringLiteral("\n") +
                            LF(QStringLiteral("aboutBuiltWith"), QString::fromLatin1(qVersion())));
    box->setIconPixmap(ShellArt::applicationIcon().pixmap(64, 64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// Can be called again at any time: it only rewrites texts. An item whose text is missing gets an
// empty title.
void QVAppDelegate::setMenuTitles() {
    const std::pair<int, const char*> titles[] = {
        {11, "menuHideQV"},    {12, "menuHideOthers"}, {13, "menuShowAll"},
        {15, "menuQuitQV"},    {20, "checkForUpdate"}, {22, "menuAboutQV"},
        {23, "privacyPolicy"}, {24, "termsUse"},       {26, "menuHelpGuide"}};
    for (const auto& [tag, key] : titles)
        if (QAction* item = menuItem(tag))
            item->setText(menuText(QString::fromLatin1(key)));
    if (QAction* item = menuItem(25))
        item->setText(capitalisedWords(menuText(QStringLiteral("ourWebsite"))));
    if (m_menuEdit)
        m_menuEdit->setTitle(menuText(QStringLiteral("menuEdit")));
    if (m_menuAbout)
        m_menuAbout->setTitle(menuText(QStringLiteral("menuAbout")));
}

void QVAppDelegate::setMenuItemHidden(int tag, bool hidden) {
    if (QAction* item = menuItem(tag))
        item->setVisible(!hidden);
}

bool QVAppDelegate::validateMenuItem(const QAction* item) const {
    // A null item, or one that carries no number, counts as 0 and is valid. Only 10, the settings,
    // and 26, the help guide, have conditions.
    const int tag = item ? item->data().toInt() : 0;
    if (tag != 10 && tag != 26)
        return true;
    // Both open a popup in place of the one shown, which would take what was typed in it along.
    const QVXMainWindowController& controller = QVXMainWindowController::wController();
    if (controller.popupShown() && !controller.popupLetsGo())
        return false;
    // The settings are the signed-in player's; without one their pages stay blank.
    return tag != 10 || (!m_lockMenuItemsQV && QVCore::sharedCore().player());
}

// Runs as a menu is about to open, so the greyed items match the state at that moment.
void QVAppDelegate::validateMenuItems() {
    for (int tag : {10, 26})
        if (QAction* item = menuItem(tag))
            item->setEnabled(validateMenuItem(item));
}

void QVAppDelegate::validateEditItems() {
    if (!m_menuEdit)
        return;
    // With no focus widget every item is disabled. A read-only field keeps copy and select all; a
    // password field loses cut and copy; a read-only password field keeps select all alone. The
    // test is whether the slot exists, not whether there is anything to undo or a selection to
    // copy.
    const QWidget* focus = QApplication::focusWidget();
    const bool readOnly = focus && focus->property("readOnly").toBool();
    const auto* line = qobject_cast<const QLineEdit*>(focus);
    // A password field gives nothing away.
    const bool hidden = line && line->echoMode() != QLineEdit::Normal;
    for (QAction* item : m_menuEdit->actions()) {
        const QByteArray method = item->objectName().toLatin1();
        bool can = focus && focus->metaObject()->indexOfMethod(QByteArray(method + "()").constData()) >= 0;
        if (method != "copy" && method != "selectAll")
            can = can && !readOnly;
        if (method == "cut" || method == "copy")
            can = can && !hidden;
        item->setEnabled(can);
    }
}

// A disabled item's shortcut does not fire, and nothing validates while the menu is closed. If the
// settings item stayed grey after the menu was opened without a player, its shortcut would still
// be dead once one had signed in. The lock alone keeps it disabled.
void QVAppDelegate::releaseMenuItems() {
    if (QAction* item = menuItem(10))
        item->setEnabled(!m_lockMenuItemsQV);
    if (QAction* item = menuItem(26))
        item->setEnabled(true);
}

void QVAppDelegate::setLockMenuItemsQV(bool lock) {
    m_lockMenuItemsQV = lock;
    releaseMenuItems();
}

void QVAppDelegate::showMainApplicationWindow() {
    if (!m_window)
        return;
    QVXMainWindowController::wController().closeFreePopup();
    if (QWidget* focus = m_window->focusWidget())
        focus->clearFocus();
    // Only a minimised window is restored: showNormal() on a maximised one would shrink it.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

void QVAppDelegate::checkForUpdates() {
    SoftwareUpdater::shared().checkForUpdates();
}

// Host and path are joined as they are, so the path must begin with a slash. A loopback host is
// reached over plain http, any other over https.
QUrl QVAppDelegate::siteAddress(const QString& path) {
    const QString host = Config::string(QStringLiteral("productSiteHost"));
    const QString scheme =
        CoreServer::isLoopbackHost(host) ? QStringLiteral("http://") : QStringLiteral("https://");
    return QUrl(scheme + host + path);
}

void QVAppDelegate::onPrivacyPolicy() {
    openSitePage(QStringLiteral("/go-privacy-only"));
}

void QVAppDelegate::onTermsOfUse() {
    openSitePage(QStringLiteral("/go-terms-only"));
}

void QVAppDelegate::onSiteWeb() {
    openSitePage(QStringLiteral("/"));
}

void QVAppDelegate::openSitePage(const QString& path) {
    const QUrl url = siteAddress(path);
    // An opener that has been set replaces the desktop's browser call, and its result decides in
    // the same way whether the notice appears. The notice includes the address so that it can
    // still be read.
    if (m_opener ? m_opener(url) : QDesktopServices::openUrl(url))
        return;
    // Without a browser the menu item would seem to do nothing. A form open under the notice
    // comes back after it as it was.
    QVXPopupManager::sharedManager().showInfoPopup(
        L(QStringLiteral("noBrowserTitle")), LF(QStringLiteral("noBrowserMessage"), url.toString()),
        L(QStringLiteral("Ok")), QVXMainWindowController::wController().keepCurrentPopup());
}

// ---- Sheets ----

QRectF QVAppDelegate::positionSheet(const QWidget* contentView, const QWidget* sheet,
                                    const QRectF& proposed) {
    // Here a smaller y means lower down, and sheetShown turns the sign round. Content 600 high,
    // sheet 200, proposed y 0: the top becomes −200, a drop of 200, which leaves 200 above and
    // below. A sheet of 400 over content of 300 gives +50 and so starts 50 above the content. A
    // missing widget counts as height 0.
    const qreal content = contentView ? contentView->height() : 0;
    const qreal height = sheet ? sheet->height() : 0;
    QRectF out = proposed;
    out.moveTop(proposed.y() - (content - height) / 2);
    return out;
}

void QVAppDelegate::addBackground() {
    // There is one veil at a time. One still fading out from the previous sheet is deleted at once
    // rather than stacked under the new one.
    if (m_backgroundView)
        removeBackground(false);
    QWidget* content = m_window ? m_window->centralWidget() : nullptr;
    if (!content)
        return;
    auto* veil = new ClickVeil(QVColors::averageGrey(), 0, content);
    veil->setGeometry(content->rect());
    veil->show();
    veil->raise();
    m_backgroundView = veil;
    // The animation is a child of the veil and so goes with it if the veil is deleted halfway.
    auto* fade = new QPropertyAnimation(veil, "opacity", veil);
    fade->setDuration(kSheetFadeMs);
    fade->setEndValue(kSheetVeilAlpha);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void QVAppDelegate::removeBackground(bool animated) {
    ClickVeil* veil = m_backgroundView;
    if (!veil)
        return;
    if (!animated) {
        // Cleared before the delete, so that the member never points at a veil being destroyed.
        m_backgroundView = nullptr;
        delete veil;
        return;
    }
    // Fading out, it no longer stands between the user and the window.
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With no start value set, the fade begins at the opacity the veil has now, so a sheet closed
    // during the fade-in does not make it jump to full strength first. The member keeps the veil
    // until the end, which lets addBackground find it and drop it.
    auto* fade = new QPropertyAnimation(veil, "opacity", veil);
    fade->setDuration(kSheetFadeMs);
    fade->setEndValue(0.0);
    QPointer<ClickVeil> guard(veil);
    connect(fade, &QPropertyAnimation::finished, this, [this, guard] {
        if (!guard)
            return;
        // The member may have moved on to a newer veil, which must stay.
        if (m_backgroundView == guard)
            m_backgroundView = nullptr;
        // Deferred, because the animation emitting this signal is the veil's child and a direct
        // delete would destroy it in the middle of its own signal.
        guard->deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// The about box passes. An application-modal dialog does not, nor does one opened from another
// dialog, since its parent's window is that dialog and not the main one.
bool QVAppDelegate::isSheet(const QWidget* widget) const {
    return m_window && widget && widget != m_window && widget->isWindow() &&
           widget->windowModality() == Qt::WindowModal && widget->parentWidget() &&
           widget->parentWidget()->window() == m_window;
}

void QVAppDelegate::sheetShown(QWidget* sheet) {
    // Only the latest sheet is remembered: when an earlier one hides, the veil stays for this one.
    // The caller has checked isSheet, which also guarantees that m_window is set.
    m_sheet = sheet;
    addBackground();
    QWidget* content = m_window->centralWidget();
    if (!content)
        return;
    // Hangs centred in the content area rather than from its top.
    const qreal drop = -positionSheet(content, sheet, QRectF()).y();
    const QPoint top = content->mapToGlobal(QPoint(0, 0));
    // In global coordinates: a 400 × 200 sheet over 800 × 600 content lands 200 right of and 200
    // below the content's top left corner.
    sheet->move(top.x() + (content->width() - sheet->width()) / 2, top.y() + int(drop));
}

// ---- Window events ----

void QVAppDelegate::windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) {
    // Qt tells only what happened: each "will" is posted right before its "did".
    const bool wasMin = oldState & Qt::WindowMinimized, isMin = newState & Qt::WindowMinimized;
    // The two flags are compared separately, so a full-screen window that is minimised and keeps
    // its full-screen flag posts nothing about leaving full screen.
    const bool wasFull = oldState & Qt::WindowFullScreen, isFull = newState & Qt::WindowFullScreen;
    if (!wasMin && isMin)
        post(kNotifWindowWillMiniaturize);
    if (wasMin && !isMin)
        post(kNotifWindowDidDeminiaturize);
    if (!wasFull && isFull) {
        post(kNotifWindowWillEnterFullScreen);
        post(kNotifWindowDidEnterFullScreen);
    }
    if (wasFull && !isFull) {
        post(kNotifWindowWillExitFullScreen);
        post(kNotifWindowDidExitFullScreen);
    }
}

void QVAppDelegate::windowResized(const QSize& size) {
    // An idle timer means a new run of resizes, so this test has to come before the restart.
    // Resizes at 0, 100 and 250 ms post one start at 0, a will/did pair each, and one end at 550
    // ms. The size sent with the "will" is already the new one.
    if (!m_liveResizeTimer.isActive())
        post(kWindowWillLiveResize);
    m_liveResizeTimer.start();
    post(kWindowWillResize, {{QStringLiteral("size"), QSizeF(size)}});
    post(kWindowDidResize);
}

void QVAppDelegate::holdSavesUntilFirstPaint() {
    // Every launch changes the settings (its version, counters): the disk waits for the first paint.
    if (m_launchSavesHeld)
        return;
    UserDefaults::standard().holdSaves();
    m_launchSavesHeld = true;
    // The upper limit, for a launch in which no paint arrives.
    QTimer::singleShot(m_launchSaveLimitMs, this, &QVAppDelegate::releaseLaunchSaves);
}

void QVAppDelegate::releaseLaunchSaves() {
    // The time limit, the timer after the first paint and the destructor can all end up here; the
    // first one releases and the others find nothing held, so each hold is matched by one release.
    if (!m_launchSavesHeld)
        return;
    m_launchSavesHeld = false;
    UserDefaults::standard().releaseSaves();
}

bool QVAppDelegate::eventFilter(QObject* watched, QEvent* event) {
    // A paint of any object in the application counts, not just the main window's. m_painted keeps
    // later paints from starting further timers.
    if (m_launchSavesHeld && !m_painted && event->type() == QEvent::Paint) {
        // Not at once: the frames right after the first one are the user's first look too.
        m_painted = true;
        QTimer::singleShot(m_launchSaveAfterPaintMs, this, &QVAppDelegate::releaseLaunchSaves);
    }
    if (watched == m_window) {
        const QEvent::Type type = event->type();
        // Geometry set before the window is shown does not count as a change of place.
        if ((type == QEvent::WindowStateChange || type == QEvent::Resize || type == QEvent::Move) &&
            m_window->isVisible())
            m_placementSaveTimer.start();
        if (event->type() == QEvent::Close && m_launched) {
            // Saved at once, because the application may end before the delayed save fires.
            WindowPlacement::save(m_window, UserDefaults::standard());
        } else if (event->type() == QEvent::WindowStateChange) {
            // The event carries only the old state; the new one is read from the window.
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            windowStateChanged(change->oldState(), m_window->windowState());
        } else if (event->type() == QEvent::Resize) {
            if (m_backgroundView)
                m_backgroundView->setGeometry(m_backgroundView->parentWidget()->rect());
            if (m_window->isVisible())
                windowResized(static_cast<QResizeEvent*>(event)->size());
        }
    } else if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isSheet(widget)) {
            if (event->type() == QEvent::Show)
                sheetShown(widget);
            else if (widget == m_sheet)
                removeBackground(true);
        }
    }
    // The filter only observes: it swallows no event, so the window and its dialogs still handle
    // everything themselves.
    return QObject::eventFilter(watched, event);
}

} // namespace qv
