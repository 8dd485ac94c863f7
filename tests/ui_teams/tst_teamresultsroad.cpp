/*
 * Drives the championship screens through their real controls: a test opens a screen, presses
 * buttons or selects rows, then compares the widgets with what the local server holds and with the
 * requests it recorded. Two places carry the state: the server's LocalTeamStore, and the summary
 * in the core that screens are built from, so tests wait for the summary before using it. Screens
 * and answers arrive later than the action that causes them; a QTRY_ check therefore comes before
 * a pointer or value is relied on. The free functions read table lines and press popover and popup
 * buttons by calling their click handlers.
 */
#include "../ui_modes/ModeScreenFixture.h"
#include "VisibleTexts.h"
#include "services/LocalTeamStore.h"

#include "records/TeamChampionshipData.h"
#include "server/QVErrors.h"
#include "teams/TeamResultRows.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/QVXTableView.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/teams/QVXButtonCellTeamRanking.h"
#include "ui/teams/QVXPlayerRankingCell.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamRankingCell.h"
#include "ui/teams/QVXTeamRankingViewController.h"
#include "ui/teams/QVXTeamTourCell.h"
#include "ui/teams/QVXTeamTourViewController.h"
#include "ui/teams/QVXTeamViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamScreens.h"

#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;
using local::LocalTeamStore;

namespace {

// Gives an empty string for a row without a widget as well as for a cell of another class, since
// qobject_cast turns both into null.
QString labelOf(QTableWidget* table, int row) {
    auto* cell = qobject_cast<QVXTCLineCell*>(table->cellWidget(row, 0));
    return cell ? cell->label()->text() : QString();
}

// The first match wins, and -1 means none. An empty text would also match rows whose cell is not a
// QVXTCLineCell, because labelOf returns an empty string for those.
int rowLabelled(QTableWidget* table, const QString& text) {
    for (int r = 0; r < table->rowCount(); ++r)
        if (labelOf(table, r) == text)
            return r;
    return -1;
}

// A null popover gives an empty list, so a comparison with the expected titles fails cleanly
// instead of crashing.
QStringList titles(QVXPopupBasic* popover) {
    QStringList out;
    if (!popover)
        return out;
    popover->loadViewIfNeeded();
    for (QVXRoundedButton* b : popover->btnStaticArray())
        out << b->title();
    return out;
}

// Calls the handler directly, so the press does not depend on where the popover lies or whether it
// is visible. False means no popover or no such title, and callers turn it into a failure with
// QVERIFY.
bool pressTitled(QVXPopupBasic* popover, const QString& title) {
    if (!popover)
        return false;
    popover->loadViewIfNeeded();
    for (QVXRoundedButton* b : popover->btnStaticArray())
        if (b->title() == title) {
            b->clickHandler()(b);
            // The loop ends with the first press, since the handler may close the popover that
            // owns the buttons.
            return true;
        }
    return false;
}

// Null while no popup is up or when the current one is of another class, so the functions below
// can be called at any moment.
QVXPopupBasic* infoPopup() {
    auto* popup = qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
    if (popup)
        popup->loadViewIfNeeded();
    return popup;
}

// An empty string stands for "no popup yet", which lets QTRY_COMPARE poll this until the expected
// message appears.
QString infoText() {
    QVXPopupBasic* popup = infoPopup();
    return popup && popup->explLabel() ? popup->explLabel()->text() : QString();
}

// The popup's last button, pressed.
bool dismissInfo() {
    QVXPopupBasic* popup = infoPopup();
    if (!popup)
        return false;
    // The order of the sum decides which button is last: with static buttons A and B and nothing
    // in btnArray, B is pressed; with C in btnArray, C is.
    const QList<QVXRoundedButton*> buttons = popup->btnStaticArray() + popup->btnArray();
    if (buttons.isEmpty())
        return false;
    QVXRoundedButton* b = buttons.last();
    b->clickHandler()(b);
    return true;
}

} // namespace

