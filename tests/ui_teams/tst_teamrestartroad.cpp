/*
 * Drives the team screens against a server twice over one data file, to show that a founded team
 * survives a restart. Each run has its own fixture, while the temporary directory with the data
 * belongs to the test object and stays. Screens are looked up afresh through small accessors,
 * since they change as the road goes on. Actions are clicks, keys and row selections, each
 * followed by a wait for the screen it leads to.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "services/LocalTeamStore.h"

#include "records/TeamChampionshipData.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/teams/QVXCreateTeamViewController.h"
#include "ui/teams/QVXTeamManageViewController.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamlessViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamEditTitleTextField.h"
#include "ui/teams/TeamScreens.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace qv;
using namespace qv::test;

namespace {

// Null when no popup is open and also when the current one is of another class.
QVXPopupBasic* restartPopup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

} // namespace

// A team alice founds through the screens is hers on the next run of the server over the same data
// file: the teams home shows it, and as its captain she dissolves it and founds another.
class TestTeamRestartRoad : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the data file's directory outlasts the
    // server using it.
    std::unique_ptr<ModeScreenFixture> f;

    QVXTeamsHomeViewController* home() { return f->shown<QVXTeamsHomeViewController>(); }
    QVXTeamlessViewController* teamless() {
        // Null while another screen is shown or the home holds a different child, so callers can
        // poll it in a QTRY_ macro.
        return home() ? dynamic_cast<QVXTeamlessViewController*>(home()->currentViewController()) : nullptr;
    }
    QVXTeamMemberViewController* member() {
        return home() ? dynamic_cast<QVXTeamMemberViewController*>(home()->currentViewController()) : nullptr;
    }
    QVXTeamManageViewController* manage() { return f->shown<QVXTeamManageViewController>(); }
    // Compares with the translated text of the key, as the label shows it. Rows whose first cell
    // is not a line cell are skipped.
    static bool hasLine(QTableWidget* table, const QString& key) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* line = qobject_cast<QVXTCLineCell*>(table->cellWidget(r, 0));
                line && line->label()->text() == L(key))
                return true;
        return false;
    }
    // Selects the line of that label; false without one.
    static bool chooseLine(QTableWidget* table, const QString& key) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* line = qobject_cast<QVXTCLineCell*>(table->cellWidget(r, 0));
                line && line->label()->text() == L(key)) {
                // Selecting the row is what triggers the line. True only means that the line was
                // found; the caller waits for the resulting screen.
                table->selectRow(r);
                return true;
            }
        return false;
    }
    // Clicks the button with that title in either of the popup's arrays. True means that the popup
    // was deleted or replaced within 5 seconds; no popup, no such button or a timeout gives false.
    // The QPointer is needed because the click may delete the popup while the wait still looks at
    // it.
    bool press(const QString& title) {
        const QPointer<QVXPopupBasic> p = restartPopup();
        if (!p)
            return false;
        for (const auto* list : {&p->btnArray(), &p->btnStaticArray()})
            for (QVXRoundedButton* b : *list)
                if (b->text() == title) {
                    // Returns straight after the click, as the arrays being looped over may go
                    // away with the popup.
                    QTest::mouseClick(b, Qt::LeftButton);
                    return qv::test::waitFor([&] { return !p || restartPopup() != p.data(); }, 5000);
                }
        return false;
    }
    // A run of the server on the data file, alice signed in on its main screen.
    void startRun() {
        f = std::make_unique<ModeScreenFixture>();
        // Set before startOnMain(), so that the server starts on this file. Both runs get the same
        // path, and that carries the team over.
        f->dataPath = m_dir.filePath(QStringLiteral("data.json"));
        // A failed QVERIFY leaves only this helper, not the test calling it, hence the
        // currentTestFailed() checks after the calls.
        QVERIFY(f->startOnMain());
        TeamScreens::registerScreens();
    }
    void found(const QString& name) {
        f->main()->showTeamChampionship();
        // chooseLine() looks once and does not wait, so the table must have its rows first.
        QTRY_VERIFY_WITH_TIMEOUT(teamless() && teamless()->tableview()->rowCount() > 2, 5000);
        QVERIFY(chooseLine(teamless()->tableview(), QStringLiteral("createTeam")));
        QTRY_VERIFY(f->shown<QVXCreateTeamViewController>());
        auto* c = f->shown<QVXCreateTeamViewController>();
        // Typing starts once the field has the focus, so a late focus change cannot disturb the
        // input.
        QTRY_COMPARE(c->window()->focusWidget(), c->textfield());
        QTest::keyClicks(c->textfield(), name);
        QTest::mouseClick(c->btn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(member(), 5000);
        // The member screen can appear while activity holds are still open; the next step starts
        // when they are all released.
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Also runs when a check ended the test early, so a server still running is stopped. The
    // pointer is null if the failure came between the two runs.
    void cleanup() {
        if (f)
            f->stop();
        f.reset();
    }

    void foundedTeamAfterRestart() {
        startRun();
        found(QStringLiteral("Night owls"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(home()->titleLabel()->text(), QStringLiteral("Night owls"));
        // Ends the first run completely before the second opens the same file.
        f->stop();
        f.reset();

        startRun();
        if (QTest::currentTestFailed())
            return;
        f->main()->showTeamChampionship();
        // Reaching the member screen without founding anything shows that the membership was read
        // back from the file.
        QTRY_VERIFY_WITH_TIMEOUT(member(), 5000);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QCOMPARE(home()->titleLabel()->text(), QStringLiteral("Night owls"));
        f->screenshot(QStringLiteral("team_after_restart_1280x800"), {1280, 800});
        f->screenshot(QStringLiteral("team_after_restart_800x600"), {800, 600});
        // Back to the wide size after the 800x600 screenshot for the rest of the road.
        f->window->resize(1280, 800);

        // Its captain dissolves it from his screen and founds another.
        QTRY_VERIFY(member() && hasLine(member()->mainTableView(), QStringLiteral("manageTeam")));
        QVERIFY(chooseLine(member()->mainTableView(), QStringLiteral("manageTeam")));
        QTRY_VERIFY_WITH_TIMEOUT(manage() && manage()->tableView()->rowCount() > 0, 5000);
        QVERIFY(chooseLine(manage()->tableView(), QStringLiteral("dissolveTeam")));
        QTRY_VERIFY(restartPopup());
        QVERIFY(press(L(QStringLiteral("Yes"))));
        // Dissolving leaves alice without a team, so the home must switch to the teamless screen,
        // where found() starts again.
        QTRY_VERIFY_WITH_TIMEOUT(teamless(), 5000);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(!restartPopup());
        found(QStringLiteral("Early birds"));
        // Checks the shared team data rather than the title, so the new team must have replaced
        // the dissolved one there too.
        QCOMPARE(QVCore::sharedCore().teamData()->team()->name(), QStringLiteral("Early birds"));
    }
};

QTEST_MAIN(TestTeamRestartRoad)
#include "tst_teamrestartroad.moc"
