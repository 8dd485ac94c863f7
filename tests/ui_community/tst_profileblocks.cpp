/*
 * Runs the player profile page in a real window against an in-process local server and checks what
 * its blocks display. Before each test function or data row, init() builds a new session, fills
 * two accounts and signs in; the tests then go through open(), which navigates to a player and
 * waits for the page to load, and blockOf(), which fetches one typed block of it. Expected texts
 * are derived by hand from the values scripted in init(), so a change there has to be followed in
 * the tests. cleanup() resets the state that lives outside the fixture.
 */
#include "CommunityTestScreens.h"
#include "LocalServer.h"
#include "LocalServerFixture.h"
#include "LocalSessionFixture.h"
#include "Screenshot.h"
#include "ScreenshotSizes.h"

#include "community/SeriesHistoryStrip.h"
#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "records/TeamChampionshipData.h"
#include "services/LocalPlayerStanding.h"
#include "services/LocalProfileFields.h"
#include "services/LocalRankingRoutes.h"
#include "services/LocalTeamStore.h"
#include "session/QVCore.h"
#include "ui/community/AttributedTextLabel.h"
#include "ui/community/ProfileConventionViewController.h"
#include "ui/community/ProfileFederationViewController.h"
#include "ui/community/ProfileHeaderView.h"
#include "ui/community/ProfileInformationsViewController.h"
#include "ui/community/ProfileRankingViewController.h"
#include "ui/community/ProfileSeriesViewController.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/community/QVXSeriesHistoryViewController.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamPageSetup.h"
#include "ui/shell/WindowSessionShell.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using namespace qv::local;

using Page = QVXPlayerProfileViewController;

namespace {

// Serves as both the scripted value and the expected one. historyStrip() needs the strip drawn
// from it to be wider than the popup's viewport, so a much shorter string would leave nothing to
// scroll.
const QString kLongHistory = QStringLiteral("S11-2;S10-3;S09-2;S08-4;S07-2;S06-1;S05-2;S04-3;S05-2");

// Gives null for a null page, an absent block or a block of another type, so one QVERIFY on the
// result covers all three cases.
template <typename Block> Block* blockOf(Page* page, Page::Block which) {
    return page ? qobject_cast<Block*>(page->block(which)) : nullptr;
}

} // namespace

// Alice opens the pages of bob (ranked, in a team, with a series history, a federation and a club he
// suggested), of carl (nothing declared), her own and the robot's, against the local server.
class TestProfileBlocks : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalSessionFixtureFor<WindowSessionShell>> f;
    // Both ids come from the accounts that init() creates, so they hold a usable value only once
    // it has run.
    qint64 bobID = 0;
    qint64 carlID = 0;

    // The callback reads the scroll bar's maximum when it runs, so it follows the layout of that
    // moment. Without a scroll area the cast gives null and nothing is scrolled.
    void shot(const QString& name, QWidget* scrolled = nullptr) {
        saveScreenshotsAtSizes(f->window.get(), name, 60, [&] {
            if (auto* area = qobject_cast<QScrollArea*>(scrolled))
                area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        });
    }

    // Returns null when another screen is showing or the load does not finish within five seconds;
    // callers check the result, directly or through blockOf().
    Page* open(qint64 playerID) {
        mainView()->showCDV(playerID);
        Page* page = content<Page>();
        if (!page)
            return nullptr;
        // The QTRY macro leaves its function with a plain return on failure, which does not
        // compile in a function returning a pointer. The void lambda absorbs that return, and the
        // load state is then tested again.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(page->initialLoadDone(), 5000); }();
        return page->initialLoadDone() ? page : nullptr;
    }

