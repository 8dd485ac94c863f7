/*
 * Runs the series ranking screen against a local test server and checks what it asks for and what
 * its table shows. Each test opens the screen through the factory, waits until the table is idle,
 * then reads the recorded request bodies, the cells and the scroll position. Two tests script the
 * answer to getPreviousRankingSerie with a made-up series of 300; the third relies on the server's
 * own answer to getRankingSerie2. A handler or a player profile has to be in place before the
 * screen is shown, because showing it sets off the first request.
 */
#include "ModeScreenFixture.h"
#include "Screenshot.h"
#include "TestGameServer.h"

#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "shell/PagedWindow.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/QVXTableViewCell.h"
#include "ui/kit/QVXTextCell.h"
#include "ui/modes/QVXSerieRankingViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// A page of a series of 300 in which the player stands 173rd, as the request asks it; offset -1 is
// the page around the player.
ScriptedAnswer seriesPage(const RecordedRequest& r, qint64 playerID,
                          const QString& pseudo = QStringLiteral("Player%1")) {
    // kOwn is a zero-based index and rank is i + 1, so index 172 is the row that reads 173.
    constexpr qint64 kPlayers = 300;
    constexpr qint64 kOwn = 172;
    const qint64 count = r.json().value("nbMaxResult").toInteger(100);
    qint64 offset = r.json().value("offset").toInteger();
    // With 100 rows asked, -1 becomes 172 - 50 = 122. The page then holds indexes 122 to 221,
    // ranks 123 to 222, with the player 50 rows below its top. The max keeps the offset from going
    // negative when the count is large enough to reach past the first row.
    if (offset == -1)
        offset = std::max<qint64>(0, kOwn - count / 2);
    QJsonArray rows;
    // The last page may be short: offset 250 with 100 asked gives the 50 rows 250 to 299, and an
    // offset of 300 or more gives none. Only index 172 carries the player's ID; the others get
    // 200000 + i, so no two of them share one. Results fall steadily with the rank, from 0.75 at
    // the top to about 0.25 at the bottom.
    for (qint64 i = offset; i < std::min<qint64>(kPlayers, offset + count); ++i)
        rows.append(QJsonObject{{"playerID", i == kOwn ? playerID : 200000 + i},
                                {"playerPseudo", pseudo.arg(i + 1)},
                                {"rank", i + 1},
                                {"result", 0.75 - 0.5 * double(i) / double(kPlayers)},
                                {"trend", 0},
                                {"nbTournamentPlayed", 10},
                                {"countryCode", "FR"}});
    // The offset sent back is the resolved one, 122 rather than -1, so the answer tells where its
    // rows belong in the series. The serie field stays S03 whichever series was asked for.
    return ScriptedAnswer::data(
        QJsonObject{{"rankingSerie", QJsonObject{{"offset", offset},
                                                 {"totalSize", kPlayers},
                                                 {"nbPlayerSerie", kPlayers},
                                                 {"periodStart", qint64(1793491200000)},
                                                 {"periodEnd", qint64(1795910340000)},
                                                 {"serie", "S03"},
                                                 {"listRankingPlayer", rows}}}});
}

} // namespace

// The fixture is shared by the tests but started and stopped around each one.
class TestSerieRanking : public QObject {
    Q_OBJECT

    ModeScreenFixture f;

    // Returns the bodies of the requests recorded for one end point; the tests take first() as the
    // opening request and last() as the newest.
    QList<QJsonObject> sent(const QString& endPoint) {
        QList<QJsonObject> bodies;
        for (const RecordedRequest& r : f.local->server().requestsTo("result", endPoint))
            bodies << r.json();
        return bodies;
    }
    // The value of previousSerie decides the request: a series leads to getPreviousRankingSerie,
    // nullopt to getRankingSerie2. The properties are set before show so that the first load
    // already sees them.
    QVXSerieRankingViewController* open(const std::optional<QString>& previousSerie,
                                        QSize size = {1280, 800}) {
        QVXViewController* made = ScreenFactory::create(QVXSerieRankingViewController::kScreenClass);
        auto* screen = qobject_cast<QVXSerieRankingViewController*>(made);
        // As the series screen opens it.
        screen->setPreviousPeriod(true);
        screen->setPlayerSerie(QStringLiteral("S05"));
        screen->setPreviousSerie(previousSerie);
        screen->setCountryCode(QStringLiteral("FR"));
        f.show(screen, size);
        return screen;
    }
    // True when the table's current key has been loaded and no further page of it is on its way.
    static bool idle(QVXTableView* table) {
        return table->loadedForKey(table->getKey()) && !table->isLoadingForKey(table->getKey());
    }

private Q_SLOTS:
    void init() {
        QVERIFY(f.start());
        QVXSerieRankingViewController::registerScreen();
    }
    // Qt Test calls this after each test function, also after a failed one, so a registration
    // doesn't carry over to the next.
    void cleanup() {
        f.stop();
        ScreenFactory::unregisterScreen(QVXSerieRankingViewController::kScreenClass);
    }

