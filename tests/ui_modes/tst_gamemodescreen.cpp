/*
 * Checks the pages of game mode cards: which cards a page type has, their counts and NEW marks,
 * and where a click leads. A click leaves a page in one of two ways, through the installed
 * Navigator or by showing a screen in the main screen; pages() records the first and reads the
 * second back by class name. Counts reach the cards through the shared tournament badges of
 * QVCore, and the NEW marks depend on flags in UserDefaults. As these are shared by the whole
 * process, init renews the settings store, the language and the privileges before each test row.
 */
#include "../ui_shell/MainScreenFixture.h"
#include "Screenshot.h"

#include "federations/MasterPointsHelper.h"
#include "modes/GameModeCatalog.h"
#include "platform/Localization.h"
#include "records/Navigator.h"
#include "records/PlayerInfo.h"
#include "server/QVPrivileges.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/modes/ModeScreens.h"
#include "ui/modes/QVXGameModeBackground.h"
#include "ui/modes/QVXGameModeCell.h"
#include "ui/modes/QVXGameModeViewController.h"
#include "ui/shell/CategorySetup.h"
#include "ui/shell/RankingsScreen.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QScrollArea>

using namespace qv;
using namespace qv::test;

namespace {

// Records what the cards ask of the navigator.
class RecordingNavigator : public Navigator {
public:
    // Holds one entry for each recorded call, in order. Overrides with an empty body leave no
    // trace, so a card that wrongly led to one of them shows up as an empty list.
    QStringList calls;
    std::optional<QString> imageNameForNotifKey(const QString&) const override { return std::nullopt; }
    bool hasImageNamed(const QString&) const override { return false; }
    void showCDV(qint64) override {}
    void showTournamentWithID(const QString&, qint64, bool) override {}
    void showFriends() override {}
    void showSerie() override { calls << QStringLiteral("serie"); }
    void showTimezone() override {}
    void showTraining() override {}
    void showDuelPage() override {}
    void showTeamChampionship() override { calls << QStringLiteral("teams"); }
    void showCommentedDeals() override { calls << QStringLiteral("commented"); }
    void showPrivateTournaments() override { calls << QStringLiteral("privates"); }
    void showQVLive() override {}
    void showLinHome() override { calls << QStringLiteral("lessons"); }
    void showContactUs() override {}
    void showEditProfile() override {}
    // The category is part of the entry because two practice cards end in this same method and
    // differ by the number alone, 29 and 10.
    void showChallengeSerie(qint64 category) override {
        calls << QStringLiteral("challenge:%1").arg(category);
    }
    void showMastersPoints(qint64) override {}
    void showRankings(const std::optional<QString>&, const std::optional<QString>&) override {}
    void showSettings(int) override {}
    void openURLInBrowser(const QUrl&) override {}
    void showWebPopup(const QUrl&) override {}
    void showPreviousSerieRanking(const std::optional<QString>&) override {}
    void showTeamPreviousRanking(const QString&, const QString&) override {}
};

// Needs the screens registered, as init does, since the page is created by name. The type is set
// before the showing, so the page comes up with the cards of that type.
QVXGameModeViewController* showPage(MainScreenFixture& f, int type) {
    auto* page = qobject_cast<QVXGameModeViewController*>(
        ScreenFactory::create(QVXGameModeViewController::kScreenClass));
    page->setProperty("type", type);
    f.main->showViewController(page);
    return page;
}

} // namespace

class TestGameModeScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Card heights and screenshots depend on text metrics, so the application's font is installed
    // before any page is built.
    void initTestCase() { UIDefs::installApplicationFont(); }
    void init() {
        // The temporary store keeps the NEW flags set by one test away from the next one and from
        // the settings of the user running it.
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVPrivileges::resetSharedForTesting();
        // Without a lesson language the practice page has no lessons card, hence five cards there;
        // badgesAndLessonsAtShowing sets one and gets six.
        QVPrivileges::sharedPrivileges().setLinLng(std::nullopt);
        ModeScreens::registerScreens();
    }

    // Each page's cards: titles, counts read from the session's badges, NEW marks and what a click
    // on the card opens.
    void pages_data() {
        // The four lists run in parallel: entry i of each describes card i, so a new card needs an
        // entry at the same place in all of them.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("badges");
        QTest::addColumn<QList<bool>>("marks");
        QTest::addColumn<QStringList>("opens");
        // Counts above 9 are shown as "9+": teams has 12, and the federations card adds up its
        // federations, 3 + 8 = 11, where neither count alone would go past 9.
        QTest::newRow("tournaments") << 0
                                     << QStringList{L("RankingTournaments"), L("DayTournament"),
                                                    L("teamChampionship"), L("federalTournaments")}
                                     << QStringList{"1", "2", "9+", "9+"}
                                     << QList<bool>{false, false, false, true}
                                     << QStringList{"nav:serie", "QVXTimezoneViewController", "nav:teams",
                                                    "QVXGameModeViewController"};
        // The easy tournaments get no count in pages(), and a count of nothing shows as empty
        // text, not as "0". The 10 private tournaments are the smallest number that turns into
        // "9+".
        QTest::newRow("practice") << 1
                                  << QStringList{L("donneslibres"), L("easyTournaments"),
                                                 L("defierleselites"), L("CommentedTournaments"),
                                                 L("privateTournaments")}
                                  << QStringList{"3", "", "5", "4", "9+"}
                                  << QList<bool>{false, true, true, false, true}
                                  << QStringList{"QVXTrainingViewController", "nav:challenge:29",
                                                 "nav:challenge:10", "nav:commented", "nav:privates"};
    }
    void pages() {
        QFETCH(int, type);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, badges);
        QFETCH(QList<bool>, marks);
        QFETCH(QStringList, opens);
        MainScreenFixture f;
        // A player who has played goes to the free-training screen.
        QVCore::sharedCore().setPlayerInfo(PlayerInfo::fromDictionary(
            QJsonObject{{"playerID", 7}, {"pseudo", "alice"}, {"stat", QJsonObject{{"nbDealPlayed", 3}}}}));
        // A flag set to true takes the mark off. The teams and commented cards therefore expect
        // false, while cards such as the federations one, whose flag is not set here, expect true.
        UserDefaults::standard().setBool(QStringLiteral("NEW_TEAMS"), true);
        UserDefaults::standard().setBool(QStringLiteral("NEW-CommentDeal"), true);
        TournamentBadges& counts = QVCore::sharedCore().tournamentBadges();
        counts.setCounter(TournamentBadges::Series, 1);
        counts.setCounter(TournamentBadges::Timezone, 2);
        counts.setCounter(TournamentBadges::Teams, 12);
        counts.setCounter(TournamentBadges::FFBCounter, 3);
        counts.setCounter(TournamentBadges::ACBLCounter, 8);
        counts.setCounter(TournamentBadges::Training, 3);
        counts.setCounter(TournamentBadges::Elites, 5);
        counts.setCounter(TournamentBadges::Commented, 4);
        counts.setCounter(TournamentBadges::PrivateTournaments, 10);
        RecordingNavigator navigator;
        QVXGameModeViewController* page = showPage(f, type);
        Navigator::install(&navigator);
        // Compared before the loop, so that at(i) stays within both lists.
        QCOMPARE(page->cells().size(), titles.size());
        for (int i = 0; i < titles.size(); ++i) {
            QVXGameModeCell* cell = page->cells().at(i);
            QCOMPARE(cell->titleTxt()->text(), titles.at(i));
            QCOMPARE(cell->badge()->text(), badges.at(i));
            QCOMPARE(cell->imageNew()->isVisibleTo(cell), marks.at(i));
            QVERIFY(cell->height() >= QVXGameModeCell::kMinHeight);
        }
        // On these pages the ranking strip is hidden, takes no height and leaves a margin of 10
        // above; federationsPage expects the opposite, 70 high and no margin.
        QVERIFY(!page->rankingView()->isVisibleTo(page));
        QCOMPARE(page->rankingViewH(), 0);
        QCOMPARE(page->rankingViewTop(), 10);
        QCOMPARE(page->colorType(), type == 1 ? QVColors::orange() : QVColors::green());

        for (int i = 0; i < opens.size(); ++i) {
            // Emptied before each click, so the comparison with a list of one entry also proves
            // that the card made a single call.
            navigator.calls.clear();
            QTest::mouseClick(page->cells().at(i)->background(), Qt::LeftButton, {}, QPoint(60, 60));
            const QString expected = opens.at(i);
            // The prefix is four characters long, so mid(4) leaves the recorded text:
            // "nav:challenge:29" becomes "challenge:29". An expectation without the prefix is the
            // class name of a screen.
            if (expected.startsWith(QLatin1String("nav:"))) {
                QCOMPARE(navigator.calls, QStringList{expected.mid(4)});
            } else {
                QCOMPARE(f.main->currentContentClass(), expected);
                // The card page has to be in front again before the next card can be clicked.
                f.main->showPrevious();
                MainScreenFixture::flush();
            }
        }
        // The recorder is declared after the fixture and so is destroyed before it. Handing the
        // role back to the main screen keeps the installed pointer from outliving the recorder.
        Navigator::install(f.main);
    }

    void federationsPage() {
        MainScreenFixture f;
        TournamentBadges& counts = QVCore::sharedCore().tournamentBadges();
        counts.setCounter(TournamentBadges::PQCounter, 2);
        QVXGameModeViewController* page = showPage(f, GameModeCatalog::Federations);
        QCOMPARE(page->cells().size(), 16);
        // The first card stands for category 20, and three things must agree on that: its title,
        // its badge taken from PQCounter, and the categoryID passed to the screen it opens.
        QCOMPARE(page->cells().first()->titleTxt()->text(), MasterPointsHelper::titleForCategory(20));
        QCOMPARE(page->cells().first()->badge()->text(), QStringLiteral("2"));
        QVERIFY(page->rankingView()->isVisibleTo(page));
        QCOMPARE(page->rankingViewH(), 70);
        QCOMPARE(page->rankingViewTop(), 0);
        QTest::mouseClick(page->cells().first()->background(), Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(f.main->currentContentClass(), QStringLiteral("QVXMasterPointsViewController"));
        QCOMPARE(f.main->getCurrentViewController()->screenSetup<CategorySetup>()->categoryID, 20);
        f.main->showPrevious();
        // The handler is called directly with its own button as argument, so this check does not
        // depend on where the button lies.
        page->rankingsBtn()->clickHandler()(page->rankingsBtn());
        QCOMPARE(f.main->currentContentClass(), RankingsScreen::kScreenClass);
    }

    // Counts follow the badges as they arrive, and the lessons card follows the lesson language.
    void badgesAndLessonsAtShowing() {
        MainScreenFixture f;
        QVXGameModeViewController* page = showPage(f, GameModeCatalog::Practice);
        QCOMPARE(page->cells().size(), 5);
        QCOMPARE(page->cells().first()->badge()->text(), QString());
        // The page is already on display and must follow the shared badges without another
        // showing. The text is compared right after updateWith with no wait, so the change has to
        // arrive within that call.
        TournamentBadges fresh;
        fresh.setCounter(TournamentBadges::Training, 7);
        QVCore::sharedCore().tournamentBadges().updateWith(fresh);
        QCOMPARE(page->cells().first()->badge()->text(), QStringLiteral("7"));

        QVPrivileges::sharedPrivileges().setLinLng(QStringLiteral("FR"));
        f.main->showHome(false);
        // The lessons card is looked for on a page created after the language was set. The
        // variable now points to the new page, and the former one is not used again.
        page = showPage(f, GameModeCatalog::Practice);
        // The lessons card goes in at index 1, which makes six cards and moves those after the
        // first down by one.
        QCOMPARE(page->cells().size(), 6);
        QCOMPARE(page->cells().at(1)->titleTxt()->text(), L("learnBridge"));
        QCOMPARE(page->cells().at(1)->badge()->text(), QString());
        QVERIFY(page->cells().at(1)->imageNew()->isVisibleTo(page->cells().at(1)));
    }

    void screenshots_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        // Three page types in two sizes give six rows, with names such as page0-800x600 that
        // return in the names of the saved pictures.
        for (int type : {0, 1, 3})
            for (QSize size : {QSize(800, 600), QSize(1280, 800)})
                QTest::addRow("page%d-%dx%d", type, size.width(), size.height()) << type << size;
    }
    void screenshots() {
        QFETCH(int, type);
        QFETCH(QSize, size);
        // The size goes into the fixture's constructor, so the page is laid out at that size when
        // it is shown and not resized later.
        MainScreenFixture f(size);
        QVXGameModeViewController* page = showPage(f, type);
        // Lets the event loop run for a moment, so that pending layout and painting are done
        // before the picture is taken.
        QTest::qWait(30);
        QVERIFY(page->isVisible());
        saveScreenshot(f.window.get(),
                       QStringLiteral("modes-page%1-%2x%3").arg(type).arg(size.width()).arg(size.height()));
    }
};

QTEST_MAIN(TestGameModeScreen)
#include "tst_gamemodescreen.moc"
