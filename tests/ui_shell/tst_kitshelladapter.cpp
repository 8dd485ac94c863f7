/*
 * Checks that the interface kit's calls for popovers, popups and profiles arrive at the real main
 * window controller through KitShellAdapter. Each test gets a new shell fixture with the adapter
 * installed as the kit's shell, acts through KitShell::installed() or a kit widget, and then looks
 * at the controller. Closing has to destroy the content as well, which guarded pointers make
 * visible.
 */
#include "Screenshot.h"
#include "ShellFixture.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPopupDatePicker.h"
#include "ui/shell/KitShellAdapter.h"
#include "ui/shell/MainScreen.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace qv;

namespace {

// A main screen that records the profiles it is asked to open.
class FakeMain : public test::RecScreen, public MainScreen {
public:
    // The screen can be shown by the controller like any recording screen and also be registered
    // as its main screen, which takes both bases.
    explicit FakeMain(QStringList* log)
        : RecScreen(QStringLiteral("main"), log) {}
    // Kept in call order with repeats, so a second request for the same player would show up as a
    // second entry.
    QList<qint64> profiles;

    // The rest of the interface does nothing, and the two getters answer null. A test can
    // therefore learn of a request only through showCDV.
    void placeContent(QVXViewController*, bool, bool) override {}
    void replaceContent(QVXViewController*) override {}
    void addCurrentViewControllerToStack() override {}
    void showPrevious() override {}
    void clearStack(bool) override {}
    void clean() override {}
    QVXViewController* getCurrentViewController() const override { return nullptr; }
    QVXViewController* getPreviousViewController() const override { return nullptr; }
    void showHome(bool) override {}
    void showTraining() override {}
    void showTimezone() override {}
    void showCDV(qint64 playerID) override { profiles << playerID; }
    void showRankings(bool) override {}
    void showRankings(const QString&, const QString&) override {}
    void showRankingsWithCategoryID(qint64, const QString&) override {}
    void showMastersPoints(qint64) override {}
    void showTournamentArchive(const TournamentArchivePtr&, const AuthorCommentsPtr&) override {}
    void selectMenuItem(int) override {}
};

} // namespace

class TestKitShellAdapter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The fixture is made before the adapter is installed, and cleanup goes the other way, so the
    // kit has no installed adapter while the fixture is being destroyed.
    void init() {
        f = std::make_unique<test::ShellFixture>();
        KitShell::install(std::make_shared<KitShellAdapter>());
    }
    void cleanup() {
        KitShell::install(nullptr);
        f.reset();
    }

    void datePickerAsPopover() {
        auto& c = test::ShellFixture::controller();
        // Parented to the content view, which owns it and gives the popover a visible place to
        // attach to.
        auto* anchor = new QPushButton(QStringLiteral("Birth date"), c.contentView());
        anchor->setGeometry(100, 100, 120, 30);
        anchor->show();
        // Created without a parent. The popover takes it into its own widget tree, as the ancestor
        // check shows, and destroys it on closing.
        QPointer<QVXPopupDatePicker> picker = new QVXPopupDatePicker;
        picker->setPickerDateValue(QDateTime(QDate(1984, 7, 12), QTime(0, 0), Qt::UTC));
        picker->setMaxDate(QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC));
        KitShell::installed()->showPopover(picker, anchor, false);
        QVERIFY(c.popover() && c.popover()->isVisible());
        QVERIFY(c.popover()->content()->isAncestorOf(picker));
        QVERIFY(picker->datePicker()->isVisible());
        test::saveScreenshot(c.popover(), QStringLiteral("kit_datepicker_popover"));
        KitShell::installed()->closePopover();
        QVERIFY(!c.popover());
        // The popover is gone from the controller at once, but the picker's deletion may be
        // deferred, so this polls. popup() waits for its content in the same way.
        QTRY_VERIFY(!picker);
    }

    void popup() {
        auto& c = test::ShellFixture::controller();
        QPointer<QWidget> content = new QWidget;
        content->setMinimumSize(200, 120);
        KitShell::installed()->showPopup(content);
        QVERIFY(c.currentPopup() && c.currentPopup()->isAncestorOf(content));
        KitShell::installed()->closePopup();
        QVERIFY(!c.popupShown());
        QTRY_VERIFY(!content);
    }

    void avatarOpensProfileOnlyFromMainScreen() {
        auto& c = test::ShellFixture::controller();
        auto* main = new FakeMain(&f->log);
        // Registering the main screen and showing it are two steps. The later part of the test
        // changes only the shown screen, so being registered is not enough to count as current.
        c.setMainViewController(main);
        c.showViewController(main);
        QVERIFY(KitShell::installed()->isMainScreenCurrent());
        QVXAvatarView avatar;
        avatar.resize(50, 50);
        avatar.setPlayerID(42, false);
        avatar.onClick();
        QCOMPARE(main->profiles, QList<qint64>{42});

        c.showViewController(f->screen(QStringLiteral("other")));
        QVERIFY(!KitShell::installed()->isMainScreenCurrent());
        // The same avatar is clicked while another screen is current. The list must still hold the
        // single 42 from the first click.
        avatar.onClick();
        QCOMPARE(main->profiles, QList<qint64>{42});
    }

private:
    // Rebuilt for each test, so no window, popup or log entry carries over.
    std::unique_ptr<test::ShellFixture> f;
};

QTEST_MAIN(TestKitShellAdapter)
#include "tst_kitshelladapter.moc"
