/*
 * Drives the side bar of a card table through Qt Test, with fakes standing in for the table and
 * the application shell. A test builds a fake table with a deal, hands it to the container or the
 * tab as parent controller, calls setup(), sizes and shows it, then reads geometry, titles and
 * recorded calls back. Changes made to the deal afterwards reach the widgets through the tab's
 * update calls. Process-wide hooks (the installed shell and the factories, fetchers and
 * requesters) let a test choose what a server or another view would answer, so they are put back
 * once used. The later tests check at fixed sizes that no part of the auction, the meaning, the
 * last trick or the viewer's panel is cut.
 */
#include "CenterFixtures.h"
#include "FakeSettings.h"
#include "FakeTable.h"
#include "Screenshot.h"
#include "platform/Localization.h"
#include "records/DealResult.h"
#include "records/RegletteInfo.h"
#include "records/ResultDealTournament.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXScroller.h"
#include "ui/table/BidSequenceViewX.h"
#include "ui/table/BoardStacking.h"
#include "ui/table/CardView.h"
#include "ui/table/GameSideBarContainerViewController.h"
#include "ui/table/GameSideBarViewController.h"
#include "ui/table/QVXBidAdvisorViewController.h"
#include "ui/table/QVXLastTrickView.h"
#include "ui/table/QVXViewerInfo.h"

#include <QGraphicsScene>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Tab = GameSideBarViewController;
using Container = GameSideBarContainerViewController;

namespace {

// The ids run d1, d2, ... up to the deal count, so the count also decides whether the table's
// deal, d2, belongs to the tournament: with 3 deals it is the second, with 1 deal the list holds
// just d1 and a lookup of d2 finds nothing.
TournamentPtr tournament(qint64 category, qint64 deals) {
    auto t = std::make_shared<Tournament>();
    t->setCategoryID(category);
    t->setDealCount(deals);
    QStringList ids;
    for (int i = 0; i < deals; ++i)
        ids << QStringLiteral("d%1").arg(i + 1);
    t->setDealIds(ids);
    return t;
}

// The table most tests start from: North deals, East is vulnerable, the auction is still open and
// the deal is the second of a three-deal tournament. Tests change link before or after setup(). It
// must outlive the bars and tabs that take its address as their parent controller, so it is
// declared before them.
struct Setting {
    FakeTable link;
    Setting(bool viewer = false, bool trial = false) {
        link.viewer = viewer;
        link.trial = trial;
        link.theDeal = auctionDeal(u'N', u'E');
        // This id has to match one made by tournament(): the title's "2/3" and the choice of the
        // second deal's result in report() both rest on d2 being second of three.
        link.theDeal->setDealID(QStringLiteral("d2"));
        link.theTable = namedTable();
        link.theTournament = tournament(1, 3);
    }
};

} // namespace

// Qt Test runs init and cleanup around each data row as well as each plain test, so a row never
// sees calls recorded by the one before. The shell is held here as well as installed, which lets
// the tests read its call list and change its answers.
class TestSideBar : public QObject {
    Q_OBJECT
    std::shared_ptr<FakeShell> m_shell;
private Q_SLOTS:
    void init() {
        // A new shell starts with an empty call list, which is why tests can compare the whole
        // list instead of searching in it.
        m_shell = std::make_shared<FakeShell>();
        TableShell::install(m_shell);
    }
    void cleanup() {
        // This runs even when a failed check has returned early from the test. The summary fetcher
        // must go then, since the lambdas installed by the report tests hold references to that
        // test's locals.
        TableShell::install(nullptr);
        Tab::setSummaryFetcher({});
        PlayerSettingsSource::install(nullptr);
    }
    // A slot ending in _data fills the table of rows for the slot of the same name, and the
    // columns are fetched there by the same names and types.
    void layouts_data();
    void layouts();
    void chatTwice();
    void tabsRestyle();
    void plan_data();
    void plan();
    void titles_data();
    void titles();
    void buttonTitlesWhole_data();
    void buttonTitlesWhole();
    void boxFollowsTheDeal();
    void claimTooltipOnce();
    void lastTrick();
    void report_data();
    void report();
    void reportOverlay();
    void waitValue();
    void gallery();
    void shortWindowKeepsAuctionAndBox_data();
    void shortWindowKeepsAuctionAndBox();
    void lateMeaningShowsWhole_data();
    void lateMeaningShowsWhole();
    void longMeaningScrollsInsideItsMargins_data();
    void longMeaningScrollsInsideItsMargins();
    void biddingKeepsTheLastRounds_data();
    void biddingKeepsTheLastRounds();
    void boxScrollsOnlyForContent_data();
    void boxScrollsOnlyForContent();
    void callsDoNotCover_data();
    void callsDoNotCover();
    void playShowsWholeAuction_data();
    void playShowsWholeAuction();
    void lastTrickReads_data();
    void lastTrickReads();
    void viewerShowsWholeAuctionAndResult_data();
    void viewerShowsWholeAuctionAndResult();
};

void TestSideBar::layouts_data() {
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<bool>("trial");
    // An empty optional means nobody sits opposite, -2 is the robot and 40 a human. The difference
    // between a robot and nobody matters: the robot keeps the two tabs, nobody leaves a single
    // quit button.
    QTest::addColumn<std::optional<qint64>>("partner");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("close"); // the quit-only button's title key
    QTest::newRow("full, robot partner") << false << false << std::optional<qint64>(-2) << 2 << "";
    QTest::newRow("full, human partner") << false << false << std::optional<qint64>(40) << 3 << "";
    QTest::newRow("viewer, robot partner") << true << false << std::optional<qint64>(-2) << 2 << "";
    QTest::newRow("viewer alone") << true << false << std::optional<qint64>() << 0 << "Close";
    QTest::newRow("trial alone") << false << true << std::optional<qint64>() << 0 << "Quitter";
}

void TestSideBar::layouts() {
    QFETCH(bool, viewer);
    QFETCH(bool, trial);
    QFETCH(std::optional<qint64>, partner);
    QFETCH(int, tabs);
    QFETCH(QString, close);
    // The partner is set before setup(), which is when the bar decides between tabs and the single
    // button.
    Setting t(viewer, trial);
    t.link.partner = partner;
    Container bar;
    bar.setParentController(&t.link);
    bar.setup();
    bar.resize(340, 720);
    bar.show();
    const QList<QVXRoundedButton*> buttons = bar.tabButtons();
    // An empty title key marks the rows that have tabs; the others must show one quit button in a
    // lower menu, 45 high instead of 56.
    if (close.isEmpty()) {
        QCOMPARE(buttons.size(), tabs);
        QCOMPARE(bar.getMenuView()->height(), 56);
        // The tabs share the width equally, give or take a pixel for rounding: three tabs in 340
        // are 113.33 wide, and the integer division here gives 113.
        for (QVXRoundedButton* b : buttons)
            QVERIFY(qAbs(b->width() - 340 / tabs) <= 1);
        QCOMPARE(bar.separator()->height(), 1);
        QCOMPARE(bar.separator()->y(), 0);
    } else {
        QCOMPARE(bar.closeButton()->title(), L(close));
        QCOMPARE(bar.getMenuView()->height(), 45);
        QCOMPARE(bar.closeButton()->height(), 40);
        QCOMPARE(bar.closeButton()->x(), 5);
        // The button keeps 5 px free on both sides, so 330 of the 340 remain.
        QCOMPARE(bar.closeButton()->width(), 340 - 10);
        QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
        // Comparing the whole list shows that the click asked the table to close once and that
        // nothing before it called the table.
        QCOMPARE(t.link.calls, QStringList{"close"});
    }
    QVERIFY(bar.gameSideBar()->isVisible());
}

