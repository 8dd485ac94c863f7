/*
 * Drives the convention screens with real mouse clicks in a shown window and checks three places
 * after them: the radio images and labels on screen, the shared convention manager, and the
 * settings the local server stored. A test puts the manager on a known profile, or reads the
 * current one, before it opens a screen, since the later checks compare against that start.
 * Screens are built directly or by name from a setup struct, then shown as modal popups. Outgoing
 * calls such as messages, edit requests and opened anchors are caught by lambdas that write into
 * locals of the test. Server state arrives later than the click, so it is polled with a timeout.
 */
#include "SettingsFixture.h"

#include "model/ConventionManager.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/settings/ConventionCloseButton.h"
#include "ui/settings/ConventionLinkCell.h"
#include "ui/settings/ConventionRadioCell.h"
#include "ui/settings/ConventionValidateBar.h"
#include "ui/settings/QVXAccountConventionEditorViewController.h"
#include "ui/settings/QVXAccountConventionGroups.h"
#include "ui/settings/QVXAccountConventionMenuViewController.h"
#include "ui/settings/QVXAccountConventionSelectorViewController.h"
#include "ui/settings/QVXAccountConventionsViewController.h"
#include "ui/shell/ConventionEditorSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>

using namespace qv;
using namespace qv::test;

namespace {

// The cast yields null when the row holds another kind of cell, such as a header. Callers use the
// result unchecked, so they must pass a row that is known to be a radio row.
ConventionRadioCell* radioAt(ConventionList* list, int row) {
    return qobject_cast<ConventionRadioCell*>(list->cell(row));
}

} // namespace

// QObject has to stay the first base, because moc takes the first base class as the QObject one.
// The fixture comes second and supplies the window, the account and the local server.
class TestConventionScreens : public QObject, public SettingsFixture {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so a profile chosen
    // in one test doesn't reach the next. If the start fails, the test function itself is skipped.
    void init() { QVERIFY(startSettings()); }
    // A failed QVERIFY or QCOMPARE returns from the test function at once, so the session is
    // stopped here and not at the end of each test.
    void cleanup() { stopSession(); }

    // An editable editor on a preset: a click on a value moves to the free profile, turns that row
    // green, and the server keeps the settings with profile 14 and the new digit.
    void editorChoosesAValueAndSaves() {
        // Starting on preset 2 makes the later change to 14 meaningful: it can only come from the
        // click on a value.
        conventions().selectProfileWithProfile(2, false);
        auto* editor = new QVXAccountConventionEditorViewController;
        editor->setEditable(true);
        editor->setGroupIndex(0);
        windowController().showModalPopup(editor, true);
        const auto& rows = editor->rows();
        const ConventionGroupPtr group = conventions().bidsConvention()->groups().at(0);
        // An editable editor lists each convention as one header row followed by all its values.
        // Two conventions with 3 and 4 values would give (1 + 3) + (1 + 4) = 9 rows.
        qsizetype expected = 0;
        for (const ConventionPtr& c : group->conventions())
            expected += 1 + c->values().size();
        QCOMPARE(rows.size(), expected);
        QCOMPARE(editor->titleLabel()->text(), group->title());
        QVERIFY(!editor->validateBg()->validateBtn()->isVisible());
        // The first convention's value that is not selected now.
        const qint64 id = group->conventions().at(0)->ID();
        // The selected value is an index from 0, while row 0 is the header, so value v sits in row
        // v + 1. With before = 0 the target is row 2, which is value 1; with before = 3 it is row
        // 1, which is value 0. Either way the click lands on a value that isn't selected yet, and
        // target - 1 is the index expected afterwards.
        const qint64 before = conventions().selectedIntValueForConventionWithID(id, false);
        const int target = before == 0 ? 2 : 1;
        QCOMPARE(radioAt(editor->tableView(), 1 + int(before))->radioImage(), QStringLiteral("radio-on"));
        // Taking the screenshots resizes the window twice and then returns it to 1280x800, so the
        // clicks that follow work on the same layout as before.
        shoot(QStringLiteral("convention_editor"));

        clickRow(editor->tableView(), 0); // a header takes no click
        QCOMPARE(conventions().bidsProfile(), 2);
        clickRow(editor->tableView(), target);
        QCOMPARE(conventions().bidsProfile(), 14);
        QCOMPARE(conventions().selectedIntValueForConventionWithID(id, false), target - 1);
        // Both rows are checked, since the values of one convention exclude each other: the new
        // one must light up and the old one must go out.
        QCOMPARE(radioAt(editor->tableView(), target)->radioImage(), QStringLiteral("radio-on"));
        QCOMPARE(radioAt(editor->tableView(), 1 + int(before))->radioImage(), QStringLiteral("radio-off"));
        // The save travels to the server after the click has returned, so the profile is polled
        // for up to 5 seconds. Once it is there, the digits can be compared directly, as they
        // belong to the same stored settings.
        QTRY_COMPARE_WITH_TIMEOUT(savedSettings().value("convention").toInteger(), 14, 5000);
        QCOMPARE(savedSettings().value("conventionBidsFreeProfile").toString(),
                 conventions().getBidsValuesForEngine(false));

        // The groups list is now in edit mode, without a profile name.
        auto* groups = new QVXAccountConventionGroups;
        groups->setEditable(true);
        windowController().showModalPopup(groups, true);
        QCOMPARE(groups->titleLabel()->text(), L(QStringLiteral("EditConventions")));
        QVERIFY(groups->convNameLabel()->isHidden());
    }

