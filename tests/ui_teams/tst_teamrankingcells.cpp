/*
 * Checks the ranking rows on their own, without a server or a screen: a test builds a result
 * record, hands it to a cell through setupWithResult and reads back texts, geometry and the
 * own-team mark. The mark also depends on state shared through QVCore::sharedCore(), so the
 * summary has to be put there before the cell is set up, and it is dropped again after each test.
 * Expected numbers depend on the default locale, which is fixed once before the first test. The
 * last test does the same for a selector button and its colours.
 */
#include "platform/Localization.h"
#include "records/TeamChampionshipData.h"
#include "records/TeamResult.h"
#include "records/TournamentResultForPlayer.h"
#include "session/QVCore.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/teams/QVXButtonCellTeamRanking.h"
#include "ui/teams/QVXPlayerRankingCell.h"
#include "ui/teams/QVXTeamRankingCell.h"
#include "ui/teams/TeamNameLink.h"

#include <QLabel>
#include <QLocale>
#include <QTest>

using namespace qv;

namespace {

TeamResult team(const QString& id, qint64 rank, qint64 points) {
    TeamResult r;
    r.setTeamID(id);
    r.setName(QStringLiteral("Team ") + id);
    r.setRank(rank);
    r.setPoints(points);
    return r;
}

// Puts a summary in the shared core that holds at most a team ID. With nullopt the "team" key is
// left out, so a summary exists but names no team; that is a different case from a team with an
// empty ID.
void ownTeam(const std::optional<QString>& id) {
    QJsonObject o;
    if (id)
        o.insert("team", QJsonObject{{"ID", *id}});
    QVCore::sharedCore().setTeamData(TeamChampionshipData::fromDictionary(o));
}

} // namespace

