/*
 * Drives one account from no deals to five on a local server and compares what the pages show with
 * the games that server stores. The single test creates the account through the form, adds a
 * private run and a team, then plays deals in three batches and checks after each. Before any page
 * is opened, a tally is taken from the stored games, and the page checks are given it or a deal
 * count from the caller. The account, run and team identifiers are kept in members, so account
 * creation and setup must come before any check. A second signed-in client asks for the same
 * player from outside his session.
 */
#include "../ui_account/AccountRoadFixture.h"
#include "AppScreens.h"
#include "LocalServerFixture.h"
#include "LocalTestAccounts.h"
#include "MainWindowAccess.h"
#include "Screenshot.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalTeamStore.h"
#include "state/LocalGameStore.h"

#include "community/ProfileRules.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/PlayerInfo.h"
#include "records/SeriesRankingItem.h"
#include "records/TourResult.h"
#include "records/TournamentResultForPlayer.h"
#include "session/QVCore.h"
#include "ui/account/QVXCreateNewAccountViewController.h"
#include "ui/account/QVXIntroViewController.h"
#include "ui/account/QVXSignInViewController.h"
#include "ui/community/ProfileHeaderView.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/QVXTableView.h"
#include "ui/private/QVXPTHomeViewController.h"
#include "ui/private/QVXPTTournamentViewController.h"
#include "ui/results/QVXSeriesTournamentViewController.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/teams/QVXTeamMemberViewController.h"
#include "ui/teams/QVXTeamTourViewController.h"
#include "ui/teams/QVXTeamsHomeViewController.h"
#include "ui/teams/TeamScreens.h"

#include <QLabel>
#include <QSet>

using namespace qv;
using namespace qv::test;

namespace figures {

// Gives null both when there is no main view and when another screen is in front, so callers poll
// it until the wanted class appears and only then keep the pointer.
template <typename T> T* shown() {
    QVXViewController* current = mainView() ? mainView()->getCurrentViewController() : nullptr;
    return qobject_cast<T*>(current);
}

// What the file holds of a player: the figures every page must agree with.
struct Held {
    // Finished games of every category, so the deals counted under teamDeals and those behind
    // seriesTournaments are in here too.
    qint64 deals = 0;
    qint64 seriesTournaments = 0;
    qint64 teamDeals = 0;
};

} // namespace figures

// A player's figures as the pages show them, for an account made through the client's own form:
// before his first deal (nothing: no deal, no points, no rank, empty lists) and after one and five. The
// profile he sees and the one another account sees, the series page and his row of its ranking, his private
// tournament's header and ranking and his team's results agree, and hold nothing his games do not.
class TestNewPlayerFigures : public QObject {
    Q_OBJECT

    std::unique_ptr<AccountRoadFixture> f;
    // Built on the window that f owns, so it must go before f; cleanup resets it first.
    std::unique_ptr<QVAppDelegate> m_delegate;
    // A separate session signed in to the same server under the test account. Its answers show
    // what somebody other than the new player is told.
    std::unique_ptr<LocalClient> m_other;
    // Stays 0 until createAccount has read it from the session. The tally and the player requests
    // all depend on it.
    qint64 m_me = 0;
    QString m_run;
    QString m_team;

    static QVCore& core() { return QVCore::sharedCore(); }
    local::LocalServer& server() { return f->local.local; }

    // A failed call and an answer without a body both come back as an empty object. Reading a key
    // from that gives 0, an empty string or an empty array, so a caller that must know the call
    // worked tests for emptiness, as the team creation does.
    QJsonObject data(CoreServer& client, APIService service, const QString& endPoint,
                     const QJsonObject& body = {}) {
        const auto [answer, error] = LocalServerFixture::call(client, service, endPoint, body);
        return error ? QJsonObject() : answer.value_or(QJsonObject());
    }
    QJsonObject mine(APIService service, const QString& endPoint, const QJsonObject& body = {}) {
        return data(*f->client, service, endPoint, body);
    }

