/*
 * Checks how chat rooms and chat messages are read from server dictionaries and what they derive
 * from their fields. Both readers put up with missing keys and wrong types by falling back to
 * defaults, and many tests pin down which default that is. The rest covers derived values, such as
 * a room's display name and other participant, equality by ID, and merging a server copy into a
 * local message. RecordingSession supplies the signed-in player where a result depends on it.
 */
#include "SessionRecordsFixture.h"

#include "records/ChatMessage.h"
#include "records/ChatRoom.h"
#include "records/PlayerInfo.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Returns an optional because the records' date getters do, so QCOMPARE gets the same type on both
// sides.
std::optional<QDateTime> ms(qint64 value) {
    return QDateTime::fromMSecsSinceEpoch(value, Qt::UTC);
}

// Turns a missing date into the word none, so that a table column of plain text can tell it apart
// from the epoch, which reads 0.
QString dateText(const std::optional<QDateTime>& date) {
    return date ? QString::number(date->toMSecsSinceEpoch()) : QStringLiteral("none");
}

// A QSet has no fixed order, so the IDs are sorted before they are compared with a list.
QList<qint64> sortedIDs(const QSet<qint64>& ids) {
    QList<qint64> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestChatRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void roomReadsEveryKey() {
        const auto room = ChatRoom::fromDictionary(qv::test::json(R"({
            "ID": "r1", "name": "Bridge club", "nameTemplate": "general", "updateDate": 1500000000123,
            "lastMessage": {"ID": "m9", "body": "hi", "chatroomID": "r1"},
            "participants": [{"playerID": 4, "pseudo": "Ann"}, {"playerID": 5, "pseudo": "Bob"}],
            "nbUnreadMessages": 3, "type": "GROUP", "muted": true, "imageID": "pic",
            "administrators": [4], "available": false, "temporary": true, "lng": "fr"})"));
        QCOMPARE(room->ID(), QStringLiteral("r1"));
        QCOMPARE(room->name(), std::optional<QString>("Bridge club"));
        QCOMPARE(room->nameTemplate(), std::optional<QString>("general"));
        QCOMPARE(room->updateDate(), ms(1500000000123));
        QVERIFY(room->lastMessage());
        QCOMPARE(room->lastMessage()->body(), std::optional<QString>("hi"));
        QCOMPARE(room->participants().size(), 2);
        QCOMPARE(room->participants().at(1)->pseudo(), std::optional<QString>("Bob"));
        QCOMPARE(room->nbUnreadMessages(), 3);
        // The server sends the type as upper-case text, which is mapped to the enumeration.
        QCOMPARE(room->type(), ChatRoom::ChatRoomType::group);
        QVERIFY(room->muted());
        QCOMPARE(room->imageID(), std::optional<QString>("pic"));
        QVERIFY(room->isAdministrator(4));
        // Player 5 takes part in the room but is not listed as an administrator, so taking part is
        // not enough.
        QVERIFY(!room->isAdministrator(5));
        // Never read from the server.
        QVERIFY(room->available());
        QVERIFY(!room->temporary());
        QVERIFY(!room->lng());
    }

    // A value of the wrong type is treated like a missing one, never converted: the ID 7 does not
    // become the text 7, and muted stays false for the number 1.
    void roomKeysOfAnotherTypeKeepTheirDefaults() {
        const auto room = ChatRoom::fromDictionary(qv::test::json(R"({
            "ID": 7, "name": 3, "nbUnreadMessages": 1.5, "muted": 1, "type": 2, "lastMessage": "m",
            "participants": {}, "administrators": "1"})"));
        QCOMPARE(room->ID(), QString());
        QVERIFY(!room->name());
        // 1.5 is dropped as a whole rather than cut to 1, so a count must be a whole number to be
        // read.
        QCOMPARE(room->nbUnreadMessages(), 0);
        QVERIFY(!room->muted());
        // The number 2 is not taken as a position in the enumeration; only the text form names a
        // type.
        QCOMPARE(room->type(), ChatRoom::ChatRoomType::undefined);
        QVERIFY(!room->lastMessage());
        QVERIFY(room->participants().isEmpty());
        QVERIFY(room->administrators().isEmpty());
        // Rooms without an ID are all the same room.
        QVERIFY(room->isEqual(*ChatRoom::fromDictionary({})));
    }

    void roomUpdateDate_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("expected");
        // A missing date and a zero date differ here: no usable number gives the epoch, while a
        // number that comes to 0 gives no date at all.
        QTest::newRow("missing: the epoch") << R"({})"
                                            << "0";
        QTest::newRow("null: the epoch") << R"({"updateDate": null})"
                                         << "0";
        QTest::newRow("text: the epoch") << R"({"updateDate": "1500000000123"})"
                                         << "0";
        QTest::newRow("zero: none") << R"({"updateDate": 0})"
                                    << "none";
        // A fraction below one millisecond is handled like 0, so it gives no date either.
        QTest::newRow("below one: none") << R"({"updateDate": 0.6})"
                                         << "none";
        QTest::newRow("milliseconds kept") << R"({"updateDate": 1500000000123})"
                                           << "1500000000123";
        // Only zero means none; a negative number is a valid date before 1970.
        QTest::newRow("before the epoch") << R"({"updateDate": -1000})"
                                          << "-1000";
    }
    void roomUpdateDate() {
        QFETCH(QString, dictionary);
        QFETCH(QString, expected);
        QCOMPARE(dateText(ChatRoom::fromDictionary(parse(dictionary))->updateDate()), expected);
    }

    void roomType_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("expected");
        QTest::newRow("UNDEFINED") << "UNDEFINED" << int(ChatRoom::ChatRoomType::undefined);
        QTest::newRow("SINGLE") << "SINGLE" << int(ChatRoom::ChatRoomType::single);
        QTest::newRow("GROUP") << "GROUP" << int(ChatRoom::ChatRoomType::group);
        QTest::newRow("TEAM") << "TEAM" << int(ChatRoom::ChatRoomType::team);
        QTest::newRow("LIVE") << "LIVE" << int(ChatRoom::ChatRoomType::live);
        QTest::newRow("TOURNAMENT") << "TOURNAMENT" << int(ChatRoom::ChatRoomType::tournament);
        // The names are matched with their case, and an unknown name falls back to undefined
        // instead of failing.
        QTest::newRow("lower case") << "group" << int(ChatRoom::ChatRoomType::undefined);
        QTest::newRow("unknown") << "PRIVATE" << int(ChatRoom::ChatRoomType::undefined);
    }
    void roomType() {
        QFETCH(QString, raw);
        QFETCH(int, expected);
        const auto room = ChatRoom::fromDictionary({{"type", raw}});
        QCOMPARE(int(room->type()), expected);
        // The way back to text is checked only for known types, because undefined also stands for
        // texts such as PRIVATE that it cannot give back.
        if (room->type() != ChatRoom::ChatRoomType::undefined)
            QCOMPARE(ChatRoom::typeRawValue(room->type()), raw);
    }

    void roomListsAreTakenWhole_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QList<qint64>>("administrators");
        QTest::addColumn<int>("participants");
        // Administrators are kept as a set, so [1, 2, 2] leaves 1 and 2.
        QTest::newRow("duplicates collapse")
            << R"({"administrators": [1, 2, 2]})" << QList<qint64>{1, 2} << 0;
        // One bad element discards the whole list: [1, "2"] gives an empty set and not just 1. The
        // same holds for the participants below.
        QTest::newRow("a text spoils the set") << R"({"administrators": [1, "2"]})" << QList<qint64>{} << 0;
        QTest::newRow("a fraction spoils the set")
            << R"({"administrators": [1, 2.5]})" << QList<qint64>{} << 0;
        QTest::newRow("players") << R"({"participants": [{"playerID": 1}, {"playerID": 2}]})"
                                 << QList<qint64>{} << 2;
        QTest::newRow("a non-object spoils the players")
            << R"({"participants": [{"playerID": 1}, 3]})" << QList<qint64>{} << 0;
    }
    void roomListsAreTakenWhole() {
        QFETCH(QString, dictionary);
        QFETCH(QList<qint64>, administrators);
        QFETCH(int, participants);
        const auto room = ChatRoom::fromDictionary(parse(dictionary));
        QCOMPARE(sortedIDs(room->administrators()), administrators);
        QCOMPARE(room->participants().size(), participants);
    }

    void roomNameTemplate_data() {
        // QVariant columns let a cell be absent: an invalid variant stands for no value, while
        // QVariant("") stands for a value that is an empty text.
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("nameTemplate");
        QTest::addColumn<QVariant>("displayName");
        QTest::addColumn<QVariant>("dealIndex");
        const QVariant none;
        QTest::newRow("no template: the name") << QVariant("Club") << none << QVariant("Club") << none;
        QTest::newRow("no name, no template") << none << none << none << none;
        // The template wins over the name: Club is ignored, and the number after the colon is both
        // put into the text and returned as the deal index.
        QTest::newRow("deal 7") << QVariant("Club") << QVariant("deal_comment:7")
                                << QVariant(LF(QStringLiteral("commentsOnDeal"), qint64(7)))
                                << QVariant(qint64(7));
        // A deal template without a readable number gives an empty text, not a missing one, and no
        // deal index.
        QTest::newRow("deal without number") << none << QVariant("deal_comment") << QVariant("") << none;
        QTest::newRow("deal not a number") << none << QVariant("deal_comment:x") << QVariant("") << none;
        // The number must follow the colon directly; a space before it makes it unreadable.
        QTest::newRow("deal with spaces") << none << QVariant("deal_comment: 7") << QVariant("") << none;
        // Whatever follows the colon is ignored for the general template, and there is no deal
        // index.
        QTest::newRow("general") << none << QVariant("general:anything")
                                 << QVariant(L(QStringLiteral("commentsGeneral"))) << none;
        // An unknown template still hides the name, so the result is an empty text and not Club.
        QTest::newRow("other template") << QVariant("Club") << QVariant("team:4") << QVariant("") << none;
    }
    void roomNameTemplate() {
        QFETCH(QVariant, name);
        QFETCH(QVariant, nameTemplate);
        QFETCH(QVariant, displayName);
        QFETCH(QVariant, dealIndex);
        // Keeps the difference between absent and empty when a cell is turned into an optional;
        // toString() alone would make both an empty text.
        const auto optionalText = [](const QVariant& v) {
            return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        ChatRoom room;
        room.setName(optionalText(name));
        room.setNameTemplate(optionalText(nameTemplate));
        QCOMPARE(room.displayName(), optionalText(displayName));
        QCOMPARE(room.commentedDealIndex(),
                 dealIndex.isValid() ? std::optional<qint64>(dealIndex.toLongLong()) : std::nullopt);
    }

    void roomOtherParticipant_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<qint64>>("participants");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<qint64>("expected"); // -1: none
        // The signed-in player is 10, so the other one is 20 whichever of them comes first in the
        // list.
        QTest::newRow("single") << "SINGLE" << QList<qint64>{10, 20} << true << qint64(20);
        QTest::newRow("single, other first") << "SINGLE" << QList<qint64>{20, 10} << true << qint64(20);
        // Only a room of type SINGLE has an other participant, even if a group happens to have two
        // members.
        QTest::newRow("group") << "GROUP" << QList<qint64>{10, 20} << true << qint64(-1);
        // With both entries being the signed-in player, nobody is left over.
        QTest::newRow("single with myself twice") << "SINGLE" << QList<qint64>{10, 10} << true << qint64(-1);
        // Without a signed-in player neither entry can be called the other one, so there is no
        // result.
        QTest::newRow("single, nobody signed in") << "SINGLE" << QList<qint64>{10, 20} << false << qint64(-1);
    }
    void roomOtherParticipant() {
        QFETCH(QString, type);
        QFETCH(QList<qint64>, participants);
        QFETCH(bool, signedIn);
        QFETCH(qint64, expected);
        // Answers the question of who is signed in for as long as it lives, so it has to outlast
        // the calls on the room. Its destructor resets the session information, so the next row
        // starts without a player.
        RecordingSession session;
        if (signedIn) {
            // Setting the player after construction works because the installed function reads
            // this field each time it is asked.
            session.player = PlayerInfo::create();
            session.player->setPlayerID(10);
        }
        QJsonArray players;
        for (qint64 id : participants)
            players.append(QJsonObject{{"playerID", id}});
        const auto room = ChatRoom::fromDictionary({{"type", type}, {"participants", players}});
        const QVPlayerLightPtr other = room->otherParticipant();
        QCOMPARE(other ? other->playerID() : qint64(-1), expected);
        // True just in the rows where 20 is the other participant; a group that contains 20 does
        // not count as a chat with that player.
        QCOMPARE(room->isChatWithPlayer(20), expected == 20);
        QVERIFY(!room->isChatWithPlayer(-1));
    }

    void messageReadsEveryKey() {
        const auto m = ChatMessage::fromDictionary(qv::test::json(R"({
            "ID": "m1", "date": 1500000000123, "body": "hello", "type": "PLAYER",
            "author": {"playerID": 4, "pseudo": "Ann", "avatar": true}, "read": true, "chatroomID": "r1",
            "gameID": "g1", "liveID": 77, "mediaID": "pic", "mediaSize": "640x480", "tempID": "t1",
            "quotedMessage": {"ID": "m0", "quotedMessage": {"ID": "m-1", "body": "root"}},
            "distributionStatus": true, "ignoredURL": ["a"]})"));
        QCOMPARE(m->ID(), QStringLiteral("m1"));
        QCOMPARE(m->date(), ms(1500000000123));
        QCOMPARE(m->body(), std::optional<QString>("hello"));
        QCOMPARE(m->type(), QStringLiteral("PLAYER"));
        QVERIFY(m->author());
        // The author is read as a player record of its own, nested in the message.
        QCOMPARE(m->author()->pseudo(), std::optional<QString>("Ann"));
        QVERIFY(m->read());
        QCOMPARE(m->chatroomID(), QStringLiteral("r1"));
        QCOMPARE(m->gameID(), std::optional<QString>("g1"));
        // The server's key for this field is liveID, which the getter's name does not show.
        QCOMPARE(m->qvtvEventID(), 77);
        QCOMPARE(m->mediaID(), std::optional<QString>("pic"));
        QCOMPARE(m->tempID(), std::optional<QString>("t1"));
        // Quotes to any depth.
        QVERIFY(m->quotedMessage() && m->quotedMessage()->quotedMessage());
        QCOMPARE(m->quotedMessage()->quotedMessage()->body(), std::optional<QString>("root"));
        // Local state is never read from the server.
        QVERIFY(!m->distributionStatus());
        QVERIFY(!m->ignoredURL());
    }

    // As with rooms, a value of the wrong type counts as missing: a numeric ID gives an empty
    // text, and liveID 1.5 gives 0 rather than 1.
    void messageDefaultsAndWrongTypes() {
        const auto m = ChatMessage::fromDictionary(
            qv::test::json(R"({"ID": 5, "date": "1500000000123", "type": null, "read": 1, "liveID": 1.5,
                     "chatroomID": 9, "author": "Ann", "quotedMessage": []})"));
        QCOMPARE(m->ID(), QString());
        QVERIFY(!m->date());
        QCOMPARE(m->type(), QString());
        QVERIFY(!m->read());
        QCOMPARE(m->qvtvEventID(), 0);
        QCOMPARE(m->chatroomID(), QString());
        QVERIFY(!m->author());
        QVERIFY(!m->quotedMessage());
        // Message dates follow the opposite rule to a room's updateDate: a missing date is none,
        // while 0 is the epoch. The two readers cannot share one conversion.
        QVERIFY(!ChatMessage::fromDictionary({})->date());
        QCOMPARE(ChatMessage::fromDictionary({{"date", 0}})->date(), ms(0));
    }

    void messageMediaSize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("width"); // -1: none
        QTest::addColumn<qint64>("height");
        // The size arrives as one text and is split at a small x into width and height.
        QTest::newRow("640x480") << "640x480" << qint64(640) << qint64(480);
        // There must be exactly two pieces, and both must be numbers; otherwise neither side is
        // set, so x480 does not leave a height without a width.
        QTest::newRow("three pieces") << "640x480x2" << qint64(-1) << qint64(-1);
        QTest::newRow("one piece") << "640" << qint64(-1) << qint64(-1);
        QTest::newRow("no width") << "x480" << qint64(-1) << qint64(-1);
        QTest::newRow("letters") << "abcxdef" << qint64(-1) << qint64(-1);
        QTest::newRow("capital X") << "640X480" << qint64(-1) << qint64(-1);
        // Spaces around the x are not trimmed, so the pieces do not count as numbers.
        QTest::newRow("spaces") << "640 x 480" << qint64(-1) << qint64(-1);
        // A side that is too large is lowered to 8192 while the other keeps its value, so a huge
        // number from the server cannot reach the layout.
        QTest::newRow("sides beyond any picture") << "640x900000000" << qint64(640) << qint64(8192);
    }
    void messageMediaSize() {
        QFETCH(QString, text);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        const auto m = ChatMessage::fromDictionary({{"mediaSize", text}});
        QCOMPARE(m->mediaWidth().value_or(-1), width);
        QCOMPARE(m->mediaHeight().value_or(-1), height);
        // The text is put together from the two sides and not kept as received, so after the
        // lowering above it reads 640x8192.
        QCOMPARE(m->mediaSize(),
                 width < 0 ? std::nullopt
                           : std::optional<QString>(QStringLiteral("%1x%2").arg(width).arg(height)));
    }

    void messageEqualityIsByID() {
        const auto a =
            ChatMessage::fromDictionary(qv::test::json(R"({"ID": "m1", "body": "a", "read": true})"));
        const auto b = ChatMessage::fromDictionary(qv::test::json(R"({"ID": "m1", "body": "b"})"));
        const auto c = ChatMessage::fromDictionary(qv::test::json(R"({"ID": "m2", "body": "a"})"));
        // The messages differ in body and read state, yet the shared ID makes them equal, and
        // equal messages need equal hashes to work as keys.
        QVERIFY(a->isEqual(*b));
        QCOMPARE(a->hash(), b->hash());
        // The same body under another ID is another message.
        QVERIFY(!a->isEqual(*c));
        const auto room = ChatRoom::fromDictionary(qv::test::json(R"({"ID": "m1"})"));
        QVERIFY(room->isEqual(*ChatRoom::fromDictionary(qv::test::json(R"({"ID": "m1", "muted": true})"))));
    }

    void messageUpdateFromCopiesTheServerFields() {
        // A message as it exists before the server has confirmed it: it has a temporary ID, local
        // media data and a delivery state, but no ID from the server.
        ChatMessage local;
        local.setTempID(QStringLiteral("t1"));
        local.setMediaID(QStringLiteral("pic"));
        local.setMediaWidth(640);
        local.setMediaHeight(480);
        local.setDistributionStatus(false);
        local.setBody(QStringLiteral("draft"));
        // Carries a different tempID and a liveID on purpose, to show below that these two are not
        // copied.
        const auto server = ChatMessage::fromDictionary(qv::test::json(R"({
            "ID": "m1", "date": 1000, "body": "sent", "type": "PLAYER", "author": {"playerID": 4},
            "read": true, "chatroomID": "r1", "gameID": "g1", "tempID": "other", "liveID": 5})"));
        local.updateFrom(*server);
        QCOMPARE(local.ID(), QStringLiteral("m1"));
        QCOMPARE(local.date(), ms(1000));
        QCOMPARE(local.body(), std::optional<QString>("sent"));
        QCOMPARE(local.type(), QStringLiteral("PLAYER"));
        // The author is taken over as it stands, so both messages refer to the same player record.
        QCOMPARE(local.author(), server->author());
        QVERIFY(local.read());
        QCOMPARE(local.chatroomID(), QStringLiteral("r1"));
        QCOMPARE(local.gameID(), std::optional<QString>("g1"));
        // Nothing else.
        QCOMPARE(local.tempID(), std::optional<QString>("t1"));
        // The server copy has no media size, so copying it would have erased the local one.
        QCOMPARE(local.mediaSize(), std::optional<QString>("640x480"));
        // The delivery state is local and must survive the update; false also differs from the
        // unset state of a message read from the server.
        QCOMPARE(local.distributionStatus(), std::optional<bool>(false));
        // The server copy says 5, but updateFrom() leaves this field alone, so the default of 0
        // remains.
        QCOMPARE(local.qvtvEventID(), 0);
    }
};

QTEST_GUILESS_MAIN(TestChatRecords)
#include "tst_chatrecords.moc"