// The rows of the championship rankings: numbers, the own team's mark on reused cells, the IMP
// result of a player, and the selectors' colours.
class TestTeamRankingCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // US English gives the comma in "1,234". QTest runs this before the data functions, so the
    // rows that format with QLocale() already see the same locale.
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // The core outlives each test: a summary left behind would make T5 the own team in the next
    // one too.
    void cleanup() { QVCore::sharedCore().setTeamData(nullptr); }

    void teamNumbersAndMarkOnAReusedCell() {
        ownTeam(QStringLiteral("T5"));
        QVXTeamRankingCell cell(false);
        cell.setupWithResult(team("T5", 1234, 1234));
        // The rank is grouped, the points are not.
        QCOMPARE(cell.rank()->text(), QStringLiteral("1,234"));
        QCOMPARE(cell.total()->text(), QStringLiteral("1234"));
        QVERIFY(cell.ownTeam());
        QVERIFY(!cell.trend());
        // The same cell for another team loses the mark; an unranked team shows "-".
        cell.setupWithResult(team("T6", -1, 0));
        QVERIFY(!cell.ownTeam());
        QCOMPARE(cell.rank()->text(), QStringLiteral("-"));
    }

    // Three pairs that must not count as a match. The first is the subtle one: two empty IDs
    // compare equal, yet the row must stay unmarked.
    void noMark_data() {
        QTest::addColumn<std::optional<QString>>("mine");
        QTest::addColumn<std::optional<QString>>("row");
        QTest::newRow("empty own ID, empty row ID")
            << std::optional<QString>(QString()) << std::optional<QString>(QString());
        QTest::newRow("no team in the summary") << std::optional<QString>() << std::optional<QString>("T5");
        QTest::newRow("row without team") << std::optional<QString>("T5") << std::optional<QString>();
    }
    void noMark() {
        QFETCH(std::optional<QString>, mine);
        QFETCH(std::optional<QString>, row);
        ownTeam(mine);
        TeamResult r = team("x", 1, 1);
        // team() takes a plain string, so the optional ID is written over "x" afterwards, nullopt
        // included.
        r.setTeamID(row);
        QVXTeamRankingCell cell(true);
        cell.setupWithResult(r);
        QVERIFY(!cell.ownTeam());
        // Without an ID the name opens nothing, and nothing breaks.
        cell.team()->clickHandler()(cell.team());
    }

    // The row as wide as the rankings list leaves it: a name of the longest kind ends in "…" and is
    // whole in the tooltip when cut, and shows whole without a tooltip where it fits.
    void longNameEndsInAnEllipsis_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withTrend");
        QTest::addColumn<bool>("cut");
        QTest::newRow("800x600 window") << 520 << false << true;
        QTest::newRow("800x600 window, trend") << 520 << true << true;
        QTest::newRow("1280x800 window") << 1000 << true << false;
    }
    void longNameEndsInAnEllipsis() {
        QFETCH(int, width);
        QFETCH(bool, withTrend);
        QFETCH(bool, cut);
        const QString name = QStringLiteral("Ελλάδα東京 équipe_d'été & Co-op 12");
        TeamResult r = team("T9", 41, 5);
        r.setName(name);
        QVXTeamRankingCell cell(withTrend);
        cell.setupWithResult(r);
        cell.resize(width, 44);
        cell.show();
        // Where the name is cut depends on the width the layout gives it, so positions and
        // shownText() are read only after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        TeamNameLink* link = cell.team();
        QCOMPARE(link->text(), name);
        // The name stops before the flag.
        QVERIFY(link->geometry().right() < cell.flag()->geometry().left());
        QCOMPARE(link->shownText().endsWith(QChar(0x2026)), cut);
        QCOMPARE(link->shownText() == name, !cut);
        QCOMPARE(link->toolTip(), cut ? name : QString());
    }

    void playerResults_data() {
        QTest::addColumn<double>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("+3") << 3.0 << QStringLiteral("+3 IMP");
        QTest::newRow("0") << 0.0 << QStringLiteral("0 IMP");
        // The minus sign comes from the locale instead of being typed, so the expected text
        // follows whichever sign character the locale uses.
        QTest::newRow("-2") << -2.0 << QLocale().toString(-2) + QStringLiteral(" IMP");
    }
    void playerResults() {
        QFETCH(double, result);
        QFETCH(QString, text);
        ownTeam(QStringLiteral("T5"));
        TournamentResultForPlayer entry;
        entry.setRank(1234);
        entry.setPlayerID(42);
        entry.setPlayerPseudo(QStringLiteral("Zoe"));
        entry.setTeamID(QStringLiteral("T5"));
        // With QLabel's default automatic format this markup would turn bold and lose its tags,
        // which is what the text format check below rules out.
        entry.setTeamName(QStringLiteral("<b>Aces</b>"));
        entry.setTeamPoints(1234);
        entry.setCaptain(true);
        entry.setResult(result);
        QVXPlayerRankingCell cell;
        cell.setupWithResult(entry);
        QCOMPARE(cell.result()->text(), text);
        QCOMPARE(cell.rank()->text(), QStringLiteral("1,234"));
        QCOMPARE(cell.points()->text(), QStringLiteral("1234"));
        // Another player's texts stay plain.
        QCOMPARE(cell.team()->textFormat(), Qt::PlainText);
        QVERIFY(cell.ownTeam());
    }

    void selectorKeepsItsColoursWhenDisabled() {
        QVXButtonCellTeamRanking button;
        const QColor dim = QColor::fromRgbF(1, 1, 1, 0.5f);
        button.setEnabled(false);
        button.setAttributedTitle(QStringLiteral("--- \u25BC"), dim);
        // Read while the button is still disabled: a greyed palette colour taking the place of the
        // given one would fail here. The wash stays transparent until the button is held down,
        // then equals the title colour.
        QCOMPARE(button.titleColor(), dim);
        QCOMPARE(button.washColor(), QColor(Qt::transparent));
        button.setEnabled(true);
        button.setDown(true);
        QCOMPARE(button.washColor(), dim);
    }
};

QTEST_MAIN(TestTeamRankingCells)
#include "tst_teamrankingcells.moc"