    // The table's viewer: screens opened by name with a profile of their own are read-only, show the
    // profile's values and never touch the session's manager or save anything.
    void viewerScreensAreReadOnly() {
        conventions().selectProfileWithProfile(2, false);
        // The digits and the number of save requests are noted before any viewer screen opens.
        // Both are compared again at the end, which shows that the clicks in between changed and
        // sent nothing.
        const QString sharedDigits = conventions().getBidsValuesForEngine(false);
        const auto saves = local->server()
                               .requestsTo(QStringLiteral("player"), QStringLiteral("setPlayerInfoSettings"))
                               .size();
        // No row has the index -1, so the later check for 1 passes only if the callback ran and
        // received the clicked row. The callback holds a reference to this local.
        int clicked = -1;
        ConventionEditorSetup groupsSetup;
        groupsSetup.convName = QStringLiteral("Acol - Classic");
        // Profile 8 differs from the session's profile 2, so a viewer that wrote its own profile
        // into the shared manager would show up in the final checks.
        groupsSetup.conventionProfile = 8;
        groupsSetup.btnCross = true;
        groupsSetup.groupClicked = [&clicked](int row) { clicked = row; };
        QVXViewController* groupsScreen =
            ScreenFactory::create(QStringLiteral("QVXAccountConventionGroups"), groupsSetup);
        auto* groups = qobject_cast<QVXAccountConventionGroups*>(groupsScreen);
        QVERIFY(groups);
        windowController().showModalPopup(groups, true);
        QCOMPARE(groups->titleLabel()->text(), L(QStringLiteral("Detail")));
        QCOMPARE(groups->convNameLabel()->text(), QStringLiteral("Acol - Classic"));
        QCOMPARE(groups->closeBtn()->imageName(), QStringLiteral("cross-grey"));
        QCOMPARE(groups->closeBtn()->title(), L(QStringLiteral("Close")));
        QCOMPARE(groups->validateBg()->barHeight(), 0);
        QVERIFY(!groups->validateBg()->validateBtn()->isEnabled());
        // Separators lie between rows, so the last row has none while the first one does.
        const int last = groups->tableView()->rowCount() - 1;
        QVERIFY(!qobject_cast<ConventionLinkCell*>(groups->tableView()->cell(last))->drawSeparator());
        QVERIFY(qobject_cast<ConventionLinkCell*>(groups->tableView()->cell(0))->drawSeparator());
        shoot(QStringLiteral("convention_groups_readonly"));
        clickRow(groups->tableView(), 1);
        QCOMPARE(clicked, 1);

        ConventionEditorSetup editorSetup;
        editorSetup.conventionProfile = 8;
        editorSetup.groupIndex = 1;
        editorSetup.btnCross = true;
        QVXViewController* editorScreen =
            ScreenFactory::create(QStringLiteral("QVXAccountConventionEditorViewController"), editorSetup);
        auto* editor = qobject_cast<QVXAccountConventionEditorViewController*>(editorScreen);
        windowController().showModalPopup(editor, true);
        QVERIFY(!editor->editable());
        QVERIFY(!editor->usesSharedManager());
        // The shared manager is used here only for the number of conventions in the group. The
        // values shown come from the editor's own profile.
        const ConventionGroupPtr group = conventions().bidsConvention()->groups().at(1);
        // A read-only editor shows just the chosen value under each header, so there are two rows
        // per convention: headers at 0, 2, 4 and values at 1, 3, 5. That is why the loop starts at
        // 1 and steps by 2, and why each row it visits must be lit.
        QCOMPARE(editor->rows().size(), 2 * group->conventions().size());
        for (int r = 1; r < editor->rows().size(); r += 2)
            QCOMPARE(radioAt(editor->tableView(), r)->radioImage(), QStringLiteral("radio-on"));
        // Rows grow with their wrapped texts: narrower, taller.
        const int wide = editor->tableView()->rowHeight(0);
        windowController().window()->resize(800, 600);
        // Equal heights pass as well, because a short text may need the same number of lines at
        // both widths.
        QTRY_VERIFY(editor->tableView()->rowHeight(0) >= wide);
        shoot(QStringLiteral("convention_editor_readonly"));
        // Row 1 holds a value, the kind of row that would change the profile in an editable
        // editor.
        clickRow(editor->tableView(), 1);
        QCOMPARE(conventions().bidsProfile(), 2);
        QCOMPARE(conventions().getBidsValuesForEngine(false), sharedDigits);
        // The wait lets the event loop run, so that a save sent by the click would have time to
        // reach the server before the requests are counted.
        QTest::qWait(50);
        QCOMPARE(local->server()
                     .requestsTo(QStringLiteral("player"), QStringLiteral("setPlayerInfoSettings"))
                     .size(),
                 saves);
    }

