/*
 * Runs widgets for team lists, headers and division history under Qt Test, feeding them small JSON
 * records or plain values and comparing what they then show. Most tests follow one path: a record
 * is built by its fromDictionary, handed to a cell or header, and read back through that widget's
 * accessors. Paired _data functions supply the rows for the table-driven tests. The tests share no
 * widgets, but their expected texts depend on the language and locale set at the start. Checks on
 * geometry show the widget first, because positions mean little before layout has run.
 */
#include "Screenshot.h"

#include "platform/Localization.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamLight.h"
#include "records/TeamPlayer.h"
#include "teams/DivisionStrip.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/TeamArt.h"
#include "ui/teams/QVXTCTeamMemberCell.h"
#include "ui/teams/QVXTCTeamSearchCell.h"
#include "ui/teams/QVXTeamArchiveCell.h"
#include "ui/teams/QVXTeamChampionshipHeader.h"
#include "ui/teams/QVXTeamChampionshipMemberHeader.h"
#include "ui/teams/QVXTeamDivisionHistoryCell.h"
#include "ui/teams/QVXTeamHeaderView.h"
#include "ui/teams/TeamCellLabel.h"
#include "ui/teams/TeamPanelLabel.h"

#include <QJsonDocument>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace qv;

class TestTeamViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, ahead of the other tests and their _data functions. The order
    // matters: archiveCell_data already looks up a translated text while building its rows, and
    // expected values such as "1,234 / 12,000" and "March" are English.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    // The three rows cover a known division, no division and a code without its own badge. D07
    // falls back to division0, the same picture that DNO uses, and white adds a final "w", as in
    // division0w.
    void badgeNames_data() {
        QTest::addColumn<QString>("division");
        QTest::addColumn<bool>("white");
        QTest::addColumn<QString>("image");
        QTest::newRow("dark 3") << "D03" << false << "division3";
        QTest::newRow("white none") << "DNO" << true << "division0w";
        QTest::newRow("unknown") << "D07" << false << "division0";
    }
    void badgeNames() {
        QFETCH(QString, division);
        QFETCH(bool, white);
        QFETCH(QString, image);
        DivisionViewX view;
        // The colour has to be set before the division, since setDivision is what picks the image.
        // In the opposite order the "white none" row would still hold the dark name.
        view.setWhite(white);
        view.setDivision(division);
        QCOMPARE(view.imageName(), image);
        QVERIFY(TeamArt::contains(image));
        // White alone does not redraw.
        view.setWhite(!white);
        QCOMPARE(view.imageName(), image);
    }

    void lineCellBadge() {
        // 12 and 9 sit on either side of the badge's limit: 9 is still written as a digit, while
        // 12 becomes "9+".
        QVXTCLineCell cell;
        cell.badgeview()->setNumber(12);
        QCOMPARE(cell.badgeview()->text(), QStringLiteral("9+"));
        cell.badgeview()->setNumber(9);
        QCOMPARE(cell.badgeview()->text(), QStringLiteral("9"));
        // In a line of the lists' height the count stays a round badge, centred on the line.
        cell.resize(600, 50);
        cell.show();
        // The geometry read below is settled by the layout once the window is up, so the test
        // waits for exposure and fails here if the window does not appear.
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        const QRect badge = cell.badgeview()->geometry();
        QCOMPARE(badge.height(), badge.width());
        QCOMPARE(badge.center().y(), cell.label()->geometry().center().y());
    }

    // The rows pin the plural and the optional ending: 1 gives "member", 0 and 5 give "members",
    // and the friends part is left out when the friend count is 0.
    void searchCellMembers_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("friends");
        QTest::addColumn<QString>("members");
        QTest::newRow("one") << 1 << 0 << "1 member";
        QTest::newRow("none") << 0 << 0 << "0 members";
        QTest::newRow("five") << 5 << 0 << "5 members";
        // Players first, friends second.
        QTest::newRow("with a friend") << 3 << 1 << "3 members including 1 friend";
    }
    void searchCellMembers() {
        QFETCH(int, players);
        QFETCH(int, friends);
        QFETCH(QString, members);
        const TeamLightPtr team = TeamLight::fromDictionary(QJsonObject{{"name", "<b>Aces</b>"},
                                                                        {"captainPseudo", "cap"},
                                                                        {"division", "D04"},
                                                                        {"countryCode", "FR"},
                                                                        {"nbPlayers", players},
                                                                        {"nbFriends", friends}});
        QVXTCTeamSearchCell cell;
        cell.showTeam(*team);
        QCOMPARE(cell.members()->text(), members);
        QCOMPARE(cell.division()->division(), QStringLiteral("D04"));
        QCOMPARE(cell.captain()->text(), QStringLiteral("cap"));
        // Another player's text is never markup.
        QCOMPARE(cell.teamName()->textFormat(), Qt::PlainText);
    }

    // One cell reused for a captain, a member without an id and a free seat keeps nothing of the row before.
    void memberCellReuse() {
        QVXTCTeamMemberCell cell;
        const auto player = [](const char* json) {
            return TeamPlayer::fromDictionary(QJsonDocument::fromJson(json).object());
        };
        cell.showPlayer(*player(R"({"playerID": 42, "pseudo": "cap", "captain": true, "connected": true,
                                    "countryCode": "FR", "serie": "S03"})"));
        QCOMPARE(cell.pseudo()->playerID(), 42);
        QVERIFY(cell.pseudo()->clickable());
        QVERIFY(cell.pseudo()->hasCaptainMark());
        QVERIFY(cell.avatar()->connected());

        // This record leaves out the id, captain and connected keys, so each missing key must
        // actively reset what the captain's row switched on, not just leave it alone.
        cell.showPlayer(*player(R"({"pseudo": "ghost"})"));
        QCOMPARE(cell.pseudo()->text(), QStringLiteral("ghost"));
        QVERIFY(!cell.pseudo()->clickable());
        QVERIFY(!cell.pseudo()->hasCaptainMark());
        QVERIFY(!cell.avatar()->connected());

        // The captain is loaded again so that the free seat has a link, a mark and a connected
        // state to clear. Straight after "ghost" those checks would pass even if showFreeSeat
        // reset nothing.
        cell.showPlayer(*player(R"({"playerID": 42, "pseudo": "cap", "captain": true, "connected": true})"));
        cell.showFreeSeat(QStringLiteral("Free seat"));
        QCOMPARE(cell.pseudo()->text(), QStringLiteral("Free seat"));
        QVERIFY(!cell.pseudo()->clickable());
        QVERIFY(!cell.pseudo()->hasCaptainMark());
        QVERIFY(!cell.avatar()->connected());
    }

    void archiveCell_data() {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<bool>("white");
        // The JSON is wrapped in QByteArray to match the column type, because Qt Test stores a
        // bare string literal as a QString, which is what the "?" and rank columns need.
        QTest::newRow("no period") << QByteArray(R"({"finished": true, "rank": 3, "nbPlayers": 120})") << "?"
                                   << "3 / 120" << true;
        QTest::newRow("thousands") << QByteArray(R"({"finished": true, "rank": 1234, "nbPlayers": 12000})")
                                   << "?"
                                   << "1,234 / 12,000" << true;
        // The length of teamPeriodID decides the wording: the six digits 202403 give the month,
        // March, while the eight digits 20240315 in the next row give the weekday, Friday. A rank
        // of -1 shows a lone dash, without a total.
        QTest::newRow("finished unranked")
            << QByteArray(R"({"teamPeriodID": "202403", "finished": true, "rank": -1})") << "March"
            << "-" << true;
        // While a period is unfinished, its rank of 3 is ignored in favour of the progress text,
        // and the background is not white.
        QTest::newRow("running") << QByteArray(
                                        R"({"teamPeriodID": "20240315", "finished": false, "rank": 3})")
                                 << "Friday" << L(QStringLiteral("inProgress")) << false;
    }
    void archiveCell() {
        QFETCH(QByteArray, archive);
        QFETCH(QString, period);
        QFETCH(QString, rank);
        QFETCH(bool, white);
        QVXTeamArchiveCell cell;
        cell.configure(TournamentArchive::fromDictionary(QJsonDocument::fromJson(archive).object()));
        QCOMPARE(cell.lblPeriod()->text(), period);
        QCOMPARE(cell.lblRank()->text(), rank);
        QCOMPARE(cell.background() == QColor(Qt::white), white);
    }

    // The strip as a screen shows it: centred when it fits, scrolled to its end when it does not.
    void historyStrip() {
        QWidget page;
        page.resize(500, 60);
        auto* layout = new QVBoxLayout(&page);
        // The cell has no parent here; adding it to the layout gives it to the page, which deletes
        // it when the test ends.
        auto* cell = new QVXTeamDivisionHistoryCell;
        layout->addWidget(cell);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // History is set after the page is exposed, so the strip is placed against the scroll
        // view's real width. Going from D03 to D02 counts as a rise, hence the up arrow; two
        // entries need one arrow between them.
        cell->setHistory(QStringLiteral("D03-1;D02-1"));
        QCOMPARE(cell->badges().size(), 2);
        QCOMPARE(cell->arrows().size(), 1);
        QCOMPARE(cell->arrows().first()->text(), DivisionStrip::kUp);
        const int scroll = cell->scrollView()->width();
        // The left margin is half of what remains of the scroll view's width after the inset and
        // 115 are taken off, in whole pixels.
        QCOMPARE(cell->strip()->x(), (scroll - DivisionStrip::kScrollInset - 115) / 2);
        cell->setHistory(QStringLiteral("D06-20;D05-10;D04-10"));
        QVERIFY(cell->strip()->width() > scroll);
        QCOMPARE(cell->strip()->x(), 0);
        QCOMPARE(cell->scrollView()->horizontalScrollBar()->value(),
                 cell->scrollView()->horizontalScrollBar()->maximum());
        // No history at all removes the badges and leaves a dash. findChild returns the first
        // label it meets, so this check also relies on no earlier label being left in the content
        // view.
        cell->setHistory(std::nullopt);
        QVERIFY(cell->badges().isEmpty());
        QCOMPARE(cell->contentView()->findChild<QLabel*>()->text(), QStringLiteral("-"));
    }

    void teamHeaderBlank() {
        QVXTeamHeaderView header;
        header.update(Team::fromDictionary(
            QJsonDocument::fromJson(
                R"({"division": "D02", "rank": -1, "divisionNbTeam": 1250, "countryCode": "FR"})")
                .object()));
        // A rank of -1 becomes a dash but keeps the total, unlike the archive cell. The total has
        // no thousands separator here, whereas the member header writes 1,250.
        QCOMPARE(header.rankValue()->text(), QStringLiteral("- / 1250"));
        QVERIFY(!header.divisionView()->imageName().isEmpty());
        header.update(nullptr);
        QVERIFY(header.rankValue()->text().isEmpty());
        QVERIFY(header.divisionView()->imageName().isEmpty());
        // isHidden is used because the header itself is never shown: it reports the country view's
        // own hidden state, while isVisible would be false in any case.
        QVERIFY(header.country()->isHidden());
    }

    void screenshots() {
        const TeamChampionshipDataPtr data = TeamChampionshipData::fromDictionary(QJsonDocument::fromJson(R"({
            "championshipStarted": true, "period": {"periodID": "202403"}, "nbTeams": 250,
            "team": {"division": "D03", "countryCode": "FR", "rank": 3, "divisionNbTeam": 1250, "points": 1200,
                     "trend": 1, "trendDivision": "D02", "divisionHistory": "D05-2;D04-3;D03-1"}})")
                                                                                      .object());
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* general = new QVXTeamChampionshipHeader;
        // The view is loaded first so that the label filled on the next line exists.
        general->loadViewIfNeeded();
        general->nbTeamLabel2()->setText(QString::number(data->nbTeams()));
        auto* member = new QVXTeamChampionshipMemberHeader;
        member->update(*data);
        auto* team = new QVXTeamHeaderView;
        team->update(data->team());
        auto* history = new QVXTeamDivisionHistoryCell;
        layout->addWidget(general);
        layout->addWidget(member);
        layout->addWidget(team);
        layout->addWidget(history);
        auto* row = new QVXTCLineCell;
        row->label()->setText(QStringLiteral("My team's results"));
        row->badgeview()->setNumber(12);
        layout->addWidget(row);
        layout->addStretch(1);
        page.show();
        history->setHistory(data->team()->history());
        QCOMPARE(member->rank()->text(), QStringLiteral("3 / 1,250"));
        QCOMPARE(member->periodLabel()->text(), L(QStringLiteral("Cumul")) + QStringLiteral(" March"));
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            page.resize(size);
            QTest::qWait(30);
            // The history is set again after each resize so that the strip is laid out for the new
            // width before the picture is taken.
            history->setHistory(data->team()->history());
            // The member panel's three titles stand on one line.
            const auto middleOf = [member](QWidget* w) { return w->mapTo(member, w->rect().center()).y(); };
            // The titles are compared in the member panel's coordinates, so they may sit in
            // different parents. QTRY_COMPARE keeps retrying while the layout settles, instead of
            // relying on the short wait above.
            QTRY_COMPARE(middleOf(member->pointsTitle()), middleOf(member->rankTitle()));
            QTRY_COMPARE(middleOf(member->trendTitle()), middleOf(member->rankTitle()));
            test::saveScreenshot(&page,
                                 QStringLiteral("team_panels_%1x%2").arg(size.width()).arg(size.height()));
        }
    }
};

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestTeamViews)
#include "tst_teamviews.moc"
