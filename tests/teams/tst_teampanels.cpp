/*
 * Checks the texts of the team panel: the member header built from a championship summary, and the
 * line that counts members and friends. Data rows feed JSON or counts to TeamPanelTexts and state
 * the whole expected result. The expected headers come from two builders, one for a header with no
 * ranking to show and one for a complete header. The locale and language are set before the rows
 * are built, since the expected numbers and words depend on both.
 */
#include "platform/Localization.h"
#include "teams/TeamPanelTexts.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTest>

using namespace qv;
using Header = TeamPanelTexts::MemberHeader;

// QFETCH needs a metatype for the optional header; the macro has to stand outside any namespace
// and before the rows that use the type.
Q_DECLARE_METATYPE(std::optional<qv::TeamPanelTexts::MemberHeader>)

namespace {

Header blank(const char* division) {
    Header h;
    h.division = QString::fromLatin1(division);
    h.countryCode = QStringLiteral("FR");
    // An empty but present label, unlike the nullopt of the rows without a period; comparing whole
    // headers tells the two apart.
    h.periodLabel = QString();
    h.rank = QStringLiteral("-");
    h.points = QStringLiteral("-");
    return h;
}

Header full(const QString& rank, const std::optional<QString>& period, bool forecastDNO) {
    Header h;
    h.division = QStringLiteral("D03");
    h.countryCode = QStringLiteral("FR");
    h.full = true;
    h.divisionTitle = L(QStringLiteral("Division")) + QStringLiteral(" 3");
    h.periodLabel = period;
    h.rank = rank;
    h.points = QStringLiteral("1200");
    h.trendDivisionShown = true;
    h.noTrendShown = false;
    // With a DNO forecast the trend, its flag and both centre positions keep the defaults of
    // Header, so the row also checks that they are left alone.
    if (forecastDNO) {
        h.trendDivision = QStringLiteral("DNO");
    } else {
        h.trendDivision = QStringLiteral("D02");
        h.trendShown = true;
        h.trend = 1;
        h.trendCenterX = -20;
        h.trendDivisionCenterX = 26;
    }
    return h;
}

} // namespace

class TestTeamPanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // US English groups thousands with a comma, which the expected "3 / 1,250" relies on
        // whatever the machine's own locale is.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void memberHeader_data() {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<std::optional<Header>>("header");
        const QByteArray team =
            R"("team": {"division": "D03", "countryCode": "FR", "rank": 3, "divisionNbTeam": 1250,
                                            "points": 1200, "trend": 1, "trendDivision": "D02"})";
        const QString cumul = L(QStringLiteral("Cumul"));
        QTest::newRow("no team") << QByteArray(R"({"championshipStarted": true})") << std::optional<Header>();
        // championshipStarted is absent here, so a team that has a rank and points still gets the
        // blank header.
        QTest::newRow("not started") << "{" + team + "}" << std::optional(blank("D03"));
        QTest::newRow("no division")
            << QByteArray(
                   R"({"championshipStarted": true, "team": {"division": "DNO", "countryCode": "FR"}})")
            << std::optional(blank("DNO"));
        QTest::newRow("full, 3 of 1250")
            << R"({"championshipStarted": true, "period": {"periodID": "202403"}, )" + team + "}"
            << std::optional(full(QStringLiteral("3 / 1,250"), cumul + " March", false));
        QTest::newRow("no period keeps the label")
            << R"({"championshipStarted": true, )" + team + "}"
            << std::optional(full(QStringLiteral("3 / 1,250"), std::nullopt, false));
        QByteArray unranked = team;
        unranked.replace(R"("rank": 3)", R"("rank": -1)");
        // A rank of -1 turns into a dash, and the team count then stands without grouping: 1250,
        // not 1,250.
        QTest::newRow("unranked") << R"({"championshipStarted": true, )" + unranked + "}"
                                  << std::optional(full(QStringLiteral("- / 1250"), std::nullopt, false));
        QByteArray dno = team;
        dno.replace(R"("trendDivision": "D02")", R"("trendDivision": "DNO")");
        QTest::newRow("forecast DNO") << R"({"championshipStarted": true, )" + dno + "}"
                                      << std::optional(full(QStringLiteral("3 / 1,250"), std::nullopt, true));
    }
    void memberHeader() {
        QFETCH(QByteArray, summary);
        QFETCH(std::optional<Header>, header);
        const TeamChampionshipDataPtr data =
            TeamChampionshipData::fromDictionary(QJsonDocument::fromJson(summary).object());
        QCOMPARE(TeamPanelTexts::memberHeader(*data), header);
    }

    void membersText_data() {
        QTest::addColumn<qint64>("players");
        QTest::addColumn<qint64>("friends");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << qint64(1) << qint64(0) << "1 " + L(QStringLiteral("member"));
        QTest::newRow("none") << qint64(0) << qint64(0) << "0 " + L(QStringLiteral("members"));
        QTest::newRow("several") << qint64(4) << qint64(0) << "4 " + L(QStringLiteral("members"));
        // Friends are part of the member count: 3 players with 1 friend read as 3 members, not 4.
        QTest::newRow("with a friend") << qint64(3) << qint64(1) << "3 members including 1 friend";
        QTest::newRow("one, a friend") << qint64(1) << qint64(1) << "1 member including 1 friend";
        QTest::newRow("with friends") << qint64(5) << qint64(2) << "5 members including 2 friends";
    }
    void membersText() {
        QFETCH(qint64, players);
        QFETCH(qint64, friends);
        QFETCH(QString, text);
        QCOMPARE(TeamPanelTexts::membersText(players, friends), text);
    }
};

QTEST_GUILESS_MAIN(TestTeamPanels)
#include "tst_teampanels.moc"