// Selecting the chat tab again, or leaving it and coming back, must reuse the one chat widget. The
// counter in the factory catches a second widget even if it replaced the first one.
void TestSideBar::chatTwice() {
    Setting t;
    // A human partner is needed for the third tab, index 2, to exist.
    t.link.partner = 40;
    int made = 0;
    Container::setChatFactory([&](qint64 id, const QString&) {
        ++made;
        auto* w = new QLabel(QStringLiteral("chat %1").arg(id));
        return w;
    });
    Container bar;
    bar.setParentController(&t.link);
    bar.setup();
    bar.selectTab(2);
    bar.selectTab(2);
    // Direct children only, so labels nested deeper in the content do not add to the count.
    QCOMPARE(bar.getContentView()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QWidget* chat = bar.chat();
    bar.selectTab(0);
    // Either way of putting the chat aside is accepted, hiding it or taking it out of the content
    // view; what matters is that the same widget comes back.
    QVERIFY(!chat->isVisible() || chat->parentWidget() != bar.getContentView());
    bar.selectTab(2);
    QCOMPARE(bar.chat(), chat);
    QCOMPARE(chat->parentWidget(), bar.getContentView());
    QCOMPARE(made, 1);
    // The factory is static and its lambda refers to the local counter, so it must not stay
    // installed after this function returns.
    Container::setChatFactory({});
}

// Follows the game button through selection changes: orange while selected, white with the
// background's text colour once another tab takes over. The settings tab is the exception, as it
// opens a popup and leaves the selection where it was.
void TestSideBar::tabsRestyle() {
    Setting t;
    t.link.partner = 40;
    Container bar;
    bar.setParentController(&t.link);
    bar.setup();
    QVXRoundedButton* game = bar.tabButtons().at(0);
    QVXRoundedButton* chat = bar.tabButtons().at(2);
    QVERIFY(game->isSelected());
    QCOMPARE(game->color(), QVColors::orange());
    // Alpha8 drops the colours and keeps the opacity, so the comparison at the end sees the icon's
    // outline whatever its tint.
    const QImage shape = game->image().toImage().convertToFormat(QImage::Format_Alpha8);
    bar.selectTab(1); // settings: a popup only
    QVERIFY(game->isSelected());
    QCOMPARE(m_shell->calls, QStringList{"settings"});
    bar.selectTab(2);
    QVERIFY(!game->isSelected());
    QVERIFY(chat->isSelected());
    QCOMPARE(game->color(), QColor(Qt::white));
    QCOMPARE(game->titleColor(), QVColors::textOnBackground());
    // Several changes in a row, because an icon tinted again from its last picture would lose a
    // little more of its shape each time if the tinting were not exact.
    bar.selectTab(0);
    bar.selectTab(2);
    bar.selectTab(0);
    // Re-tinted from its current picture: same shape, white again.
    QCOMPARE(game->image().toImage().convertToFormat(QImage::Format_Alpha8), shape);
}

// Each row gives a situation and the four button titles expected from it. A situation is copied
// into its row, so changing the same variable for the next row does not alter the earlier ones.
void TestSideBar::plan_data() {
    QTest::addColumn<Tab::Situation>("s");
    QTest::addColumn<QStringList>("titles"); // claim, b1, b2, close; "" collapsed, "~x" hidden
    // Applies to the two middle buttons, and just where they have a title.
    QTest::addColumn<bool>("enabled");
    Tab::Situation playing;
    playing.dealCount = 3;
    QTest::newRow("two or more deals")
        << playing << QStringList{"Claim", "WithdrawOnDeal", "WithdrawOnTournament", "Quitter"} << true;
    Tab::Situation duel = playing;
    duel.category = 5;
    QTest::newRow("duel") << duel << QStringList{"Claim", "WithdrawOnDeal", "WithdrawOnDefi", "Quitter"}
                          << true;
    // With one deal there is no separate tournament to withdraw from, so the third title is empty,
    // and having forfeited disables the withdrawal that is left.
    Tab::Situation one = playing;
    one.dealCount = 1;
    one.forfeited = true;
    QTest::newRow("one deal, forfeited")
        << one << QStringList{"Claim", "WithdrawOnDeal", "", "Quitter"} << false;
    Tab::Situation training = playing;
    training.category = 4;
    QTest::newRow("partner training")
        << training << QStringList{"Claim", "WithdrawOnDeal", "Restart", "Quitter"} << true;
    // A replay has nothing to withdraw from: b1 collapses and b2 restarts the deal, though the
    // tournament still has three deals.
    Tab::Situation replay = playing;
    replay.isReplay = true;
    QTest::newRow("replay") << replay << QStringList{"Claim", "", "Restart", "Quitter"} << true;
    // A situation left at its defaults, with no deal count set, still offers to claim and to quit.
    Tab::Situation none;
    QTest::newRow("no tournament") << none << QStringList{"Claim", "", "", "Quitter"} << true;
    Tab::Situation trial = playing;
    trial.isTrial = true;
    QTest::newRow("trial") << trial << QStringList{"", "", "", ""} << true;
    // Without a nickname the close button goes, while claiming and withdrawing stay.
    Tab::Situation noNickname = playing;
    noNickname.hasPseudo = false;
    QTest::newRow("no nickname") << noNickname
                                 << QStringList{"Claim", "WithdrawOnDeal", "WithdrawOnTournament", ""}
                                 << true;
    Tab::Situation viewer;
    viewer.isViewer = true;
    viewer.hasPartner = true;
    QTest::newRow("viewer with partner")
        << viewer << QStringList{"Trick list", "Play again", "ReportDeal", "Quitter"} << true;
    // Alone, the viewer has its quit button in the container's menu instead of here, as the
    // "viewer alone" row of layouts_data shows, and b1 and b2 swap their actions.
    viewer.hasPartner = false;
    QTest::newRow("viewer alone") << viewer << QStringList{"Trick list", "ReportDeal", "Play again", ""}
                                  << true;
    // Behind the end popup the two middle buttons are hidden but keep their titles, which is not
    // the same as being collapsed with an empty title.
    viewer.partnerEndPopupIsCurrent = true;
    QTest::newRow("viewer alone, end popup")
        << viewer << QStringList{"Trick list", "~ReportDeal", "~Play again", ""} << false;
}

// planFor works from the situation alone, so the rows need neither a table nor a widget.
void TestSideBar::plan() {
    QFETCH(Tab::Situation, s);
    QFETCH(QStringList, titles);
    QFETCH(bool, enabled);
    const Tab::Plan p = Tab::planFor(s);
    // The order must match that of the titles column: claim, b1, b2, close.
    const Tab::ButtonPlan* buttons[] = {&p.claim, &p.b1, &p.b2, &p.close};
    for (int i = 0; i < 4; ++i) {
        QString expected = titles.at(i);
        // The mark is read before it is removed: "~ReportDeal" expects hidden to be true and the
        // title to be "ReportDeal", while "" expects an empty title that is not flagged as hidden.
        const bool hidden = expected.startsWith(u'~');
        expected.remove(u'~');
        QCOMPARE(buttons[i]->title, expected);
        QCOMPARE(buttons[i]->hidden, hidden);
        // Claim and close are left out because the enabled column describes b1 and b2; a collapsed
        // button has no state worth comparing.
        if (i == 1 || i == 2)
            if (!expected.isEmpty())
                QCOMPARE(buttons[i]->enabled, enabled);
    }
}

void TestSideBar::titles_data() {
    QTest::addColumn<bool>("trial");
    QTest::addColumn<qint64>("category");
    QTest::addColumn<qint64>("deals");
    QTest::addColumn<QString>("title");
    // Built from the localized parts, so the expected text holds in whichever language the test
    // runs.
    const QString vul =
        Localization::format(QStringLiteral("%@ %@/%@"), {L(QStringLiteral("Vulnerability:")),
                                                          L(QStringLiteral("E")), L(QStringLiteral("W"))});
    QTest::newRow("trial") << true << qint64(1) << qint64(3) << L(QStringLiteral("trialDeal"));
    QTest::newRow("one deal") << false << qint64(1) << qint64(1) << vul;
    // The position comes from the deal's id, d2 being second of d1, d2 and d3.
    QTest::newRow("three deals") << false << qint64(1) << qint64(3)
                                 << L(QStringLiteral("Deal")) + QStringLiteral(": 2/3\n") + vul;
    // A duel puts the rival's name on the first line, where a tournament shows the deal's
    // position.
    QTest::newRow("duel") << false << qint64(5) << qint64(3)
                          << Localization::format(L(QStringLiteral("DefiVersus")),
                                                  {QStringLiteral("Rival")}) +
                                 u'\n' + vul;
}

void TestSideBar::titles() {
    QFETCH(bool, trial);
    QFETCH(qint64, category);
    QFETCH(qint64, deals);
    Setting t(false, trial);
    t.link.theTournament = tournament(category, deals);
    // QTEST compares with the row's column of that name, so the expected title needs no fetching.
    QTEST(Tab::titleText(t.link), "title");
    t.link.theTournament = nullptr;
    // With no tournament the title falls back to the vulnerability alone. The trial is left out,
    // as its row expects a fixed title that says nothing of the vulnerability.
    if (!trial)
        QCOMPARE(Tab::titleText(t.link), Tab::vulnerabilityText(u'E'));
    // A letter that names no side gives a dash after the label.
    QCOMPARE(Tab::vulnerabilityText(u'?'), L(QStringLiteral("Vulnerability:")) + QStringLiteral(" -"));
}

void TestSideBar::buttonTitlesWhole_data() {
    QTest::addColumn<qint64>("category");
    QTest::addColumn<int>("width");
    // The side bar takes 8/25 of windows from 800 to 1250 px wide.
    for (const int width : {256, 262, 266, 272, 275, 278, 282, 300, 340, 400}) {
        QTest::addRow("tournament %d", width) << qint64(1) << width;
        QTest::addRow("duel %d", width) << qint64(5) << width;
    }
}

// Every title of the stack shows whole, in the room the button lays it out in.
void TestSideBar::buttonTitlesWhole() {
    QFETCH(qint64, category);
    QFETCH(int, width);
    // Title lengths depend on the language, so it is fixed before the tab creates its buttons.
    Localization::shared().setLanguage(QStringLiteral("en"));
    Setting t;
    t.link.theTournament = tournament(category, 3);
    Tab tab;
    tab.setParentController(&t.link);
    tab.resize(width, 700);
    tab.setup();
    tab.show();
    // Returns the titles that are too wide rather than a bool, so a failure prints which ones.
    // Buttons that are not visible are passed over, since their room means nothing.
    const auto cut = [&tab] {
        QStringList out;
        for (const QVXRoundedButton* b : {tab.b1(), tab.b2(), tab.closeBtn()}) {
            if (b->isVisible() && QFontMetricsF(b->font()).horizontalAdvance(b->title()) > b->titleRoom())
                out << b->title();
        }
        return out;
    };
    // The lambda is called again until the list is empty or two seconds have gone, which gives the
    // layout and fonts time to settle.
    QTRY_COMPARE_WITH_TIMEOUT(cut(), QStringList(), 2000);
    // Makes sure the long title was the one measured; a button with another, shorter title would
    // pass the width check without proving anything.
    QCOMPARE(tab.b2()->title(),
             L(category == 5 ? QStringLiteral("WithdrawOnDefi") : QStringLiteral("WithdrawOnTournament")));
}

// The box under the auction holds one view at a time: the advisor while bids are made, the last
// trick once the auction is over, or the viewer's panel. The test walks through these changes on
// one tab, then checks the panel on a second one.
void TestSideBar::boxFollowsTheDeal() {
    Setting t;
    Tab tab;
    tab.setParentController(&t.link);
    tab.resize(320, 500);
    tab.setup();
    tab.show();
    QVERIFY(tab.bidAdvisor());
    QVERIFY(!tab.lastTrickView());
    QVERIFY(Tab::isCollapsed(tab.buttonRow(0)));
    // This changes the deal that the tab already shows; the box follows at the update() below.
    finishAuction(*t.link.theDeal);
    tab.update();
    QVERIFY(!tab.bidAdvisor());
    QVERIFY(tab.lastTrickView());
    QVERIFY(!Tab::isCollapsed(tab.buttonRow(0)));
    // The claim row was collapsed during the auction and now takes its full height, which leaves
    // the box less room.
    QCOMPARE(tab.getClaimButton()->height(), 40);
    // A short tab keeps the auction in view: the box gives up height, and what still does not fit
    // scrolls in it.
    QVERIFY(tab.infoBox()->height() < 292);
    QVERIFY(tab.bidSequenceView()->height() >= 120);
    QScrollBar* bar = tab.scrollView()->verticalScrollBar();
    // The box shows the top of its content first, even when the rest has to be scrolled to.
    QCOMPARE(bar->value(), 0);
    // A tall one gives the box its full height.
    tab.resize(320, 900);
    // 292 is the height the box stops at when there is room, the same figure the short tab had to
    // stay under.
    QCOMPARE(tab.infoBox()->height(), 292);
    tab.resize(320, 500);
    // A click on a bid brings the advisor back and tells the table.
    tab.showReglette();
    QVERIFY(tab.bidAdvisor());
    QVERIFY(!tab.lastTrickView());
    // The advisor asked for by a click lasts until the next update, which puts the last trick back
    // because the auction is over.
    tab.update();
    QVERIFY(tab.lastTrickView());
    // Viewer: the panel, once.
    Setting v(true);
    finishAuction(*v.link.theDeal);
    Tab viewerTab;
    viewerTab.setParentController(&v.link);
    viewerTab.setup();
    QVXViewerInfo* panel = viewerTab.viewerInfo();
    QVERIFY(panel);
    viewerTab.update();
    // The same pointer after another update shows that the panel was kept, not built again.
    QCOMPARE(viewerTab.viewerInfo(), panel);
    QCOMPARE(panel->pseudo()->text(), QStringLiteral("Camille"));
    QCOMPARE(QVXViewerInfo::resultRatio(1), 0.0f);
    QCOMPARE(QVXViewerInfo::resultRatio(2), 1.0f);
    // The line is put together from the seat's letter, the result and a signed score: seat 2 gives
    // S and 420 gives +420.
    QCOMPARE(QVXViewerInfo::resultLine(2, QStringLiteral("="), 420), QStringLiteral("S   =    +420"));
}

// The claim tooltip appears once although the tab is updated twice in the same state, and does not
// appear when the shell reports two finished.
void TestSideBar::claimTooltipOnce() {
    Setting t;
    finishAuction(*t.link.theDeal);
    playTricks(*t.link.theDeal, 3);
    Tab tab;
    tab.setParentController(&t.link);
    tab.setup();
    tab.show();
    // The title is set by hand before the first counted update, so the button holds the claim text
    // when the tooltip is considered.
    tab.getClaimButton()->setTitle(L(QStringLiteral("Claim")));
    tab.update();
    tab.update();
    QCOMPARE(m_shell->calls.filter(QStringLiteral("bubble")).size(), 1);
    QCOMPARE(m_shell->calls.filter(QStringLiteral("bubble")).first(),
             QStringLiteral("bubble ") + L(QStringLiteral("tooltipClaim")) + QStringLiteral(" 1"));

    m_shell->calls.clear();
    // The permission is given again, so one used up by the first bubble cannot be what keeps a
    // second bubble away.
    m_shell->tooltipAllowed = true;
    m_shell->finished = 2;
    tab.update();
    QVERIFY(m_shell->calls.filter(QStringLiteral("bubble")).isEmpty());
}

// Ties three things together: the card views are indexed by seat, the played cards by order of
// play, and a view's tag is the index of its card in that order.
void TestSideBar::lastTrick() {
    Setting t;
    finishAuction(*t.link.theDeal);
    Tab tab;
    tab.setParentController(&t.link);
    tab.setup();
    const QList<CardView*>& views = tab.lastTrickView()->lastTrickCards();
    // The views exist as soon as the box does, and stay hidden until a trick has been played.
    for (CardView* view : views)
        QVERIFY(!view->isVisible());
    playTricks(*t.link.theDeal, 2);
    tab.updateLastTrick();
    const QList<CardPtr>& played = t.link.theDeal->playedCards();
    // Two tricks are eight cards, so the second one holds indexes 4 to 7.
    for (int i = 4; i < 8; ++i) {
        CardView* view = views.at(int(played.at(i)->player())); // positionOfPlayer: seat
        QVERIFY(view->isVisible());
        QCOMPARE(BoardStacking::tagOf(view), i);
        QCOMPARE(view->card(), played.at(i));
    }
    // The last card played is on top.
    CardView* last = views.at(int(played.at(7)->player()));
    // QGraphicsScene::items lists the topmost item first, so the first item at the card's centre
    // is the one drawn over the others.
    QCOMPARE(tab.lastTrickView()->scene()->items(last->sceneBoundingRect().center()).first(), last);
    // A seat without a place is skipped.
    played.at(4)->setPlayer(9);
    // Seat 9 is past the end of the four views. Nothing is compared after this; the test passes if
    // the call returns without indexing them.
    tab.updateLastTrick();
}

// The answer column scripts the server: an empty one means that the deal is reported without
// asking it. A result of 9 is the count reported without a usable answer, and 11 comes from the
// server's details.
void TestSideBar::report_data() {
    QTest::addColumn<bool>("viewer");
    QTest::addColumn<qint64>("category");
    QTest::addColumn<QString>("answer"); // "summary", "error", "missing"
    QTest::addColumn<QList<qint64>>("reported");
    QTest::addColumn<QStringList>("shell");
    QTest::newRow("viewer") << true << qint64(1) << "" << QList<qint64>{9} << QStringList{};
    QTest::newRow("duel") << false << qint64(5) << "" << QList<qint64>{9} << QStringList{};
    QTest::newRow("summary") << false << qint64(1) << "summary" << QList<qint64>{11}
                             << QStringList{"overlay on", "overlay off"};
    // A refusal reports no count, and the overlay is lifted before the error is shown.
    QTest::newRow("error") << false << qint64(1) << "error" << QList<qint64>{}
                           << QStringList{"overlay on", "overlay off", "error refused"};
    QTest::newRow("not found") << false << qint64(1) << "missing" << QList<qint64>{9}
                               << QStringList{"overlay on", "overlay off"};
}

// Runs one report from start to end; the fetcher answers inside the call, so the results can be
// read as soon as reportDeal() returns.
void TestSideBar::report() {
    QFETCH(bool, viewer);
    QFETCH(qint64, category);
    QFETCH(QString, answer);
    Setting t(viewer);
    t.link.theTournament = tournament(category, 3);
    QString askedFor;
    Tab::setSummaryFetcher([&](const QString& dealID, qint64 cat, qint64 nbMax, Tab::SummaryHandler done) {
        // Records the arguments as one string for the check below, where "d2 1 1" is the deal, the
        // category and the maximum number asked for.
        askedFor = QStringLiteral("%1 %2 %3").arg(dealID).arg(cat).arg(nbMax);
        if (answer == QLatin1String("error")) {
            done(std::nullopt, QStringLiteral("refused"));
            return;
        }
        ResultDealTournament result;
        // A one-deal tournament lists just d1, so the deal on the table is not found in the answer
        // and the report falls back to the count of 9.
        result.setTournament(tournament(1, answer == QLatin1String("missing") ? 1 : 3));
        QList<DealResult> details;
        for (int i = 0; i < 2; ++i) {
            DealResult r;
            // The details follow the order of the tournament's deals: d1 gets 10 tricks and d2
            // gets 11, so reporting 11 shows that the right entry was picked.
            r.setNbTricks(10 + i);
            details << r;
        }
        result.setDealDetails(details);
        DealResultSummary summary;
        summary.setResult(result);
        done(summary, QString());
    });
    Tab tab;
    tab.setParentController(&t.link);
    tab.setup();
    tab.reportDeal();
    QTEST(t.link.reportedTricks, "reported");
    QTEST(m_shell->calls, "shell");
    // The viewer and the duel rows have no scripted answer, as they report without a request.
    if (!answer.isEmpty())
        QCOMPARE(askedFor, QStringLiteral("d2 1 1"));
    // A player's report opens in each of these rows, the refused one included, so opening it does
    // not depend on the answer.
    QCOMPARE(t.link.calls.contains(QStringLiteral("openedReport")), !viewer);
}

// Each report load holds the overlay once: the earlier load's answer leaves it up under the later
// one, and a load whose side bar has gone lets it go when answered or dropped.
void TestSideBar::reportOverlay() {
    Setting t;
    // The handlers are kept instead of answered, which lets the test choose when each load ends
    // and whether the tab still exists by then.
    QList<Tab::SummaryHandler> pending;
    Tab::setSummaryFetcher(
        [&pending](const QString&, qint64, qint64, Tab::SummaryHandler done) { pending << std::move(done); });
    // Overlay calls are counted as pairs: the difference is the number of loads still holding it.
    const auto held = [this] {
        return m_shell->calls.count(QStringLiteral("overlay on")) -
               m_shell->calls.count(QStringLiteral("overlay off"));
    };
    auto tab = std::make_unique<Tab>();
    tab->setParentController(&t.link);
    tab->setup();
    tab->reportDeal();
    tab->reportDeal();
    QCOMPARE(held(), 2);
    // The handler is moved out of the list, called once and then destroyed; answering and
    // destroying together must release one hold, not two.
    pending.takeFirst()(std::nullopt, QStringLiteral("refused"));
    QCOMPARE(held(), 1);

    // The tab goes while its second load is still out. The overlay must stay up until that load
    // ends, and the late answer must not reach the table.
    tab.reset();
    QCOMPARE(held(), 1);
    ResultDealTournament result;
    result.setTournament(tournament(1, 3));
    DealResultSummary summary;
    summary.setResult(result);
    pending.takeFirst()(summary, QString());
    QCOMPARE(held(), 0);
    QVERIFY(t.link.reportedTricks.isEmpty());

    tab = std::make_unique<Tab>();
    tab->setParentController(&t.link);
    tab->setup();
    tab->reportDeal();
    QCOMPARE(held(), 1);
    tab.reset();
    // Destroys the last handler without calling it, so the release has to come from the handler's
    // destruction.
    pending.clear();
    QCOMPARE(held(), 0);
}

// The third argument of QVBid is the seat. With the same bid, seat 2 of this table gives a wait of
// 1, seat 1 gives none, and neither does a missing table.
void TestSideBar::waitValue() {
    const TablePtr table = namedTable();
    QCOMPARE(Tab::waitFor(QVBid(1, 1, 2, false), table.get(), 12), 1.0);
    QCOMPARE(Tab::waitFor(QVBid(1, 1, 1, false), table.get(), 12), 0.0);
    QCOMPARE(Tab::waitFor(QVBid(1, 1, 2, false), nullptr, 12), 0.0);
}

void TestSideBar::gallery() {
    // Set this variable to have the pictures made; otherwise the test is skipped and the layout
    // checks elsewhere are unaffected.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOT_DIR"))
        QSKIP("screenshots only");
    for (bool played : {false, true}) {
        Setting t;
        t.link.partner = 40;
        // North's 1S, East's pass and South's 2NT, the last one alerted. A pass is written as
        // level 7 with suit 5.
        t.link.theDeal->setPlayedBids(QList<QVBidPtr>{std::make_shared<QVBid>(0, 3, 0, false),
                                                      std::make_shared<QVBid>(7, 5, 1, false),
                                                      std::make_shared<QVBid>(1, 4, 2, true)});
        if (played) {
            finishAuction(*t.link.theDeal);
            playTricks(*t.link.theDeal, 2);
        }
        Container bar;
        bar.setParentController(&t.link);
        bar.setup();
        bar.resize(340, 760);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.gameSideBar()->update();
        test::saveScreenshot(&bar,
                             played ? QStringLiteral("side_bar_play") : QStringLiteral("side_bar_auction"));
    }
}

namespace {

// Every part of the widget is on screen: none of the views it lies in cuts it.
bool whollyShown(QWidget* widget) {
    // A null or hidden widget counts as not shown, so callers can pass a view that may not exist.
    if (!widget || !widget->isVisible())
        return false;
    const QWidget* top = widget->window();
    // Rectangles are compared in the window's coordinates, where the widget and its ancestors can
    // be intersected directly.
    QRect shown(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget* w = widget->parentWidget(); w && w != top; w = w->parentWidget())
        shown &= QRect(w->mapTo(top, QPoint(0, 0)), w->size());
    // Intersecting can only shrink the rectangle, so an equal size means that nothing was cut. A
    // label 40 high whose last 10 px lie below a scroll viewport comes out as 30 and fails.
    return shown.size() == widget->size();
}

// A long auction: each seat outbids the last, from North's 1C to 6C, then three passes.
void longAuction(Deal& deal, bool finished) {
    QList<QVBidPtr> bids;
    // Level and suit are counted from 0 and seats from North. Bid 18 is 18 / 5 = 3 and 18 % 5 = 3,
    // which is 4S by South, the one alerted call; bid 25 is 6C by East.
    for (int i = 0; i < 26; ++i)
        bids << std::make_shared<QVBid>(i / 5, i % 5, i % 4, i == 18);
    if (finished) {
        for (int i = 26; i < 29; ++i)
            bids << std::make_shared<QVBid>(7, 5, i % 4, false);
        // Matches bid 25, the last before the passes: level index 5, clubs, declared by East.
        deal.setContract(Contract(5, 0, 0, 1));
        deal.setDeclarant(1);
    }
    deal.setPlayedBids(bids);
}

// A side bar with the real advisor over a long auction, shown at `size`.
struct LongAuctionBar {
    // Declared before the bar, so it is destroyed after it and the bar's parent controller stays
    // valid to the end.
    Setting t;
    Container bar;
    explicit LongAuctionBar(QSize size) {
        // The factory has to be in place before setup(), or the box would not get the real advisor
        // that these tests cast to.
        GameSideBarViewController::setBidAdvisorFactory([] { return new QVXBidAdvisorViewController; });
        longAuction(*t.link.theDeal, false);
        bar.setParentController(&t.link);
        bar.setup();
        bar.resize(size);
        bar.show();
    }
    // Done in the destructor so that a check that fails and returns early still takes the factory
    // out.
    ~LongAuctionBar() { GameSideBarViewController::setBidAdvisorFactory(nullptr); }
};

} // namespace

// The side bar of a table in the smallest window (800x600 under a window manager leaves it 560
// high) and a common one, with an auction too long for it: the seats' header stays in view, the
// auction says that it scrolls, and the box below shows the whole meaning of a clicked call, then
// the whole last trick above Claim.
void TestSideBar::shortWindowKeepsAuctionAndBox_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(256, 560);
    QTest::newRow("1280x800") << QSize(340, 760);
}

