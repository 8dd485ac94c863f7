/*
 * Checks the seating model: seats 0 to 3 are North, East, South and West, and positions 0 to 3 are
 * top, right, bottom and left as a given viewer sees them. Tables come from seated(), from a JSON
 * dictionary or from Table::initForLin(), and the tests ask them for seats, partners, labels and
 * player counts. The user's own id comes from SessionInfo, which is global and is reset after each
 * test. Series names and timestamps from BridgeUtils are checked at the end.
 */
#include "model/BridgeUtils.h"
#include "model/SessionInfo.h"
#include "model/Table.h"
#include "platform/Localization.h"

#include <QJsonObject>
#include <QtTest>

using namespace qv;

namespace {
// Players 10 (North), 11 (East), 12 (South), 13 (West).
TablePtr seated(qint64 humans = 0) {
    auto table = std::make_shared<Table>(7);
    for (qint64 seat = 0; seat < 4; ++seat) {
        table->getPlayer(seat)->setPlayerID(10 + seat);
        // Type 0 is a human and 1 a robot. The humans fill the seats from North on, so seated(1)
        // has only North as a human and seated(4) has no robot.
        table->getPlayer(seat)->setType(seat < humans ? 0 : 1);
    }
    return table;
}
} // namespace

class TestTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The labels and series names below are compared with English literals, so the language must
    // not depend on the machine.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }
    // Some tests install an own player id. Left in place, it would become the myPlayerID() of
    // tables read by later tests.
    void cleanup() { SessionInfo::reset(); }

    void seatsAtPositions_data() {
        QTest::addColumn<qint64>("viewer");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<QList<qint32>>("seats"); // at top, right, bottom, left

        // The viewer sits at the bottom, so position p shows seat (viewer's seat + p + 2) mod 4.
        // For North, seat 0, this gives 2, 3, 0, 1. Inverting turns the table by two more seats,
        // which puts the viewer at the top.
        QTest::newRow("North") << qint64(10) << false << QList<qint32>{2, 3, 0, 1};
        QTest::newRow("East") << qint64(11) << false << QList<qint32>{3, 0, 1, 2};
        QTest::newRow("South") << qint64(12) << false << QList<qint32>{0, 1, 2, 3};
        QTest::newRow("West") << qint64(13) << false << QList<qint32>{1, 2, 3, 0};
        QTest::newRow("South inverted") << qint64(12) << true << QList<qint32>{2, 3, 0, 1};
        QTest::newRow("West inverted") << qint64(13) << true << QList<qint32>{3, 0, 1, 2};
        // A viewer who is not at the table gets seat 0 in all four positions, or seat 2 when
        // inverted, and not -1.
        QTest::newRow("not seated") << qint64(99) << false << QList<qint32>{0, 0, 0, 0};
        QTest::newRow("not seated inverted") << qint64(99) << true << QList<qint32>{2, 2, 2, 2};
    }

    void seatsAtPositions() {
        QFETCH(qint64, viewer);
        QFETCH(bool, invert);
        QFETCH(QList<qint32>, seats);
        const TablePtr table = seated();
        for (qint32 position = 0; position < 4; ++position) {
            QCOMPARE(table->playerAtPosition(position, viewer, invert), seats.at(position));
            // Every seat shown goes back to the first position showing it.
            QCOMPARE(table->playerAtPosition(table->positionForPlayer(seats.at(position), viewer, invert),
                                             viewer, invert),
                     seats.at(position));
        }
    }

    void positionsOfSeats() {
        const TablePtr table = seated();
        // Follows from the "West" row above: its seats are 1, 2, 3, 0, so North is found at
        // position 3, the left.
        QCOMPARE(table->positionForPlayer(0, 13, false), 3);
        QCOMPARE(table->positionForPlayer(2, 12, true), 0);
        // Player 99 is not seated and sees seat 0 everywhere; the first of these positions is
        // returned. Seat 1 appears nowhere for that viewer, hence -1 in the next line.
        QCOMPARE(table->positionForPlayer(0, 99, false), 0);
        QCOMPARE(table->positionForPlayer(1, 99, false), -1);
        QCOMPARE(table->playerAtPosition(4, 12, false), -1);
        QCOMPARE(table->playerAtPosition(4, 12, true), 0);
        // A table without players has no seat to show, so the seat is -1 and the label has no
        // value.
        Table empty;
        empty.setPlayers({});
        QCOMPARE(empty.playerAtPosition(0, 12, false), -1);
        QVERIFY(!empty.stringForPlayer(0, 12, false));
    }

    void seatArithmetic() {
        // Seats run in a circle: after 3 comes 0, and before 0 comes 3. A partner sits two seats
        // on, and 4 is refused because it is not a seat.
        QCOMPARE(Table::nextPlayerForPlayer(3), 0);
        QCOMPARE(Table::nextPlayerForPlayer(1), 2);
        QCOMPARE(Table::previousPlayerForPlayer(0), 3);
        QCOMPARE(Table::partnerForPlayer(1), 3);
        QCOMPARE(Table::partnerForPlayer(4), -1);
    }

    void fromDictionary() {
        // Only the first callback is filled; it supplies the own player id, 13. The dictionary
        // does not carry that id, so without this the table would report 0.
        SessionInfo::install({[] { return std::optional<qint64>(13); }, {}, {}});
        const QJsonObject d{
            {"tableID", 4567},
            {"leaderID", 13},
            {"playerNorth", QJsonObject{{"pseudo", "nora"}, {"playerID", 10}, {"type", 0}, {"avatar", true}}},
            {"playerEast", QJsonValue::Null},
            {"playerSouth", QJsonObject{{"pseudo", QJsonValue::Null}, {"playerID", 12}, {"playerStatus", 3}}},
            {"playerWest", QJsonObject{{"pseudo", "wendy"}, {"playerID", 13}, {"type", 0}}}};
        const TablePtr table = Table::fromDictionary(d);
        QCOMPARE(table->ID(), 4567);
        QCOMPARE(table->leaderID(), 13);
        QCOMPARE(table->myPlayerID(), 13);
        // The own id and the leader's id are both 13, which makes this player the admin.
        QVERIFY(table->playerIsAdmin());
        QCOMPARE(table->getPlayer(0)->pseudo(), std::optional<QString>(QStringLiteral("nora")));
        QVERIFY(table->playerHasAvatar(10));
        // Player 13 is seated but has no avatar entry, and player 55 is not at the table. Both
        // answers are simply false.
        QVERIFY(!table->playerHasAvatar(13));
        QVERIFY(!table->playerHasAvatar(55));
        QCOMPARE(table->getPlayer(1)->playerID(), -1); // null leaves a plain player
        QCOMPARE(table->getPlayer(1)->type(), -1);
        QVERIFY(!table->getPlayer(2)->pseudo());
        QCOMPARE(table->getPlayer(2)->playerStatus(), 3);
        // North and West have type 0. South is sent without a type, stays at -1 and is not
        // counted, although it has a normal id.
        QCOMPARE(table->numHumanPlayer(), 2);
        QVERIFY(table->isMultiplayer());
        QCOMPARE(table->partnerID(), -1); // East is a plain player
        QCOMPARE(table->getPlayerWithID(12), table->getPlayer(2));
        QCOMPARE(table->playerForPlayerID(13), 3);
        // An index beyond the four seats gives a null pointer, so callers must check it before
        // use.
        QVERIFY(!table->getPlayer(4));

        // With an empty dictionary the table id is -1 but the leader is 0, so the two "unknown"
        // values differ. The own id still comes from the session.
        const TablePtr bare = Table::fromDictionary({});
        QCOMPARE(bare->ID(), -1);
        QCOMPARE(bare->leaderID(), 0);
        QCOMPARE(bare->myPlayerID(), 13);
        SessionInfo::reset();
        QCOMPARE(Table::fromDictionary({})->myPlayerID(), 0);
    }

    void playerIds() {
        // The literal 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it is already
        // ...992 before the table reads it. The type of South is 2^32 + 5, whose low 32 bits are
        // 5.
        const QJsonObject d{{"playerNorth", QJsonObject{{"playerID", 9007199254740993.0}}},
                            {"playerEast", QJsonObject{{"playerID", -4}}},
                            {"playerSouth", QJsonObject{{"playerID", "12"}, {"type", 4294967296.0 + 5}}}};
        const TablePtr table = Table::fromDictionary(d);
        QCOMPARE(table->getPlayer(0)->playerID(), qint64(9007199254740992));
        QCOMPARE(table->getPlayer(1)->playerID(), -4); // a robot
        QCOMPARE(table->getPlayer(2)->playerID(), -1); // not a number
        QCOMPARE(table->getPlayer(2)->type(), 5);      // read as a 32-bit integer
    }

    void robotPartner() {
        // Robots have ids below zero, and only -1 stands for no player. Code that took every
        // negative id as missing would lose the partner -2 expected here.
        SessionInfo::install({[] { return std::optional<qint64>(12); }, {}, {}});
        const QJsonObject d{
            {"playerNorth", QJsonObject{{"pseudo", "Robot North"}, {"playerID", -2}, {"type", 1}}},
            {"playerEast", QJsonObject{{"pseudo", "Robot East"}, {"playerID", -3}, {"type", 1}}},
            {"playerSouth", QJsonObject{{"pseudo", "sam"}, {"playerID", 12}, {"type", 0}}},
            {"playerWest", QJsonObject{{"pseudo", "Robot West"}, {"playerID", -4}, {"type", 1}}}};
        const TablePtr table = Table::fromDictionary(d);
        QCOMPARE(table->playerForPlayerID(-2), 0);
        QCOMPARE(table->playerForPlayerID(-4), 3);
        QCOMPARE(table->partnerID(), -2);
        QCOMPARE(table->partnerPseudo(), QStringLiteral("Robot North"));
        // A robot viewer sees its own seat at the bottom.
        QCOMPARE(table->playerAtPosition(2, -3, false), 1);
    }

    void partner() {
        const TablePtr table = seated();
        table->getPlayer(0)->setPseudo(QStringLiteral("nora"));
        table->setMyPlayerID(12);
        // Player 12 is South, seat 2, so the partner is seat 0, North, with id 10.
        QCOMPARE(table->partnerID(), 10);
        QCOMPARE(table->partnerPseudo(), QStringLiteral("nora"));
        // When the own player is not seated, the partner id is 0. The -1 in fromDictionary() is a
        // different case: there the partner's seat exists but holds a plain player.
        table->setMyPlayerID(99);
        QCOMPARE(table->partnerID(), 0);
        QCOMPARE(table->partnerPseudo(), QString());
        QVERIFY(!table->playerIsAdmin());
    }

    void labels() {
        const TablePtr robots = seated(1);
        // Without a pseudo the label is the full seat name, even for North, who is the human at
        // this table.
        QCOMPARE(robots->stringForPlayer(0, 12, false), std::optional<QString>(QStringLiteral("North")));
        QCOMPARE(Table::initForLin()->stringForPlayer(1, -10, false),
                 std::optional<QString>(QStringLiteral("East")));

        const TablePtr humans = seated(4);
        humans->getPlayer(0)->setPseudo(QStringLiteral("abcdefghijklmnopqrst")); // 20 units
        humans->getPlayer(1)->setPseudo(QStringLiteral("abcdefghijklmnop"));     // 16 units
        // A label is the seat's initial, a hyphen and the pseudo. Pseudos of up to 16 units stay
        // whole; the one with 20 is cut to 15 and gets a dot, which makes 16 again.
        QCOMPARE(humans->stringForPlayer(0, 12, false),
                 std::optional<QString>(QStringLiteral("N-abcdefghijklmno.")));
        QCOMPARE(humans->stringForPlayer(1, 12, false),
                 std::optional<QString>(QStringLiteral("E-abcdefghijklmnop")));
        QCOMPARE(humans->stringForPlayer(2, 12, false), std::optional<QString>(QStringLiteral("South")));
        QVERIFY(!humans->stringForPlayer(5, 12, false));
    }

    void linTable() {
        // This table comes with fixed ids: -9 for North, -8 for East, -10 for South and -7 for
        // West. South is the own player, so -10 as viewer sees the usual layout with South at the
        // bottom.
        const TablePtr table = Table::initForLin();
        QCOMPARE(table->ID(), 0);
        QCOMPARE(table->myPlayerID(), -10);
        QCOMPARE(table->playerForPlayerID(-10), 2);
        QCOMPARE(table->getPlayer(0)->playerID(), -9);
        QCOMPARE(table->getPlayer(1)->playerID(), -8);
        QCOMPARE(table->getPlayer(3)->playerID(), -7);
        QCOMPARE(table->numHumanPlayer(), 0);
        QCOMPARE(table->playerAtPosition(2, -10, false), 2);
        QCOMPARE(table->partnerID(), -9);
    }

    void plainPlayer() {
        // These are also the values a seat keeps when its JSON entry is null, as East does in
        // fromDictionary().
        const GamePlayer player;
        QVERIFY(!player.pseudo() && !player.lang() && !player.countryCode());
        QCOMPARE(player.playerID(), -1);
        QCOMPARE(player.type(), -1);
        QCOMPARE(player.playerStatus(), -1);
        QVERIFY(!player.avatar() && !player.connected());
    }

    void serieNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("elite") << "TOP"
                               << "Elite";
        QTest::newRow("SNC") << "SNC"
                             << "Unranked";
        QTest::newRow("SNO") << "SNO"
                             << "Unranked";
        // The number loses its leading zero. Codes run from S01 to S11, and the rows S00 and S12
        // just outside give no name.
        QTest::newRow("S01") << "S01"
                             << "Series 1";
        QTest::newRow("S11") << "S11"
                             << "Series 11";
        // A final R marks the reserve group of the series.
        QTest::newRow("S05R") << "S05R"
                              << "Series 5 reserve";
        QTest::newRow("S12") << "S12"
                             << "";
        QTest::newRow("S00") << "S00"
                             << "";
        QTest::newRow("lower case") << "s05"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
        // Kept apart because a pattern ending in "$" would let a final line break through. The
        // code has to match as a whole, and in upper case.
        QTest::newRow("trailing line break") << "S05\n"
                                             << "";
    }

    void serieNames() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        // An empty expected name stands for none.
        QCOMPARE(BridgeUtils::localizedSerieName(code),
                 name.isEmpty() ? std::optional<QString>() : std::optional<QString>(name));
    }

    void timestamps() {
        // Timestamps are milliseconds since 1970 in UTC: 86,400,000 is 24 * 3600 * 1000, exactly
        // one day, hence midnight on 2 January.
        QCOMPARE(BridgeUtils::dateForTimestamp(86400000.0),
                 std::optional<QDateTime>(QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC)));
        QCOMPARE(BridgeUtils::dateForTimestamp(std::nullopt), std::nullopt);
        // NaN is no point in time and gives no date, the same as a missing timestamp.
        QCOMPARE(BridgeUtils::dateForTimestamp(qQNaN()), std::nullopt);
        // The part below one second survives: 1500 stays 1500 and is not cut to whole seconds.
        QCOMPARE(BridgeUtils::dateForTimestamp(1500.0)->toMSecsSinceEpoch(), 1500);
    }
};

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