// The championship's results, team pages and rankings on a signed-in session against the local
// server, with real widgets: from the member view to the rankings around the player's team, the
// tour and group choices, a team's page and its join button, its results line, and an earlier
// period opened by a server message.
class TestTeamResultsRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeScreenFixture> f;

    LocalTeamStore& teams() { return f->local->teams(); }
    // Collected anew at each call, so a QTRY_ check sees requests that arrive while it waits.
    // Calling first() or last() on the result needs at least one recorded request.
    QList<QJsonObject> rankingCalls() {
        QList<QJsonObject> out;
        for (const auto& r : f->local->server().requestsTo("team", "getRanking"))
            out << r.json();
        return out;
    }
    // Takes the screen at both window sizes and checks the visible texts at each one. The window
    // goes back to 1280x800 at the end because the callers go on with their checks at that size.
    void shots(const QString& name) {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            QTRY_COMPARE(f->wc().activityHolds(), 0);
            f->screenshot(QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), size);
            const QStringList faults = shownTextFaults(f->window.get());
            QVERIFY2(faults.isEmpty(), qPrintable(name + u'\n' + faults.join(u'\n')));
        }
        f->window->resize(1280, 800);
    }
    // The session's own team: the 35th of the second division, so that its line is far down.
    void joinTeam75() {
        // The membership is changed on the server's side; the wait that follows lasts until the
        // core's own summary names a team. After it, callers can read teamData()->team() without
        // waiting again.
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(75), false, false}));
        QTRY_VERIFY(f->core().teamData() && f->core().teamData()->team());
    }
    // Takes the last listed period as the earlier one, so the list must not be empty.
    QString earlierPeriod() { return teams().listedPeriodIDs().last(); }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // A new fixture is made for each test and each data row. The exact request counts below need
    // this, as requests of a previous test would be counted too. The screens are registered before
    // a test asks ScreenFactory for one.
    void init() {
        f = std::make_unique<ModeScreenFixture>();
        QVERIFY(f->startOnMain());
        TeamScreens::registerScreens();
    }
    // The session is stopped while the fixture still exists, then destroyed. QTest also calls this
    // after a failed test.
    void cleanup() {
        f->stop();
        f.reset();
    }

    // Takes one screen through period, tour and group rankings and back again. table->getKey()
    // tells which ranking is listed, and a legend row with height 0 is folded away.
    void rankingsFromTheMemberView() {
        joinTeam75();
        f->main()->showTeamChampionship();
        QTRY_VERIFY(f->shown<QVXTeamsHomeViewController>());
        auto* home = f->shown<QVXTeamsHomeViewController>();
        QTRY_VERIFY(dynamic_cast<QVXTeamMemberViewController*>(home->currentViewController()));
        auto* member = dynamic_cast<QVXTeamMemberViewController*>(home->currentViewController());
        const int rankings = rowLabelled(member->mainTableView(), L(QStringLiteral("Rankings")));
        QVERIFY(rankings >= 0);
        // Selecting the row is enough to open its screen; no mouse click is sent.
        member->mainTableView()->selectRow(rankings);
        QTRY_VERIFY(f->shown<QVXTeamRankingViewController>());
        QVXTeamRankingViewController* screen = f->shown<QVXTeamRankingViewController>();
        QCOMPARE(*screen->division(), QStringLiteral("D02"));
        QCOMPARE(*screen->periodID(), teams().currentPeriodID());

        // The first page is asked around the player, without tour or group.
        QTRY_COMPARE(rankingCalls().size(), 1);
        const QJsonObject first = rankingCalls().first();
        QCOMPARE(first.value("division").toString(), QStringLiteral("D02"));
        // An offset of -1 asks for the page around the player instead of one that begins at a
        // given row.
        QCOMPARE(first.value("offset").toInt(), -1);
        QCOMPARE(first.value("nbMaxResult").toInt(), 100);
        QVERIFY(!first.contains("tourID") && !first.contains("group"));
        QCOMPARE(screen->legendRow("period")->height(), 21);
        QCOMPARE(screen->legendRow("group")->height(), 0);
        QVERIFY(!screen->btnGroup()->isEnabled());
        QCOMPARE(screen->btnGroup()->titleColor(), QColor::fromRgbF(1, 1, 1, 0.5f));

        // The list scrolls to the own team's line, which is marked; another line is not.
        QVXTableView* table = screen->tableView();
        QTRY_COMPARE(table->valuesForKey("period").size(), LocalTeamStore::kTeamsPerDivision);
        const QString mine = LocalTeamStore::teamID(75);
        int own = -1;
        // The own line is looked up by team ID, not by rank. The 35th place is row 34, as rows
        // count from zero.
        for (int r = 0; r < table->valuesForKey("period").size(); ++r)
            if (table->objectAtIndex(r, "period").value<TeamResultPtr>()->teamID() == mine)
                own = r;
        QCOMPARE(own, 34);
        QTRY_VERIFY(table->verticalScrollBar()->value() > 0);
        // A moved scroll bar alone could still leave the line half hidden, so its top must not be
        // above 0 and its bottom not below the viewport's height.
        QTRY_VERIFY(table->rowViewportPosition(own) >= 0 &&
                    table->rowViewportPosition(own) + table->rowHeight(own) <= table->viewport()->height());
        // The cell widget may not exist yet just after the scroll, so the cast is polled before
        // its pointer is kept.
        QTRY_VERIFY(qobject_cast<QVXTeamRankingCell*>(table->cellAt(own, 0)));
        auto* ownCell = qobject_cast<QVXTeamRankingCell*>(table->cellAt(own, 0));
        QCOMPARE(*ownCell->teamID(), mine);
        QVERIFY(ownCell->ownTeam());
        QTRY_VERIFY(qobject_cast<QVXTeamRankingCell*>(table->cellAt(own - 1, 0)));
        QVERIFY(!qobject_cast<QVXTeamRankingCell*>(table->cellAt(own - 1, 0))->ownTeam());
        QCOMPARE(ownCell->total()->text(), QStringLiteral("60"));
        shots(QStringLiteral("team_rankings_period"));

        // An earlier period offers every tour; tour 3, then group "B", then back to the tour.
        screen->onBtnPeriod();
        QVERIFY(pressTitled(screen->popover(), TeamResultRows::periodName(earlierPeriod())));
        QTRY_COMPARE(screen->tours(), (QList<qint64>{1, 2, 3, 4}));
        screen->onBtnTour();
        // The leading "---" is the entry that clears the choice, used further down to go back.
        QCOMPARE(titles(screen->popover()), (QStringList{"---", "Tour 1", "Tour 2", "Tour 3", "Tour 4"}));
        QVERIFY(pressTitled(screen->popover(), QStringLiteral("Tour 3")));
        // Earlier requests are already in the list, so this waits for a newer one. The opening
        // request has no tourID, and toInt() of a missing value is 0, so it cannot pass for tour
        // 3.
        QTRY_COMPARE(rankingCalls().last().value("tourID").toInt(), 3);
        QVERIFY(!rankingCalls().last().contains("group"));
        QCOMPARE(rankingCalls().last().value("periodID").toString(), earlierPeriod());
        QCOMPARE(screen->btnTour()->text(), QStringLiteral("3 \u25BC"));
        QVERIFY(screen->btnGroup()->isEnabled());
        QCOMPARE(screen->legendRow("tour")->height(), 21);

        screen->onBtnGroup();
        QVERIFY(pressTitled(screen->popover(), QStringLiteral("B")));
        QTRY_COMPARE(rankingCalls().last().value("group").toString(), QStringLiteral("B"));
        // A group is a part of a tour, so the request carries both values.
        QCOMPARE(rankingCalls().last().value("tourID").toInt(), 3);
        QCOMPARE(screen->legendRow("group")->height(), 40);
        QTRY_VERIFY(!table->valuesForKey("group").isEmpty());
        // The group ranking lists players, so its rows are of another cell class than those of the
        // period and tour rankings.
        QTRY_VERIFY(qobject_cast<QVXPlayerRankingCell*>(table->cellAt(0, 0)));
        auto* playerRow = qobject_cast<QVXPlayerRankingCell*>(table->cellAt(0, 0));
        QVERIFY(playerRow->result()->text().endsWith(QStringLiteral(" IMP")));
        shots(QStringLiteral("team_rankings_group"));

        // A player's team name opens that team's page, not the player's.
        const QString rowTeam = *playerRow->teamID();
        playerRow->team()->clickHandler()(playerRow->team());
        QTRY_VERIFY(f->shown<QVXTeamViewController>());
        QCOMPARE(f->shown<QVXTeamViewController>()->teamID(), rowTeam);
        f->main()->showPrevious();
        // Compared by pointer: the same screen object must come back, which also keeps screen and
        // table valid for the steps below.
        QTRY_COMPARE(f->content(), screen);

        // "---" of the group goes back to the tour ranking; of the tour, to the period's.
        screen->onBtnGroup();
        QVERIFY(pressTitled(screen->popover(), QStringLiteral("---")));
        QTRY_COMPARE(table->getKey(), QStringLiteral("tour"));
        screen->onBtnTour();
        QVERIFY(pressTitled(screen->popover(), QStringLiteral("---")));
        QTRY_COMPARE(table->getKey(), QStringLiteral("period"));
        QVERIFY(!screen->tour() && !screen->group());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

    // Rows take no selected look: a click beside a team's name, on its arrow or its rank, leaves
    // the row as it was drawn.
    void aClickedRowKeepsItsLook() {
        // The session has joined no team here, and the setup is filled from the summary, so the
        // summary has to be there first.
        QTRY_VERIFY(f->core().teamData());
        const TeamChampionshipDataPtr data = f->core().teamData();
        f->main()->showViewController(ScreenFactory::create(
            TeamScreens::kTeamRanking,
            TeamRankingSetup{QStringLiteral("D01"), earlierPeriod(), data, data->listAvailablePeriodID(),
                             teams().currentPeriodID()}));
        QTRY_VERIFY(f->shown<QVXTeamRankingViewController>());
        QVXTeamRankingViewController* screen = f->shown<QVXTeamRankingViewController>();
        screen->onBtnTour();
        // A tour ranking is chosen for its trend arrows, which give the test a second place to
        // click.
        QVERIFY(pressTitled(screen->popover(), QStringLiteral("Tour 1")));
        QVXTableView* table = screen->tableView();
        QTRY_COMPARE(table->getKey(), QStringLiteral("tour"));
        QTRY_VERIFY(qobject_cast<QVXTeamRankingCell*>(table->cellAt(3, 0)));
        auto* row = qobject_cast<QVXTeamRankingCell*>(table->cellAt(3, 0));
        QVERIFY(row->trend() && !row->ownTeam());
        QTRY_VERIFY(row->isVisible() && row->trend()->isVisible());
        // A point of the row that no label covers.
        const QPoint blank = row->mapTo(table->viewport(), QPoint(row->rank()->geometry().right() + 4, 4));
        // Each call renders the viewport again, so the colours compared are those drawn before and
        // after the click.
        const auto shown = [&] { return table->viewport()->grab().toImage().pixelColor(blank); };
        const QColor before = shown();
        // The casts give both entries the same type, without which the braced list cannot be
        // looped over.
        for (QWidget* target : {static_cast<QWidget*>(row->trend()), static_cast<QWidget*>(row->rank())}) {
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            QCOMPARE(shown(), before);
        }
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

    // The captions above a team ranking stand over their columns, with or without the trend
    // arrows, also beside the list's scroller.
    void legendsStandOverTheirColumns_data() {
        QTest::addColumn<QString>("tour");
        // An empty tour stands for the period ranking, which is what the screen opens with; the
        // other row picks a tour first.
        QTest::newRow("period") << QString();
        QTest::newRow("tour") << QStringLiteral("Tour 1");
    }
    void legendsStandOverTheirColumns() {
        QFETCH(QString, tour);
        QTRY_VERIFY(f->core().teamData());
        const TeamChampionshipDataPtr data = f->core().teamData();
        f->main()->showViewController(ScreenFactory::create(
            TeamScreens::kTeamRanking,
            TeamRankingSetup{QStringLiteral("D01"), earlierPeriod(), data, data->listAvailablePeriodID(),
                             teams().currentPeriodID()}));
        QTRY_VERIFY(f->shown<QVXTeamRankingViewController>());
        QVXTeamRankingViewController* screen = f->shown<QVXTeamRankingViewController>();
        if (!tour.isEmpty()) {
            screen->onBtnTour();
            QVERIFY(pressTitled(screen->popover(), tour));
        }
        const QString key = tour.isEmpty() ? QStringLiteral("period") : QStringLiteral("tour");
        QVXTableView* table = screen->tableView();
        QTRY_COMPARE(table->getKey(), key);
        QTRY_VERIFY(qobject_cast<QVXTeamRankingCell*>(table->cellAt(0, 0)));
        auto* row = qobject_cast<QVXTeamRankingCell*>(table->cellAt(0, 0));
        // The scroller takes width from the rows but not necessarily from the legend above, so the
        // positions mean something only once it is visible.
        QTRY_VERIFY(table->verticalScrollBar()->isVisible() && row->isVisible());
        QWidget* legend = screen->legendRow(key);
        // The return type is written out because the two return statements, a QLabel* and nullptr,
        // would not deduce to one type.
        const auto caption = [legend](const QString& text) -> QWidget* {
            for (QLabel* label : legend->findChildren<QLabel*>())
                if (label->text() == text)
                    return label;
            return nullptr;
        };
        // Legend and row have different parents, so their centres are compared in global
        // coordinates.
        const auto centreX = [](const QWidget* w) { return w->mapToGlobal(w->rect().center()).x(); };
        QWidget* total = caption(L(QStringLiteral("Total")));
        QWidget* country = caption(L(QStringLiteral("Country")));
        QVERIFY(total && country);
        // Two pixels of difference are allowed: a column centred at 700 accepts a caption from 698
        // to 702. This first comparison is retried while the layout settles, and the one for the
        // country then reads the settled positions.
        QTRY_VERIFY2(qAbs(centreX(total) - centreX(row->total())) <= 2,
                     qPrintable(QStringLiteral("%1 %2").arg(centreX(total)).arg(centreX(row->total()))));
        QVERIFY2(qAbs(centreX(country) - centreX(row->flag())) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(centreX(country)).arg(centreX(row->flag()))));
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

    void teamPageJoinAndResultsLine() {
        QTRY_VERIFY(f->core().teamData());
        // Team 3 of the first division has four players: a teamless player may ask to join.
        const QString teamID = LocalTeamStore::teamID(3);
        f->main()->showViewController(ScreenFactory::create(
            TeamScreens::kTeamPage, TeamPageSetup{teamID, nullptr, f->core().teamData()}));
        // The setup gives an ID but no team record, so a shown page is not enough: the wait also
        // covers the arrival of the team, which the checks below read.
        QTRY_VERIFY(f->shown<QVXTeamViewController>() && f->shown<QVXTeamViewController>()->team());
        QVXTeamViewController* page = f->shown<QVXTeamViewController>();
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Team 3"));
        QCOMPARE(page->tableview()->rowCount(), 12);
        QVERIFY(page->canJoin());
        QCOMPARE(page->bottomBtnHeight(), QVXTeamViewController::kJoinHeight);
        QCOMPARE(labelOf(page->tableview(), 1), L(QStringLiteral("teamResults")));
        shots(QStringLiteral("team_page"));

        page->bottomBtn()->click();
        QTRY_COMPARE(infoText(), L(QStringLiteral("requestSucceeded")));
        QVERIFY(dismissInfo());
        // The button folds away after the answer is dismissed, so the height is polled instead of
        // read at once.
        QTRY_COMPARE(page->bottomBtnHeight(), 0);
        QVERIFY(!page->bottomBtn()->isVisible());

        // A member's profile and back: the page shows the button again, from the team it kept.
        const qsizetype fetched = f->local->server().requestsTo("team", "getTeam").size();
        page->tableview()->selectRow(3);
        QTRY_VERIFY(f->content() != page);
        f->main()->showPrevious();
        QTRY_COMPARE(f->content(), page);
        QCOMPARE(page->bottomBtnHeight(), QVXTeamViewController::kJoinHeight);
        QCOMPARE(f->local->server().requestsTo("team", "getTeam").size(), fetched);
        page->bottomBtn()->click();
        // The server still has the first request, so the second is answered as a duplicate, and
        // the button folds away again.
        QTRY_COMPARE(infoText(), L(QStringLiteral("teamJoinRequestAlreadyExists")));
        QVERIFY(dismissInfo());
        QTRY_COMPARE(page->bottomBtnHeight(), 0);

        // The results line opens the team's results without the rankings button.
        page->tableview()->selectRow(1);
        QTRY_VERIFY(f->shown<QVXTeamTourViewController>());
        QVXTeamTourViewController* results = f->shown<QVXTeamTourViewController>();
        QVERIFY(results->hideRanking());
        QVERIFY(!results->rankingBtn()->isVisible());
        QCOMPARE(results->rankingBtn()->height(), 0);
        QCOMPARE(results->titleLabel()->text(), L(QStringLiteral("teamResults")));
        QTRY_VERIFY(results->tourResults().has_value());
        // One row for each result and one for the team itself: four results make five rows.
        QCOMPARE(results->tableview()->rowCount(), int(results->tourResults()->size()) + 1);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

    void ownResultsAndTheirRankings() {
        joinTeam75();
        const TeamChampionshipDataPtr data = f->core().teamData();
        // Checked before use, since the setup below reads the tour through period() and this test
        // later needs the current period.
        QVERIFY(data->period() && data->period()->currentTourID());
        f->main()->showViewController(ScreenFactory::create(
            TeamScreens::kTeamTour, TeamTourSetup{data->period(), data->team()->ID(), data->team()->name(),
                                                  data->period()->currentTourID(), false}));
        QTRY_VERIFY(f->shown<QVXTeamTourViewController>());
        QVXTeamTourViewController* results = f->shown<QVXTeamTourViewController>();
        // The own team gets a title of its own; the same screen for another team says
        // "teamResults".
        QCOMPARE(results->titleLabel()->text(), L(QStringLiteral("myTeamResults")));
        QVERIFY(results->rankingBtn()->isVisible());
        QTRY_VERIFY(results->tourResults().has_value());
        // The team's own line closes the list, on the light band.
        auto* teamLine = qobject_cast<QVXTeamTourCell*>(
            results->tableview()->cellWidget(results->tableview()->rowCount() - 1, 0));
        QVERIFY(teamLine);
        QCOMPARE(teamLine->label()->text(), QStringLiteral("Team 75"));
        QCOMPARE(teamLine->background(), QVColors::lightBackground());
        shots(QStringLiteral("team_results_tour"));
        // At 800x600 the names keep room for a pseudo of a dozen letters beside the figures.
        f->window->resize(800, 600);
        // The needed width is measured in the label's own font, so the check holds whichever font
        // the machine has.
        QTRY_VERIFY(teamLine->label()->width() >=
                    teamLine->label()->fontMetrics().horizontalAdvance(QStringLiteral("Robot Queen12")));
        f->window->resize(1280, 800);

        // The recap of the current period, from the selector.
        results->onBtn();
        const QStringList entries = titles(results->popover());
        QCOMPARE(entries.last(), L(QStringLiteral("Cancel")));
        // "Cancel" closes the list, so the entry before it is the last real choice, the recap. In
        // a list of tour, tour, recap and "Cancel" that is index 2 of 4.
        QVERIFY(pressTitled(results->popover(), entries.at(entries.size() - 2)));
        QTRY_VERIFY(results->periodResults().has_value());
        QVERIFY(!results->tourMode());
        QCOMPARE(results->tableview()->rowCount(), int(results->periodResults()->size()) + 1);
        shots(QStringLiteral("team_results_recap"));

        // Its rankings open on the own division and the current period.
        results->rankingBtn()->click();
        // Opened from the recap, the ranking takes its division from the own team, without any
        // choice made here.
        QTRY_VERIFY(f->shown<QVXTeamRankingViewController>());
        QCOMPARE(*f->shown<QVXTeamRankingViewController>()->division(), QStringLiteral("D02"));
        QCOMPARE(*f->shown<QVXTeamRankingViewController>()->currentPeriod(), teams().currentPeriodID());

        // A server message opens an earlier period's ranking: every tour of a period is offered.
        f->main()->showTeamPreviousRanking(QStringLiteral("D03"), earlierPeriod());
        // A ranking screen is already up from the step before, so its class alone would match the
        // old one at once. The period tells the new screen apart.
        QTRY_VERIFY(f->shown<QVXTeamRankingViewController>() &&
                    f->shown<QVXTeamRankingViewController>()->periodID() == earlierPeriod());
        QVXTeamRankingViewController* previous = f->shown<QVXTeamRankingViewController>();
        QCOMPARE(*previous->division(), QStringLiteral("D03"));
        // periodID() is the period on show, while currentPeriod() still names the running one; the
        // two differ here.
        QCOMPARE(*previous->currentPeriod(), teams().currentPeriodID());
        QCOMPARE(previous->tours(), (QList<qint64>{1, 2, 3, 4}));
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }

    // The same name must be cut at the small size and fit at the large one, so both states of the
    // tooltip are covered.
    void longTeamNameReadsWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cut");
        QTest::newRow("800x600") << QSize(800, 600) << true;
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
    }
    // A team's name the results line cuts short is whole in its tooltip.
    void longTeamNameReadsWhole() {
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        joinTeam75();
        const TeamChampionshipDataPtr data = f->core().teamData();
        // The line shows the name its opener gives.
        const QString name = QStringLiteral("The Long Walkers' Club & Co-op 1");
        f->main()->showViewController(ScreenFactory::create(
            TeamScreens::kTeamTour,
            TeamTourSetup{data->period(), data->team()->ID(), name, data->period()->currentTourID(), false}));
        QTRY_VERIFY(f->shown<QVXTeamTourViewController>());
        QVXTeamTourViewController* results = f->shown<QVXTeamTourViewController>();
        QTRY_VERIFY(results->tourResults().has_value());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        auto* teamLine = qobject_cast<QVXTeamTourCell*>(
            results->tableview()->cellWidget(results->tableview()->rowCount() - 1, 0));
        QVERIFY(teamLine);
        // The label is kept across the resizes below: it has to update its text and tooltip
        // itself, without the row being set up again.
        QVXPlayerPseudo* label = teamLine->label();
        QCOMPARE(label->text(), name);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        QTRY_VERIFY(label->isVisible());
        QTRY_COMPARE(label->shownText().endsWith(QChar(0x2026)), cut);
        QTRY_COMPARE(label->toolTip(), cut ? name : QString());
        // Widening must also undo the cut. In the 800x600 case this is the way back from "…" to
        // the whole name, and the tooltip has to be emptied.
        f->window->resize(1280, 800);
        QTRY_COMPARE(label->toolTip(), QString());
    }

    void withoutASummaryTheScreensWarn() {
        QTRY_VERIFY(f->core().teamData());
        // The summary is awaited first and only then removed; otherwise one still on its way could
        // arrive later and fill the gap.
        f->core().setTeamData(nullptr);
        // The results go back to the screen before them; the rankings go home.
        QVXViewController* before = f->content();
        // An empty setup carries no period, team or tour, so the screen has nothing to list and
        // shows the message instead.
        f->main()->showViewController(ScreenFactory::create(TeamScreens::kTeamTour, TeamTourSetup{}));
        QTRY_COMPARE(infoText(), QVErrors::stringForError(10217));
        QVERIFY(dismissInfo());
        QTRY_COMPARE(f->content(), before);

        f->main()->showViewController(ScreenFactory::create(
            TeamScreens::kTeamRanking, TeamRankingSetup{QStringLiteral("D01"), teams().currentPeriodID()}));
        QTRY_VERIFY(f->shown<QVXTeamRankingViewController>());
        // Built without a summary: five tours, no own team.
        QCOMPARE(f->shown<QVXTeamRankingViewController>()->tours(), (QList<qint64>{1, 2, 3, 4, 5}));
        QTRY_COMPARE(infoText(), QVErrors::stringForError(10217));
        QVERIFY(dismissInfo());
        QTRY_COMPARE(f->content()->screenClass(), QStringLiteral("QVXHomeViewController"));
        QTRY_COMPARE(f->wc().activityHolds(), 0);
    }
};

QTEST_MAIN(TestTeamResultsRoad)
#include "tst_teamresultsroad.moc"