void TestSideBar::shortWindowKeepsAuctionAndBox() {
    QFETCH(QSize, size);
    LongAuctionBar f(size);
    Container& bar = f.bar;
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    Tab* tab = bar.gameSideBar();
    BidSequenceViewX* grid = tab->bidSequenceView();
    const QString name = QStringLiteral("side_bar_long_auction_%1x%2").arg(size.width()).arg(size.height());

    // The meaning of an alerted call, asked for from the auction.
    auto* alerted = grid->bids().at(18);
    // Call 18 is the one longAuction marks as alerted.
    QTest::mouseClick(alerted, Qt::LeftButton);
    QCOMPARE(grid->selectedBidView(), alerted);
    // Lets queued layout work finish, so the positions read below are the final ones.
    QCoreApplication::processEvents();
    saveScreenshot(&bar, name + QStringLiteral("_meaning"));
    QVERIFY2(whollyShown(grid), "the auction or its seats' header is out of view");
    QVERIFY2(whollyShown(tab->bidAdvisor()), "the meaning is cut");
    // Its scroller shows whenever the auction does not fit.
    QScrollBar* rows = grid->scrollView()->verticalScrollBar();
    // dontDraw must be true exactly when there is nothing to scroll, so the scroller does not show
    // over an auction that fits.
    QCOMPARE(grid->vScroller()->dontDraw(), rows->maximum() == 0);

    // The play: the last trick, whole, above Claim.
    longAuction(*f.t.link.theDeal, true);
    // One trick has to be played for the last trick view to have cards to show.
    playTricks(*f.t.link.theDeal, 1);
    tab->update();
    QCoreApplication::processEvents();
    saveScreenshot(&bar, name + QStringLiteral("_play"));
    QVERIFY2(whollyShown(grid), "the auction or its seats' header is out of view");
    QVERIFY2(whollyShown(tab->lastTrickView()), "the last trick is cut");
    QVERIFY(whollyShown(tab->getClaimButton()));
    QCOMPARE(grid->vScroller()->dontDraw(), rows->maximum() == 0);
    // The auction stands scrolled to its end, so the final calls are the ones in view.
    QCOMPARE(rows->value(), rows->maximum());
}

