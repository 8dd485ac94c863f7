/*
 * Pins down the text, style, height and destination of each community menu row, then the
 * filtering, width, ordering and legends of the lists those rows open. Rows are addressed by
 * index, so moving one in the menu means changing the expectations throughout. Counters go in and
 * styled pieces come out; the small helpers flatten pieces or countries into strings so that a
 * whole result can be compared at once. Several expectations are literal English text, so the
 * tests depend on the English strings being the ones in use.
 */
#include "community/CommunityMenu.h"
#include "community/PlayerListRules.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "records/ListCountry.h"

#include <QJsonObject>
#include <QtTest>

using namespace qv;
using Style = CommunityMenu::Style;
using Pieces = QList<CommunityMenu::Piece>;

namespace {

// Joins the pieces without adding anything between them, so any blank in the result has to come
// from the pieces themselves.
QString plain(const Pieces& pieces) {
    QString out;
    for (const CommunityMenu::Piece& p : pieces)
        out += p.text;
    return out;
}

// The display name is set separately from the dictionary, which here carries only the code and the
// player count. Sorting by name relies on it.
ListCountryPtr country(const char* code, const char* name, qint64 players) {
    ListCountryPtr c =
        ListCountry::fromDictionary(QJsonObject{{"countryCode", code}, {"nbPlayers", players}});
    c->setDisplayName(QString::fromLatin1(name));
    return c;
}

// A country without a display name shows up as an empty string, so the result keeps one entry per
// country and a missing name fails the comparison visibly.
QStringList names(const QList<ListCountryPtr>& list) {
    QStringList out;
    for (const ListCountryPtr& c : list)
        out << c->displayName().value_or(QString());
    return out;
}

} // namespace