    // Group headers by size, the current profile green, every click on a profile (also the current
    // one) selects, saves and tells; the free profile's edit button only while it is current.
    void selectorRowsAndClicks() {
        conventions().selectProfileWithProfile(2, false);
        auto* selector = new QVXAccountConventionSelectorViewController;
        QStringList told;
        // Messages are recorded as "title:message" instead of being shown, so nothing covers the
        // list between two clicks. The function passed along is not called.
        selector->setInfoPopup(
            [&told](const QString& title, const QString& message, const QString&, std::function<void()>) {
                told << title + QLatin1Char(':') + message;
            });
        int edits = 0;
        selector->setEditHandler([&edits](QVXAccountConventionSelectorViewController*) { ++edits; });
        // The selected ID differs from the manager's current profile 2 on purpose. It decides
        // where the list scrolls, while the green mark still has to follow the manager.
        selector->setSelectedProfileID(14);
        windowController().showModalPopup(selector, true);
        const auto& rows = selector->rows();
        // The check after the loop asks for more than 0, which rejects both a row that wasn't
        // found and row 0.
        int freeRow = -1, soloRow = -1, currentRow = -1;
        for (int r = 0; r < rows.size(); ++r) {
            const ConventionSelectorRow& row = rows.at(r);
            if (row.kind == ConventionSelectorRow::Kind::Group)
                QCOMPARE(selector->tableView()->rowHeight(r), row.group->profiles().size() >= 2 ? 50 : 25);
            else if (row.kind == ConventionSelectorRow::Kind::FreeProfile)
                freeRow = r;
            else if (row.boldTitle)
                soloRow = r;
            // This test stands outside the chain above because the current profile may be in a row
            // of any kind that has a profile. Rows without one are passed over by the null check.
            if (row.profile && row.profile->ID() == 2)
                currentRow = r;
        }
        QVERIFY(freeRow > 0 && soloRow > 0 && currentRow > 0);
        QCOMPARE(radioAt(selector->tableView(), currentRow)->radioImage(), QStringLiteral("radio-on"));
        QCOMPARE(radioAt(selector->tableView(), soloRow)->title()->font().bold(), true);
        QVERIFY(!radioAt(selector->tableView(), freeRow)->button()->isEnabled());
        // The row must leave at least 25 pixels beyond what its cell needs as a minimum.
        QVERIFY(selector->tableView()->rowHeight(freeRow) >=
                radioAt(selector->tableView(), freeRow)->minimumSizeHint().height() + 25);
        // The appearance scrolled to the free profile, the last row.
        QVERIFY(selector->tableView()->viewport()->rect().intersects(
            selector->tableView()->visualRect(selector->tableView()->model()->index(freeRow, 0))));
        shoot(QStringLiteral("convention_selector"));

        // The second click hits a profile that is already current. It must still report, hence two
        // messages below.
        for (int round = 0; round < 2; ++round)
            clickRow(selector->tableView(), soloRow);
        const qint64 solo = rows.at(soloRow).profile->ID();
        QCOMPARE(conventions().bidsProfile(), solo);
        QCOMPARE(told.size(), 2);
        QVERIFY(told.at(0).contains(conventions().getBidsConventionProfileNameWithId(solo)));
        QTRY_COMPARE_WITH_TIMEOUT(savedSettings().value("convention").toInteger(), solo, 5000);

        clickRow(selector->tableView(), freeRow);
        QCOMPARE(conventions().bidsProfile(), 14);
        QCOMPARE(radioAt(selector->tableView(), freeRow)->radioImage(), QStringLiteral("radio-on"));
        // The button is fetched after the row was clicked, as it was disabled until the free
        // profile became current. The click goes to its centre, whereas clickRow stays near the
        // left edge and so selects the row without pressing the button.
        QVXRoundedButton* edit = radioAt(selector->tableView(), freeRow)->button();
        QVERIFY(edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QCOMPARE(edits, 1);
    }

    // Both modes: menu texts, the roads through the back stack, the selector opened on the current
    // profile and the conventions page beside the stack.
    void containerRoads_data() {
        QTest::addColumn<bool>("cards");
        QTest::newRow("bidding") << false;
        QTest::newRow("card play") << true;
    }
    void containerRoads() {
        QFETCH(bool, cards);
        ConventionEditorSetup setup;
        setup.cardsMode = cards;
        QVXViewController* screen =
            ScreenFactory::create(QStringLiteral("QVXAccountConventionsViewController"), setup);
        auto* container = qobject_cast<QVXAccountConventionsViewController*>(screen);
        QStringList anchors;
        // Anchors are collected in a list, so the last step can check both the text and that
        // exactly one was opened in the whole run.
        container->setSpecsOpener([&anchors](const QString& anchor) { anchors << anchor; });
        windowController().showModalPopup(container, true);
        QVXAccountConventionMenuViewController* menu = container->menu();
        QCOMPARE(container->stack(), QList<QVXViewController*>{menu});
        const qint64 current = cards ? conventions().getCardsProfile() : conventions().getBidsProfile();
        const QString name = cards ? conventions().getCardsConventionProfileNameWithId(current)
                                   : conventions().getBidsConventionProfileNameWithId(current);
        // The label holds HTML, so the name is escaped before the search: "A & B" appears there as
        // "A &amp; B".
        QVERIFY(menu->profileLabel()->text().contains(name.toHtmlEscaped()));
        QCOMPARE(qobject_cast<ConventionLinkCell*>(menu->tableView()->cell(0))->textField()->text(),
                 L(cards ? QStringLiteral("playConvDetail") : QStringLiteral("convDetail")));
        shoot(cards ? QStringLiteral("conventions_menu_cards") : QStringLiteral("conventions_menu"));

        // Menu → groups → editor → close → close.
        clickRow(menu->tableView(), 0);
        QCOMPARE(container->currentViewController(), container->groupsMenu());
        clickRow(container->groupsMenu()->tableView(), 0);
        auto* editor =
            qobject_cast<QVXAccountConventionEditorViewController*>(container->currentViewController());
        QVERIFY(editor);
        QCOMPARE(editor->cardsMode(), cards);
        QVERIFY(editor->editable());
        // The guarded pointer turns null when the editor is destroyed. It is polled after the
        // closes because the deletion may wait for the event loop.
        QPointer<QVXViewController> released(editor);
        shoot(cards ? QStringLiteral("conventions_editor_cards") : QStringLiteral("conventions_editor"));
        // Screens are closed from the top of the stack down, the editor before the groups list
        // beneath it.
        editor->onClose();
        container->groupsMenu()->onClose();
        QCOMPARE(container->stack(), QList<QVXViewController*>{menu});
        QTRY_VERIFY(!released);
        container->selectTab(0); // the shown tab is neither reloaded nor pushed
        container->selectTab(7);
        QCOMPARE(container->stack().size(), 1);

        // Menu → selector → free profile's edit → groups → editor: three closes.
        clickRow(menu->tableView(), 1);
        QVXAccountConventionSelectorViewController* selector = container->selector();
        QCOMPARE(container->currentViewController(), selector);
        QCOMPARE(selector->selectedProfileID(), current);
        // The empty handler takes the place of a message, so the edit button can be clicked right
        // after the free row.
        selector->setInfoPopup([](const QString&, const QString&, const QString&, std::function<void()>) {});
        const int freeRow = ConventionSelectorRows::rowToScroll(
            selector->rows(), ConventionManager::getFreeProfileWithCardsMode(cards));
        clickRow(selector->tableView(), freeRow);
        shoot(cards ? QStringLiteral("conventions_selector_cards") : QStringLiteral("conventions_selector"));
        QVXRoundedButton* edit = radioAt(selector->tableView(), freeRow)->button();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        auto* groups = qobject_cast<QVXAccountConventionGroups*>(container->currentViewController());
        // This groups list is a separate instance from the one the menu opens, so looking at
        // groupsMenu() here would check the wrong screen.
        QVERIFY(groups && groups != container->groupsMenu());
        QCOMPARE(groups->titleLabel()->text(), L(QStringLiteral("EditConventions")));
        clickRow(groups->tableView(), 0);
        // The stack now holds the menu, the selector, the groups list and the editor, so three
        // closes lead back to the menu.
        QCOMPARE(container->stack().size(), 4);
        // Each close uncovers the next screen, so the top is read anew in every round. The closing
        // method depends on the type: the editor goes first, then the groups list, and the
        // selector falls to the last branch, whose cast is not checked.
        for (int close = 0; close < 3; ++close) {
            auto* top = container->currentViewController();
            if (auto* e = qobject_cast<QVXAccountConventionEditorViewController*>(top))
                e->onClose();
            else if (auto* g = qobject_cast<QVXAccountConventionGroups*>(top))
                g->onClose();
            else
                qobject_cast<QVXAccountConventionSelectorViewController*>(top)->onCloseConvSelector();
        }
        QCOMPARE(container->stack(), QList<QVXViewController*>{menu});
        QCOMPARE(container->currentViewController(), menu);
        // The menu shows the profile chosen meanwhile.
        QVERIFY(menu->profileLabel()->text().contains(
            (cards ? conventions().getCardsConventionProfileNameWithId(3)
                   : conventions().getBidsConventionProfileNameWithId(14))
                .toHtmlEscaped()));

        // The third menu row calls the opener and pushes nothing, so the menu stays alone on the
        // stack.
        clickRow(menu->tableView(), 2);
        QCOMPARE(anchors, QStringList{cards ? QStringLiteral("#cards") : QStringLiteral("#conf")});
        QCOMPARE(container->currentViewController(), menu);
        QCOMPARE(container->stack().size(), 1);
    }
};

// Creates the application object and runs the private slots as tests. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestConventionScreens)
#include "tst_conventionscreens.moc"