// During the play an auction of a few rows shows whole beside the last trick, none of its calls a
// scroll away, where the side bar has room for both.
void TestSideBar::playShowsWholeAuction_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rows");
    // The smallest window has room for up to three rows beside the last trick, the common one for
    // up to five.
    for (int rows : {2, 3})
        QTest::addRow("800x600, %d rows", rows) << QSize(256, 560) << rows;
    for (int rows : {2, 3, 4, 5})
        QTest::addRow("1280x800, %d rows", rows) << QSize(340, 760) << rows;
}

void TestSideBar::playShowsWholeAuction() {
    QFETCH(QSize, size);
    QFETCH(int, rows);
    Setting t;
    // North deals: the first row holds North's and East's calls, then one row a round, the last
    // ending with the three passes.
    const int calls = 4 * rows - 6;
    // Two cells stay empty before North, and the bids plus three passes fill the rest but one.
    // Three rows give 4 * 3 - 6 = 6 bids and 9 calls, in cells 2 to 10 of 12.
    QList<QVBidPtr> bids;
    for (int i = 0; i < calls; ++i)
        bids << std::make_shared<QVBid>(i / 5, i % 5, i % 4, false);
    for (int i = calls; i < calls + 3; ++i)
        bids << std::make_shared<QVBid>(7, 5, i % 4, false);
    t.link.theDeal->setPlayedBids(bids);
    // The contract repeats the last bid: with three rows that is bid 5, level 5 / 5 = 1 and suit
    // 0, so 2C by seat 1.
    t.link.theDeal->setContract(Contract((calls - 1) / 5, (calls - 1) % 5, 0, (calls - 1) % 4));
    t.link.theDeal->setDeclarant((calls - 1) % 4);
    playTricks(*t.link.theDeal, 1);
    Container bar;
    bar.setParentController(&t.link);
    bar.setup();
    bar.resize(size);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    Tab* tab = bar.gameSideBar();
    tab->update();
    QCoreApplication::processEvents();
    BidSequenceViewX* grid = tab->bidSequenceView();
    // Confirms that the grid lays the calls out in as many rows as the arithmetic above assumes,
    // before anything is said about scrolling.
    QCOMPARE(grid->geometry().rows, rows);
    saveScreenshot(
        &bar, QStringLiteral("side_bar_play_%1_rows_%2x%3").arg(rows).arg(size.width()).arg(size.height()));
    QVERIFY2(!grid->geometry().scrollerShown, "the auction scrolls");
    QVERIFY(grid->vScroller()->dontDraw());
    QCOMPARE(grid->scrollView()->verticalScrollBar()->maximum(), 0);
    // Checks each call as well as the scroll range, since a cell could still be cut by one of the
    // other views it lies in.
    for (BidViewX* cell : grid->bids())
        QVERIFY2(whollyShown(cell), "a call is a scroll away");
    QVERIFY2(whollyShown(tab->lastTrickView()), "the last trick is cut");
    QVERIFY(whollyShown(tab->getClaimButton()));
}