    // Counts from the server's stored games, not from any answer or page, which gives the checks a
    // source independent of what they compare. Unfinished games are skipped.
    figures::Held held() {
        figures::Held h;
        // A series tournament is played once its deals all are.
        QHash<QString, qint64> series;
        qint64 seriesDeals = 0;
        for (const auto& game : f->local.state().games().gamesOf(m_me)) {
            if (!game->finished)
                continue;
            ++h.deals;
            const qint64 category = game->record.value("categoryID").toInteger();
            if (category == 8) {
                // Deals are gathered by tournament because one game is one deal: two finished
                // deals of the same tournament make one entry with the value 2.
                ++series[game->tournamentID];
                // Overwritten by each series game, so one deal count serves for all the
                // tournaments in the hash.
                seriesDeals = local::LocalGameRoutes::dealCountOf(game->record);
            }
            if (category == 12)
                ++h.teamDeals;
        }
        // A tournament adds 1 only when its finished deals reach the deal count. With 2 finished
        // out of 4, for instance, it adds 0 although both deals are already in h.deals.
        for (const qint64 finished : std::as_const(series))
            h.seriesTournaments += finished >= seriesDeals ? 1 : 0;
        return h;
    }

    // Waits up to 30 seconds for the controller to hold no activity. The macro spins the event
    // loop meanwhile, which lets pending answers reach the pages.
    void waitIdle() { QTRY_COMPARE_WITH_TIMEOUT(f->controller().activityHolds(), 0, 30000); }

    // One deal of the start call's table played to its end through the session's own client.
    void playOne(APIService service, const QString& endPoint, const QJsonObject& body = {}) {
        // The start call answers with the table it opened, and its game identifier is what
        // playDeal needs. A failed start leaves the identifier empty, and the check that follows
        // then reports the endpoint by name.
        const QString gameID =
            mine(service, endPoint, body).value("tableTournament").toObject().value("gameIDstr").toString();
        QVERIFY2(!gameID.isEmpty(), qPrintable(endPoint));
        QVERIFY(LocalServerFixture::playDeal(server(), *f->client, gameID));
    }

    // Goes through the interface in two stages: sign in with the existing test account to reach
    // the main view, then open the creation form over it. On success the session's player is the
    // new one, and m_me is taken from there.
    void createAccount() {
        f->controller().showLaunch();
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXIntroViewController"), 30000);
        QTest::mouseClick(f->current<QVXIntroViewController>()->btn1(), Qt::LeftButton);
        auto* signIn = f->current<QVXSignInViewController>();
        QVERIFY(signIn);
        QTest::keyClicks(signIn->mailTxtField(), LocalTestAccounts::kPseudo);
        QTest::keyClicks(signIn->passwordTxtField(), LocalTestAccounts::kPassword);
        QTest::keyClick(signIn->passwordTxtField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->currentClass(), QStringLiteral("QVXMainViewController"), 30000);
        waitIdle();

        auto* form = new QVXCreateNewAccountViewController();
        f->controller().showPopup(form);
        QTest::keyClicks(form->pseudoTxtField(), "Newbie");
        // The timer is stopped and its check called directly, so the pseudo is tested once on the
        // full text without waiting for the timer. The form must report it as checked before the
        // other fields are filled.
        form->checkTimer()->stop();
        form->checkPseudo();
        QTRY_VERIFY_WITH_TIMEOUT(form->pseudoIsChecked(), 30000);
        QTest::keyClicks(form->mailTxtField(), "newbie@mail.fr");
        QTest::keyClicks(form->passwordTxtField(), "newpass1");
        // Same approach for the button: its state is refreshed by hand once all three fields are
        // filled, and only then is Return pressed to submit.
        form->updateTimer()->stop();
        form->updateBtn();
        QTest::keyClick(form->passwordTxtField(), Qt::Key_Return);
        // The session may have no player for a while, so a missing one is turned into an empty
        // optional rather than dereferenced. Waiting for the name also tells the new account from
        // the test account that was signed in before.
        QTRY_COMPARE_WITH_TIMEOUT(core().player() ? core().player()->pseudo() : std::nullopt,
                                  std::optional<QString>(QStringLiteral("Newbie")), 30000);
        m_me = core().player()->playerID();
        waitIdle();
        while (f->controller().popupShown())
            f->controller().closePopup();
    }

