#include "../ui_modes/ModeScreenFixture.h"
#include "ManualClock.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalTeamStore.h"
#include "services/LocalTournamentBook.h"
#include "state/DealIds.h"

#include "chat/QVChatController.h"
#include "records/TeamChampionshipData.h"
#include "server/QVErrors.h"
#include "session/SessionNotifications.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/TeamRankingSetup.h"
#include "ui/teams/QVXTCTeamMemberCell.h"
#include "ui/teams/QVXTeamManageViewController.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamNoPeriodCell.h"
#include "ui/teams/QVXTeamlessViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamCellLabel.h"
#include "ui/teams/TeamScreens.h"

#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"

#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QStyle>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;
using local::LocalTeamStore;

namespace {

QVXPopupBasic* homePopup() {
    return qobject_cast<QVXPopupBasic*>(QVXMainWindowController::wController().currentPopup());
}

QString badgeOf(QTableWidget* table, int row) {
    auto* cell = qobject_cast<QVXTCLineCell*>(table->cellWidget(row, 0));
    return cell ? cell->badgeview()->text() : QStringLiteral("<no line>");
}

QString homeLabelOf(QTableWidget* table, int row) {
    auto* cell = qobject_cast<QVXTCLineCell*>(table->cellWidget(row, 0));
    return cell ? cell->label()->text() : QString();
}

} // namespace

// The teams home on a signed-in session against the local server, with real widgets: the mode
// chooser's road in, the badges that follow the server's TEAM events, joining, playing, the
// countdown's reload, the team's chat count, leaving and the period change.
class TestTeamsHome : public QObject {
    Q_OBJECT

    std::unique_ptr<ModeScreenFixture> f;
    bool m_realChat = false;