// A finished deal opened in the viewer shows its whole auction, the opening calls too, above the
// panel's contract and result, in the smallest window as in a common one.
void TestSideBar::viewerShowsWholeAuctionAndResult_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("picture"); // the viewed player's picture has room too
    for (int rows : {3, 4})
        QTest::addRow("800x600, %d rows", rows) << QSize(256, 560) << rows << false;
    // With five rows the auction takes the room of the picture, which is the part of the panel
    // given up first.
    for (int rows : {3, 4, 5})
        QTest::addRow("1280x800, %d rows", rows) << QSize(340, 760) << rows << (rows < 5);
}

void TestSideBar::viewerShowsWholeAuctionAndResult() {
    QFETCH(QSize, size);
    QFETCH(int, rows);
    QFETCH(bool, picture);
    Setting t(true);
    t.link.viewResult = -10;
    // North deals: the first row holds North's and East's calls, then one row a round.
    const int calls = 4 * rows - 6;
    // Same layout as in playShowsWholeAuction: the bids and three passes after two empty cells, so
    // four rows hold 10 bids and 13 calls.
    QList<QVBidPtr> bids;
    for (int i = 0; i < calls; ++i)
        bids << std::make_shared<QVBid>(i / 5, i % 5, i % 4, false);
    for (int i = calls; i < calls + 3; ++i)
        bids << std::make_shared<QVBid>(7, 5, i % 4, false);
    t.link.theDeal->setPlayedBids(bids);
    t.link.theDeal->setContract(Contract((calls - 1) / 5, (calls - 1) % 5, 0, (calls - 1) % 4));
    t.link.theDeal->setDeclarant((calls - 1) % 4);
    Container bar;
    bar.setParentController(&t.link);
    bar.setup();
    bar.resize(size);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    Tab* tab = bar.gameSideBar();
    tab->update();
    QCoreApplication::processEvents();
    BidSequenceViewX* grid = tab->bidSequenceView();
    QCOMPARE(grid->geometry().rows, rows);
    saveScreenshot(
        &bar, QStringLiteral("side_bar_viewer_%1_rows_%2x%3").arg(rows).arg(size.width()).arg(size.height()));
    // Checked by index so that a failure names the call; the opening ones are the first to go if
    // the grid scrolls to its end.
    for (int i = 0; i < grid->bids().size(); ++i)
        QVERIFY2(whollyShown(grid->bids().at(i)),
                 qPrintable(QStringLiteral("call %1 is out of view").arg(i)));
    QVXViewerInfo* panel = tab->viewerInfo();
    QVERIFY(panel);
    QVERIFY2(whollyShown(panel->contract()), "the contract is cut");
    QVERIFY2(whollyShown(panel->resultLineLabel()), "the result line is cut");
    QVERIFY2(whollyShown(panel->result()), "the result is cut");
    QCOMPARE(panel->avatar()->isVisible(), picture);
    QVERIFY(whollyShown(tab->getClaimButton()));
    // A taller window gives the picture back.
    bar.resize(size.width(), 1000);
    // Resizing alone must bring the picture back, with no update() from the test, so this waits
    // for the layout to catch up.
    QTRY_VERIFY(whollyShown(panel->avatar()));
    QVERIFY(whollyShown(grid->bids().first()));
    QVERIFY(whollyShown(panel->result()));
}