    // The profile, as the player sees it on his page and as the other account is answered.
    void checkProfile(const figures::Held& h) {
        mainView()->showCDV(m_me);
        QTRY_VERIFY_WITH_TIMEOUT(figures::shown<QVXPlayerProfileViewController>(), 30000);
        auto* page = figures::shown<QVXPlayerProfileViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(page->initialLoadDone(), 30000);
        // The wording key is chosen from the count as well as the number, so the expected text is
        // built with the same rule and formatter and must match the label in full.
        QTRY_COMPARE_WITH_TIMEOUT(page->profileHeader()->playedDealsLabel()->text(),
                                  LF(ProfileRules::playedDealsKey(h.deals), formatGroupedInteger(h.deals)),
                                  30000);
        const QJsonObject own =
            mine(APIService::player, "getPlayer", {{"playerID", m_me}}).value("player").toObject();
        const QJsonObject seen = data(*m_other->server, APIService::player, "getPlayer", {{"playerID", m_me}})
                                     .value("player")
                                     .toObject();
        QCOMPARE(own.value("nbDealPlayed").toInteger(), h.deals);
        // These values are compared as raw JSON between the two sessions, so a difference of type
        // counts as well as one of value.
        for (const char* key :
             {"nbDealPlayed", "quavindelPoints", "quavindelPointsRank", "averagePerformanceMP",
              "averagePerformanceRank", "serieStatus", "teamID", "teamRank", "teamNbTeams"})
            QCOMPARE(seen.value(QLatin1String(key)), own.value(QLatin1String(key)));
        const QJsonObject status = own.value("serieStatus").toObject();
        QCOMPARE(status.value("nbTournamentPlayed").toInteger(), h.seriesTournaments);
        // Compares two truths: a positive rank must go with at least one completed series
        // tournament, and no rank with none. A player who has only begun a tournament must
        // therefore still be unranked.
        QCOMPARE(status.value("rank").toInteger() > 0, h.seriesTournaments > 0);
        saveScreenshot(f->window.get(), QStringLiteral("newplayer-profile-%1").arg(h.deals));
    }