    // The previous period of a series of 300: the page around the player, the own row coloured and
    // centred, the two-line title, then the neighbouring pages when scrolled to either end.
    void previousPeriodAroundThePlayer() {
        // A series the player's games never made: the screen's paging is what is read here.
        const qint64 me = f.playerID;
        // The ID is captured by value because the handler outlives this statement and is called
        // again for each page.
        f.local->server().setHandler("result", "getPreviousRankingSerie",
                                     [me](const RecordedRequest& r) { return seriesPage(r, me); });
        QVXSerieRankingViewController* screen = open(QStringLiteral("S03"));
        QVXTableView* table = screen->rankingTableView();
        QTRY_VERIFY_WITH_TIMEOUT(idle(table), 5000);
        QCOMPARE(sent("getPreviousRankingSerie").size(), 1);
        const QJsonObject first = sent("getPreviousRankingSerie").first();
        QCOMPARE(first.value("previousSerie").toString(), QStringLiteral("S03"));
        QCOMPARE(first.value("offset").toInteger(), -1);
        QCOMPARE(first.value("nbMaxResult").toInteger(), 100);
        QVERIFY(sent("getRankingSerie2").isEmpty());

        // A position in the paged window isn't a table row, so it goes through rowForPosition
        // before a cell is read.
        const qint64 own = table->pagedWindow()->ownRowPosition(QVXSerieRankingViewController::kKey);
        QVERIFY(own >= 0);
        const int row = int(table->pagedWindow()->rowForPosition(own));
        auto* rank = qobject_cast<QVXTextCell*>(table->cellAt(row, 0));
        QVERIFY(rank);
        QCOMPARE(rank->text()->text(), QStringLiteral("173"));
        QVERIFY(rank->coloredBackground());
        // The row above exists because the page starts 50 places before the player; it shows that
        // the colour belongs to the own row alone.
        QVERIFY(!qobject_cast<QVXTableViewCell*>(table->cellAt(row - 1, 0))->coloredBackground());
        const QRect ownRect = table->visualRect(table->model()->index(row, 0));
        QVERIFY(table->viewport()->rect().contains(ownRect.center()));
        QVERIFY(std::abs(ownRect.center().y() - table->viewport()->height() / 2) < 60);
        QVERIFY(screen->titleLabel()->text().contains(L(QStringLiteral("periodFrom"))));
        QVERIFY(screen->titleLabel()->text().contains(L(QStringLiteral("Classement général"))));
        QCOMPARE(table->width(), 800);
        QCoreApplication::processEvents();
        saveScreenshot(f.window.get(), QStringLiteral("serie_ranking_1280x800"));

        QScrollBar* bar = table->verticalScrollBar();
        bar->setValue(bar->maximum());
        // The request count is awaited before idle, since idle could still be true from the
        // previous load. The first page began at offset 122, so a page further down has to ask for
        // more than 123.
        QTRY_COMPARE_WITH_TIMEOUT(sent("getPreviousRankingSerie").size(), 2, 5000);
        QVERIFY(sent("getPreviousRankingSerie").last().value("offset").toInteger() > 123);
        QTRY_VERIFY_WITH_TIMEOUT(idle(table), 5000);
        bar->setValue(bar->minimum());
        QTRY_COMPARE_WITH_TIMEOUT(sent("getPreviousRankingSerie").size(), 3, 5000);
        QVERIFY(sent("getPreviousRankingSerie").last().value("offset").toInteger() < 123);
        QTRY_VERIFY_WITH_TIMEOUT(idle(table), 5000);

        // Loaded once: coming back loads nothing.
        screen->viewDidAppear();
        QCOMPARE(sent("getPreviousRankingSerie").size(), 3);
        f.window->resize(800, 600);
        QCoreApplication::processEvents();
        // In the wide window the table was 800 across; here it takes the screen's width less 10.
        QCOMPARE(table->width(), screen->width() - 10);
        saveScreenshot(f.window.get(), QStringLiteral("serie_ranking_800x600"));
    }