// In the play, with the four buttons of a tournament deal below it and a three-round auction above,
// the last trick's cards keep at least half their size in the smallest window, and all of it in a
// common one, each of them wholly below the title and inside the box.
void TestSideBar::lastTrickReads_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("least"); // of the cards' size where the box has room
    QTest::newRow("800x600") << QSize(256, 560) << 0.5;
    QTest::newRow("1280x800") << QSize(340, 760) << 1.0;
}

void TestSideBar::lastTrickReads() {
    QFETCH(QSize, size);
    QFETCH(double, least);
    Setting t;
    QList<QVBidPtr> bids;
    // Six bids and three passes after the two empty cells make three rows; the last bid, 2C by
    // East, is the contract set below.
    for (int i = 0; i < 6; ++i)
        bids << std::make_shared<QVBid>(i / 5, i % 5, i % 4, false);
    for (int i = 6; i < 9; ++i)
        bids << std::make_shared<QVBid>(7, 5, i % 4, false);
    t.link.theDeal->setPlayedBids(bids);
    t.link.theDeal->setContract(Contract(1, 0, 0, 1));
    t.link.theDeal->setDeclarant(1);
    playTricks(*t.link.theDeal, 1);
    Container bar;
    bar.setParentController(&t.link);
    bar.setup();
    bar.resize(size);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    Tab* tab = bar.gameSideBar();
    tab->update();
    QCoreApplication::processEvents();
    saveScreenshot(&bar, QStringLiteral("side_bar_last_trick_%1x%2").arg(size.width()).arg(size.height()));
    // A three-deal tournament shows all four buttons, which leaves the box the least room.
    for (QVXRoundedButton* button : {tab->getClaimButton(), tab->b1(), tab->b2(), tab->closeBtn()})
        QVERIFY(whollyShown(button));
    QVXLastTrickView* view = tab->lastTrickView();
    QVERIFY(whollyShown(view));
    // The card size the view uses when it has room. The factor is written as a float and then
    // widened, so it carries the same rounding as a float scale.
    const QSizeF full = CardView::cardSize() * double(0.4f);
    const QRectF title = QRectF(view->titleLabel()->geometry());
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(view->size()));
    for (CardView* card : view->lastTrickCards()) {
        QVERIFY(card->isVisible());
        // Half a pixel is allowed for rounding. In the smallest window least is 0.5, so a card may
        // shrink to half of its full height but no further.
        QVERIFY2(card->size().height() >= least * full.height() - 0.5,
                 qPrintable(QStringLiteral("a card %1 high").arg(card->size().height())));
        // In scene coordinates, while the title and the box are in the view's own. The comparison
        // holds as long as the view shows its scene unscaled from the top left corner.
        const QRectF drawn = card->sceneBoundingRect();
        QVERIFY2(box.contains(drawn), "a card is cut");
        QVERIFY2(drawn.top() >= title.bottom() - 1, "a card runs over the title");
    }
}