// The community menu's rows and the rules of the connected-players and countries lists.
class TestPlayerLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only a count of exactly 1 takes the singular key; 0 uses the plural, like 2 and above.
    void connectedRow_data() {
        QTest::addColumn<qint64>("connected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0ll << "connectedPlayers"
                              << " Players online (0)";
        QTest::newRow("one") << 1ll << "connectedPlayer"
                             << " Player online (1)";
        QTest::newRow("two") << 2ll << "connectedPlayers"
                             << " Players online (2)";
        QTest::newRow("thousands") << 1234ll << "connectedPlayers"
                                   << " Players online (1,234)";
    }
    // The row is checked twice, once against text composed from the key and formatInt, and once
    // against a literal. The first shows that the right key was chosen; the second catches a
    // changed wording that the first would follow without complaint.
    void connectedRow() {
        QFETCH(qint64, connected);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        CommunityMenu::Counters c;
        c.connected = connected;
        const Pieces row = CommunityMenu::textForRow(0, c);
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.first().style, Style::A);
        // The count takes the locale's grouping, inside the parentheses.
        QCOMPARE(row.first().text, QStringLiteral(" %1 (%2)").arg(L(key), formatInt(connected)));
        // A title over the menu, beside "Community": it reads as one, not as the middle of a phrase.
        QCOMPARE(row.first().text, shown);
    }

    // With no friend connected the row is a single piece with no count. With 2, the words gain a
    // trailing blank and "(2)" becomes a piece of its own, because it has a different style.
    void friendsRow() {
        CommunityMenu::Counters c;
        QCOMPARE(CommunityMenu::textForRow(4, c),
                 (Pieces{{QStringLiteral(" ") + L("My friends"), Style::C}}));
        c.connectedFriends = 2;
        QCOMPARE(CommunityMenu::textForRow(4, c),
                 (Pieces{{QStringLiteral(" ") + L("My friends") + QStringLiteral(" "), Style::C},
                         {QStringLiteral("(2)"), Style::D}}));
    }

    void counterRows() {
        // The values are positional, so they depend on the order in which Counters declares its
        // fields: the second, third and fourth supply rows 6, 7 and 8. Reordering the fields would
        // silently feed the wrong rows.
        CommunityMenu::Counters c{5000, 12, 3456, 7, 0};
        // Plain digits, never grouped, in the bold style before the words.
        QCOMPARE(CommunityMenu::textForRow(6, c).first(),
                 (CommunityMenu::Piece{QStringLiteral("12"), Style::B}));
        // 3456 stays without a separator here, unlike the connected count in row 0, where 1234 is
        // shown as "1,234".
        QCOMPARE(plain(CommunityMenu::textForRow(7, c)), QStringLiteral("3456 ") + L("activePlayers"));
        QCOMPARE(plain(CommunityMenu::textForRow(8, c)), QStringLiteral("7 ") + L("defisencours"));
        // Row 5 is a heading: it begins with a blank and shows no number, whatever the counters
        // hold.
        QCOMPARE(plain(CommunityMenu::textForRow(5, c)), QStringLiteral(" ") + L("Community"));
    }

    // The count of duels reads right for one as for many.
    void countedRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no duel") << 8 << 0ll << "0 challenges in progress";
        QTest::newRow("one duel") << 8 << 1ll << "1 challenge in progress";
        QTest::newRow("two duels") << 8 << 2ll << "2 challenges in progress";
        QTest::newRow("one country") << 6 << 1ll << "1 country";
        QTest::newRow("many countries") << 6 << 12ll << "12 countries";
        QTest::newRow("one active player") << 7 << 1ll << "1 active player";
        QTest::newRow("many active players") << 7 << 1500ll << "1500 active players";
    }
    void countedRows() {
        QFETCH(int, row);
        QFETCH(qint64, count);
        QFETCH(QString, shown);
        // The conditional below yields a reference to one field, so the count lands in the counter
        // that feeds the tested row and the others keep their defaults. Any row other than 6 or 7
        // falls through to the duels, so a new counted row needs its own branch.
        CommunityMenu::Counters c;
        (row == 6 ? c.countries : row == 7 ? c.activePlayers : c.duels) = count;
        // The first piece must be the digits alone, so the blank in "1 country" belongs to the
        // second piece.
        const Pieces pieces = CommunityMenu::textForRow(row, c);
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces.first(), (CommunityMenu::Piece{QString::number(count), Style::B}));
        QCOMPARE(pieces.last().style, Style::C);
        QCOMPARE(plain(pieces), shown);
    }

    // Collects the answers for all rows and compares whole lists, so a row wrongly added fails
    // just as a missing one does. Rows 0 and 5 are the 30-high headings; row 7 has a separator
    // although it cannot be selected, and row 8 has neither. The nine heights also fix kRows at 9.
    void rowKinds() {
        QList<int> selectable;
        QList<int> separated;
        QList<int> heights;
        for (int row = 0; row < CommunityMenu::kRows; ++row) {
            if (CommunityMenu::isSelectable(row))
                selectable << row;
            if (CommunityMenu::drawsSeparator(row))
                separated << row;
            heights << CommunityMenu::heightOfRow(row);
        }
        QCOMPARE(selectable, (QList<int>{1, 2, 3, 4, 6}));
        QCOMPARE(separated, (QList<int>{1, 2, 3, 4, 6, 7}));
        QCOMPARE(heights, (QList<int>{30, 42, 42, 42, 42, 30, 42, 42, 42}));
    }

    void contents() {
        using Kind = CommunityMenu::ContentKind;
        // Every row receives the same series and country, so a field left unset shows that the row
        // ignores it, not that it was missing.
        const auto at = [](int row) {
            return CommunityMenu::contentForRow(row, QStringLiteral("S05"), QStringLiteral("FR"));
        };
        QCOMPARE(at(1).kind, Kind::connectedPlayers);
        QVERIFY(!at(1).serie && !at(1).countryCode && !at(1).myFriends);
        QCOMPARE(at(2).type, 1);
        QCOMPARE(at(2).countryCode, std::optional<QString>(QStringLiteral("FR")));
        QCOMPARE(at(3).serie, std::optional<QString>(QStringLiteral("S05")));
        QVERIFY(!at(3).myFriends);
        // The friends row is not narrowed by series even though one is supplied; the flag and type
        // 2 set it apart from row 3.
        QVERIFY(at(4).myFriends && !at(4).serie && at(4).type == 2);
        QCOMPARE(at(6).kind, Kind::countries);
        // Besides the headings and the rows that only show a count, 9 lies one past the last row
        // and must also give no content instead of failing.
        for (int row : {0, 5, 7, 8, 9})
            QCOMPARE(at(row).kind, Kind::none);
    }

    // An absent filter stays absent, so "no filter" is never turned into an empty code. "S05R" is
    // reduced to "S05", while "S1", shorter than three characters, passes through whole. The
    // country code "00" is replaced by "US" and "FR" is left alone.
    void filters() {
        QCOMPARE(PlayerListRules::seriesFilter(std::nullopt), std::nullopt);
        QCOMPARE(PlayerListRules::seriesFilter(QStringLiteral("S05R")),
                 std::optional<QString>(QStringLiteral("S05")));
        QCOMPARE(PlayerListRules::seriesFilter(QStringLiteral("S1")),
                 std::optional<QString>(QStringLiteral("S1")));
        QCOMPARE(PlayerListRules::countryFilter(QStringLiteral("00")),
                 std::optional<QString>(QStringLiteral("US")));
        QCOMPARE(PlayerListRules::countryFilter(QStringLiteral("FR")),
                 std::optional<QString>(QStringLiteral("FR")));
        QCOMPARE(PlayerListRules::countryFilter(std::nullopt), std::nullopt);
    }

    // The margin is taken from both sides before the limit of 400 applies: 410 - 2 * 10 gives 390,
    // while 900 is capped at 400. A view narrower than the limit is filled completely.
    void tableWidth_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("table");
        QTest::newRow("narrow") << 300 << 0 << 300;
        QTest::newRow("exact") << 400 << 0 << 400;
        QTest::newRow("wide") << 900 << 0 << 400;
        QTest::newRow("margins") << 410 << 10 << 390;
    }
    void tableWidth() {
        QFETCH(int, view);
        QFETCH(int, margin);
        QFETCH(int, table);
        QCOMPARE(PlayerListRules::tableWidth(view, 400, margin), table);
    }

    void sorting() {
        // The lower-case "austria" is deliberate: by character code it would sort after "United
        // States", so its first place shows that case is ignored. France and Belgium share the
        // count 3 and stand in reverse alphabetical order, which reveals whether a tie falls back
        // on the name.
        const QList<ListCountryPtr> list{country("FR", "France", 3), country("AT", "austria", 10),
                                         country("BE", "Belgium", 3), country("US", "United States", 40)};
        QCOMPARE(names(PlayerListRules::sorted(list, PlayerListRules::kByName)),
                 (QStringList{"austria", "Belgium", "France", "United States"}));
        // Equal counts keep their order.
        QCOMPARE(names(PlayerListRules::sorted(list, PlayerListRules::kByPlayers)),
                 (QStringList{"United States", "austria", "France", "Belgium"}));
        // The arrow marks only the column that is sorted, and the other legend stays bare. The
        // same arrow is used for both, although names run upwards and player counts downwards.
        const auto byName = PlayerListRules::legends(PlayerListRules::kByName);
        const auto byPlayers = PlayerListRules::legends(PlayerListRules::kByPlayers);
        QCOMPARE(byName.country, L("Country") + QStringLiteral(" \u25BC"));
        QCOMPARE(byName.players, L("Joueurs"));
        QCOMPARE(byPlayers.country, L("Country"));
        QCOMPARE(byPlayers.players, L("Joueurs") + QStringLiteral(" \u25BC"));
    }

    // Checking both ends and one inner position ties the ladder to its indexes: TOP sits at 0, S11
    // at 11 and SNC at 12, which makes 13 codes.
    void seriesLadder() {
        const QStringList codes = PlayerListRules::seriesCodes();
        QCOMPARE(codes.size(), 13);
        QCOMPARE(codes.first(), QStringLiteral("TOP"));
        QCOMPARE(codes.at(11), QStringLiteral("S11"));
        QCOMPARE(codes.last(), QStringLiteral("SNC"));
    }
};

// Texts, styles, heights and widths are compared as plain values, so no GUI application is needed
// to run these tests.
QTEST_GUILESS_MAIN(TestPlayerLists)
#include "tst_playerlists.moc"
