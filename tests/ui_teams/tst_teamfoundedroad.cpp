/*
 * Runs one long scenario through the screens and a local server in the same process, where each
 * stage builds on the state left by the one before: the team, its requests, its starters, then a
 * played deal. Small accessors look up the current screen on every call, so the polling macros can
 * follow it while it changes. The test acts by clicks, keys and row selections, waits until the
 * screen or the session data agrees, and only then goes on. The opening helpers contain checks of
 * their own, so their caller must ask afterwards whether one failed.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "services/LocalTeamRobots.h"
#include "services/LocalTeamStore.h"

#include "records/TeamChampionshipData.h"
#include "records/TourResult.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXSwitch.h"
#include "ui/teams/QVXCreateTeamViewController.h"
#include "ui/teams/QVXManagePlayerCell.h"
#include "ui/teams/QVXTCInviteTeamCell.h"
#include "ui/teams/QVXTCLineCell.h"
#include "ui/teams/QVXTeamInvitesViewController.h"
#include "ui/teams/QVXTeamManageViewController.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamTourViewController.h"
#include "ui/teams/QVXTeamlessViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamEditTitleTextField.h"
#include "ui/teams/TeamScreens.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;
using local::LocalTeamRobots;
using local::LocalTeamStore;

// One person on the local server with its team robots: alice founds a team through the screens,
// takes the robots' requests in as its captain, chooses her starters, plays the tour at the robots'
// tables from the member view and finds the deal in her team's results.
class TestTeamFoundedRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeScreenFixture> f;

    // Null while another screen is shown, so the accessors built on it can be polled during a
    // change of screen.
    QVXTeamsHomeViewController* home() { return f->shown<QVXTeamsHomeViewController>(); }
    QVXTeamlessViewController* teamless() {
        // The teams home hosts one of several inner views; the cast tells which, and gives null
        // for the others.
        return home() ? dynamic_cast<QVXTeamlessViewController*>(home()->currentViewController()) : nullptr;
    }
    QVXTeamMemberViewController* member() {
        return home() ? dynamic_cast<QVXTeamMemberViewController*>(home()->currentViewController()) : nullptr;
    }
    QVXTeamManageViewController* manage() { return f->shown<QVXTeamManageViewController>(); }
    QVXTeamInvitesViewController* invites() { return f->shown<QVXTeamInvitesViewController>(); }
    // Static, so that the lambda without captures further down can call it. Null when the session
    // has no team data.
    static TeamPtr sessionTeam() {
        const TeamChampionshipDataPtr d = QVCore::sharedCore().teamData();
        return d ? d->team() : nullptr;
    }
    // Selects the line of that label; false without one.
    QString dumpLines() {
        // Text for the failure message of openManage: for each row of both columns its number, the
        // class of its cell and, for a line cell, its label, joined with "|".
        QStringList out;
        if (!member())
            return "no member";
        for (QTableWidget* t : {member()->mainTableView(), member()->secondaryTableView()})
            for (int r = 0; t && r < t->rowCount(); ++r)
                out << QString::number(r) + ":" + (t->cellWidget(r, 0) ? t->cellWidget(r, 0)->metaObject()->className() : "none") +
                           (qobject_cast<QVXTCLineCell*>(t->cellWidget(r, 0)) ? qobject_cast<QVXTCLineCell*>(t->cellWidget(r, 0))->label()->text() : QString());
        return out.join("|");
    }
    // The line in either column of the member view.
    bool chooseMemberLine(const QString& key) {
        // The second column is searched only when the first has no such line.
        return member() && (chooseLine(member()->mainTableView(), key) ||
                            chooseLine(member()->secondaryTableView(), key));
    }
    // The key is translated before it is compared with the label. A null table counts as one
    // without the line, which lets callers pass a table that isn't there yet.
    static bool chooseLine(QTableWidget* table, const QString& key) {
        for (int r = 0; table && r < table->rowCount(); ++r)
            if (auto* line = qobject_cast<QVXTCLineCell*>(table->cellWidget(r, 0));
                line && line->label()->text() == L(key)) {
                table->selectRow(r);
                return true;
            }
        return false;
    }
    // The rows of requests to answer on the invitations screen.
    QList<QVXTCInviteTeamCell*> requestRows() {
        // Keeps only the cells that can be answered, which leaves out headings and other rows. The
        // pointers hold only until the list is reloaded, so callers fetch them anew.
        QList<QVXTCInviteTeamCell*> out;
        QTableWidget* table = invites() ? invites()->tableview() : nullptr;
        for (int r = 0; table && r < table->rowCount(); ++r)
            if (auto* cell = qobject_cast<QVXTCInviteTeamCell*>(table->cellWidget(r, 0));
                cell && cell->answers())
                out << cell;
        return out;
    }
    QVXManagePlayerCell* playerCell(const QString& pseudo) {
        // Needs the captain's screen to be shown; null means that no row has that player.
        QTableWidget* table = manage()->tableView();
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* cell = qobject_cast<QVXManagePlayerCell*>(table->cellWidget(r, 0));
                cell && cell->player()->pseudo() == pseudo)
                return cell;
        return nullptr;
    }
    void openHome() {
        // Also leads back from the card table, which the test uses after playing. The player must
        // already belong to a team, or the wait for the member view runs out.
        f->wc().showMain();
        f->main()->showTeamChampionship();
        QTRY_VERIFY_WITH_TIMEOUT(member(), 5000);
        // While a hold is left, a request is still under way; going on earlier would act on a
        // screen about to change.
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }
    void openManage() {
        openHome();
        // A failed check in openHome returns from openHome only, so the failure has to be asked
        // for here.
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(chooseMemberLine(QStringLiteral("manageTeam")), qPrintable(dumpLines()));
        QTRY_VERIFY(manage() && manage()->tableView()->rowCount() > 0);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

private Q_SLOTS:
    // Fixes number and date formats, whatever the machine is set to.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        f = std::make_unique<ModeScreenFixture>();
        QVERIFY(f->startOnMain());
        TeamScreens::registerScreens();
        // The robots of this server send the join requests that the test waits for.
        f->local->teamRobots().setEnabled(true);
    }
    void cleanup() {
        f->stop();
        f.reset();
    }

    void foundedTeamPlaysItsTour() {
        // Founded through the screens: no division yet, nothing to play.
        f->main()->showTeamChampionship();
        QTRY_VERIFY_WITH_TIMEOUT(teamless() && teamless()->tableview()->rowCount() > 2, 5000);
        QVERIFY(chooseLine(teamless()->tableview(), QStringLiteral("createTeam")));
        QTRY_VERIFY(f->shown<QVXCreateTeamViewController>());
        auto* create = f->shown<QVXCreateTeamViewController>();
        // The keys are typed only once the field has the focus.
        QTRY_COMPARE(create->window()->focusWidget(), create->textfield());
        QTest::keyClicks(create->textfield(), QStringLiteral("Night owls"));
        QTest::mouseClick(create->btn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(member(), 5000);
        QVERIFY(!sessionTeam()->hasDivision());
        QVERIFY(!member()->playButton()->isEnabled());

        // The robots ask to join; the captain takes each in from the requests screen.
        QTRY_COMPARE_WITH_TIMEOUT(QVCore::sharedCore().teamData()->nbRequests(),
                                  qint64(LocalTeamRobots::pseudos().size()), 10000);
        openManage();
        if (QTest::currentTestFailed())
            return;
        manage()->tableView()->selectRow(2);
        QTRY_VERIFY(invites() && invites()->teamRequests());
        // The robots are all waiting at the start. In round k the list holds robots - k requests,
        // and after the click the team has k + 2 players: for k = 0 alice and the first robot.
        const int robots = int(LocalTeamRobots::pseudos().size());
        QStringList joined;
        for (int k = 0; k < robots; ++k) {
            // Each answer reloads the list without the request answered.
            QTRY_COMPARE_WITH_TIMEOUT(int(requestRows().size()), robots - k, 5000);
            QTRY_COMPARE(f->wc().activityHolds(), 0);
            // Every answer rebuilds the rows, so the cell is fetched again in each round. It is
            // always the first one, which is why the names collected end up in the order of the
            // robots' own list.
            QVXTCInviteTeamCell* cell = requestRows().first();
            joined << cell->pseudo()->text();
            QTest::mouseClick(cell->btn2(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(sessionTeam() && sessionTeam()->players().size() == k + 2, 5000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(requestRows().isEmpty(), 5000);
        QCOMPARE(joined, LocalTeamRobots::pseudos());
        // Four members made a team of the championship's lowest division.
        QTRY_VERIFY(sessionTeam()->hasDivision());
        QCOMPARE(sessionTeam()->division(), QStringLiteral("D06"));

        // Five members: the captain's switches choose who sits out.
        openManage();
        if (QTest::currentTestFailed())
            return;
        QVXTeamManageViewController* m = manage();
        QTRY_COMPARE(m->titulaires().size(), LocalTeamStore::kStarters);
        QCOMPARE(m->remplacants().size(), 1);
        // Must be one of the starters at this point, or both clicks below would not make a swap.
        const QString down = QStringLiteral("Robot Ace");
        const QString up = m->remplacants().first()->pseudo();
        // One switch goes off and another on, so the number of starters is the same again before
        // the change is validated.
        QTest::mouseClick(playerCell(down)->sw(), Qt::LeftButton);
        QTest::mouseClick(playerCell(up)->sw(), Qt::LeftButton);
        QVERIFY(m->validateButton()->isVisible());
        QTest::mouseClick(m->validateButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m->saved() && !m->modified(), 5000);
        // Reads the session and not the screen, so it shows the change only once the server's
        // answer has come back.
        const auto sitsOut = [] {
            QStringList out;
            for (const TeamPlayerPtr& p : sessionTeam()->players())
                if (p->substitute())
                    out << p->pseudo();
            return out;
        };
        QTRY_COMPARE(sitsOut(), QStringList{down});

        // The member view offers the tour; its table is the server's, with the robots.
        openHome();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(member()->playButton()->title(),
                     LF(QStringLiteral("playTeamTour"), qint64(f->local->teams().currentTourID())));
        QVERIFY(member()->playButton()->isEnabled());
        QTest::mouseClick(member()->playButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f->wc().currentViewController()), 5000);
        const auto* table = dynamic_cast<TableStub*>(f->wc().currentViewController());
        // gameID is optional and is checked before the next line dereferences it.
        QVERIFY(table->setup.gameID);
        QVERIFY(f->playToTheEnd(*table->setup.gameID, QStringLiteral("1N")));

        // Back home the tour resumes, and the team's results hold alice's deal.
        openHome();
        if (QTest::currentTestFailed())
            return;
        // The button turns from play to resume after a single deal, as the tour has others left.
        QTRY_COMPARE_WITH_TIMEOUT(
            member()->playButton()->title(),
            LF(QStringLiteral("resumeTeamTour"), qint64(f->local->teams().currentTourID())), 5000);
        QTRY_VERIFY(chooseMemberLine(QStringLiteral("myTeamResults")));
        QTRY_VERIFY(f->shown<QVXTeamTourViewController>());
        auto* results = f->shown<QVXTeamTourViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(results->tourResults().has_value(), 5000);
        // Stays at -1 if the results have no line for alice, which tells a missing line from one
        // with 0 deals.
        qint64 alicePlayed = -1;
        for (const TourResultPtr& line : *results->tourResults())
            if (line->player() && line->player()->playerID() == f->playerID)
                alicePlayed = line->nbPlayedDeals();
        QCOMPARE(alicePlayed, qint64(1));
        f->screenshot(QStringLiteral("team_founded_results_1280x800"), {1280, 800});
    }
};

QTEST_MAIN(TestTeamFoundedRoad)
#include "tst_teamfoundedroad.moc"