    // The series page's header and the player's own row of its ranking.
    void checkSeries(const figures::Held& h) {
        mainView()->showSerie();
        QTRY_VERIFY_WITH_TIMEOUT(figures::shown<QVXSeriesTournamentViewController>(), 30000);
        auto* page = figures::shown<QVXSeriesTournamentViewController>();
        QTRY_COMPARE_WITH_TIMEOUT(page->periodPlayedTournaments()->text(),
                                  formatGroupedInteger(h.seriesTournaments), 30000);
        QVXTableView* table = page->rankingTableView();
        QTRY_VERIFY_WITH_TIMEOUT(table->totalForKey(QVXSeriesTournamentViewController::kSerieKey) > 0, 30000);
        waitIdle();
        const QJsonObject summary =
            mine(APIService::result, "getSerieSummary2", {{"rankingExtract", false}, {"nbRankingItems", 0}})
                .value("serieSummary")
                .toObject();
        // Filled by the lambda below through its reference capture. The lambda runs again at each
        // poll and reads the table's rows afresh, so a row that arrives late is still found, and
        // the pointer remains usable afterwards.
        std::shared_ptr<SeriesRankingItem> row;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QVariant& v : table->valuesForKey(QVXSeriesTournamentViewController::kSerieKey))
                    if (const auto item = v.value<std::shared_ptr<SeriesRankingItem>>();
                        item && item->playerID() == m_me)
                        row = item;
                return row != nullptr;
            }(),
            30000);
        QCOMPARE(row->numPlayedTournament(), h.seriesTournaments);
        // The row on the page and the summary asked for separately must give the same rank,
        // including when the player has none.
        QCOMPARE(row->rank(), summary.value("rank").toInteger());
        const QString rank = page->periodRank()->text();
        // With no completed tournament the row carries -1 and the header shows a dash. Otherwise
        // the header starts with the rank and a slash, such as "3 / " for rank 3; what follows the
        // slash is left unchecked.
        if (h.seriesTournaments == 0) {
            QCOMPARE(row->rank(), -1);
            QCOMPARE(rank, QStringLiteral("-"));
        } else {
            QVERIFY(row->rank() > 0);
            QVERIFY2(rank.startsWith(formatGroupedInteger(row->rank()) + QStringLiteral(" / ")),
                     qPrintable(rank));
        }
        saveScreenshot(f->window.get(), QStringLiteral("newplayer-series-%1").arg(h.deals));
    }

    // The private tournament's header and its general ranking: those who finished deals there.
    void checkPrivate(qint64 finishedHere) {
        mainView()->showPrivateTournaments();
        QTRY_VERIFY_WITH_TIMEOUT(figures::shown<QVXPTHomeViewController>() &&
                                     figures::shown<QVXPTHomeViewController>()->data(),
                                 30000);
        waitIdle();
        auto* home = figures::shown<QVXPTHomeViewController>();
        // Remains -1 if the run is not in the list, which the check before openMyTournament
        // catches, since that call takes a position and not an identifier.
        int index = -1;
        for (int i = 0; i < home->data()->tournaments().size(); ++i)
            if (home->data()->tournaments().at(i)->tournamentID() == m_run)
                index = i;
        // His own run and nothing else: no history or favourite he never chose.
        QCOMPARE(home->data()->tournaments().size(), 1);
        QVERIFY(index >= 0);
        home->openMyTournament(index);
        QTRY_VERIFY_WITH_TIMEOUT(figures::shown<QVXPTTournamentViewController>(), 30000);
        auto* page = figures::shown<QVXPTTournamentViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(page->data() && page->data()->tournament(), 30000);
        waitIdle();
        QVXTableView* ranking = page->bottomTableView();
        // The total and the rows are both read under the key the table currently uses, so they
        // describe the same list.
        const QString key = ranking->getKey();
        // Before a finished deal nobody is ranked; after it, the player, and last the robots' table
        // he is measured against, which the header does not count as a player.
        const qint64 ranked = finishedHere == 0 ? 0 : 2;
        const qint64 players = finishedHere == 0 ? 0 : 1;
        // The trailing space matters: with 1 player the text must start with "1 ", which "10 " or
        // "12 " would not satisfy.
        QTRY_VERIFY_WITH_TIMEOUT(
            page->playersLabel()->text().startsWith(QString::number(players) + QLatin1Char(' ')), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(ranking->totalForKey(key), ranked, 30000);
        // Rows are searched by identifier, so the player's position among them does not matter.
        // With no finished deal the loop runs zero times and own must stay false.
        bool own = false;
        for (qint64 i = 0; i < ranked; ++i) {
            const auto row = ranking->objectAtIndex(i, key).value<TournamentResultForPlayerPtr>();
            QVERIFY(row);
            if (row->playerID() == m_me) {
                own = true;
                QCOMPARE(row->nbDealPlayed(), finishedHere);
            }
        }
        QCOMPARE(own, finishedHere > 0);
        saveScreenshot(f->window.get(), QStringLiteral("newplayer-private-%1").arg(finishedHere));
    }

    // His team's results of the current tour: its four starters, one in each group, and his own
    // deals; the tours before the team entered have none.
    void checkTeam(const figures::Held& h) {
        mainView()->showTeamChampionship();
        QTRY_VERIFY_WITH_TIMEOUT(figures::shown<QVXTeamsHomeViewController>(), 30000);
        auto* home = figures::shown<QVXTeamsHomeViewController>();
        // The teams home shows a child screen of its own. The member screen is waited for because
        // the team and period read below come from that child's data.
        QTRY_VERIFY_WITH_TIMEOUT(dynamic_cast<QVXTeamMemberViewController*>(home->currentViewController()),
                                 30000);
        waitIdle();
        // Its results line: the current tour of the session's period.
        const TeamChampionshipDataPtr d = home->currentViewController()->data();
        // Team and period are dereferenced to build the next screen's setup, so the function has
        // to stop here if either is missing.
        QVERIFY(d && d->team() && d->period());
        mainView()->showViewController(
            ScreenFactory::create(TeamScreens::kTeamTour,
                                  TeamScreens::TeamTourSetup{d->period(), d->team()->ID(), d->team()->name(),
                                                             d->period()->currentTourID(), false}));
        QTRY_VERIFY_WITH_TIMEOUT(figures::shown<QVXTeamTourViewController>(), 30000);
        auto* page = figures::shown<QVXTeamTourViewController>();
        QTRY_VERIFY_WITH_TIMEOUT(page->tourResults().has_value(), 30000);
        QSet<QString> groups;
        // Starts at -1 to tell a player absent from the results from one listed with 0 deals;
        // before his first team deal the expected value is 0, not -1.
        qint64 own = -1;
        for (const TourResultPtr& r : *page->tourResults())
            if (r->player()) {
                groups.insert(r->player()->group());
                if (r->player()->playerID() == m_me)
                    own = r->nbPlayedDeals();
            }
        // The list holds one row more than there are starters. Rows without a player are passed
        // over above, and the set keeps distinct groups, so two starters sharing a group would
        // make its size fall short.
        QCOMPARE(page->tourResults()->size(), local::LocalTeamStore::kStarters + 1);
        QCOMPARE(groups.size(), local::LocalTeamStore::kStarters);
        QCOMPARE(own, h.teamDeals);
        // Goes through the tours before the one on the page: on tour 3 it asks for 1 and 2, and on
        // tour 1, or with no tour set, it asks for nothing.
        for (qint64 tour = 1; tour < page->tourID().value_or(1); ++tour)
            QCOMPARE(mine(APIService::team, "getTourResults", {{"teamID", m_team}, {"tourID", tour}})
                         .value("results")
                         .toArray()
                         .size(),
                     0);
        saveScreenshot(f->window.get(), QStringLiteral("newplayer-team-%1").arg(h.deals));
    }

    // The tally is taken once, so all pages are held to the same figures. A failed check returns
    // only from its own function, hence the test before the next page is opened. The last
    // comparison ties the tally to the number of deals the caller had played.
    void checkAll(qint64 finishedByHim, qint64 privateDeals) {
        const figures::Held h = held();
        checkProfile(h);
        if (!QTest::currentTestFailed())
            checkSeries(h);
        if (!QTest::currentTestFailed())
            checkPrivate(privateDeals);
        if (!QTest::currentTestFailed())
            checkTeam(h);
        // His own deals and nothing else.
        QCOMPARE(h.deals, finishedByHim);
        checkRankings(h);
    }

    // The main rankings hold him once he has played, where his profile says, and the other account
    // reads the same ranking; before his first deal he has no points and no rank anywhere.
    void checkRankings(const figures::Held& h) {
        const QJsonObject own =
            mine(APIService::player, "getPlayer", {{"playerID", m_me}}).value("player").toObject();
        for (const char* type : {"PTS_QV", "PERFORMANCE"}) {
            // Sent with offset -1 first; the offset the server answers with is reused below for
            // the other account.
            const QJsonObject request{
                {"type", type}, {"options", "CURRENT_PERIOD"}, {"offset", -1}, {"nbMaxResult", 100}};
            const QJsonObject page = mine(APIService::result, "getMainRanking", request);
            const qint64 rank = page.value("rankingPlayer").toObject().value("rank").toInteger();
            const QString key = QLatin1String(type) == QLatin1String("PTS_QV")
                                    ? QStringLiteral("quavindelPointsRank")
                                    : QStringLiteral("averagePerformanceRank");
            // The same absence of rank has two forms: -1 in the ranking's answer and 0 in the
            // profile. There is no row to look for then, so the loop moves to the next type.
            if (h.deals == 0) {
                QCOMPARE(rank, qint64(-1));
                QCOMPARE(own.value(key).toInteger(), 0);
                continue;
            }
            QVERIFY(rank > 0);
            QCOMPARE(own.value(key).toInteger(), rank);
            // The same page, as the other account asks for it, has him at the same rank.
            QJsonObject asked = request;
            // Without this the second request would still carry -1 and not the position of the
            // page the player was given.
            asked.insert("offset", page.value("offset"));
            // The rank comparison sits inside the search, so an answer without his row would
            // compare nothing; this flag makes his presence a requirement too.
            bool seen = false;
            for (const QJsonValue& row : data(*m_other->server, APIService::result, "getMainRanking", asked)
                                             .value("ranking")
                                             .toArray())
                if (row.toObject().value("playerID").toInteger() == m_me) {
                    seen = true;
                    QCOMPARE(row.toObject().value("rank").toInteger(), rank);
                }
            QVERIFY2(seen, type);
        }
        if (h.deals == 0) {
            QCOMPARE(own.value("quavindelPoints").toDouble(), 0.0);
            // Nothing of free training or day tournaments is his.
            for (qint64 category : {1, 6})
                QCOMPARE(mine(APIService::result, "getTournamentArchives",
                              {{"categoryID", category}, {"offset", 0}, {"count", 10}})
                             .value("totalSize")
                             .toInteger(),
                         0);
            const QJsonObject training = mine(APIService::result, "getTrainingSummary2");
            QCOMPARE(training.value("nbPlayedDealMP").toInteger(), 0);
            QCOMPARE(training.value("nbPlayedDealIMP").toInteger(), 0);
        }
    }

private Q_SLOTS:
    // Qt Test runs this before each test function. The fixture comes first because the delegate is
    // constructed with its window.
    void init() {
        f = std::make_unique<AccountRoadFixture>();
        QVERIFY(f->start());
        registerAppScreens();
        m_delegate = std::make_unique<QVAppDelegate>(f->window.get());
    }
    // Takes down in the reverse of the order of use: the delegate and the second client go while
    // the fixture whose window and server they were made from still exists.
    void cleanup() {
        m_delegate.reset();
        m_other.reset();
        f.reset();
    }

    void figuresAgree() {
        createAccount();
        if (QTest::currentTestFailed())
            return;
        // A new player has played nothing, whichever page is read first.
        mine(APIService::player, "getPlayer", {{"playerID", m_me}});
        // The answers are dropped. Both reads are made so that the tally on the next line would
        // show any finished game they had brought about.
        mine(APIService::tournament, "getTimezoneTournaments");
        QCOMPARE(held().deals, 0);
        // Signed in only now, as the test account. The new player's own session in the fixture is
        // a different client and stays as it is.
        m_other = LocalServerFixture::clientOf(f->local.server());
        QVERIFY(
            LocalServerFixture::signIn(*m_other, LocalTestAccounts::kPseudo, LocalTestAccounts::kPassword));

        // The run is put straight into the server's store with the new player as owner. It has
        // three deals, and just one of them is played in this test.
        local::LocalPrivateStore::RunSpec spec;
        spec.name = QStringLiteral("Newbie evening");
        spec.nbDeals = 3;
        spec.ownerID = m_me;
        spec.ownerPseudo = QStringLiteral("Newbie");
        m_run = server().privateTournaments().addRun(spec);
        QVERIFY(
            !mine(APIService::team, "createTeam", {{"name", "Newbie team"}, {"description", ""}}).isEmpty());
        m_team = server().teams().teamOf(m_me).value_or(QString());
        QVERIFY(!m_team.isEmpty());
        // Adds mates 7990101 to 7990103 directly in the store. With the player who created the
        // team that makes four, the number of starters checkTeam expects to find in separate
        // groups.
        for (qint64 k = 1; k <= 3; ++k)
            QVERIFY(server().teams().addMember(m_team,
                                               {{"playerID", 7'990'100 + k},
                                                {"pseudo", QStringLiteral("Mate %1").arg(k)},
                                                {"avatar", false},
                                                {"countryCode", "FR"}},
                                               false));

        checkAll(0, 0);
        if (QTest::currentTestFailed())
            return;

        // The first batch is one private deal: both arguments become 1, while the series and team
        // figures are whatever the stored games say.
        playOne(APIService::tournament, "playPrivateTournament", {{"tournamentID", m_run}, {"password", ""}});
        checkAll(1, 1);
        if (QTest::currentTestFailed())
            return;

        // Each pass makes its own start call and plays the game that call returns, so a batch of
        // two needs two calls.
        for (int k = 0; k < 2; ++k)
            playOne(APIService::tournament, "playTournamentSerie2");
        for (int k = 0; k < 2; ++k)
            playOne(APIService::team, "playTournament");
        // One private, two series and two team deals make 5 in all, while the private tournament
        // must still show just 1.
        checkAll(5, 1);
    }
};

// Supplies main and the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestNewPlayerFigures)
#include "tst_newplayerfigures.moc"
