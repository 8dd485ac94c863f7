/*
 * Drives the application delegate over a real main window and checks what it does with launch
 * settings, window placement, window events, sheets and menu items. The tests act as a user or Qt
 * would, by resizing, emitting menu signals or triggering actions, then read the result from
 * notifications, the stored settings or the current popup. Settings, the notification centre and
 * the session core are shared by the whole process, so tests that change them use their own keys,
 * clear old ones or put the state back. In each test the delegate is declared after its window and
 * so is destroyed before it.
 */
#include "Screenshot.h"
#include "ShellFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/ShellArt.h"
#include "ui/shell/WindowPlacement.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

using namespace qv;
using namespace qv::test;

namespace {

// Records the window notifications in order.
class NoticeLog : public QObject {
public:
    // One handler serves all ten names, so the log keeps the order of posting across different
    // notices and not just within one.
    NoticeLog() {
        for (const QString& name :
             {kNotifWindowWillMiniaturize, kNotifWindowDidDeminiaturize, kNotifWindowWillEnterFullScreen,
              kNotifWindowDidEnterFullScreen, kNotifWindowWillExitFullScreen, kNotifWindowDidExitFullScreen,
              kWindowWillResize, kWindowDidResize, kWindowWillLiveResize, kWindowDidLiveResize})
            NotificationCenter::defaultCenter().addObserver(name, this, [this](const Notification& n) {
                names << n.name;
                // A failed check inside the lambda marks the test as failed but returns only from
                // the lambda. The name is stored first, so the order stays complete even then.
                QVERIFY(!n.sender);
                if (n.name == kWindowWillResize)
                    sizes << n.userInfo.value("size");
            });
    }
    QStringList names;
    // One entry for each kWindowWillResize, holding the size announced; the other notices add
    // nothing here.
    QVariantList sizes;
    // The notices of the window's state, without those of its size.
    QStringList stateNames() const {
        // Changing the window's state can also resize it, and how often depends on the platform.
        // Leaving the four size notices out lets the tests compare the state notices as an exact
        // list.
        const QStringList sizeNames{kWindowWillResize, kWindowDidResize, kWindowWillLiveResize,
                                    kWindowDidLiveResize};
        QStringList out;
        for (const QString& name : names)
            if (!sizeNames.contains(name))
                out << name;
        return out;
    }
};

} // namespace

