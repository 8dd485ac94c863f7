/*
 * Tests the main menu inside a complete main screen: its rows, the message badge, the marking
 * against the action of an item, and the version lines at its foot. Items are addressed by type
 * and turned into row numbers with rowOfType, because headers and optional items shift the rows.
 * Privileges and application info must be set before the fixture is built, since the menu reads
 * them while it is being made. Context info is set later and needs a reload.
 */
#include "MainScreenFixture.h"

#include "platform/AppInfo.h"
#include "platform/Localization.h"
#include "server/ContextInfo.h"
#include "server/QVPrivileges.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXMenuTableCellView.h"
#include "ui/shell/QVXMenuTableHeaderCellView.h"

#include <QJsonObject>
#include <QLabel>
#include <QListWidget>

using namespace qv;
using namespace qv::test;

class TestMainMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }
    // Privileges are shared and changed by several tests, so each data row begins with the
    // defaults.
    void init() { QVPrivileges::resetSharedForTesting(); }

    // Two of the rows are headers, which leaves 9 items for a player and 10 with the statistics
    // privilege. The extra item goes at the end.
    void rows_data() {
        QTest::addColumn<bool>("stats");
        QTest::addColumn<int>("rows");
        QTest::newRow("player") << false << 11;
        QTest::newRow("developer") << true << 12;
    }
    void rows() {
        QFETCH(bool, stats);
        QFETCH(int, rows);
        QVPrivileges::sharedPrivileges().setStats(stats);
        MainScreenFixture f;
        QVXMainMenuViewController* menu = f.main->mainMenu();
        QListWidget* table = menu->menuTableView();
        QCOMPARE(table->count(), rows);
        int headers = 0;
        for (int row = 0; row < rows; ++row) {
            // Type 0 marks a header. The same flag then decides the height, whether the row can be
            // selected and which cell class to expect.
            const bool header = menu->items().at(row).type == 0;
            headers += header;
            QCOMPARE(menu->heightOfRow(row), header ? 65 : 55);
            QCOMPARE(bool(table->item(row)->flags() & Qt::ItemIsSelectable), !header);
            // Header and item cells are separate classes, each with its own hideSeparator. Casting
            // to the wrong one would give null, so the kind has to be known first.
            const bool hidden =
                header ? qobject_cast<QVXMenuTableHeaderCellView*>(menu->cellAt(row))->hideSeparator
                       : qobject_cast<QVXMenuTableCellView*>(menu->cellAt(row))->hideSeparator;
            // Separators stand between rows, so the last row alone hides its own.
            QCOMPARE(hidden, row == rows - 1);
        }
        QCOMPARE(headers, 2);
        // The last item shows which entry was added: type 11 with the privilege, type 10 without
        // it.
        QCOMPARE(menu->items().last().type, stats ? 11 : 10);
    }

    // Zero and negative counts both hide the badge, and a count above nine is cut to "9+", so 12
    // does not appear as such.
    void messagesBadge_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(0) << false << "";
        QTest::newRow("negative") << qint64(-2) << false << "";
        QTest::newRow("three") << qint64(3) << true << "3";
        QTest::newRow("above nine") << qint64(12) << true << "9+";
    }
    void messagesBadge() {
        QFETCH(qint64, count);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        MainScreenFixture f;
        auto context = ContextInfo::fromDictionary(QJsonObject{{"nbNewMessage", count}});
        QVCore::sharedCore().setContextInfo(context);
        QVXMainMenuViewController* menu = f.main->mainMenu();
        // The menu was built with the fixture, before this context existed, so the count reaches
        // the cell only through a reload.
        menu->reloadData();
        auto* cell = qobject_cast<QVXMenuTableCellView*>(menu->cellAt(menu->rowOfType(4)));
        // Asks whether the badge would show if its cell did. That leaves out whether the cell
        // itself is on screen at this moment.
        QCOMPARE(cell->badge()->isVisibleTo(cell), shown);
        // A hidden badge's text is of no interest, so it is not compared.
        if (shown)
            QCOMPARE(cell->badge()->text(), text);
        QCOMPARE(cell->textField()->text(), L(QStringLiteral("push message")));
    }

    void markingRunsNothingSelectingRunsTheAction() {
        MainScreenFixture f;
        QVXMainMenuViewController* menu = f.main->mainMenu();
        QCOMPARE(menu->selectedRowIndex(), menu->rowOfType(1));
        // updateWithType moves the marking only: the content must still be home two lines below.
        menu->updateWithType(10);
        QCOMPARE(menu->selectedRowIndex(), menu->rowOfType(10));
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXHomeViewController"));
        // No item has type 42, and an unknown type falls back to row 0.
        menu->updateWithType(42);
        QCOMPARE(menu->selectedRowIndex(), 0);

        f.main->showViewController(f.screen("A"));
        f.main->showViewController(f.screen("B"));
        // Selecting runs the item's action. The stack was Home A with B on show, and choosing
        // contact reduces it to Home, so A and B are both left behind.
        menu->selectItem(10);
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXContactUsViewController"));
        QCOMPARE(f.main->stack(), QList<QVXViewController*>{f.main->home()});
        QCOMPARE(menu->selectedRowIndex(), menu->rowOfType(10));
        // The same item chosen again from another screen runs again.
        f.main->showViewController(f.screen("C"));
        menu->selectItem(10);
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXContactUsViewController"));
        // Going home empties the stack completely, as home is then the current screen and has
        // nothing behind it.
        menu->selectItem(1);
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXHomeViewController"));
        QVERIFY(f.main->stack().isEmpty());
    }

    void unsavedTeamKeepsTheMarking() {
        MainScreenFixture f;
        QVXMainMenuViewController* menu = f.main->mainMenu();
        // A plain recording screen passes for the team screen through its screen class. Together
        // with the unsaved flag this is what brings up the warning.
        RecScreen* team = f.screen("T");
        team->setScreenClass(QStringLiteral("QVXTeamManageViewController"));
        team->unsaved = true;
        f.main->showViewController(team);
        menu->selectItem(10);
        QCOMPARE(f.main->getCurrentViewController(), team);
        // The content and the marking must stay together: until the question is answered the team
        // screen remains and the marking does not jump to the item that was clicked.
        QCOMPARE(menu->selectedRowIndex(), menu->rowOfType(1));
        QCOMPARE(f.popupTitle(), L(QStringLiteral("Warning")));
    }

    // A developer's version line names the build and its name, never a dangling separator.
    void versionAndServerLines_data() {
        QTest::addColumn<bool>("developer");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("version");
        QTest::newRow("player") << false << QJsonObject{{"QVBuildNumber", "7"}} << "1.0.0";
        QTest::newRow("developer") << true << QJsonObject{{"QVBuildNumber", "7"}, {"QVName", "Nightly"}}
                                   << "1.0.0.7 - Nightly";
        QTest::newRow("developer, bare bundle") << true << QJsonObject{} << "1.0.0";
        QTest::newRow("developer, build only") << true << QJsonObject{{"QVBuildNumber", "7"}} << "1.0.0.7";
    }
    void versionAndServerLines() {
        QFETCH(bool, developer);
        QFETCH(QJsonObject, extra);
        QFETCH(QString, version);
        QJsonObject info{{"CFBundleShortVersionString", "1.0.0"}, {"CFBundleVersion", "1"}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            info.insert(it.key(), it.value());
        // Replaces the application's info for the whole process, so it has to be in place before
        // the fixture builds the menu.
        AppInfo::setInfoForTesting(info);
        QVPrivileges::sharedPrivileges().setServerChange(developer);
        MainScreenFixture f;
        QVXMainMenuViewController* menu = f.main->mainMenu();
        // Undone before the first comparison, since a failed QCOMPARE returns at once and would
        // leave the replaced info to later rows. The labels have been filled by now and keep their
        // text.
        AppInfo::resetInfo();
        QCOMPARE(menu->serverLabel()->text().isEmpty(), !developer);
        QCOMPARE(menu->versionLabel()->text(), version);
        // Only a developer gets a click handler here; for a player the function object is empty.
        QCOMPARE(bool(menu->clickView()->handler()), developer);
    }
};

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