    // Long nicknames show whole beside the figures, in the room the menu leaves the screen in both
    // window sizes.
    void longNamesShownWhole_data() {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void longNamesShownWhole() {
        QFETCH(QSize, window);
        constexpr int kMenuWidth = 230;
        const qint64 me = f.playerID;
        f.local->server().setHandler("result", "getPreviousRankingSerie", [me](const RecordedRequest& r) {
            return seriesPage(r, me, QStringLiteral("Jean-Christophe%1"));
        });
        QVXSerieRankingViewController* screen = open(QStringLiteral("S07"), window);
        // The screen is narrowed to what is left beside the menu: 1050 of 1280, or 570 of 800.
        screen->setFixedWidth(window.width() - kMenuWidth);
        QVXTableView* table = screen->rankingTableView();
        QTRY_VERIFY_WITH_TIMEOUT(idle(table), 5000);
        QCoreApplication::processEvents();
        const int column = table->columnForIdentifier(QStringLiteral("PlayerColumn"));
        int seen = 0;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            // Rows without a visible nickname cell are passed over, so the count checked after the
            // loop is what keeps the test from succeeding on no rows at all.
            const auto* cell = qobject_cast<QVXPseudoCell*>(table->cellAt(row, column));
            if (!cell || !cell->isVisible() || !cell->pseudo())
                continue;
            QVERIFY(cell->pseudo()->text().startsWith(QStringLiteral("Jean-Christophe")));
            // The two texts differ as soon as a name is shortened to fit.
            QCOMPARE(cell->pseudo()->shownText(), cell->pseudo()->text());
            ++seen;
        }
        QVERIFY(seen > 3);
        saveScreenshot(
            f.window.get(),
            QStringLiteral("serie_ranking_long_names_%1x%2").arg(window.width()).arg(window.height()));
    }

    // Without a previous series the player's own series is ranked, not followed; unranked rows
    // show "-" for their rank and result.
    void currentSeriesAndUnranked() {
        // The local sign-in carries no profile; the player's series is given here.
        auto profile = PlayerProfile::fromDictionary(QJsonObject{});
        profile->setSerie(QStringLiteral("S07"));
        // The profile must be set before the screen opens: the request is expected to carry its
        // S07, not the S05 that open() gives as the player's series.
        f.core().player()->setProfile(profile);
        QVXSerieRankingViewController* screen = open(std::nullopt, {800, 600});
        QVXTableView* table = screen->rankingTableView();
        QTRY_VERIFY_WITH_TIMEOUT(idle(table), 5000);
        QCOMPARE(sent("getRankingSerie2").size(), 1);
        const QJsonObject body = sent("getRankingSerie2").first();
        QCOMPARE(body.value("serie").toString(), QStringLiteral("S07"));
        // The default of true makes a missing field fail as well: the request has to say false
        // outright.
        QCOMPARE(body.value("followed").toBool(true), false);
        QVERIFY(sent("getPreviousRankingSerie").isEmpty());

        auto unranked = std::make_shared<SeriesRankingItem>();
        unranked->setRank(-1);
        // A real result is given on purpose: with rank -1 the result column must still read "-",
        // not a percentage.
        unranked->setResult(0.5);
        const qint64 own = table->pagedWindow()->ownRowPosition(QVXSerieRankingViewController::kKey);
        // The own row's first cell is borrowed as a ready-made cell to configure directly, with no
        // need for an unranked player in the answer.
        auto* cell =
            qobject_cast<QVXTextCell*>(table->cellAt(int(table->pagedWindow()->rowForPosition(own)), 0));
        QVERIFY(cell);
        for (const QString& column : {QStringLiteral("Column1"), QStringLiteral("ResultColumn")}) {
            screen->configureCell(cell, QVariant::fromValue(unranked), QVXSerieRankingViewController::kKey,
                                  column, 0, table);
            QCOMPARE(cell->text()->text(), QStringLiteral("-"));
        }
        auto top = std::make_shared<SeriesRankingItem>();
        top->setRank(1);
        top->setResult(1.0);
        // The same cell is used again, so this also shows that the "-" is replaced: a result of
        // 1.0 with a valid rank reads 100%.
        screen->configureCell(cell, QVariant::fromValue(top), QVXSerieRankingViewController::kKey,
                              QStringLiteral("ResultColumn"), 0, table);
        QCOMPARE(cell->text()->text(), QStringLiteral("100%"));
    }
};

QTEST_MAIN(TestSerieRanking)
#include "tst_serieranking.moc"