// The meaning comes from the server after the box was fitted to the empty advisor: the box grows
// to show it whole where the window has room.
void TestSideBar::lateMeaningShowsWhole_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(256, 560);
    QTest::newRow("1280x800") << QSize(340, 760);
}

void TestSideBar::lateMeaningShowsWhole() {
    QFETCH(QSize, size);
    QList<QVXBidAdvisorViewController::Answer> pending;
    // Keeps the answers back, so the box is first fitted with an empty advisor and the meaning
    // arrives later. It is installed before the bar is made, so that no request goes past it.
    QVXBidAdvisorViewController::setRequester(
        [&pending](const QVXBidAdvisorViewController::Request&, QVXBidAdvisorViewController::Answer answer) {
            pending << std::move(answer);
        });
    LongAuctionBar f(size);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    Tab* tab = f.bar.gameSideBar();
    QTest::mouseClick(tab->bidSequenceView()->bids().at(2), Qt::LeftButton);
    // The request may be sent from the event loop, hence the wait; exactly one is expected for one
    // click.
    QTRY_COMPARE(pending.size(), 1);
    pending.takeFirst()(RegletteInfo::fromDictionary({{"numPointsText", "15-17"},
                                                      {"forcing", "Forcing"},
                                                      {"clubText", "2-5"},
                                                      {"diamondText", "2-5"},
                                                      {"heartText", "2-5"},
                                                      {"spadeText", "10+"},
                                                      {"text", "Balanced hand, at the one level"}}));
    auto* advisor = qobject_cast<QVXBidAdvisorViewController*>(tab->bidAdvisor());
    QVERIFY(advisor);
    QLabel* text = advisor->explanations();
    // Being wholly visible is not enough, since a label squeezed by its layout cuts its own text.
    // Its height must also reach what the wrapped text needs at the current width.
    QTRY_VERIFY2(whollyShown(text) && text->height() >= text->heightForWidth(text->width()),
                 "the meaning is cut");
    for (int suit = 0; suit < 4; ++suit)
        QVERIFY2(whollyShown(advisor->suitLabel(suit)), "a suit's length is cut");
    saveScreenshot(&f.bar,
                   QStringLiteral("side_bar_late_meaning_%1x%2").arg(size.width()).arg(size.height()));
    // The requester refers to the local list, so it is removed before that list goes.
    QVXBidAdvisorViewController::setRequester({});
}

// A meaning too long for the smallest window scrolls in its box: the box's scroll bar stands beside
// the meaning and its margins, none of which it covers.
void TestSideBar::longMeaningScrollsInsideItsMargins_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("800x600") << QSize(256, 560) << true;
    QTest::newRow("1280x800") << QSize(340, 760) << false;
}

void TestSideBar::longMeaningScrollsInsideItsMargins() {
    QFETCH(QSize, size);
    QFETCH(bool, scrolls);
    QList<QVXBidAdvisorViewController::Answer> pending;
    QVXBidAdvisorViewController::setRequester(
        [&pending](const QVXBidAdvisorViewController::Request&, QVXBidAdvisorViewController::Answer answer) {
            pending << std::move(answer);
        });
    LongAuctionBar f(size);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    Tab* tab = f.bar.gameSideBar();
    QTest::mouseClick(tab->bidSequenceView()->bids().at(2), Qt::LeftButton);
    QTRY_COMPARE(pending.size(), 1);
    pending.takeFirst()(RegletteInfo::fromDictionary(
        {{"numPointsText", "15-17"},
         {"forcing", "Forcing"},
         {"clubText", "2-5"},
         {"diamondText", "2-5"},
         {"heartText", "2-5"},
         {"spadeText", "10+"},
         {"text", "Balanced hand, with a stopper in every suit and no five-card major; it denies four "
                  "spades and promises two of the three top honours"}}));
    auto* advisor = qobject_cast<QVXBidAdvisorViewController*>(tab->bidAdvisor());
    QVERIFY(advisor);
    QLabel* text = advisor->explanations();
    // Where the box scrolls, part of the text is out of view by design, so the whole text is
    // expected just in the common window.
    if (!scrolls)
        QTRY_VERIFY2(whollyShown(text) && text->height() >= text->heightForWidth(text->width()),
                     "the meaning is cut");
    QScrollArea* box = tab->scrollView();
    QTRY_COMPARE(box->verticalScrollBar()->isVisible(), scrolls);
    // The content is as wide as the viewport, which does not include the scroll bar, so the bar
    // takes room beside the meaning instead of covering it.
    QTRY_COMPARE(box->widget()->width(), box->viewport()->width());
    const QMargins margins = box->widget()->layout()->contentsMargins();
    // The advisor must fill exactly what the margins leave of the content; a narrower or shifted
    // one would mean that the bar had eaten into a margin.
    QCOMPARE(QRect(advisor->mapTo(box->widget(), QPoint(0, 0)), advisor->size()),
             box->widget()->rect().marginsRemoved(margins));
    // The parent is the box drawn around a suit's length, which reaches further towards the edge
    // than the label itself.
    for (int suit = 0; suit < 4; ++suit)
        QVERIFY2(whollyShown(advisor->suitLabel(suit)->parentWidget()), "a suit's box is cut");
    saveScreenshot(&f.bar,
                   QStringLiteral("side_bar_long_meaning_%1x%2").arg(size.width()).arg(size.height()));
    QVXBidAdvisorViewController::setRequester({});
}

// While the calls are being made, with the meaning of the last one below read whole, the auction
// keeps its last rounds in view: four in a common window, as many as the meaning leaves room for in
// the smallest, the whole of a shorter auction.
void TestSideBar::biddingKeepsTheLastRounds_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("rounds");
    // These counts make 3, 4 and 6 rows. With 10 calls in the common window, four rounds are more
    // than there are, so the whole auction must show.
    for (const int calls : {10, 14, 22}) {
        QTest::addRow("800x600, %d calls", calls) << QSize(256, 560) << calls << 2;
        QTest::addRow("1280x800, %d calls", calls) << QSize(340, 760) << calls << 4;
    }
}

