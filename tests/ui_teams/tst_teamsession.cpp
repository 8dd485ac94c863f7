#include "LocalServer.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "services/LocalTeamStore.h"

#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"
#include "records/TeamChampionshipData.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/teams/QVXTeamChampionshipMemberHeader.h"
#include "ui/teams/TeamPanelLabel.h"

#include <QLocale>

using namespace qv;
using namespace qv::test;
using local::LocalTeamStore;

// The player put in a team on the local server: the TEAM event reloads the session's summary,
// which the member panel shows.
class TestTeamSession : public QObject, public LocalSessionFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { stopSession(); }

    void teamEventReloadsTheSummary() {
        QVERIFY(installSession());
        QVERIFY(signIn(5000));
        QTRY_VERIFY_WITH_TIMEOUT(core().teamData() != nullptr, 5000);
        QVERIFY(!core().teamData()->team());
        // The teams of the championship: those of its six divisions.
        QCOMPARE(core().teamData()->nbTeams(), 6 * LocalTeamStore::kTeamsPerDivision);

        int posts = 0;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        const auto changed =
            center.addObserver(kNotifTeamSummaryChanged, nullptr, [&posts](const Notification&) { ++posts; });
        // The fifth team of the first division.
        QVERIFY(local->teams().setMembership(
            playerID, LocalTeamStore::Membership{LocalTeamStore::teamID(5), true, false}));
        QTRY_COMPARE_WITH_TIMEOUT(posts, 1, 5000);
        center.removeObserver(changed);

        const TeamChampionshipDataPtr data = core().teamData();
        QVERIFY(data && data->team());
        QVERIFY(data->team()->playerIsCaptain(playerID));
        QCOMPARE(data->chatroomID(), QStringLiteral("team-T5"));
        QVXTeamChampionshipMemberHeader panel;
        panel.update(*data);
        QCOMPARE(panel.divisionView()->division(), QStringLiteral("D01"));
        QCOMPARE(panel.rank()->text(), QStringLiteral("5 / 40"));
        QCOMPARE(panel.periodLabel()->text(), L(QStringLiteral("Cumul")) + QLatin1Char(' ') +
                                                  QLocale().monthName(QDate::currentDate().month()));
        panel.resize(800, 130);
        panel.show();
        saveScreenshot(&panel, QStringLiteral("team_member_panel"));

        // The tour's end moves and the members hear of it; while the period changes the calls are refused.
        local->teams().setTourEndsIn(30);
        QTRY_VERIFY_WITH_TIMEOUT(core().teamData() != data, 5000);
        QVERIFY(core().teamData()->dateNextTour() <= QDateTime::currentDateTimeUtc().addSecs(31));
        local->teams().setChangingPeriod(true);
        QTRY_VERIFY_WITH_TIMEOUT(!core().teamData(), 5000);

        // Unknown teams are refused by name.
        QVERIFY(!local->teams().setMembership(playerID, LocalTeamStore::Membership{QStringLiteral("T999")}));
    }
};

QTEST_MAIN(TestTeamSession)
#include "tst_teamsession.moc"