// Qt Test runs the slots in the order they are declared and calls a slot once for each row of the
// _data slot that carries its name.
class TestAppDelegate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs ahead of every other slot, so the keys the tests write later go to the temporary store.
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    // Launch keeps the settings it changes off the disk until the window's first paint, or until
    // its limit when nothing paints.
    void launchSavesAfterTheFirstPaint_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("painted") << true;
        QTest::newRow("never painted") << false;
    }
    void launchSavesAfterTheFirstPaint() {
        QFETCH(bool, shown);
        QMainWindow window;
        window.resize(640, 480);
        QVAppDelegate delegate(&window);
        // The limits separate the two causes. At 60000 ms the limit cannot expire within the 5
        // second wait below, so only the paint can release the save; at 100 ms with no window
        // shown, only the limit can.
        delegate.setLaunchSaveLimitMs(shown ? 60000 : 100);
        UserDefaults& defaults = UserDefaults::standard();
        // Reads the file itself, because the defaults object would return the new value whether or
        // not it had been written. A file that cannot be opened counts as empty.
        const auto stored = [&defaults] {
            QFile file(defaults.fileName());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The key differs by row, since both rows use the same store: a key saved by the first
        // would make the second fail its check that nothing is written yet.
        const QString key = QStringLiteral("launched%1").arg(shown);

        delegate.holdSavesUntilFirstPaint();
        defaults.setBool(key, true);
        // Runs the event loop long enough for an ordinary delayed save to happen, yet stays under
        // the 100 ms limit of the unpainted row.
        QTest::qWait(50);
        QVERIFY(!stored().contains(key));
        if (shown)
            window.show();
        QTRY_VERIFY_WITH_TIMEOUT(stored().contains(key), 5000);
    }

    // The window's state and size are kept as the player changes them: a client stopped without
    // its window being closed comes back maximized, or at the size it was left.
    void placementKeptWithoutAClose_data() {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("maximized") << true;
        QTest::newRow("resized") << false;
    }
    void placementKeptWithoutAClose() {
        QFETCH(bool, maximized);
        UserDefaults& defaults = UserDefaults::standard();
        // Removes what an earlier row saved, so that the wait below cannot be met by old data.
        defaults.removeObjectForKey(WindowPlacement::key());
        const QSize normal(640, 480);
        QMainWindow window;
        // Starts at a size other than the 640 by 480 used later, so the size restored at the end
        // shows which geometry was saved.
        window.resize(600, 440);
        QVAppDelegate delegate(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (maximized)
            window.setWindowState(Qt::WindowMaximized);
        else
            window.resize(normal);
        // What the next run restores, the window never closed.
        const auto kept = [&defaults] {
            // Each call restores the saved bytes into a fresh window. The result is null while
            // there is nothing valid to restore, which is why the wait tests the pointer first.
            auto next = std::make_unique<QMainWindow>();
            if (!next->restoreGeometry(defaults.objectForKey(WindowPlacement::key()).toByteArray()))
                return std::unique_ptr<QMainWindow>();
            return next;
        };
        QTRY_VERIFY_WITH_TIMEOUT(kept() && kept()->isMaximized() == maximized, 5000);
        // A maximized window must still remember the size it returns to: 600 by 440, from before
        // it was maximized. The other row must give the new 640 by 480.
        QCOMPARE(kept()->normalGeometry().size(), maximized ? QSize(600, 440) : normal);
    }

    void windowEventsBecomeNotifications() {
        ShellFixture f;
        QVAppDelegate delegate(f.window.get());
        // A short quiet time lets the end of a live resize arrive quickly in the waits below.
        delegate.setLiveResizeQuietMs(30);
        NoticeLog log;

        f.window->setWindowState(Qt::WindowMinimized);
        f.window->setWindowState(Qt::WindowNoState);
        // Compared with no wait, so the notices have to be posted while the state is being set.
        // Minimizing is announced before, restoring after.
        QCOMPARE(log.stateNames(), (QStringList{kNotifWindowWillMiniaturize, kNotifWindowDidDeminiaturize}));
        log.names.clear();
        f.window->setWindowState(Qt::WindowFullScreen);
        f.window->setWindowState(Qt::WindowNoState);
        QCOMPARE(log.stateNames(),
                 (QStringList{kNotifWindowWillEnterFullScreen, kNotifWindowDidEnterFullScreen,
                              kNotifWindowWillExitFullScreen, kNotifWindowDidExitFullScreen}));

        // A burst of resizes makes one live-resize pair around it.
        QTRY_VERIFY_WITH_TIMEOUT(
            log.names.contains(kWindowDidLiveResize) || !log.names.contains(kWindowWillLiveResize), 2000);
        // Cleared only once a live resize begun by the state changes has ended; otherwise its late
        // closing notice would be counted with the burst.
        log.names.clear();
        log.sizes.clear();
        for (int w : {1000, 1010, 1020})
            f.window->resize(w, 700);
        // Three resizes in a row open one live resize but give three kWindowDidResize, and the
        // last size announced is 1020 by 700.
        QCOMPARE(log.names.count(kWindowWillLiveResize), 1);
        QCOMPARE(log.names.count(kWindowDidResize), 3);
        QCOMPARE(log.sizes.last(), QVariant(QSizeF(1020, 700)));
        // The payload's exact type matters to observers, so a QSize with the same numbers would
        // not pass.
        QCOMPARE(log.sizes.last().typeId(), QMetaType::QSizeF);
        // The closing notice comes only after the quiet time has passed without a resize, so it
        // has to be waited for, and it must be the last one logged.
        QTRY_COMPARE_WITH_TIMEOUT(log.names.count(kWindowDidLiveResize), 1, 2000);
        QCOMPARE(log.names.last(), kWindowDidLiveResize);
    }

    void sheetPosition_data() {
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<qreal>("y");
        // With a proposed y of 0 the result is half of sheet height minus content height, a
        // missing view counting as 0: (200 - 600) / 2 = -200, (200 - 0) / 2 = 100 and (0 - 600) /
        // 2 = -300. A height of -1 stands for a null view.
        QTest::newRow("centred") << 600 << 200 << -200.0;
        QTest::newRow("no content view") << -1 << 200 << 100.0;
        QTest::newRow("no sheet") << 600 << -1 << -300.0;
    }
    void sheetPosition() {
        QFETCH(int, content);
        QFETCH(int, sheet);
        QFETCH(qreal, y);
        QWidget contentView, sheetView;
        contentView.resize(300, qMax(content, 0));
        sheetView.resize(300, qMax(sheet, 0));
        const QRectF proposed(10, 0, 300, 200);
        const QRectF out = QVAppDelegate::positionSheet(content < 0 ? nullptr : &contentView,
                                                        sheet < 0 ? nullptr : &sheetView, proposed);
        QCOMPARE(out.y(), y);
        // Only the vertical position may change; x and the size come back as proposed.
        QCOMPARE(out.x(), 10.0);
        QCOMPARE(out.size(), proposed.size());
    }

    void sheetVeil() {
        ShellFixture f;
        QVAppDelegate delegate(f.window.get());
        auto* sheet = new QDialog(f.window.get());
        sheet->setWindowModality(Qt::WindowModal);
        sheet->resize(300, 200);
        // Opening a window-modal dialog is enough to raise the veil; the test does not call the
        // delegate for it.
        sheet->open();
        // A guarded pointer, so that the test can see when this veil is destroyed.
        QPointer<ClickVeil> veil = delegate.backgroundView();
        QVERIFY(veil && veil->isVisible());
        QCOMPARE(veil->geometry(), f.window->centralWidget()->rect());
        // The veil is visible at once, but its opacity is given time to reach 0.25.
        QTRY_COMPARE_WITH_TIMEOUT(veil->opacity(), 0.25, 2000);

        // A second sheet replaces the veil at once.
        delegate.addBackground();
        // Checked without running the event loop, so the first veil must be deleted directly and
        // not by a deferred delete.
        QVERIFY(!veil);
        QVERIFY(delegate.backgroundView());

        sheet->close();
        QTRY_VERIFY_WITH_TIMEOUT(!delegate.backgroundView(), 2000);
        delete sheet;
        // Called when no veil is left, which has to be harmless.
        delegate.removeBackground(false);
    }

    // The guide and the settings open as a popup in place of the one shown: over a popup the user
    // is busy with (and its text) they wait; the settings need a signed-in player too.
    void itemsThatOpenAPopup_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("settings");
        QTest::addColumn<bool>("guide");
        // An empty class means no popup is shown first. The last row gives the form the class of
        // the web popup, which counts as the guide and so may be replaced.
        QTest::newRow("signed out") << false << QString() << false << true;
        QTest::newRow("signed in") << true << QString() << true << true;
        QTest::newRow("over a form") << true << QStringLiteral("RecScreen") << false << false;
        QTest::newRow("over the guide") << true << QStringLiteral("QVXWebViewController") << true << true;
    }
    void itemsThatOpenAPopup() {
        QFETCH(bool, signedIn);
        QFETCH(QString, shown);
        QFETCH(bool, settings);
        QFETCH(bool, guide);
        ShellFixture f;
        QVAppDelegate delegate(f.window.get());
        QVCore::sharedCore().setPlayerInfo(signedIn ? PlayerInfo::create() : nullptr);
        // A failed check returns early from the test, and the core is shared, so the guard clears
        // the player on every way out.
        const auto signOut = qScopeGuard([] { QVCore::sharedCore().setPlayerInfo(nullptr); });
        QPointer<RecScreen> form;
        if (!shown.isEmpty()) {
            form = f.screen(QStringLiteral("form"));
            form->setScreenClass(shown);
            f.controller().showPopup(form);
            QCOMPARE(f.controller().currentPopup(), form.data());
        }

        // The signals are emitted by hand: the delegate works out the items' state when a menu is
        // about to show, and no menu has to open on screen.
        Q_EMIT delegate.menuQuavindel()->aboutToShow();
        Q_EMIT delegate.menuAbout()->aboutToShow();
        QCOMPARE(delegate.menuItem(10)->isEnabled(), settings);
        QCOMPARE(delegate.menuItem(26)->isEnabled(), guide);
        Q_EMIT delegate.menuQuavindel()->aboutToHide();
        Q_EMIT delegate.menuAbout()->aboutToHide();
        // Their shortcuts still reach them once the menus are closed, and they check again.
        QVERIFY(delegate.menuItem(10)->isEnabled());
        QVERIFY(delegate.menuItem(26)->isEnabled());
        delegate.menuItem(26)->trigger();
        // Triggering skips the menu's own check, so this tests the one made on use: the guide
        // opens where allowed, and otherwise the form stays in place.
        QCOMPARE(f.controller().currentPopupIsWeb(), guide);
        if (!guide)
            QCOMPARE(f.controller().currentPopup(), form.data());
        if (!settings) {
            // Starts again from a known popup, as the guide may have opened above. In the
            // signed-out row the form is null, so the last comparison there means that no popup
            // opened at all.
            f.controller().closePopup(true);
            if (!shown.isEmpty()) {
                form = f.screen(QStringLiteral("form"));
                f.controller().showPopup(form);
            }
            delegate.menuItem(10)->trigger();
            QCOMPARE(f.controller().currentPopup(), form.data());
        }
    }

    // Edit's items stand for the text field that has the focus: without one, or where the field
    // cannot do it, they are unavailable, shortcuts included.
    void editItemsFollowTheFocus_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("available");
        // Object names in the order of the menu, because the comparison at the end is on the exact
        // list. An extra enabled item fails it as much as a missing one.
        const QStringList all{"undo", "redo", "cut", "copy", "paste", "selectAll"};
        QTest::newRow("no field") << QString() << QStringList();
        QTest::newRow("button") << QStringLiteral("button") << QStringList();
        QTest::newRow("line") << QStringLiteral("line") << all;
        QTest::newRow("read-only line")
            << QStringLiteral("read-only line") << QStringList{"copy", "selectAll"};
        // Cut and copy are left out, so hidden text cannot reach the clipboard.
        QTest::newRow("password") << QStringLiteral("password")
                                  << QStringList{"undo", "redo", "paste", "selectAll"};
        QTest::newRow("text") << QStringLiteral("text") << all;
    }
    void editItemsFollowTheFocus() {
        QFETCH(QString, field);
        QFETCH(QStringList, available);
        ShellFixture f;
        QVAppDelegate delegate(f.window.get());
        auto* holder = new QWidget(f.window.get());
        f.window->setCentralWidget(holder);
        auto* column = new QVBoxLayout(holder);
        auto* other = new QPushButton(QStringLiteral("other"));
        // Set explicitly, because on some platforms a push button does not take focus by default.
        other->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(other);
        QWidget* target = nullptr;
        if (field == "button") {
            target = other;
        } else if (field == "text") {
            target = new QPlainTextEdit;
        } else if (!field.isEmpty()) {
            // Nothing has been typed by hand or selected, yet all items are expected for a plain
            // line: availability goes by the kind of field, not by its selection or undo history.
            auto* line = new QLineEdit(QStringLiteral("typed"));
            line->setReadOnly(field == "read-only line");
            if (field == "password")
                line->setEchoMode(QLineEdit::Password);
            target = line;
        }
        if (target && target != other)
            column->addWidget(target);
        f.window->activateWindow();
        // Qt reports no focus widget until the window is active, so this has to come before the
        // focus is set.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        if (target) {
            target->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), target);
        } else {
            // The button may have received the focus on activation, so the row without a field has
            // to clear it.
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            QTRY_VERIFY(!QApplication::focusWidget());
        }
        // As the focus moves, with no menu opened: the shortcuts go by the same state.
        QStringList enabled;
        for (const QAction* item : delegate.menuEdit()->actions())
            if (item->isEnabled())
                enabled << item->objectName();
        QCOMPARE(enabled, available);
    }

    void menus() {
        ShellFixture f;
        QVAppDelegate delegate(f.window.get());
        QList<QUrl> opened;
        // Replaces the browser with a recorder; returning true tells the delegate that the page
        // was opened.
        delegate.setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        for (int tag : {23, 24, 25})
            delegate.menuItem(tag)->trigger();
        const QString site = QVAppDelegate::siteAddress("/").toString();
        QCOMPARE(opened, (QList<QUrl>{QVAppDelegate::siteAddress("/go-privacy-only"),
                                      QVAppDelegate::siteAddress("/go-terms-only"), QUrl(site)}));
        QVERIFY(site.startsWith("http://127.0.0.1"));

        QCOMPARE(delegate.menuItem(25)->text(), QStringLiteral("Our Website"));
        QCOMPARE(delegate.menuItem(15)->text(), QStringLiteral("Quit"));
        QCOMPARE(delegate.menuEdit()->title(), QStringLiteral("Edit"));
        // No item may exist under these tags; the message names the tag that fails.
        for (int tag : {12, 13, 20})
            QVERIFY2(!delegate.menuItem(tag), qPrintable(QString::number(tag)));

        delegate.menuItem(11)->trigger();
        QVERIFY(f.window->isMinimized());
        delegate.menuItem(14)->trigger();
        QVERIFY(!f.window->isMinimized());

        // The Help menu opens the guide, which Escape closes again.
        QCOMPARE(delegate.menuItem(26)->text(), QStringLiteral("Help guide"));
        QVERIFY(delegate.menuAbout()->actions().contains(delegate.menuItem(26)));
        delegate.menuItem(26)->trigger();
        QVERIFY(f.controller().currentPopupIsWeb());
        // The key goes straight to the popup, so the result does not depend on which widget has
        // the focus.
        QTest::keyClick(f.controller().currentPopup(), Qt::Key_Escape);
        QVERIFY(!f.controller().popupShown());

        // About sits in the Help menu too; its box shows the application's own icon, the one the
        // window has.
        QVERIFY(delegate.menuAbout()->actions().contains(delegate.menuItem(22)));
        QVERIFY(!QApplication::windowIcon().isNull());
        delegate.menuItem(22)->trigger();
        // The trigger returns while the box is still open, so the box must not block. It is found
        // by its object name among the window's children.
        auto* about = f.window->findChild<QMessageBox*>(QStringLiteral("aboutBox"));
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QVERIFY(about->text().startsWith(QApplication::applicationName()));
        // It says what the application is and whose it is, not only its name.
        QVERIFY(about->text().contains(QStringLiteral("1.0.0")));
        QVERIFY(about->informativeText().contains(QStringLiteral("contract bridge")));
        QVERIFY(about->informativeText().contains(QStringLiteral("Copyright")));
        // Compared as images, pixel by pixel, at the 64 by 64 size that the box uses.
        QCOMPARE(about->iconPixmap().toImage(), ShellArt::applicationIcon().pixmap(64, 64).toImage());
        saveScreenshot(about, QStringLiteral("about_box"));
        about->close();

        // Without a browser to open them, the site's pages say so and where they are.
        delegate.setUrlOpener([](const QUrl&) { return false; });
        delegate.menuItem(23)->trigger();
        // An opener that returns false must lead to a popup holding the full address, so that the
        // user can still reach the page by hand.
        auto* notice = qobject_cast<QVXPopupBasic*>(f.controller().currentPopup());
        QVERIFY(notice);
        QVERIFY(
            notice->explLabel()->text().contains(QVAppDelegate::siteAddress("/go-privacy-only").toString()));
        f.controller().closePopup(true);

        delegate.setLockMenuItemsQV(true);
        QVERIFY(!delegate.menuItem(10)->isEnabled());
        delegate.setLockMenuItemsQV(false);
        QVERIFY(delegate.menuItem(10)->isEnabled());
    }
};

// Creates the QApplication that the widgets need. The moc include after it is required because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
