/*
 * Pins the exact wording of a profile's points, performance, team, series and membership lines,
 * and the layout of the series history strip. The text functions take the rank formatter as an
 * argument, so the tests pass in a simple one and can see where, and whether, the rank part
 * appears. The strip is tested in two steps, parse and then layout, and the resulting pieces are
 * checked for text, position and width. Several expected texts are English, while others are
 * looked up through L.
 */
#include "community/ProfileBlockTexts.h"
#include "community/SeriesHistoryStrip.h"

#include "platform/Localization.h"

#include <QtTest>

using namespace qv;

using Piece = SeriesHistoryStrip::Piece;
using Kind = SeriesHistoryStrip::Piece::Kind;

namespace {

// Stands in for the page's rank text, so the tests see where the rank part goes.
QString rank(qint64 r, qint64 n) {
    return QStringLiteral("#%1/%2").arg(r).arg(n);
}

// The optional arguments let a row leave a field unset, which is not the same as setting it to an
// empty string; the "ID without name" row depends on that.
QVQuaPlayerPtr withTeam(std::optional<QString> id, std::optional<QString> name,
                        std::optional<QString> division, qint64 teamRank, qint64 teams) {
    QVQuaPlayerPtr p = QVQuaPlayer::create();
    p->setTeamID(std::move(id));
    p->setTeamName(std::move(name));
    p->setTeamDivision(std::move(division));
    p->setTeamRank(teamRank);
    p->setTeamNbTeams(teams);
    return p;
}

} // namespace

class TestProfileBlockTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The texts are produced while the table is being filled, so the slot below only compares two
    // strings and a wrong call shows up under its row name.
    void ranking_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString points = QStringLiteral("points");
        const QString imp = L(QStringLiteral("IMP"));
        // English counts one point alone in the singular.
        QTest::newRow("0 points") << ProfileBlockTexts::pointsText(0, 4, 10, rank)
                                  << QStringLiteral("0 points  -  #4/10");
        QTest::newRow("1 point") << ProfileBlockTexts::pointsText(1, 4, 10, rank)
                                 << QStringLiteral("1 point  -  #4/10");
        // Rank 0 means no rank: the separator must go together with the rank part, leaving no
        // trailing dash. A count of 0 in the next row does the same even though the rank is 3.
        QTest::newRow("rank 0") << ProfileBlockTexts::pointsText(1234, 0, 10, rank)
                                << QStringLiteral("1234 ") + points;
        QTest::newRow("count 0") << ProfileBlockTexts::pointsText(12, 3, 0, rank)
                                 << QStringLiteral("12 ") + points;
        // Both numbers get two decimals, and the second always carries its sign: 0.25 becomes
        // "+0.25" and, in the next row, -1.5 becomes "-1.50".
        QTest::newRow("54.5/0.25") << ProfileBlockTexts::performanceText(54.5, 0.25, 3, 900, rank)
                                   << QStringLiteral("54.50% / +0.25 ") + imp + QStringLiteral("  -  #3/900");
        QTest::newRow("-1.5") << ProfileBlockTexts::performanceText(48, -1.5, 0, 900, rank)
                              << QStringLiteral("48.00% / -1.50 ") + imp;
    }
    void ranking() {
        QFETCH(QString, text);
        QTEST(text, "expected");
    }

    void teamLine_data() {
        QTest::addColumn<QVQuaPlayerPtr>("player");
        QTest::addColumn<bool>("hasTeam");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("division");
        QTest::addColumn<QString>("image");
        // The division code "D02" is shown as a number without its leading zero, while
        // TeamLine::division keeps the code as it came.
        const QString d2 = L(QStringLiteral("Division")) + QStringLiteral(" 2");
        // The markup in the name must come through unchanged: the title check in teamLine compares
        // it with the raw team name.
        QTest::newRow("division and rank") << withTeam("T7", "<b>Aces</b>", "D02", 3, 40) << true
                                           << d2 + QStringLiteral("  -  #3/40") << "D02"
                                           << "";
        QTest::newRow("division, no rank") << withTeam("T7", "Aces", "D02", 0, 40) << true << d2 << "D02"
                                           << "";
        // Without a division the rank stands alone, with no leading separator, and a general image
        // name takes the place of the division code.
        QTest::newRow("no division") << withTeam("T7", "Aces", std::nullopt, 3, 40) << true
                                     << QStringLiteral("#3/40") << ""
                                     << "notif-teams";
        // A team ID is not enough. With no name the player counts as having no team, and the
        // division and rank that are set must not show.
        QTest::newRow("ID without name") << withTeam("T7", std::nullopt, "D02", 3, 40) << false
                                         << L(QStringLiteral("notATeamMember")) << ""
                                         << "icon-no-team";
        QTest::newRow("no team") << withTeam(std::nullopt, std::nullopt, std::nullopt, 0, 0) << false
                                 << L(QStringLiteral("notATeamMember")) << ""
                                 << "icon-no-team";
    }
    void teamLine() {
        QFETCH(QVQuaPlayerPtr, player);
        const ProfileBlockTexts::TeamLine line = ProfileBlockTexts::teamLine(*player, rank);
        QTEST(line.hasTeam, "hasTeam");
        QTEST(line.value, "value");
        // An unset division and an empty one look alike here; the rows write both as "".
        QTEST(line.division.value_or(QString()), "division");
        QTEST(line.image, "image");
        // teamName is dereferenced only when hasTeam is true, so this also relies on hasTeam
        // implying a name.
        QCOMPARE(line.title, line.hasTeam
                                 ? L(QStringLiteral("team")) + QStringLiteral(": ") + *player->teamName()
                                 : L(QStringLiteral("teamChampionship")));
    }

    void series() {
        SeriesStatus status;
        status.setSerie(QStringLiteral("S03"));
        // With rank -1 the text ends after the series name; neither a result nor a rank part
        // follows.
        status.setRank(-1);
        QCOMPARE(ProfileBlockTexts::currentSerieText(&status, rank), QStringLiteral("Series 3"));
        status.setRank(2);
        status.setNumPlayerInSerie(50);
        // The result is a fraction, so 1.0 reads "100%". The rank part then takes 2 and 50 from
        // the two setters above.
        status.setResult(1.0f);
        QCOMPARE(ProfileBlockTexts::currentSerieText(&status, rank),
                 QStringLiteral("Series 3  -  100%  -  #2/50"));
        // Rank and result are still set from the step above, yet without a series the whole text
        // must be empty, as it is for a null status.
        status.setSerie(std::nullopt);
        QVERIFY(ProfileBlockTexts::currentSerieText(&status, rank).isEmpty());
        QVERIFY(ProfileBlockTexts::currentSerieText(nullptr, rank).isEmpty());

        // The sentence comes from a localized template with two placeholders. The rank text goes
        // in as given, while the code "S05" becomes "series 5", in lower case here although
        // currentSerieText starts with a capital.
        QString best = L(QStringLiteral("bestResultInSeries"));
        best.replace(QLatin1String("%RANK%"), QStringLiteral("3e"));
        best.replace(QLatin1String("%SERIE%"), QStringLiteral("series 5"));
        QCOMPARE(ProfileBlockTexts::bestSerieText(QStringLiteral("S05"), QStringLiteral("3e")), best);
        QCOMPARE(ProfileBlockTexts::bestSerieText(std::nullopt, QStringLiteral("3rd")), QStringLiteral("-"));
        // A null string is a set optional, so this is a separate case from std::nullopt above;
        // both must give the dash.
        QCOMPARE(ProfileBlockTexts::bestSerieText(QString(), QStringLiteral("3rd")), QStringLiteral("-"));
    }

    void memberSince() {
        // Noon in the middle of a month stays in that month in any time zone, so the result does
        // not depend on where the test runs.
        QCOMPARE(ProfileBlockTexts::memberSince(QDateTime(QDate(2014, 3, 15), QTime(12, 0), Qt::UTC)),
                 QStringLiteral("03/2014"));
    }

    void strip_data() {
        QTest::addColumn<QString>("history");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("offsets");
        // The arrow characters are given by code point, so the expected texts do not depend on the
        // encoding of this source.
        const QString up(QChar(0x2B08)), down(QChar(0x2B0A)), same(QChar(0x279E));
        // A count of 1 adds no "X 1" piece, so the strip is one 50-wide piece. From 2 upwards the
        // count gets a piece of its own, as the next row shows.
        QTest::newRow("S02-1") << "S02-1" << 50 << QStringList{"S02"} << QList<int>{0};
        QTest::newRow("S02-3") << "S02-3" << 100 << QStringList{"S02", "X 3"} << QList<int>{0, 0};
        // The width is 50 + 50 + 25 + 50 + 50 = 225. Read from left to right, S03 to S02 is a step
        // up, so the smaller number is the higher series; the arrow sits 4 off centre.
        QTest::newRow("up") << "S03-2;S02-5" << 225 << QStringList{"S03", "X 2", up, "S02", "X 5"}
                            << QList<int>{0, 0, 4, 0, 0};
        // S02 and S02R count as level, which gives the sideways arrow with offset 0, yet the "R"
        // stays in the shown text.
        QTest::newRow("reserve ranks as plain")
            << "S02-1;S02R-2" << 175 << QStringList{"S02", same, "S02R", "X 2"} << QList<int>{0, 0, 0, 0};
        // TOP stands above S01 although it has no number to compare, so this step is down.
        QTest::newRow("down, lowered")
            << "TOP-1;S01-4" << 175 << QStringList{"TOP", down, "S01", "X 4"} << QList<int>{0, 4, 0, 0};
        // An unreadable count loses only the count piece; the series itself is kept. A count of 0
        // in the next row is treated the same way.
        QTest::newRow("count not a number") << "S02-x" << 50 << QStringList{"S02"} << QList<int>{0};
        QTest::newRow("count 0") << "S02-0" << 50 << QStringList{"S02"} << QList<int>{0};
        QTest::newRow("trailing ;") << "S02-3;" << 100 << QStringList{"S02", "X 3"} << QList<int>{0, 0};
        // An entry without "-" is dropped whole and leaves no arrow behind, so only S03 remains,
        // at width 50.
        QTest::newRow("entry without -") << "S04;S03-1" << 50 << QStringList{"S03"} << QList<int>{0};
        QTest::newRow("empty") << "" << 0 << QStringList{} << QList<int>{};
    }
    void strip() {
        QFETCH(QString, history);
        const SeriesHistoryStrip::Layout layout =
            SeriesHistoryStrip::layout(SeriesHistoryStrip::parse(history));
        QTEST(layout.width, "width");
        QStringList texts;
        QList<int> offsets;
        int x = 0;
        for (const Piece& p : layout.pieces) {
            texts << p.text;
            offsets << p.centreOffset;
            // Left to right, each piece where the last one ended.
            QCOMPARE(p.x, x);
            x += p.width;
            // Only arrows are 25 wide; series names and counts take 50. Adding the widths up in x
            // proves there are no gaps or overlaps.
            QCOMPARE(p.width, p.kind == Kind::arrow ? 25 : 50);
        }
        // The stated width must equal the sum of the pieces. For an empty history the loop does
        // not run and both are 0.
        QCOMPARE(x, layout.width);
        QTEST(texts, "texts");
        QTEST(offsets, "offsets");
    }
};

QTEST_GUILESS_MAIN(TestProfileBlockTexts)
#include "tst_profileblocktexts.moc"