void TestSideBar::biddingKeepsTheLastRounds() {
    QFETCH(QSize, size);
    QFETCH(int, calls);
    QFETCH(int, rounds);
    QVXBidAdvisorViewController::setRequester(
        [](const QVXBidAdvisorViewController::Request&, QVXBidAdvisorViewController::Answer answer) {
            // Answers at once, unlike the tests that hold the answer back, because this one is
            // about the room left for the auction.
            answer(RegletteInfo::fromDictionary({{"numPointsText", "0-11"},
                                                 {"clubText", "2-5"},
                                                 {"diamondText", "2-5"},
                                                 {"heartText", "2-5"},
                                                 {"spadeText", "5+"},
                                                 {"text", "No opening, too weak for a preemptive bid"}}));
        });
    LongAuctionBar f(size);
    // The fixture starts with 26 bids, and this keeps the first ones up to the count under test.
    QList<QVBidPtr> bids = f.t.link.theDeal->playedBids().mid(0, calls);
    f.t.link.theDeal->setPlayedBids(bids);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    Tab* tab = f.bar.gameSideBar();
    BidSequenceViewX* grid = tab->bidSequenceView();
    // The grid has already drawn the fixture's longer auction, so it is emptied before being
    // filled again from the shortened one.
    grid->clear();
    tab->updateSequence();
    // The table shows the meaning of the last call, by an opponent of the player.
    tab->loadSequence(QStringLiteral("1C"), bids.last(), QStringLiteral("g1"), quint64(calls - 1));
    // The cast gives null for anything but the real advisor, which the next check turns into a
    // failure.
    auto* advisor = qobject_cast<QVXBidAdvisorViewController*>(tab->bidAdvisor());
    QVERIFY(advisor);
    // Once the box has taken the meaning in, it shows it whole, without scrolling.
    QTRY_VERIFY(advisor->explanations()->text().contains(QStringLiteral("preemptive")) &&
                whollyShown(advisor->explanations()));
    QCOMPARE(tab->scrollView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    saveScreenshot(
        &f.bar,
        QStringLiteral("side_bar_bidding_%1_calls_%2x%3").arg(calls).arg(size.width()).arg(size.height()));
    // North deals: North's first call is in the third column of the first row.
    const int rows = (calls + 2 + 3) / 4;
    // Adding 3 before the division rounds up, and the 2 stands for the empty cells before North:
    // 22 calls give 27 / 4 = 6 rows.
    QCOMPARE(grid->geometry().rows, rows);
    // First row, counted from 0, that has to be in view. Six rows and two rounds give 4, so calls
    // 14 to 21 are checked; fewer rows than rounds give 0 and the whole auction is.
    const int shownFrom = std::max(0, rows - rounds);
    for (int i = 0; i < calls; ++i) {
        const int row = (i + 2) / 4;
        if (row >= shownFrom)
            QVERIFY2(whollyShown(grid->bids().at(i)),
                     qPrintable(QStringLiteral("call %1 of row %2 is out of view").arg(i).arg(row + 1)));
    }
    QVERIFY(whollyShown(advisor->titleLabel()));
    QVXBidAdvisorViewController::setRequester({});
}

namespace {

// Where the cell paints, in the grid's content: the box of its pixels that are not transparent.
QRect paintedIn(BidViewX* cell) {
    // The cell is drawn into a transparent picture, so each pixel with some opacity was painted by
    // the cell. One that paints nothing gives an empty rectangle.
    QImage image(cell->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With no render flags neither the window background nor child widgets are drawn, which leaves
    // just the cell's own painting.
    cell->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    // Moved by the cell's position, so the boxes of different cells can be compared with each
    // other.
    return box.translated(cell->pos());
}

} // namespace

// Rows of the auction are closer than a cell is wide: no call shown may hide part of another.
void TestSideBar::callsDoNotCover_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(256, 560);
    QTest::newRow("1280x800") << QSize(340, 760);
}

void TestSideBar::callsDoNotCover() {
    QFETCH(QSize, size);
    LongAuctionBar f(size);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    Tab* tab = f.bar.gameSideBar();
    // Ended by passes, so that they are among the calls shown.
    longAuction(*f.t.link.theDeal, true);
    BidSequenceViewX* grid = tab->bidSequenceView();
    grid->update();
    QCoreApplication::processEvents();
    // The 26 bids and 3 passes; a lower count would mean that the grid had not taken in the end of
    // the auction.
    QCOMPARE(grid->bids().size(), 29);
    QList<QRect> painted;
    for (BidViewX* cell : grid->bids())
        if (cell->isVisible())
            painted << paintedIn(cell);
    // Guards against a check that passes because there are too few calls to compare.
    QVERIFY(painted.size() >= 8);
    for (qsizetype i = 0; i < painted.size(); ++i) {
        // An empty rectangle intersects nothing and would slip through the comparison below.
        QVERIFY(!painted.at(i).isEmpty());
        // Starting after i compares each pair once and no call with itself.
        for (qsizetype j = i + 1; j < painted.size(); ++j)
            QVERIFY2(!painted.at(i).intersects(painted.at(j)),
                     qPrintable(QStringLiteral("calls %1 and %2 overlap").arg(i).arg(j)));
    }
}

// The moc output is included here because the Q_OBJECT class is declared in this source and not in
// a header; without it the class's meta-object would be missing at link time.
QTEST_MAIN(TestSideBar)
#include "tst_sidebar.moc"

// In the smallest window a meaning that leaves the box short of no more than the blank below it is
// shown without a scroll bar; a longer one scrolls, by more than that blank.
void TestSideBar::boxScrollsOnlyForContent_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    // The two texts sit on either side of the limit at a width of 256: one more line is what tips
    // the box into scrolling.
    QTest::newRow("three lines") << QStringLiteral("Balanced hand, with a stopper in every suit") << false;
    QTest::newRow("four lines") << QStringLiteral(
                                       "Balanced hand, with a stopper in every suit and no five-card major; "
                                       "it denies four spades")
                                << true;
}

void TestSideBar::boxScrollsOnlyForContent() {
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    // The text is captured by value, so the requester does not depend on the fetched variable.
    QVXBidAdvisorViewController::setRequester(
        [text](const QVXBidAdvisorViewController::Request&, QVXBidAdvisorViewController::Answer answer) {
            answer(RegletteInfo::fromDictionary({{"numPointsText", "13+"},
                                                 {"forcing", "Forcing"},
                                                 {"alert", true},
                                                 {"clubText", "2-5"},
                                                 {"spadeText", "5+"},
                                                 {"text", text}}));
        });
    LongAuctionBar f(QSize(256, 560));
    // Ten calls make three rows, which fixes the auction's share of the height so that the length
    // of the text decides the outcome.
    QList<QVBidPtr> bids = f.t.link.theDeal->playedBids().mid(0, 10);
    f.t.link.theDeal->setPlayedBids(bids);
    QVERIFY(QTest::qWaitForWindowExposed(&f.bar));
    Tab* tab = f.bar.gameSideBar();
    // The grid still shows the fixture's 26 bids at this point, so it is cleared before the ten
    // are put in.
    tab->bidSequenceView()->clear();
    tab->updateSequence();
    tab->loadSequence(QStringLiteral("1C"), bids.last(), QStringLiteral("g1"), quint64(bids.size() - 1));
    auto* advisor = qobject_cast<QVXBidAdvisorViewController*>(tab->bidAdvisor());
    QVERIFY(advisor);
    QTRY_VERIFY(advisor->explanations()->text().contains(text));
    QScrollArea* box = tab->scrollView();
    QScrollBar* bar = box->verticalScrollBar();
    // The column follows the box's last fitting, which the meaning's arrival queues.
    QTRY_COMPARE(box->widget()->height() > box->viewport()->height(), scrolls);
    // Waits, as the bar is shown or hidden by the same queued fitting that sets the column's
    // height.
    QTRY_COMPARE(bar->isVisible(), scrolls);
    // A range no larger than the bottom margin would reveal nothing but blank, so it must come
    // without a bar. Where the bar shows, the range has to exceed that margin, which means that
    // some text lies below the edge.
    QCOMPARE(bar->maximum() > box->widget()->layout()->contentsMargins().bottom(), scrolls);
    if (!scrolls)
        QVERIFY2(whollyShown(advisor->explanations()), "the meaning is cut");
    QVXBidAdvisorViewController::setRequester({});
}
