/*
 * Drives the team management screens of a signed-in window against a local server and checks both
 * what the screens show and which requests arrive. Each test gets a new fixture with its own
 * server, signs a second player in on a separate client, and puts the players into teams directly
 * in the server's store. Screens are then reached through the window's own navigation, and their
 * buttons, switches and table rows are operated. Changes made on the server reach the window by
 * themselves, so most steps wait with QTRY checks. The usual order is to wait until the activity
 * overlay has no holds left, act, and then look at the popup, the session's team or the recorded
 * request bodies.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "LocalServerFixture.h"
#include "services/LocalTeamRequestRoutes.h"
#include "services/LocalTeamStore.h"

#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"
#include "records/TeamChampionshipData.h"
#include "server/QVErrors.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXSwitch.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/teams/QVXManagePlayerCell.h"
#include "ui/teams/QVXTCInviteGroupCell.h"
#include "ui/teams/QVXTCInviteNoneCell.h"
#include "ui/teams/QVXTCInvitePlayerCell.h"
#include "ui/teams/QVXTCInviteTeamCell.h"
#include "ui/teams/QVXTeamHeaderCompositionCell.h"
#include "ui/teams/QVXTeamInvitesViewController.h"
#include "ui/teams/QVXTeamManageViewController.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamlessViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamScreens.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;
using local::LocalTeamStore;

namespace {

// Null when no popup is up, and also when the current one is not a QVXPopupBasic. A check of
// !popup() therefore says nothing about popups of other classes.
QVXPopupBasic* popup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

// Buttons of the list come first and the static ones after them, so a Cancel among the static
// buttons ends the result.
QStringList popupButtons() {
    QStringList out;
    if (QVXPopupBasic* p = popup())
        for (const auto* list : {&p->btnArray(), &p->btnStaticArray()})
            for (QVXRoundedButton* b : *list)
                out << b->text();
    return out;
}

// Presses the current popup's button of that title and waits for its handler, which runs later;
// false when there is no such button.
bool press(const QString& title) {
    // The popup may be deleted once its button is handled. The QPointer then turns null, where a
    // plain pointer would dangle in the wait below.
    const QPointer<QVXPopupBasic> p = popup();
    if (!p)
        return false;
    for (const auto* list : {&p->btnArray(), &p->btnStaticArray()})
        for (QVXRoundedButton* b : *list)
            if (b->text() == title) {
                QTest::mouseClick(b, Qt::LeftButton);
                // Done when the popup is destroyed or another one, or none, has taken its place; a
                // handler that opens a second popup counts as well. False if that takes longer
                // than 5 seconds.
                return qv::test::waitFor([&] { return !p || popup() != p.data(); }, 5000);
            }
    return false;
}

// Gives one text per player, such as "bob/T" for a starter and "bob/R" for a substitute. Sorting
// makes two results equal whenever the same players hold the same roles, whatever their order in
// the team.
QStringList flags(const TeamPtr& team) {
    QStringList out;
    for (const TeamPlayerPtr& p : team->players())
        out << QString(p->pseudo() + (p->substitute() ? QStringLiteral("/R") : QStringLiteral("/T")));
    out.sort();
    return out;
}

} // namespace

// The captain's screen, the team actions and the invitations on a signed-in session against the
// local server: "alice" in the window, "bob" a second account on a client of his own.
class TestTeamManageRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeScreenFixture> f;
    // Bob's client talks to the server owned by f, so it is created after the fixture and released
    // before it.
    std::unique_ptr<LocalClient> bob;
    qint64 bobID = -1;

    // Refers into the current fixture, so it is valid only between init() and cleanup().
    LocalTeamStore& teams() { return f->local->teams(); }
    local::LocalTeamRequestRoutes* requests() {
        return f->local->findChild<local::LocalTeamRequestRoutes*>();
    }
    // Returns the bodies of the requests recorded for a team end point, oldest first. The count
    // grows during a test and includes what bob sends, so the tests compare totals: a list loaded
    // on opening and once more after an answer gives 2.
    QList<QJsonObject> bodies(const QString& endPoint) {
        QList<QJsonObject> out;
        for (const auto& r : f->local->server().requestsTo("team", endPoint))
            out << r.json();
        return out;
    }
    void shots(const QString& name) {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            // The overlay must be gone before the picture is taken, or it would cover the screen.
            QTRY_COMPARE(f->wc().activityHolds(), 0);
            f->screenshot(QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), size);
        }
        // Back to the larger size, so that the steps after a picture do not depend on its last,
        // smaller window.
        f->window->resize(1280, 800);
    }
    QVXTeamsHomeViewController* home() { return f->shown<QVXTeamsHomeViewController>(); }
    // The teams home hosts either this view or the one for players without a team. Null means that
    // the home is not shown or that the other view is in it.
    QVXTeamMemberViewController* member() {
        return home() ? dynamic_cast<QVXTeamMemberViewController*>(home()->currentViewController()) : nullptr;
    }
    QVXTeamlessViewController* teamless() {
        return home() ? dynamic_cast<QVXTeamlessViewController*>(home()->currentViewController()) : nullptr;
    }
    QVXTeamManageViewController* manage() { return f->shown<QVXTeamManageViewController>(); }
    QVXTeamInvitesViewController* invites() { return f->shown<QVXTeamInvitesViewController>(); }
    // The table mixes plain lines with other cells, such as the players' rows. The cast skips
    // those, and the key is compared in its translated form.
    static bool hasLine(QTableWidget* table, const QString& key) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* line = qobject_cast<QVXTCLineCell*>(table->cellWidget(r, 0));
                line && line->label()->text() == L(key))
                return true;
        return false;
    }
    // Selects the line of that label in the table; false without one.
    static bool chooseLine(QTableWidget* table, const QString& key) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* line = qobject_cast<QVXTCLineCell*>(table->cellWidget(r, 0));
                line && line->label()->text() == L(key)) {
                // Selecting the row is enough to run the line's action; no click is sent.
                table->selectRow(r);
                return true;
            }
        return false;
    }
    // Looks the cell up anew on each call, because sorting or a reload can move or replace the
    // cells. Returns null for a player without a row, which the exclusion test relies on. The
    // captain's screen must be showing.
    QVXManagePlayerCell* playerCell(const QString& pseudo) {
        QTableWidget* table = manage()->tableView();
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* cell = qobject_cast<QVXManagePlayerCell*>(table->cellWidget(r, 0));
                cell && cell->player()->pseudo() == pseudo)
                return cell;
        return nullptr;
    }
    // The teams home of a captain, then the captain's screen from its entry.
    void openManage() {
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // The view can be there before its lines are, so the entry is awaited before it is chosen.
        // member() is asked again on each try because the home may change its view meanwhile.
        QTRY_VERIFY(member() && hasLine(member()->mainTableView(), QStringLiteral("manageTeam")));
        QVERIFY(chooseLine(member()->mainTableView(), QStringLiteral("manageTeam")));
        QTRY_VERIFY(manage());
        QTRY_VERIFY(manage()->tableView()->rowCount() > 0);
    }
    // Null both when the session holds no team data and when the data has no team, so a test can
    // wait on it without checking the two apart.
    TeamPtr sessionTeam() {
        const TeamChampionshipDataPtr d = QVCore::sharedCore().teamData();
        return d ? d->team() : nullptr;
    }
    // What the server holds for the team, asked through bob's own session.
    std::pair<Answer, ErrorPtr> bobCalls(const QString& endPoint, const QJsonObject& body = {}) {
        // An empty body is sent as a null JSON value, not as an empty object. The result holds an
        // answer and an error, and the tests take a null error as success.
        return LocalServerFixture::call(*bob, APIService::team, endPoint,
                                        body.isEmpty() ? QJsonValue() : QJsonValue(body));
    }

private Q_SLOTS:
    // Sets the locale used by QLocale objects created later, so that formatted numbers do not
    // depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs before each test function and each data row, so memberships, requests and recorded
    // bodies never carry over from one to the next.
    void init() {
        f = std::make_unique<ModeScreenFixture>();
        QVERIFY(f->startOnMain());
        TeamScreens::registerScreens();
        // Bob's account must exist on the server before his client can sign in below. His id is
        // kept for the memberships and request bodies of the tests.
        bobID = f->local->state()
                    .accounts()
                    .createOrReset(QStringLiteral("bob"), QStringLiteral("pw-2"))
                    ->playerID;
        bob = LocalServerFixture::clientOf(f->local->server());
        QVERIFY(LocalServerFixture::signIn(*bob, QStringLiteral("bob"), QStringLiteral("pw-2")));
    }
    void cleanup() {
        // The order matters: first bob's client, then the fixture's stop, then the fixture itself,
        // whose server the client was using.
        bob.reset();
        f->stop();
        f.reset();
    }

    // A teammate signed in on his own device reads as online to the others of the team.
    void teammateSignedInReadsOnline() {
        const QString teamID = LocalTeamStore::teamID(3);
        // The first flag makes alice the captain, and the last value is the number of players in
        // the team, here 5.
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 5}));
        QVERIFY(teams().setMembership(bobID, LocalTeamStore::Membership{teamID, false, false}));
        // No reload is asked for here: the session has to learn of the new teammate from the
        // server by itself.
        QTRY_VERIFY(sessionTeam() && sessionTeam()->player(bobID));
        QVERIFY(sessionTeam()->player(bobID)->connected());
    }

    // One long scenario in which each part builds on the state left by the one before. The team
    // has 5 players while requests and invitations are handled, then 6, which the swap of roles,
    // the refused exclusion and the hand-over all need.
    void captainRequestsCompositionAndHandOver() {
        const QString teamID = LocalTeamStore::teamID(3);
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 5}));
        // Bob asks to join from his own session.
        QVERIFY(!bobCalls(QStringLiteral("sendRequestToTeam"), {{"teamID", teamID}}).second);
        // Waits until the session knows of the request, because the badge checked on the captain's
        // screen shows this number.
        QTRY_VERIFY(sessionTeam() && QVCore::sharedCore().teamData()->nbRequests() == 1);
        openManage();
        auto* m = manage();
        QTableWidget* table = m->tableView();
        QCOMPARE(m->titleLabel()->text(), L(QStringLiteral("manageTeam")));
        QCOMPARE(m->titulaires().size() + m->remplacants().size(), 5);
        QCOMPARE(qobject_cast<QVXTCLineCell*>(table->cellWidget(2, 0))->badgeview()->text(),
                 QStringLiteral("1"));
        QVERIFY(!m->validateButton()->isVisible());
        // Baseline for the check made after returning from the invitations: a screen that
        // registered again each time it is shown would raise the count.
        const int observers = NotificationCenter::defaultCenter().observerCount(kNotifTeamSummaryChanged);

        // Team mode: refuse bob's request.
        table->selectRow(2);
        QTRY_VERIFY(invites() && invites()->teamRequests());
        auto* inv = invites();
        QVERIFY(!inv->listForPlayer());
        // Two headings with one row each: received requests at rows 0 and 1, sent invitations at
        // rows 2 and 3. An empty group keeps a placeholder row, so bob's request stays at row 1
        // and an invitation of his at row 3 throughout.
        QCOMPARE(inv->tableview()->rowCount(), 4);
        auto* bobRow = qobject_cast<QVXTCInviteTeamCell*>(inv->tableview()->cellWidget(1, 0));
        QVERIFY(bobRow && bobRow->answers());
        QCOMPARE(bobRow->pseudo()->text(), QStringLiteral("bob"));
        QCOMPARE(qobject_cast<QVXTCInviteGroupCell*>(inv->tableview()->cellWidget(0, 0))->label()->text(),
                 L(QStringLiteral("playersRequests")));
        shots(QStringLiteral("team_invites_team"));
        // The first button refuses, which the body confirms with accept set to false.
        QTest::mouseClick(bobRow->btn1(), Qt::LeftButton);
        QTRY_COMPARE(bodies("answerRequest").size(), 1);
        QCOMPARE(bodies("answerRequest").first().value("accept").toBool(), false);
        // The list was loaded when the screen opened and is loaded again after the answer, hence
        // 2.
        QTRY_COMPARE(bodies("listRequestsForTeam").size(), 2);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(qobject_cast<QVXTCInviteNoneCell*>(inv->tableview()->cellWidget(1, 0)));
        QVERIFY(!popup());

        // An invitation the captain then cancels.
        QVERIFY(!requests()->invite(teamID, bobID).isEmpty());
        // The invitation was made straight in the server's store, so the open list is told to load
        // again.
        inv->loadRequests();
        QTRY_VERIFY(qobject_cast<QVXTCInviteTeamCell*>(inv->tableview()->cellWidget(3, 0)));
        auto* sent = qobject_cast<QVXTCInviteTeamCell*>(inv->tableview()->cellWidget(3, 0));
        // A sent invitation has nothing to accept or refuse, so its row carries the single Cancel
        // button instead of the pair.
        QVERIFY(!sent->answers() && sent->btn());
        QCOMPARE(sent->btn()->text(), L(QStringLiteral("Cancel")));
        QTest::mouseClick(sent->btn(), Qt::LeftButton);
        QTRY_COMPARE(bodies("cancelRequest").size(), 1);
        QTRY_VERIFY(qobject_cast<QVXTCInviteNoneCell*>(inv->tableview()->cellWidget(3, 0)));

        // Invited again, bob accepts from his session: the team is full.
        const QString again = requests()->invite(teamID, bobID);
        QVERIFY(!again.isEmpty());
        // Bob answers on his own client, so the captain's window did nothing itself and has to
        // hear of it from the server.
        QVERIFY(!bobCalls(QStringLiteral("answerRequest"), {{"requestID", again}, {"accept", true}}).second);
        QTRY_VERIFY(sessionTeam() && sessionTeam()->player(bobID));
        // One generated member more, so that the team is full.
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 6}));
        QTRY_COMPARE(sessionTeam()->players().size(), 6);
        f->main()->showPrevious();
        // Going back returns to the very same screen object, not a new one, so m and table stay
        // usable.
        QTRY_COMPARE(manage(), m);
        QTRY_COMPARE(m->titulaires().size() + m->remplacants().size(), 6);
        // Shown again, still observed once.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kNotifTeamSummaryChanged), observers);
        // Full: search and invitations greyed, selecting them does nothing.
        table->selectRow(0);
        table->selectRow(2);
        QCOMPARE(manage(), m);
        // Six players are split into 4 starters and 2 substitutes, the split the composition sent
        // further down has to keep.
        QCOMPARE(m->titulaires().size(), 4);

        // Swap a starter and a substitute: on screen only.
        const QStringList before = flags(sessionTeam());
        // Both names are noted before the first switch, since the switches move players from one
        // list to the other.
        const QString down = m->titulaires().last()->pseudo();
        const QString up = m->remplacants().first()->pseudo();
        // Switching the starter off and the substitute on leaves the number of starters at 4, a
        // composition that can be validated.
        QTest::mouseClick(playerCell(down)->sw(), Qt::LeftButton);
        QTest::mouseClick(playerCell(up)->sw(), Qt::LeftButton);
        QVERIFY(m->modified() && !m->saved());
        QVERIFY(m->validateButton()->isVisible());
        QCOMPARE(m->validateButtonH(), 50);
        // The edits live on the screen alone. The session's team keeps its roles until the server
        // has accepted the change.
        QCOMPARE(flags(sessionTeam()), before);
        shots(QStringLiteral("team_manage_validate"));

        // The menu asks first; No stays with the changes.
        f->main()->mainMenu()->selectItem(10);
        // The question appears instead of the chosen menu screen, because the swap has not been
        // validated.
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("teamChangesNotSaved")));
        QVERIFY(press(L(QStringLiteral("No"))));
        QCOMPARE(manage(), m);
        // Answering No must not drop the swap: the same screen is still there with its unsaved
        // state.
        QVERIFY(!m->saved());
        // Yes leaves; the member view shows what the server holds.
        f->main()->showPrevious();
        QTRY_VERIFY(popup());
        QVERIFY(press(L(QStringLiteral("Yes"))));
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QCOMPARE(flags(sessionTeam()), before);
        // Neither the swap nor leaving the screen has sent anything, so the later count of 1
        // belongs to the Validate button alone.
        QVERIFY(bodies("changeComposition").isEmpty());

        // Again, and validated: starters first, in the screen's order.
        openManage();
        // The screen left with Yes is not the one opened now, so the screen and table pointers are
        // fetched again.
        m = manage();
        table = m->tableView();
        QTest::mouseClick(playerCell(down)->sw(), Qt::LeftButton);
        QTest::mouseClick(playerCell(up)->sw(), Qt::LeftButton);
        // Noted before Validate is clicked, so that the body is compared with the order on screen
        // at that moment.
        QList<qint64> order;
        for (const auto* list : {&m->titulaires(), &m->remplacants()})
            for (const TeamPlayerPtr& p : *list)
                order << *p->playerID();
        QTest::mouseClick(m->validateButton(), Qt::LeftButton);
        QTRY_COMPARE(bodies("changeComposition").size(), 1);
        const QJsonArray players = bodies("changeComposition").first().value("players").toArray();
        QCOMPARE(players.size(), 6);
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(players.at(k).toObject().value("playerID").toInteger(), order.at(k));
            // The first four entries are starters and the last two substitutes: k = 3 expects
            // false, k = 4 expects true.
            QCOMPARE(players.at(k).toObject().value("substitute").toBool(), k >= 4);
        }
        // The two states change once the answer has been taken in, not on the click, so they are
        // awaited.
        QTRY_VERIFY(m->saved() && !m->modified());
        QTRY_VERIFY(!m->validateButton()->isVisible());
        // Now the session's own team shows the swap, which it did not before the validation.
        QVERIFY(flags(sessionTeam()).contains(QString(down + QStringLiteral("/R"))));
        QVERIFY(flags(sessionTeam()).contains(QString(up + QStringLiteral("/T"))));
        QVERIFY(playerCell(up)->sw()->isOn());

        // Bob plays the tour: his exclusion is refused and names him.
        teams().setPlaying(bobID, true);
        // The cell is looked up after the validation, since the list may have been rebuilt by it.
        QVXManagePlayerCell* bobCell = playerCell(QStringLiteral("bob"));
        QVERIFY(bobCell->btn()->isVisible());
        QTest::mouseClick(bobCell->btn(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        // This first popup is just the question; the request leaves after Ok.
        QCOMPARE(popup()->explLabel()->text(),
                 LF(QStringLiteral("teamExcludePlayerConfirmation"), QStringLiteral("bob")));
        QVERIFY(press(L(QStringLiteral("Ok"))));
        QTRY_COMPARE(bodies("removePlayer").size(), 1);
        // Both popups name bob, so his name alone would not tell them apart. press() has already
        // waited for the question to go, and the exact text is compared next.
        QTRY_VERIFY(popup() && popup()->explLabel()->text().contains(QStringLiteral("bob")));
        QCOMPARE(popup()->explLabel()->text(),
                 LF(QStringLiteral("teamChangeCompositionWarning"), QStringLiteral("bob")));
        QVERIFY(press(L(QStringLiteral("Ok"))));
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // The refusal leaves the team as it was, with bob still in it.
        QCOMPARE(sessionTeam()->players().size(), 6);
        // Bob stops playing before he is made captain in the steps below.
        teams().setPlaying(bobID, false);
        // The captain's row has no exclude button.
        QVERIFY(!playerCell(QStringLiteral("alice"))->btn()->isVisible());

        // Hand-over: the five others in the team's order; Cancel sends nothing.
        QVERIFY(chooseLine(table, QStringLiteral("transfertLeadership")));
        QTRY_VERIFY(popup());
        // The names are read from the session's team because the generated players have names the
        // test does not spell out. Leaving out the captain makes 5 of the 6.
        QStringList others;
        for (const TeamPlayerPtr& p : sessionTeam()->players())
            if (!p->captain())
                others << p->pseudo();
        QCOMPARE(others.size(), 5);
        // Compares order as well as content: players as the team lists them, then Cancel.
        QCOMPARE(popupButtons(), others + QStringList{L(QStringLiteral("Cancel"))});
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("selectNewCaptain")));
        // The first player sits as close under the title as any list of the generic popup does.
        const QVXPopupBasic* handOver = popup();
        // Distance from the lower edge of the title's background to the top of the first button,
        // in the popup's own coordinates. One to two button spacings are accepted: with a spacing
        // of 10, a gap of 10 to 20.
        const auto gapUnderTitle = [handOver] {
            return handOver->btnArray().first()->mapTo(handOver, QPoint(0, 0)).y() -
                   int(handOver->topBgHeight);
        };
        // Retried because the popup's layout may settle after it appears; a failure prints the
        // measured gap.
        QTRY_VERIFY2(gapUnderTitle() >= int(handOver->btnInterspaceY) &&
                         gapUnderTitle() <= int(2 * handOver->btnInterspaceY),
                     qPrintable(QString::number(gapUnderTitle())));
        shots(QStringLiteral("team_manage_handover"));
        QVERIFY(press(L(QStringLiteral("Cancel"))));
        QTRY_VERIFY(!popup());
        QVERIFY(bodies("changeCaptain").isEmpty());
        QVERIFY(chooseLine(table, QStringLiteral("transfertLeadership")));
        QTRY_VERIFY(popup());
        // The buttons of this popup carry the players' names, so the name is the title to press.
        QVERIFY(press(QStringLiteral("bob")));
        QTRY_COMPARE(bodies("changeCaptain").size(), 1);
        QCOMPARE(bodies("changeCaptain").first().value("playerID").toInteger(), bobID);
        // The confirmation is recognised by its title, since the list of players was a popup of
        // the same class.
        QTRY_VERIFY(popup() && popup()->titleLabel()->text() == L(QStringLiteral("Information")));
        QCOMPARE(popup()->explLabel()->text(),
                 LF(QStringLiteral("teamLeaderShipTransfered"), QStringLiteral("bob")));
        // The overlay must have ended by the time the confirmation is up.
        QCOMPARE(f->wc().activityHolds(), 0);
        QVERIFY(press(L(QStringLiteral("Ok"))));
        // Alice no longer leads the team, so closing the message takes her from the captain's
        // screen to the member view.
        QTRY_VERIFY(member());
        QVERIFY(sessionTeam()->captain() && sessionTeam()->captain()->pseudo() == QStringLiteral("bob"));
        // Bob's own session hears he leads the team now.
        const auto [summary, error] = bobCalls(QStringLiteral("getTeamSummary"));
        QVERIFY(!error && summary);
        // Stays false if bob is missing from the answer, so that case fails the check too.
        bool bobCaptain = false;
        for (const QJsonValue& p : summary->value("team").toObject().value("players").toArray())
            if (p.toObject().value("playerID").toInteger() == bobID)
                bobCaptain = p.toObject().value("captain").toBool();
        QVERIFY(bobCaptain);
    }

    // A starter switched off keeps his row while the pointer is on the list, so that the next click
    // lands on the player it aims at; the list is sorted again once the pointer leaves it.
    void switchedStarterStaysUnderThePointer() {
        const QString teamID = LocalTeamStore::teamID(3);
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 5}));
        QTRY_VERIFY(sessionTeam());
        openManage();
        auto* m = manage();
        QTableWidget* table = m->tableView();
        // Gives the player's present row, or -1 without one. The row number matters here, where
        // playerCell() gives just the cell.
        const auto rowOf = [&](const QString& pseudo) {
            for (int r = 0; r < table->rowCount(); ++r)
                if (auto* cell = qobject_cast<QVXManagePlayerCell*>(table->cellWidget(r, 0));
                    cell && cell->player()->pseudo() == pseudo)
                    return r;
            return -1;
        };
        // The first starter has other starters below him, so sorting him among the substitutes
        // must move him to a higher row number.
        const QString down = m->titulaires().first()->pseudo();
        const int row = rowOf(down);
        QVERIFY(row >= 0);
        // No real pointer is moved in the test. underMouse() reads this attribute, so setting it
        // on the viewport makes the list believe that the pointer is over it.
        table->viewport()->setAttribute(Qt::WA_UnderMouse, true);
        QTest::mouseClick(playerCell(down)->sw(), Qt::LeftButton);
        QVERIFY(!playerCell(down)->sw()->isOn());
        QCOMPARE(rowOf(down), row);
        // Clicked again where it is, it is a starter again.
        QTest::mouseClick(playerCell(down)->sw(), Qt::LeftButton);
        QVERIFY(playerCell(down)->sw()->isOn());
        // The third click leaves him switched off, which gives the list something to sort once the
        // pointer has gone.
        QTest::mouseClick(playerCell(down)->sw(), Qt::LeftButton);
        QCOMPARE(rowOf(down), row);
        // Cleared before the event is sent, so that code run by the Leave event no longer finds
        // the pointer over the list.
        table->viewport()->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(table->viewport(), &leave);
        // The sorting may follow the event with some delay, so the new row is awaited.
        QTRY_VERIFY(rowOf(down) > row);
        QVERIFY(m->remplacants().contains(playerCell(down)->player()));
    }

    // Goes from a team of 4, where no starter can be spared, to the full team of 6, then to 5 by
    // an exclusion, and finally dissolves it.
    void exclusionAndDissolution() {
        const QString teamID = LocalTeamStore::teamID(4);
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{teamID, true, false, std::nullopt, 4}));
        openManage();
        auto* m = manage();
        QCOMPARE(m->titulaires().size() + m->remplacants().size(), 4);
        // Four players: every switch is refused.
        QString first;
        // The loop does not stop at a match, so this ends as the last starter who is not the
        // captain. The captain is passed over because his row offers no exclusion, which is tried
        // on the same player below.
        for (const TeamPlayerPtr& p : m->titulaires())
            if (!p->captain())
                first = p->pseudo();
        QVERIFY(!first.isEmpty());
        QTest::mouseClick(playerCell(first)->sw(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("teamNeeds4Titulaires")));
        QVERIFY(press(L(QStringLiteral("Ok"))));
        // A refused switch leaves no trace: nothing to save, and the switch is back on.
        QVERIFY(!m->modified() && m->saved());
        QVERIFY(playerCell(first)->sw()->isOn());

        // The whole generated team again; an exclusion that goes through takes the row away with
        // the refreshed summary.
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{teamID, true, false}));
        // The open screen takes in the new team by itself; leaving out the member count in the
        // store gives the full 6.
        QTRY_COMPARE(m->titulaires().size() + m->remplacants().size(), 6);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QTest::mouseClick(playerCell(first)->btn(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QVERIFY(press(L(QStringLiteral("Ok"))));
        // Dropping from 6 to 5 is awaited because the row goes with the new summary, not with the
        // click.
        QTRY_COMPARE(m->titulaires().size() + m->remplacants().size(), 5);
        QVERIFY(!playerCell(first));
        QTRY_COMPARE(f->wc().activityHolds(), 0);

        // Dissolution: Cancel sends nothing, Yes ends on the view without a team.
        QVERIFY(chooseLine(m->tableView(), QStringLiteral("dissolveTeam")));
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("deleteTeamWarning")));
        QVERIFY(press(L(QStringLiteral("Cancel"))));
        QTRY_VERIFY(!popup());
        // Cancel closed the question without a request, so the 1 counted after Yes comes from the
        // second attempt.
        QVERIFY(bodies("deleteTeam").isEmpty());
        QVERIFY(chooseLine(m->tableView(), QStringLiteral("dissolveTeam")));
        QTRY_VERIFY(popup());
        QVERIFY(press(L(QStringLiteral("Yes"))));
        QTRY_COMPARE(bodies("deleteTeam").size(), 1);
        // The home switches to its other view once the session has no team any more.
        QTRY_VERIFY(teamless());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(!sessionTeam());
        // Comparing the whole list shows that the chat was left exactly once and for this team's
        // room. It is awaited, since it may follow the change of view.
        QTRY_COMPARE(f->chat.kickedFrom, QStringList{LocalTeamStore::chatroomID(teamID)});
    }

    // Alice starts without a team, with one invitation received and one request of her own, and so
    // sees both groups of the list filled.
    void playerAcceptsAnInvitation() {
        // A team invites alice; she also asked to join another one herself.
        QVERIFY(!requests()->invite(LocalTeamStore::teamID(7), f->playerID).isEmpty());
        QVERIFY(!requests()->askToJoin(LocalTeamStore::teamID(8), f->playerID).isEmpty());
        f->main()->showTeamChampionship();
        QTRY_VERIFY(teamless());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(chooseLine(teamless()->tableview(), QStringLiteral("manageTeamInvites")));
        QTRY_VERIFY(invites() && invites()->playerRequests());
        auto* inv = invites();
        QVERIFY(inv->listForPlayer());
        // A heading and a row for each group: the invitation at row 1, her own request at row 3.
        QCOMPARE(inv->tableview()->rowCount(), 4);
        // Two entries are listed but the count is 1: it covers the invitation that awaits her
        // answer and not the request she sent.
        QCOMPARE(inv->data()->nbRequests(), 1);
        auto* invitation = qobject_cast<QVXTCInvitePlayerCell*>(inv->tableview()->cellWidget(1, 0));
        QVERIFY(invitation && invitation->answers());
        QCOMPARE(invitation->teamName()->text(), QStringLiteral("Team 7"));
        QVERIFY(invitation->members()->text().endsWith(L(QStringLiteral("members"))));
        auto* mine = qobject_cast<QVXTCInvitePlayerCell*>(inv->tableview()->cellWidget(3, 0));
        // Her own request offers no accept or refuse, since the answer is up to the team.
        QVERIFY(mine && !mine->answers());
        QCOMPARE(qobject_cast<QVXTCInviteGroupCell*>(inv->tableview()->cellWidget(2, 0))->label()->text(),
                 L(QStringLiteral("sentInvites")));
        shots(QStringLiteral("team_invites_player"));

        // A row opens its team's page without the join button.
        inv->tableview()->selectRow(3);
        // Row 3 is her request to team 8, so the page must open for that team and not for the one
        // that invited her.
        QTRY_COMPARE(f->content()->screenClass(), TeamScreens::kTeamPage);
        const auto* page = f->content()->screenSetup<TeamPageSetup>();
        QVERIFY(page && page->dontShowJoin);
        QCOMPARE(page->teamID, LocalTeamStore::teamID(8));
        f->main()->showPrevious();
        // The same list object comes back and loads its content again, which makes the second
        // request.
        QTRY_COMPARE(invites(), inv);
        QTRY_COMPARE(bodies("listRequestsForPlayer").size(), 2);
        QTRY_COMPARE(f->wc().activityHolds(), 0);

        // Accept: the summary, then the list again, which is empty now that she plays for the team.
        invitation = qobject_cast<QVXTCInvitePlayerCell*>(inv->tableview()->cellWidget(1, 0));
        // The second button accepts. The cell was looked up again above because the reload may
        // have replaced the one found earlier.
        QTest::mouseClick(invitation->btn2(), Qt::LeftButton);
        QTRY_COMPARE(bodies("answerRequest").size(), 1);
        QCOMPARE(bodies("answerRequest").first().value("accept").toBool(), true);
        // Loaded on opening, on returning from the team's page and after the answer: 3 in all.
        QTRY_COMPARE(bodies("listRequestsForPlayer").size(), 3);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // Still 4 rows although nothing is listed: each group keeps its heading and a placeholder.
        QCOMPARE(inv->tableview()->rowCount(), 4);
        QVERIFY(sessionTeam());
        // The row is gone: a word tells her what came of it.
        QTRY_VERIFY(f->wc().popupShown());
        // Searches the labels of whatever popup is up instead of using popup(), which returns null
        // for other popup classes.
        bool told = false;
        for (const QLabel* label : f->wc().currentPopup()->findChildren<QLabel*>())
            told = told || label->text().contains(QStringLiteral("You are now a member of Team 7."));
        QVERIFY(told);
        QVXPopupManager::sharedManager().closePopup();
        f->main()->showPrevious();
        QTRY_VERIFY(member());
        QCOMPARE(home()->titleLabel()->text(), QStringLiteral("Team 7"));
    }

    // A team's name of the longest kind, in a window that leaves it too little room, ends in "…"
    // and is whole in its tooltip; where it fits it shows whole, with no tooltip.
    void longTeamNameInAnInvitation_data() {
        // Takes the window size and whether the name has to be cut at that size.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cut");
        QTest::newRow("800x600") << QSize(800, 600) << true;
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
    }
    void longTeamNameInAnInvitation() {
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        // Mixes scripts, accents, an apostrophe and an ampersand, so the label must also show such
        // characters unchanged and not read "&" as a shortcut mark.
        const QString name = QStringLiteral("Ελλάδα東京 équipe_d'été & Co-op 12");
        // Bob founds the team and invites alice through the server's own end points, so he acts as
        // its captain. The second call depends on the first.
        QVERIFY(!bobCalls(QStringLiteral("createTeam"), {{"name", name}, {"description", QString()}}).second);
        QVERIFY(!bobCalls(QStringLiteral("sendRequestToPlayer"), {{"playerID", f->playerID}}).second);
        f->main()->showTeamChampionship();
        QTRY_VERIFY(teamless());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVERIFY(chooseLine(teamless()->tableview(), QStringLiteral("manageTeamInvites")));
        QTRY_VERIFY(invites() && invites()->playerRequests());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // Resized with the list already open, so the row has to adapt to the new width instead of
        // being built for it.
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        auto* invitation = qobject_cast<QVXTCInvitePlayerCell*>(invites()->tableview()->cellWidget(1, 0));
        QVERIFY(invitation);
        ElidedLabel* label = invitation->teamName();
        QCOMPARE(label->text(), name);
        // Waits until the row is laid out for the new window: narrower than 600 at 800 pixels,
        // narrower than 1080 at 1280.
        QTRY_VERIFY(label->isVisible() && invitation->width() < size.width() - 200);
        // The cell's layout follows the window's resize in later passes.
        const auto fits = [&] {
            // Measures the whole name, not the shortened text on screen, against the room inside
            // the label.
            return label->fontMetrics().horizontalAdvance(name) <= label->contentsRect().width();
        };
        QTRY_COMPARE(!fits(), cut);
        // text() still returns the full name, so the cut is read from shownText(), which ends in
        // the ellipsis character U+2026.
        QCOMPARE(label->shownText().endsWith(QChar(0x2026)), cut);
        QCOMPARE(label->toolTip(), cut ? name : QString());
        // The buttons keep their room.
        QVERIFY(invitation->btn2()->isVisible());
        // The Accept button starts at or after the label's right edge, so a long name is shortened
        // and does not push under it.
        QVERIFY(invitation->btn2()->geometry().left() >= label->geometry().right());
    }

    // A menu row chosen over unsaved changes asks first, and nothing moves before the answer: No
    // keeps the screen, the stack and the menu as they were; Yes goes where the captain chose, with
    // the stack the menu always leaves.
    void menuAsksBeforeAnythingMoves_data() {
        // Each menu type is tried with both answers. The last two columns count for Yes alone: the
        // screen reached, and whether home stays beneath it on the stack.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("homeKept");
        QTest::newRow("home, stay") << 1 << false << "" << false;
        QTest::newRow("home, leave") << 1 << true << "QVXHomeViewController" << false;
        QTest::newRow("friends, stay") << 2 << false << "" << false;
        QTest::newRow("friends, leave") << 2 << true << "QVXFriendsViewController" << true;
        QTest::newRow("settings, stay") << 7 << false << "" << false;
        QTest::newRow("settings, leave") << 7 << true << "QVXSettingsViewController" << true;
    }
    void menuAsksBeforeAnythingMoves() {
        QFETCH(int, type);
        QFETCH(bool, leave);
        QFETCH(QString, chosen);
        QFETCH(bool, homeKept);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{LocalTeamStore::teamID(3), true,
                                                                              false, std::nullopt, 6}));
        openManage();
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QVXTeamManageViewController* m = manage();
        // The substitute's name is read after the first click, so it comes from the lists as that
        // switch left them.
        QTest::mouseClick(playerCell(m->titulaires().last()->pseudo())->sw(), Qt::LeftButton);
        QTest::mouseClick(playerCell(m->remplacants().first()->pseudo())->sw(), Qt::LeftButton);
        QVERIFY(m->modified() && !m->saved());

        QVXMainViewController* main = f->main();
        QVXMainMenuViewController* menu = main->mainMenu();
        // A copy of the stack, taken before the click, to compare with what is there while the
        // question is open and after No.
        const QList<QVXViewController*> stack = main->stack();
        QVERIFY(!stack.isEmpty());
        const int marked = menu->selectedRowIndex();
        QListWidget* rows = menu->menuTableView();
        const QRect row = rows->visualItemRect(rows->item(menu->rowOfType(type)));
        // The click is sent to a point of the viewport, so the row must lie fully inside it
        // without scrolling.
        QVERIFY(rows->viewport()->rect().contains(row));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row.center());
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), L(QStringLiteral("teamChangesNotSaved")));
        // The question is still open here: screen, stack and marked row must all be the old ones.
        QCOMPARE(main->getCurrentViewController(), m);
        QCOMPARE(main->stack(), stack);
        QCOMPARE(menu->selectedRowIndex(), marked);

        QVERIFY(press(L(leave ? QStringLiteral("Yes") : QStringLiteral("No"))));
        // press() also succeeds when another popup follows, so this makes sure that none did.
        QVERIFY(!popup());
        if (!leave) {
            QCOMPARE(manage(), m);
            QVERIFY(m->isVisible());
            QVERIFY(m->modified() && !m->saved());
            QCOMPARE(main->stack(), stack);
            QCOMPARE(menu->selectedRowIndex(), marked);
            // The stack still leads back to where the captain came from.
            main->showPrevious();
            // The changes survived the No, so going back asks a second time.
            QTRY_VERIFY(popup());
            QVERIFY(press(L(QStringLiteral("Yes"))));
            // The last entry of the stack is the screen the captain came from, and the same object
            // is shown again.
            QCOMPARE(main->getCurrentViewController(), stack.last());
            return;
        }
        QCOMPARE(main->currentContentClass(), chosen);
        // Friends and settings have home beneath them, so back leads there. Home itself is reached
        // with an empty stack.
        QCOMPARE(main->stack(),
                 homeKept ? QList<QVXViewController*>{main->home()} : QList<QVXViewController*>{});
        // The mark moves only now, together with the screen.
        QCOMPARE(menu->selectedRowIndex(), menu->rowOfType(type));
    }

    void withoutSummaryTheScreenLeavesForHome() {
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(6), true, false}));
        openManage();
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // The period changes: the summary reload is refused and the session holds none.
        teams().setChangingPeriod(true);
        // Nothing is clicked: the open screen finds out by itself that its summary has gone.
        QTRY_VERIFY(popup());
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("Warning")));
        QCOMPARE(popup()->explLabel()->text(), QVErrors::stringForError(10217));
        // The list is emptied while the warning is still up, so no player can be acted on behind
        // it.
        QCOMPARE(manage()->tableView()->rowCount(), 0);
        QVERIFY(press(L(QStringLiteral("Close"))));
        // Without a summary the teams home has nothing to show either, so Close leads to the main
        // home screen.
        QTRY_COMPARE(f->content()->screenClass(), QStringLiteral("QVXHomeViewController"));
    }

    void answerForAClosedScreenIsDropped() {
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(5), true, false}));
        openManage();
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // Holds back the answer to the exclusion, which leaves time to go away from the screen
        // before it arrives.
        f->local->server().injectFault(QStringLiteral("team"), QStringLiteral("removePlayer"),
                                       AnswerFault{AnswerFault::Kind::delay, 1, 1500, {}});
        QString pseudo;
        // Takes a starter who is not the captain, since the captain's row has no exclude button.
        for (const TeamPlayerPtr& p : manage()->titulaires())
            if (!p->captain())
                pseudo = p->pseudo();
        QTest::mouseClick(playerCell(pseudo)->btn(), Qt::LeftButton);
        QTRY_VERIFY(popup());
        QVERIFY(press(L(QStringLiteral("Ok"))));
        // Exactly one hold: the request is under way and its answer has not come.
        QTRY_COMPARE(f->wc().activityHolds(), 1);
        // Left before the answer: the screen goes, the overlay still ends once.
        const QPointer<QVXTeamManageViewController> gone(manage());
        // The QPointer turns null only when the screen is destroyed, so the wait below proves that
        // it was deleted and not merely hidden.
        f->main()->showPrevious();
        QTRY_VERIFY(!gone);
        // The request went out although its screen is gone.
        QTRY_COMPARE(bodies("removePlayer").size(), 1);
        // The overlay belongs to the window and outlives the screen, so its hold has to be given
        // back all the same.
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // The late answer finds no screen to report to and must not bring up a message over the
        // one shown now.
        QVERIFY(!popup());
    }
};

// Supplies main() with an application object for the widgets. The generated moc code is included
// after it because the test class is declared in this source file.
QTEST_MAIN(TestTeamManageRoad)
#include "tst_teammanageroad.moc"