private Q_SLOTS:
    void init() {
        // Fixes the default locale so that locale-dependent texts do not vary with the machine
        // running the test.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        f = std::make_unique<LocalSessionFixtureFor<WindowSessionShell>>();
        QVERIFY(f->installSession());
        QString error;
        auto bob = f->local->state().accounts().create(QStringLiteral("bob@mail.localhost"),
                                                       QStringLiteral("bobby"), QStringLiteral("pw"), &error);
        // The tags, the %1 and the ampersand are deliberate: text treated as HTML, or passed
        // through arg() as a pattern, would come out changed.
        bob->profile = QJsonObject{{"description", "<b>Hi</b> %1 & more"}, {"countryCode", "FR"}};
        // The MP average is already a percentage (54.5 is shown as 54.50%), unlike the series
        // result below, which is a fraction (0.5 is shown as 50%).
        bob->ranking = QJsonObject{{"quavindelPoints", 1234},           {"quavindelPointsRank", 5},
                                   {"quavindelPointsNbPlayers", 900},   {"averagePerformanceMP", 54.5},
                                   {"averagePerformanceIMP", -1.5},     {"averagePerformanceRank", 12},
                                   {"averagePerformanceNbPlayers", 300}};
        LocalProfileFields::script(*bob, QJsonObject{{"teamID", "T7"},
                                                     {"teamName", "<i>Aces</i> %1"},
                                                     {"teamDivision", "D02"},
                                                     {"teamRank", 3},
                                                     {"teamNbTeams", 40},
                                                     {"serieStatus", QJsonObject{{"serie", "S05"},
                                                                                 {"rank", 7},
                                                                                 {"nbPlayerInSerie", 120},
                                                                                 {"result", 0.5},
                                                                                 {"historic", kLongHistory}}},
                                                     {"serieBest", "S04"},
                                                     {"serieBestRank", 3},
                                                     {"conventionProfil", 5},
                                                     {"cardsConventionProfil", 2}});
        // A club he suggested himself: not validated, seen by his page all the same.
        bob->services.insert(QStringLiteral("club"),
                             QJsonObject{{"federationID", "1"},
                                         {"clubID", "S1"},
                                         {"suggested", QJsonArray{QJsonObject{{"ID", "S1"},
                                                                              {"federationID", "1"},
                                                                              {"name", "<u>Club</u> %1"},
                                                                              {"city", "Lyon"},
                                                                              {"countryCode", "FR"},
                                                                              {"validated", false}}}}});
        bobID = bob->playerID;
        auto carl = f->local->state().accounts().create(QStringLiteral("carl@mail.localhost"),
                                                        QStringLiteral("carl"), QStringLiteral("pw"), &error);
        // An id the catalogue has no name for, which leads to the "unsupportedConventionProfile"
        // text checked in nothingDeclared().
        LocalProfileFields::script(*carl, QJsonObject{{"conventionProfil", 99999}});
        carlID = carl->playerID;
        // The accounts are complete before Alice signs in, and the window opens only on a session
        // that is signed in.
        QVERIFY(f->signIn(5000));
        f->openWindow();
        QVERIFY(showMainScreen(f->window.get()));
    }
    // The shared core and the popup manager are not owned by the fixture, so team data set by
    // teamPage(), or a popup left by a test that stopped early, would reach the next test. The
    // session is stopped before the fixture is destroyed.
    void cleanup() {
        QVCore::sharedCore().setTeamData(nullptr);
        QVXPopupManager::resetShared();
        f->stopSession();
        f.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Bob's page filled from "getPlayer": every block shows his record, his texts as he wrote them.
    void anotherPlayersBlocks() {
        Page* page = open(bobID);
        QVERIFY(page);
        auto* ranking = blockOf<ProfileRankingViewController>(page, Page::ranking);
        QVERIFY(ranking);
        QCOMPARE(ranking->pqLabel2()->text(), QStringLiteral("1234 points  -  5th / 900"));
        // The MP average comes first with a percent sign, then the IMP average with its own sign:
        // 54.5 and -1.5 give "54.50% / -1.50 ". Rank 12 of 300 follows.
        QCOMPARE(ranking->perfLabel2()->text(), QStringLiteral("54.50% / -1.50 ") + L(QStringLiteral("IMP")) +
                                                    QStringLiteral("  -  12th / 300"));
        QCOMPARE(ranking->teamLabel1()->text(),
                 L(QStringLiteral("team")) + QStringLiteral(": <i>Aces</i> %1"));
        // text() returns the same string whatever the format, so the comparison above cannot tell
        // whether the tags are rendered. QLabel's default AutoText would show this name in
        // italics.
        QCOMPARE(ranking->teamLabel1()->textFormat(), Qt::PlainText);
        // The division code "D02" is reduced to its number in the label, while the division view
        // below keeps the whole code.
        QCOMPARE(ranking->teamLabel2()->text(),
                 L(QStringLiteral("Division")) + QStringLiteral(" 2  -  3rd / 40"));
        QCOMPARE(ranking->divisionView()->division(), QStringLiteral("D02"));
        QVERIFY(ranking->teamArrow()->isVisible());

        auto* series = blockOf<ProfileSeriesViewController>(page, Page::series);
        QVERIFY(series);
        // Series code "S05" becomes 5, result 0.5 becomes 50%, and rank 7 among 120 players
        // becomes "7th / 120".
        QCOMPARE(series->currentResultLabel2()->text(), QStringLiteral("Series 5  -  50%  -  7th / 120"));
        // Only the parts taken from serieBestRank 3 and serieBest "S04" are checked, leaving the
        // wording around them free.
        QVERIFY(series->bestResultLabel2()->text().contains(QStringLiteral("3rd")));
        QVERIFY(series->bestResultLabel2()->text().contains(QStringLiteral("series 4")));
        QVERIFY(series->historyBtn()->isVisible());

        auto* federation = blockOf<ProfileFederationViewController>(page, Page::federation);
        QVERIFY(federation);
        QVERIFY(!federation->federationLabel1()->text().isEmpty());
        // An empty icon name marks a declared federation; a player without one gets
        // "icon-no-fede", as nothingDeclared() checks.
        QVERIFY(federation->federationIconName().isEmpty());
        QCOMPARE(federation->clubLabel1()->text(), QStringLiteral("<u>Club</u> %1"));
        // The line starts with the city and ends with the country name derived from "FR"; what
        // stands between them is not checked.
        QVERIFY(federation->clubLabel2()->text().startsWith(QStringLiteral("Lyon ")));
        QVERIFY(federation->clubLabel2()->text().endsWith(QStringLiteral(" France")));

        auto* conventions = blockOf<ProfileConventionViewController>(page, Page::conventions);
        QVERIFY(conventions);
        // Expected names are looked up in the catalogue by the scripted ids, 5 for bids and 2 for
        // cards, so the test does not depend on their wording.
        const ConventionManager& catalogue = QVCore::sharedCore().conventions();
        QCOMPARE(conventions->bidsConventionsLabel2()->text(),
                 catalogue.getBidsConventionProfileNameWithId(5));
        QCOMPARE(conventions->cardsConventionsLabel2()->text(),
                 catalogue.getCardsConventionProfileNameWithId(2));

        auto* info = blockOf<ProfileInformationsViewController>(page, Page::informations);
        QVERIFY(info);
        // Had the description been loaded as HTML, toPlainText() would return it without the <b>
        // tags, so equality shows it was inserted as plain text.
        QCOMPARE(info->descriptionTextView()->toPlainText(), QStringLiteral("<b>Hi</b> %1 & more"));
        QVERIFY(info->descriptionTextView()->isReadOnly());
        QCOMPARE(info->friendsValue()->text(), QStringLiteral("0"));
        // init() has just created bob's account, so the month he joined is the current one.
        QCOMPARE(info->memberSinceValue()->text(),
                 QDateTime::currentDateTime().toString(QStringLiteral("MM/yyyy")));
        shot(QStringLiteral("profile_blocks_other"));

        // The blocks fit a small window: the page scrolls down only.
        f->window->resize(800, 600);
        QCoreApplication::processEvents();
        // A maximum of 0 means the content is no wider than the viewport. The check is retried
        // because the layout may settle only after further events.
        QTRY_COMPARE(page->scrollview()->horizontalScrollBar()->maximum(), 0);
        f->window->resize(1280, 800);
    }

    // The history opens as a popup scrolled to its right end; its close button closes it.
    void historyStrip() {
        Page* page = open(bobID);
        // The page needs no check of its own here: blockOf() turns a null page into a null block,
        // which the next line catches.
        auto* series = blockOf<ProfileSeriesViewController>(page, Page::series);
        QVERIFY(series);
        QTest::mouseClick(series->historyBtn(), Qt::LeftButton);
        // Read right after the click without waiting, so the button has to open the popup
        // synchronously.
        auto* popup = qobject_cast<QVXSeriesHistoryViewController*>(wc().currentPopup());
        QVERIFY(popup);
        QCOMPARE(popup->history().value_or(QString()), kLongHistory);
        // The content has to be exactly as wide as the strip computed from the same history,
        // neither cut nor stretched.
        QCOMPARE(popup->contentView()->width(),
                 SeriesHistoryStrip::layout(SeriesHistoryStrip::parse(kLongHistory)).width);
        QScrollBar* bar = popup->scrollview()->horizontalScrollBar();
        // Has to come before the next check: with nothing to scroll, value and maximum would both
        // be 0 and the comparison would pass without proving anything.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        QCOMPARE(popup->headerTitle()->text(), L(QStringLiteral("History")));
        shot(QStringLiteral("profile_series_history"), popup->scrollview());
        QTest::mouseClick(popup->closeBtn(), Qt::LeftButton);
        QTRY_VERIFY(!wc().currentPopup());
    }

    // The team line opens the team's page only once the session holds its team summary.
    void teamPage() {
        Page* page = open(bobID);
        auto* ranking = blockOf<ProfileRankingViewController>(page, Page::ranking);
        QVERIFY(ranking);
        // Makes sure the first click meets a session without a summary, in which case the same
        // page object must stay on screen.
        QVCore::sharedCore().setTeamData(nullptr);
        QTest::mouseClick(ranking->teamView(), Qt::LeftButton);
        QCOMPARE(content<Page>(), page);

        // An empty summary is enough: the click depends on its presence, not its content.
        QVCore::sharedCore().setTeamData(TeamChampionshipData::fromDictionary({}));
        QTest::mouseClick(ranking->teamView(), Qt::LeftButton);
        QVXViewController* team = mainView()->getCurrentViewController();
        QVERIFY(team && team != page);
        QCOMPARE(team->screenClass(), QStringLiteral("QVXTeamViewController"));
        const TeamPageSetup* setup = team->screenSetup<TeamPageSetup>();
        QVERIFY(setup);
        // The id comes from bob's own record, while the team data is what the shared core holds.
        QCOMPARE(setup->teamID, QStringLiteral("T7"));
        QCOMPARE(setup->teamData, QVCore::sharedCore().teamData());
        QCOMPARE(team->titleString(), QStringLiteral("<i>Aces</i> %1"));
    }

    // Carl declared nothing: "not specified", no team, the catalogue's word for an unknown profile and
    // the default description; a later fill of bob's federation block without club says so too.
    void nothingDeclared() {
        Page* bobPage = open(bobID);
        // This block is used again after carl's page has opened, so the test relies on bob's page
        // staying alive behind it.
        auto* bobFederation = blockOf<ProfileFederationViewController>(bobPage, Page::federation);
        QVERIFY(bobFederation);
        Page* page = open(carlID);
        QVERIFY(page);
        auto* federation = blockOf<ProfileFederationViewController>(page, Page::federation);
        QVERIFY(federation);
        QCOMPARE(federation->federationIconName(), QStringLiteral("icon-no-fede"));
        QCOMPARE(federation->federationLabel1()->text(), L(QStringLiteral("federation")));
        QCOMPARE(federation->federationLabel2()->text(), L(QStringLiteral("not specified")));
        QCOMPARE(federation->clubLabel1()->text(), L(QStringLiteral("club")));
        QCOMPARE(federation->clubLabel2()->text(), L(QStringLiteral("not specified")));
        // Fills the block that showed bob's club with carl's record; a label that was not reset
        // would still read "<u>Club</u> %1".
        bobFederation->updateBlock(page->player());
        QCOMPARE(bobFederation->clubLabel1()->text(), L(QStringLiteral("club")));

        auto* ranking = blockOf<ProfileRankingViewController>(page, Page::ranking);
        QCOMPARE(ranking->teamLabel2()->text(), L(QStringLiteral("notATeamMember")));
        QCOMPARE(ranking->divisionImage(), QStringLiteral("icon-no-team"));
        QVERIFY(!ranking->teamArrow()->isVisible());
        // His points are those of the deals the robots played in his seat, nothing more.
        const double points = local::LocalPlayerStanding::of(f->local->state(), carlID).points;
        // The cast drops the decimals, so 12.7 points would be expected as "12 points". Only the
        // start is compared, since a rank may follow.
        QVERIFY(ranking->pqLabel2()->text().startsWith(QStringLiteral("%1 points").arg(qint64(points))));

        auto* series = blockOf<ProfileSeriesViewController>(page, Page::series);
        // Without a scripted serieStatus the line is the series alone, with none of the result and
        // rank that bob's line carries.
        QCOMPARE(series->currentResultLabel2()->text(), QStringLiteral("Series 7"));
        QCOMPARE(series->bestResultLabel2()->text(), QStringLiteral("-"));
        QVERIFY(!series->historyBtn()->isVisible());

        QCOMPARE(blockOf<ProfileConventionViewController>(page, Page::conventions)
                     ->bidsConventionsLabel2()
                     ->text(),
                 L(QStringLiteral("unsupportedConventionProfile")));
        QCOMPARE(blockOf<ProfileInformationsViewController>(page, Page::informations)
                     ->descriptionTextView()
                     ->toPlainText(),
                 L(QStringLiteral("noDescriptionForPlayer")));
    }

    // The pages of players the server makes up, a ranked one and a team's robot, tell the month
    // they joined and that they have played.
    void madeUpPlayersPages_data() {
        // Rows carry a flag instead of a player id because Qt Test calls the data function before
        // init(), when the session needed to look up the robot does not exist yet.
        QTest::addColumn<bool>("teamRobot");
        QTest::newRow("ranked player") << false;
        QTest::newRow("team robot") << true;
    }
    void madeUpPlayersPages() {
        QFETCH(bool, teamRobot);
        // The robot is the first player of a team in the server's store. A missing team or player
        // falls through the empty JSON defaults to id 0.
        const qint64 id = teamRobot ? f->local->teams()
                                          .team(LocalTeamStore::teamID(2))
                                          .value_or(QJsonObject())
                                          .value("players")
                                          .toArray()
                                          .first()
                                          .toObject()
                                          .value("playerID")
                                          .toInteger()
                                    : kLocalGeneratedBase + 1;
        Page* page = open(id);
        QVERIFY(page && !page->isUlvane());
        auto* info = blockOf<ProfileInformationsViewController>(page, Page::informations);
        QVERIFY(info);
        // The label holds only month and year, so a first day is prefixed to make it parseable:
        // "03/2020" is read as 01/03/2020.
        const QDate joined = QDate::fromString(QStringLiteral("01/") + info->memberSinceValue()->text(),
                                               QStringLiteral("dd/MM/yyyy"));
        // Validity is checked first because an invalid QDate compares as earlier than a valid one,
        // so unreadable text would pass the next check.
        QVERIFY2(joined.isValid(), qPrintable(info->memberSinceValue()->text()));
        QVERIFY(joined < QDate::currentDate());
        const QString deals = page->profileHeader()->playedDealsLabel()->text();
        // The text ruled out is the one for zero deals, built from the singular wording with its
        // "%@" placeholder replaced by 0.
        QVERIFY2(
            deals !=
                L(QStringLiteral("playedDealNumberSing")).replace(QStringLiteral("%@"), QStringLiteral("0")),
            qPrintable(deals));
    }

    // The own page and the robot's: the robot shows its conventions in its narrow column.
    void ownAndRobotPages() {
        Page* own = open(f->playerID);
        QVERIFY(own && blockOf<ProfileRankingViewController>(own, Page::ranking));
        shot(QStringLiteral("profile_blocks_own"));
        Page* robot = open(-2);
        QVERIFY(robot);
        auto* conventions = blockOf<ProfileConventionViewController>(robot, Page::conventions);
        QVERIFY(conventions);
        QCOMPARE(conventions->bidsConventionsLabel2()->text(),
                 QVCore::sharedCore().conventions().getBidsConventionProfileNameWithId(
                     LocalProfileFields::kDefaultBidsProfile));
        // The robot's page has no ranking block at all, and block() reports that as null.
        QVERIFY(!robot->block(Page::ranking));
        shot(QStringLiteral("profile_blocks_robot"));
    }

    // A page opened at a window size it keeps: once its record is shown, no block has less room
    // than its lines need (the robot's duel totals ran into the block's edge).
    void blocksKeepTheirRoom_data() {
        // 0 is the robot, 1 is bob and 2 is Alice herself. The ids are resolved in the test, since
        // bob's is assigned only in init(), which runs after this function.
        QTest::addColumn<int>("who");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            QTest::addRow("robot %dx%d", size.width(), size.height()) << 0 << size;
            QTest::addRow("other %dx%d", size.width(), size.height()) << 1 << size;
            QTest::addRow("own %dx%d", size.width(), size.height()) << 2 << size;
        }
    }
    void blocksKeepTheirRoom() {
        QFETCH(int, who);
        QFETCH(QSize, size);
        // The resize is processed before the page opens, so the page is laid out at its final size
        // from the start and no later resize can hide a block left too small.
        f->window->resize(size);
        QCoreApplication::processEvents();
        Page* page = open(who == 0 ? -2 : who == 1 ? bobID : f->playerID);
        QVERIFY(page);
        // Lists the blocks lower than their minimum size hint, skipping those the page does not
        // have. A block 90 high that needs 104 adds its class name followed by "90 < 104".
        const auto squeezed = [page] {
            QStringList out;
            for (int b = 0; b < Page::blockCount; ++b) {
                const ProfileBlockViewController* block = page->block(Page::Block(b));
                if (block && block->height() < block->minimumSizeHint().height())
                    out << QStringLiteral("%1 %2 < %3")
                               .arg(Page::blockClassName(Page::Block(b)))
                               .arg(block->height())
                               .arg(block->minimumSizeHint().height());
            }
            return out;
        };
        // Heights are measured anew on each try, because the layout may still settle after the
        // load. On failure the message names the blocks that are too small.
        QTRY_VERIFY2_WITH_TIMEOUT(squeezed().isEmpty(), qPrintable(squeezed().join(u' ')), 2000);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(TestProfileBlocks)
#include "tst_profileblocks.moc"