    QVXTeamsHomeViewController* home() { return f->shown<QVXTeamsHomeViewController>(); }
    QVXTeamMemberViewController* member() {
        return home() ? dynamic_cast<QVXTeamMemberViewController*>(home()->currentViewController()) : nullptr;
    }
    QVXTeamlessViewController* teamless() {
        return home() ? dynamic_cast<QVXTeamlessViewController*>(home()->currentViewController()) : nullptr;
    }
    LocalTeamStore& teams() { return f->local->teams(); }
    // A real click on the member view's leave line, in whichever column it stands.
    bool clickLeaveLine() {
        QVXTeamMemberViewController* view = member();
        if (!view)
            return false;
        const TeamHomeRules::MemberLayout l = view->layoutNow();
        for (QTableWidget* table : {view->mainTableView(), view->secondaryTableView()}) {
            const bool main = table == view->mainTableView();
            const int rows = main ? TeamHomeRules::mainRows(l) : TeamHomeRules::secondaryRows(l);
            for (int r = 0; r < rows; ++r) {
                const TeamHomeRules::RowItem row =
                    main ? TeamHomeRules::mainRow(l, r) : TeamHomeRules::secondaryRow(l, r);
                if (row.kind != TeamHomeRules::Row::leave)
                    continue;
                table->scrollTo(table->model()->index(r, 0));
                // The line's own widget takes the click, as under the pointer.
                if (QWidget* cell = table->cellWidget(r, 0))
                    QTest::mouseClick(cell, Qt::LeftButton);
                else
                    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                      table->visualRect(table->model()->index(r, 0)).center());
                return true;
            }
        }
        return false;
    }
    // A real click on the line of that text; false without one.
    static bool clickLine(QTableWidget* table, const QString& text) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* line = qobject_cast<QVXTCLineCell*>(table->cellWidget(r, 0));
                line && line->label()->text() == text) {
                table->scrollTo(table->model()->index(r, 0));
                QTest::mouseClick(line, Qt::LeftButton);
                return true;
            }
        return false;
    }
    // A real click on the popup's button of that title.
    static bool pressPopupButton(const QString& title) {
        QVXPopupBasic* p = homePopup();
        if (!p)
            return false;
        for (const auto* list : {&p->btnArray(), &p->btnStaticArray()})
            for (QVXRoundedButton* b : *list)
                if (b->text() == title && b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
        return false;
    }
    qsizetype summaryCalls() { return f->local->server().requestsTo("team", "getTeamSummary").size(); }
    void shots(const QString& name) {
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            // Without the overlay of a call in flight.
            QTRY_COMPARE(f->wc().activityHolds(), 0);
            f->screenshot(QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), size);
        }
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() {
        f = std::make_unique<ModeScreenFixture>();
        QVERIFY(f->startOnMain());
        TeamScreens::registerScreens();
    }
    void cleanup() {
        f->stop();
        f.reset();
        if (std::exchange(m_realChat, false))
            QVChatController::resetShared();
    }

    void teamlessJoinPlayLeave() {
        // The mode chooser's team card.
        f->main()->showTeamChampionship();
        QTRY_VERIFY(teamless());
        QCOMPARE(home()->titleLabel()->text(), L(QStringLiteral("teamChampionship")));
        QTableWidget* table = teamless()->tableview();
        QCOMPARE(table->rowCount(), 6); // started: rankings too
        QVERIFY(UserDefaults::standard().boolForKey(QVXTeamsHomeViewController::kNewTeamsKey));
        shots(QStringLiteral("teams_teamless"));

        // Rankings open on the first division and the current period; rows 0 and 1 do nothing.
        table->selectRow(1);
        QVERIFY(table->selectedItems().isEmpty() && !table->selectionModel()->hasSelection());
        QCOMPARE(f->content()->screenClass(), QStringLiteral("QVXTeamsHomeViewController"));
        table->selectRow(5);
        QTRY_COMPARE(f->content()->screenClass(), TeamScreens::kTeamRanking);
        const auto* ranking = f->content()->screenSetup<TeamRankingSetup>();
        QVERIFY(ranking);
        QCOMPARE(ranking->division, QStringLiteral("D01"));
        QCOMPARE(ranking->periodID, QDate::currentDate().toString(QStringLiteral("yyyyMM")));
        f->main()->showPrevious();
        QTRY_VERIFY(teamless());

        // An invitation arrives: the badge rises without a click.
        teams().setRequestCount(f->playerID, 2);
        QTRY_COMPARE(badgeOf(teamless()->tableview(), 4), QStringLiteral("2"));

        // Joining swaps the view; a second refresh keeps it.
        const QString teamID = LocalTeamStore::teamID(7);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{teamID, false, false}));
        QTRY_VERIFY(member());
        QVXTeamMemberViewController* view = member();
        QCOMPARE(home()->titleLabel()->text(), QStringLiteral("Team 7"));
        home()->reloadTeamSummary();
        QTRY_COMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        QCOMPARE(member(), view);
        // The menu takes part of the 1280 window: one column.
        QVERIFY(!view->wide());
        QCOMPARE(view->secondaryTableView()->rowCount(), 0);
        QCOMPARE(homeLabelOf(view->mainTableView(), 0), L(QStringLiteral("writeToTeam")));
        QTRY_VERIFY(view->archives().has_value());
        shots(QStringLiteral("teams_member"));

        // A message in the team's room counts on "writeToTeam".
        QVERIFY(teams().postTeamMessage(teamID, QStringLiteral("<b>Tonight?</b>")));
        QTRY_COMPARE(badgeOf(member()->mainTableView(), 0), QStringLiteral("1"));
        // Its line opens the room, fetched from the server, as a popup over the home.
        member()->mainTableView()->selectRow(0);
        QTRY_VERIFY(f->wc().currentPopup());
        const auto* chat = f->wc().currentPopup()->screenSetup<ChatConversationSetup>();
        QVERIFY(chat && chat->chatroom && chat->isPopup);
        QCOMPARE(chat->chatroom->ID(), LocalTeamStore::chatroomID(teamID));
        f->wc().closePopup(true);
        QTRY_COMPARE(f->wc().activityHolds(), 0);

        // Play: the team's start call with the conventions, then the table.
        QCOMPARE(view->playButton()->title(),
                 LF(QStringLiteral("playTeamTour"), qint64(teams().currentTourID())));
        QVERIFY(view->playButton()->isEnabled());
        QTest::mouseClick(view->playButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<TableStub*>(f->wc().currentViewController()), 5000);
        const auto plays = f->local->server().requestsTo("team", "playTournament");
        QCOMPARE(plays.size(), 1);
        QVERIFY(plays.first().json().contains(QStringLiteral("conventionProfil")));

        // Back on the home with a deal of the tour played: the button resumes on the deal result.
        auto* book = f->local->server().findChild<local::LocalTournamentBook*>();
        book->addTournament(
            f->playerID, 12,
            local::LocalTournamentBook::archive(QStringLiteral("TEAM26"), 0, false, -1, 40, 0, 2, 1));
        f->wc().showMain();
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(member()->playButton()->title(),
                     LF(QStringLiteral("resumeTeamTour"), qint64(teams().currentTourID())));
        QTest::mouseClick(member()->playButton(), Qt::LeftButton);
        QTRY_VERIFY(DealResultStub::last);
        QCOMPARE(DealResultStub::last->category, 12);
        QCOMPARE(DealResultStub::last->dealID, DealIds::of(QStringLiteral("TEAM26"), 1));

        // The tour ends in a minute: one summary call when the countdown passes, not one a tick.
        // The app's clock is stepped past the end and the countdown ticks fast, so nothing waits.
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        // The home's own load is answered first, so that only the new date can satisfy the wait below.
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        {
            test::ManualClock clock(QDateTime::currentDateTimeUtc());
            teams().setTourEndsIn(60);
            QTRY_VERIFY(member() && member()->data()->dateNextTour() &&
                        *member()->data()->dateNextTour() < clock.now().addSecs(61));
            const QDateTime tourEnd = *member()->data()->dateNextTour();
            const qsizetype before = summaryCalls();
            member()->timer()->setInterval(10);
            clock.set(tourEnd.addSecs(1));
            QTRY_VERIFY(Clock::now() > tourEnd && summaryCalls() > before);
            QTRY_COMPARE(f->wc().activityHolds(), 0);
            // A late answer to the team event may still come in before the countdown passes; after
            // it, the same date asks nothing more, tick after tick.
            const qsizetype after = summaryCalls();
            // The countdown starts again once the new summary is in.
            QTRY_VERIFY(member()->timer()->isActive());
            member()->timer()->setInterval(10);
            QSignalSpy ticks(member()->timer(), &QTimer::timeout);
            QTRY_VERIFY(ticks.count() >= 5);
            QCOMPARE(summaryCalls(), after);
            member()->timer()->setInterval(1000);
        }

        // Leaving through the leave line and its popup: Cancel closes it and keeps the team;
        // confirm closes it and leaves, and the home shows the teamless view again.
        QVERIFY(clickLeaveLine());
        QTRY_VERIFY(homePopup());
        QCOMPARE(homePopup()->explLabel()->text(), L(QStringLiteral("leaveTeamConfirmation")));
        QVERIFY(pressPopupButton(L(QStringLiteral("Cancel"))));
        QTRY_VERIFY(!homePopup());
        QVERIFY(member());
        QVERIFY(f->local->server().requestsTo("team", "leaveTeam").isEmpty());
        QVERIFY(clickLeaveLine());
        QTRY_VERIFY(homePopup());
        QVERIFY(pressPopupButton(L(QStringLiteral("confirm"))));
        QTRY_VERIFY(!homePopup());
        QTRY_VERIFY(teamless());
        QCOMPARE(f->local->server().requestsTo("team", "leaveTeam").size(), 1);
        QCOMPARE(home()->titleLabel()->text(), L(QStringLiteral("teamChampionship")));
        QVERIFY(!QVCore::sharedCore().teamData()->team());
        // The team's room, which no longer answers her, leaves her chat too.
        QTRY_COMPARE(f->chat.kickedFrom, QStringList{LocalTeamStore::chatroomID(teamID)});
    }

    // Out of the team, out of its room: she is told she was removed when the captain excluded her
    // or dissolved the team, not when she left it or dissolved it herself.
    void outOfTheTeamsRoom_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("told");
        QTest::newRow("left") << QStringLiteral("left") << false;
        QTest::newRow("dissolved by her") << QStringLiteral("dissolved by her") << false;
        QTest::newRow("excluded") << QStringLiteral("excluded") << true;
        QTest::newRow("dissolved by the captain") << QStringLiteral("dissolved by the captain") << true;
    }
    void outOfTheTeamsRoom() {
        QFETCH(QString, how);
        QFETCH(bool, told);
        // The real chat controller hears the server's word.
        f->stop();
        f = std::make_unique<ModeScreenFixture>();
        f->chatPart = &QVChatController::shared();
        m_realChat = true;
        QVERIFY(f->startOnMain());
        const bool captain = how == QLatin1String("dissolved by her");
        const QString teamID = LocalTeamStore::teamID(7);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{teamID, captain, false}));
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // Her chat holds the team's room, as once she has opened it.
        QVChatController& chat = QVChatController::shared();
        const QString roomID = LocalTeamStore::chatroomID(teamID);
        ChatRoomPtr room;
        chat.getChatroomWithChatroomID(roomID, false,
                                       [&room](const ChatRoomPtr& r, const ErrorPtr&) { room = r; });
        QTRY_VERIFY(room);
        QVERIFY(room->name() && chat.chatroomWithID(roomID));
        const QString removed = LF(QStringLiteral("playerRemovedFromChatroom"), *room->name());

        if (how == QLatin1String("left")) {
            QVERIFY(clickLeaveLine());
            QTRY_VERIFY(homePopup());
            QVERIFY(pressPopupButton(L(QStringLiteral("confirm"))));
        } else if (captain) {
            QVERIFY(clickLine(member()->mainTableView(), L(QStringLiteral("manageTeam"))));
            QTRY_VERIFY(f->shown<QVXTeamManageViewController>() &&
                        f->shown<QVXTeamManageViewController>()->tableView()->rowCount() > 0);
            QVERIFY(clickLine(f->shown<QVXTeamManageViewController>()->tableView(),
                              L(QStringLiteral("dissolveTeam"))));
            QTRY_VERIFY(homePopup());
            QVERIFY(pressPopupButton(L(QStringLiteral("Yes"))));
        } else if (how == QLatin1String("excluded")) {
            QVERIFY(teams().removeMember(teamID, f->playerID));
        } else {
            QVERIFY(teams().dissolve(teamID));
        }
        QTRY_VERIFY(teamless());
        QTRY_VERIFY(!chat.chatroomWithID(roomID));
        const auto shownText = [] { return homePopup() ? homePopup()->explLabel()->text() : QString(); };
        if (told) {
            QTRY_COMPARE(shownText(), removed);
            return;
        }
        // A later word on the same channel: by then the server's word about the room has come too.
        int later = 0;
        NotificationCenter::defaultCenter().addObserver(kNotifMessageReceivedChat, this,
                                                        [&later](const Notification&) { ++later; });
        const auto unobserve =
            qScopeGuard([this] { NotificationCenter::defaultCenter().removeObserver(this); });
        QVERIFY(f->local->chat().write(local::LocalChatRoutes::kRobotNorth,
                                       f->local->chat().robotChatOf(f->playerID), QStringLiteral("Later")));
        QTRY_VERIFY(later > 0);
        QCOMPARE(shownText(), QString());
    }

    void otherRoomsMessagesKeepTheHome() {
        const QString teamID = LocalTeamStore::teamID(9);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{teamID, false, false}));
        // The joining's TEAM event is taken first, so that its reload is not counted below.
        QTRY_VERIFY(QVCore::sharedCore().teamData() && QVCore::sharedCore().teamData()->team());
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        // Each rebuild of the member view asks for its archives again: a count of what it redoes.
        const auto archiveCalls = [this] {
            return f->local->server().requestsTo("result", "getTournamentArchives").size();
        };
        const qsizetype before = archiveCalls();
        // A message of another room: nothing the home shows changed, so it stays as it is.
        NotificationCenter::defaultCenter().post(kNotifChatroomMessageReceived, nullptr, {});
        QTest::qWait(300);
        QCOMPARE(archiveCalls(), before);
        QVERIFY(!f->wc().currentPopup());
        // The team's room: the count changes and the view follows.
        QVERIFY(teams().postTeamMessage(teamID, QStringLiteral("Ready")));
        QTRY_COMPARE(badgeOf(member()->mainTableView(), 0), QStringLiteral("1"));
        QTRY_VERIFY(archiveCalls() > before);
    }

    void ownRowStandsOut() {
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(9), false, false}));
        QTRY_VERIFY(QVCore::sharedCore().teamData() && QVCore::sharedCore().teamData()->team());
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QTableWidget* table = member()->mainTableView();
        // Her row's background is the light green, another member's is not.
        QHash<QString, QColor> shades;
        for (int r = 0; r < table->rowCount(); ++r)
            if (auto* cell = qobject_cast<QVXTCTeamMemberCell*>(table->cellWidget(r, 0));
                cell && cell->pseudo()->clickable()) {
                const QImage image = cell->grab().toImage();
                shades.insert(cell->pseudo()->text(), image.pixelColor(image.width() - 3, 3));
            }
        QVERIFY(shades.size() > 1);
        const QColor mine = shades.take(QStringLiteral("alice"));
        QVERIFY2(mine.green() > mine.red() + 20, qPrintable(mine.name()));
        for (const QColor& other : std::as_const(shades))
            QVERIFY2(other.green() <= other.red() + 20, qPrintable(other.name()));
    }

    void readingTheTeamRoomClearsItsCount() {
        const QString teamID = LocalTeamStore::teamID(9);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{teamID, false, false}));
        QTRY_VERIFY(QVCore::sharedCore().teamData() && QVCore::sharedCore().teamData()->team());
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QVERIFY(teams().postTeamMessage(teamID, QStringLiteral("Tonight at nine?")));
        QTRY_COMPARE(badgeOf(member()->mainTableView(), 0), QStringLiteral("1"));
        // The room read in its popup over the home: the line's count goes while the popup is open,
        // and stays gone once it is closed.
        ScreenFactory::registerScreen<ChatConversationSetup>(
            QVXMultiChatViewController::kScreenClass,
            [](const ChatConversationSetup& setup) { return new QVXMultiChatViewController(setup); });
        const auto placeholderAgain = qScopeGuard([] {
            ScreenFactory::registerPlaceholder<ChatConversationSetup>(
                QVXMultiChatViewController::kScreenClass);
        });
        member()->mainTableView()->selectRow(0);
        QTRY_VERIFY(f->wc().currentPopup());
        QTRY_VERIFY_WITH_TIMEOUT(!f->local->server().requestsTo("message", "setMessageRead").isEmpty(),
                                 10000);
        QTRY_COMPARE(badgeOf(member()->mainTableView(), 0), QString());
        f->wc().closePopup(true);
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        QCOMPARE(badgeOf(member()->mainTableView(), 0), QString());
        QCOMPARE(QVCore::sharedCore().teamData()->nbMessages(), 0);
    }

    void captainCannotLeaveAndSubstitute() {
        QVERIFY(
            teams().setMembership(f->playerID, LocalTeamStore::Membership{LocalTeamStore::teamID(12), false,
                                                                          true, QStringLiteral("D02"), 5}));
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(member()->playButton()->title(), L(QStringLiteral("playerIsSubstitute")));
        QVERIFY(!member()->playButton()->isEnabled());
        QCOMPARE(member()->playButton()->height(), QVXTeamMemberViewController::kSubstituteButtonHeight);
        QCOMPARE(QVCore::sharedCore().teamData()->team()->players().size(), 5);
        shots(QStringLiteral("teams_substitute"));
        // A view 1300 wide has two columns.
        const int menu = f->window->width() - home()->width();
        f->screenshot(QStringLiteral("teams_member_view1300"), QSize(1300 + menu, 800));
        QCOMPARE(home()->width(), 1300);
        QVERIFY(member()->wide());
        QVERIFY(member()->vSeparator()->isVisible());
        QCOMPARE(homeLabelOf(member()->secondaryTableView(), 0), L(QStringLiteral("writeToTeam")));

        // A captain may not leave: the server's refusal reaches the central handler.
        QVERIFY(
            teams().setMembership(f->playerID, LocalTeamStore::Membership{LocalTeamStore::teamID(12), true,
                                                                          false, QStringLiteral("D02"), 5}));
        QTRY_VERIFY(QVCore::sharedCore().teamData() && QVCore::sharedCore().teamData()->team() &&
                    QVCore::sharedCore().teamData()->team()->playerIsCaptain(f->playerID));
        QTRY_VERIFY(member());
        member()->sendLeaveTeam();
        QTRY_VERIFY(homePopup());
        QCOMPARE(homePopup()->explLabel()->text(), QVErrors::stringForError(10219));
        f->wc().closePopup(true);

        // The captain's free seat leads to the player search.
        const TeamHomeRules::MemberLayout l = member()->layoutNow();
        QTableWidget* table = member()->mainTableView();
        int freeSeat = -1;
        for (int r = 0; r < TeamHomeRules::mainRows(l) && freeSeat < 0; ++r) {
            const TeamHomeRules::RowItem row = TeamHomeRules::mainRow(l, r);
            if (row.kind == TeamHomeRules::Row::substitute && l.lead + row.index >= 5)
                freeSeat = r;
        }
        QVERIFY(freeSeat >= 0);
        table->selectRow(freeSeat);
        QTRY_COMPARE(f->content()->screenClass(), TeamScreens::kSearchPlayer);
    }

    // A team short of starters is warned under the next period's date, in a division or not yet.
    void shortTeamNotice_data() {
        QTest::addColumn<QString>("division");
        QTest::addColumn<QString>("warning");
        QTest::newRow("division") << QStringLiteral("D03") << QStringLiteral("teamNeeds4PlayersPeriodEnd");
        QTest::newRow("none") << QStringLiteral("DNO") << QStringLiteral("teamNeeds4Players");
    }
    void shortTeamNotice() {
        QFETCH(QString, division);
        QFETCH(QString, warning);
        QVERIFY(teams().setMembership(
            f->playerID, LocalTeamStore::Membership{LocalTeamStore::teamID(20), false, false, division, 3}));
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member() && member()->mainTableView()->rowCount() > 0);
        const TeamHomeRules::MemberLayout l = member()->layoutNow();
        QVERIFY(l.notice);
        const int row = member()->wide() ? 0 : l.entries + 1;
        QCOMPARE(TeamHomeRules::mainRow(l, row).kind, TeamHomeRules::Row::notice);
        auto* notice = qobject_cast<QVXTeamNoPeriodCell*>(member()->mainTableView()->cellWidget(row, 0));
        QVERIFY(notice);
        QVERIFY(!notice->subtitleLabel()->isHidden());
        QVERIFY(notice->subtitleLabel()->text().contains(L(warning)));
        QVERIFY(member()->mainTableView()->rowHeight(row) > 36);
        // The division badge beside the warning is whole, not cut by the row.
        QVERIFY(notice->img()->isVisibleTo(notice));
        QVERIFY(notice->img()->geometry().bottom() < member()->mainTableView()->rowHeight(row));
        shots(QStringLiteral("teams_notice_") + QTest::currentDataTag());
    }

    // The title of a team's name of the widest kind keeps clear of the back and help buttons that
    // lie over the screen's top corners: where the window leaves too little room between them it
    // ends in "…" and is whole in its tooltip.
    void longTeamNameTitle_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("cut");
        QTest::newRow("800x600") << QSize(800, 600) << true;
        QTest::newRow("1280x800") << QSize(1280, 800) << false;
    }
    void longTeamNameTitle() {
        QFETCH(QSize, size);
        QFETCH(bool, cut);
        const QString name = QStringLiteral("WWWWW WWWWW WWWWW WWWWW WWWWW WW");
        const QString id = teams().addTeam(name, QString(), QString(), f->playerID);
        QVERIFY(teams().setMembership(f->playerID, LocalTeamStore::Membership{id, true, false}));
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        QTRY_COMPARE(f->wc().activityHolds(), 0);
        f->window->resize(size);
        QTRY_COMPARE(f->window->size(), size);
        ElidedLabel* title = home()->titleLabel();
        QTRY_COMPARE(title->text(), name);
        const auto* back = home()->parentWidget()->findChild<QWidget*>(QStringLiteral("backButton"),
                                                                       Qt::FindDirectChildrenOnly);
        QVERIFY(back && back->isVisible());
        QVERIFY(home()->helpButton() && home()->helpButton()->isVisible());
        const auto inWindow = [this](const QWidget* w, const QRect& r) {
            return QRect(w->mapTo(f->window.get(), r.topLeft()), r.size());
        };
        // Where the text is drawn: centred in the room the label leaves it.
        const auto textArea = [&] {
            const QSize text(title->fontMetrics().horizontalAdvance(title->shownText()),
                             title->fontMetrics().height());
            return inWindow(
                title, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, text, title->contentsRect()));
        };
        QTRY_VERIFY(!textArea().intersects(inWindow(back, back->rect())));
        QVERIFY(!textArea().intersects(inWindow(home()->helpButton(), home()->helpButton()->rect())));
        // The title reads on one line with the back button beside it.
        QVERIFY2(std::abs(textArea().center().y() - inWindow(back, back->rect()).center().y()) <= 1,
                 qPrintable(QStringLiteral("title %1, back %2")
                                .arg(textArea().center().y())
                                .arg(inWindow(back, back->rect()).center().y())));
        QCOMPARE(title->shownText().endsWith(QChar(0x2026)), cut);
        QCOMPARE(title->toolTip(), cut ? name : QString());
        f->window->resize(1280, 800);
    }

    // While the period changes the home warns and goes back.
    void periodChange() {
        QVERIFY(teams().setMembership(f->playerID,
                                      LocalTeamStore::Membership{LocalTeamStore::teamID(3), false, false}));
        f->main()->showTeamChampionship();
        QTRY_VERIFY(member());
        teams().setChangingPeriod(true);
        home()->reloadTeamSummary();
        QTRY_VERIFY(homePopup());
        QCOMPARE(homePopup()->explLabel()->text(), QVErrors::stringForError(10217));
        QVERIFY(home());
        QTest::mouseClick(homePopup()->validationButton(), Qt::LeftButton);
        QTRY_VERIFY(!home());
    }
};

QTEST_MAIN(TestTeamsHome)
#include "tst_teamshome.moc"
