/*
 * Checks the decisions behind the chat-rooms list, each as plain input and expected result.
 * Selection takes two steps: pick() settles which room is wanted before the new list is known,
 * then place() finds its row in that list and says what to show. Paging and scroll rules are pure
 * functions of a few numbers, and row content is built from a room parsed from JSON plus the ID of
 * the signed-in player. Only the private-room test changes the chat controller, which each test
 * gets fresh from its fixture.
 */
#include "ChatFixture.h"

#include "chat/ChatroomRowContent.h"
#include "chat/ChatroomsListRules.h"
#include "chat/NewChatRoom.h"
#include "platform/Localization.h"

#include <QRegularExpression>

// Lets rowContent_data() carry the picture kind in a data column. The macro has to stand at global
// scope, outside the namespaces used below.
Q_DECLARE_METATYPE(qv::ChatRoomPicture::Kind)

using namespace qv;
using namespace qv::test;

namespace {

using ListRules = ChatroomsListRules;
using Picture = ChatRoomPicture::Kind;

// Each room is dated one step before the previous one, at(99), at(98) and so on, so the order of
// the IDs is also newest first.
QList<ChatRoomPtr> rooms(const QStringList& ids) {
    QList<ChatRoomPtr> out;
    int minute = 100;
    for (const QString& id : ids)
        out << room(id, at(--minute));
    return out;
}

// Turns the enum into a word so that a failed comparison prints something readable. The last case
// breaks out to the final return, which leaves no path without a value.
QString showName(ListRules::Placement::Show show) {
    switch (show) {
    case ListRules::Placement::Show::row:
        return QStringLiteral("row");
    case ListRules::Placement::Show::none:
        return QStringLiteral("none");
    case ListRules::Placement::Show::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

// The JSON form of a player, used both inside a room's participants and as a message's author.
QJsonObject player(qint64 id, const QString& pseudo, bool avatar = false, bool connected = false) {
    return {{"playerID", id}, {"pseudo", pseudo}, {"avatar", avatar}, {"connected", connected}};
}

} // namespace

// What the chat-rooms list decides without widgets: the selection kept across refreshes, the paging
// guard, a row's content, and the private room the new-chat screen hands over.
class TestChatroomsList : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatFixture> f;

private Q_SLOTS:
    // Runs before each data row, so no row sees rooms left by another. If the fixture does not
    // start, QtTest skips the test function.
    void init() {
        f = std::make_unique<ChatFixture>();
        QVERIFY(f->start());
    }
    void cleanup() { f.reset(); }

    // The room handed over wins, then the room given, then the row selected so far, by ID wherever its
    // row went; else row 0, or no room at all.
    void selectionAcrossRefresh_data() {
        QTest::addColumn<QString>("tmp");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("showNow");
        // Three rooms compete and the temporary one wins: T is third in the list, so row 2 is
        // selected and shown.
        QTest::newRow("temporary room first") << "T"
                                              << "B"
                                              << "A" << QStringList{"A", "B", "T"} << 2 << "row"
                                              << "";
        // The temporary room is dropped when the refreshed list lacks it; the selection falls to
        // row 0 and does not stay empty.
        QTest::newRow("temporary room not listed: row 0") << "T"
                                                          << ""
                                                          << "" << QStringList{"A", "B"} << 0 << "row"
                                                          << "";
        // pick() already asks for B to be shown at once, so place() only marks row 1 and has
        // nothing further to show.
        QTest::newRow("room given: shown first, selected after")
            << ""
            << "B"
            << "A" << QStringList{"A", "B"} << 1 << "nothing"
            << "B";
        // X was shown at once, but the list does not have it, so row 0 is selected and this time
        // must be shown as well.
        QTest::newRow("room given not listed: row 0") << ""
                                                      << "X"
                                                      << "" << QStringList{"A"} << 0 << "row"
                                                      << "X";
        // B went to the third place. Its row is found again by ID, and since the room itself did
        // not change, nothing is shown anew.
        QTest::newRow("selected room moved down") << ""
                                                  << ""
                                                  << "B" << QStringList{"C", "A", "B"} << 2 << "nothing"
                                                  << "";
        QTest::newRow("selected room gone: row 0") << ""
                                                   << ""
                                                   << "Z" << QStringList{"A", "B"} << 0 << "row"
                                                   << "";
        QTest::newRow("nothing selected: row 0") << ""
                                                 << ""
                                                 << "" << QStringList{"A", "B"} << 0 << "row"
                                                 << "";
        // An old selection does not survive an empty list: there is no row to select, and the
        // answer is to show no room.
        QTest::newRow("no rooms: no room") << ""
                                           << ""
                                           << "A" << QStringList{} << -1 << "none"
                                           << "";
        QTest::newRow("no rooms, temporary gone too") << "T"
                                                      << ""
                                                      << "" << QStringList{} << -1 << "none"
                                                      << "";
    }
    void selectionAcrossRefresh() {
        QFETCH(QString, tmp);
        QFETCH(QString, given);
        QFETCH(QString, selected);
        QFETCH(QStringList, listed);
        QFETCH(int, row);
        QFETCH(QString, show);
        QFETCH(QString, showNow);
        // Blank columns become null or nullopt here, so pick() sees a missing room and not one
        // without an ID.
        const ListRules::Pick pick = ListRules::pick(
            tmp.isEmpty() ? nullptr : room(tmp, at(1)), given.isEmpty() ? nullptr : room(given, at(1)),
            selected.isEmpty() ? std::nullopt : std::optional<QString>(selected));
        // The temporary room counts as taken as soon as there is one, even in the rows where the
        // list turns out not to contain it.
        QCOMPARE(pick.takesTmpChatroom, !tmp.isEmpty());
        QCOMPARE(pick.showNow ? pick.showNow->ID() : QString(), showNow);
        const ListRules::Placement placement = ListRules::place(pick, rooms(listed));
        // -1 stands for no row, which occurs only with an empty list.
        QCOMPARE(placement.row.value_or(-1), row);
        QCOMPARE(showName(placement.show), show);
    }

    void pagingGuard_data() {
        QTest::addColumn<qint64>("listed");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("loads");
        QTest::newRow("more on the server") << qint64(50) << qint64(60) << false << true;
        // A total of -1 means not known yet, and an unknown total must not trigger loading.
        QTest::newRow("total not known") << qint64(50) << qint64(-1) << false << false;
        QTest::newRow("all listed") << qint64(60) << qint64(60) << false << false;
        // More rows than the total can claim must not load either, so the test is listed below
        // total and not merely different from it.
        QTest::newRow("more listed than the total") << qint64(61) << qint64(60) << false << false;
        // Same numbers as the first row; only the page already under way stops a second request.
        QTest::newRow("a page on its way") << qint64(50) << qint64(60) << true << false;
        QTest::newRow("no rows yet") << qint64(-1) << qint64(60) << false << false;
    }
    void pagingGuard() {
        QFETCH(qint64, listed);
        QFETCH(qint64, total);
        QFETCH(bool, loading);
        QFETCH(bool, loads);
        // A negative count is passed as nullopt, the state before any rows exist, which is
        // different from a list of zero rows.
        QCOMPARE(
            ListRules::canLoadMore(listed < 0 ? std::nullopt : std::optional<qint64>(listed), total, loading),
            loads);
    }

    void scrolledToBottom() {
        // Rows shorter than the view: always at the end.
        QVERIFY(ListRules::isScrolledToBottom(0, 300, 600));
        QVERIFY(!ListRules::isScrolledToBottom(0, 3500, 600));
        // With 3500 points of content in a view of 600 the furthest offset is 2900. 2899 still
        // counts as the end and 2898 does not, a tolerance of one point.
        QVERIFY(ListRules::isScrolledToBottom(2899, 3500, 600));
        QVERIFY(!ListRules::isScrolledToBottom(2898, 3500, 600));
    }

    void rowContent_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unread");
        QTest::addColumn<int>("badgeWidth");
        QTest::addColumn<int>("mutedWidth");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("image");
        QTest::addColumn<Picture>("picture");
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<bool>("online");

        // Bob has an avatar and is connected, which is what the online flag of the private rows
        // below comes from.
        const QJsonArray pair{player(ChatFixture::kMe, "alice"), player(20, "bob", true, true)};
        // Completes a message with the ID and room that the rows share. An empty author is left
        // out of the JSON rather than written as an empty object.
        const auto last = [](const QJsonObject& author, const QJsonObject& content) {
            QJsonObject m = content;
            m.insert("ID", "m1");
            m.insert("chatroomID", "r");
            if (!author.isEmpty())
                m.insert("author", author);
            return m;
        };
        // The text keeps its angle brackets as typed; the content does no escaping of its own. In
        // a private room the other player's message carries no name in front.
        QTest::newRow("private, 3 unread, from the other player")
            << QJsonObject{{"type", "SINGLE"},
                           {"participants", pair},
                           {"nbUnreadMessages", 3},
                           {"lastMessage", last(player(20, "bob"), {{"body", "hello <b>"}})}}
            << "bob" << true << 25 << 0 << "hello <b>" << false << Picture::player << qint64(20) << true;
        // Only the signed-in player's own messages get a prefix in a private room, the localized
        // word for "you".
        QTest::newRow("private, read, my own message")
            << QJsonObject{{"type", "SINGLE"},
                           {"participants", pair},
                           {"lastMessage", last(player(ChatFixture::kMe, "alice"), {{"body", "see you"}})}}
            << "bob" << false << 0 << 0 << L(QStringLiteral("you")) + QStringLiteral(": see you") << false
            << Picture::player << qint64(20) << true;
        // A message with a picture and no text is described by a fixed word, and messageIsImage
        // tells it apart from someone typing that word.
        QTest::newRow("private picture: no author's name")
            << QJsonObject{{"type", "SINGLE"},
                           {"participants", pair},
                           {"lastMessage", last(player(20, "bob"), {{"mediaID", "pic"}})}}
            << "bob" << false << 0 << 0 << "image" << true << Picture::player << qint64(20) << true;
        // With nobody but the signed-in player in it, the room falls back to its own name and the
        // default avatar; -1 means no player to look up.
        QTest::newRow("private without the other player")
            << QJsonObject{{"type", "SINGLE"},
                           {"name", "ignored"},
                           {"participants", QJsonArray{player(ChatFixture::kMe, "alice")}}}
            << "ignored" << false << 0 << 0 << "" << false << Picture::defaultAvatar << qint64(-1) << false;
        // Outside private rooms the author's name comes before the text, here before the word for
        // a picture. Being muted takes up a width of 20.
        QTest::newRow("muted group with a picture, author's picture")
            << QJsonObject{{"type", "GROUP"},
                           {"name", "Club <i>"},
                           {"muted", true},
                           {"imageID", "rooms/abc"},
                           {"lastMessage", last(player(30, "carol"), {{"mediaID", "pic"}})}}
            << "Club <i>" << false << 0 << 20 << "carol: image" << true << Picture::roomImage << qint64(-1)
            << false;
        QTest::newRow("group without a picture, author's text")
            << QJsonObject{{"type", "GROUP"},
                           {"name", "Club"},
                           {"lastMessage", last(player(30, "carol"), {{"body", "hi"}})}}
            << "Club" << false << 0 << 0 << "carol: hi" << false << Picture::groupIcon << qint64(-1) << false;
        // The room has a picture ID, but no usable address can be made from it, so it is treated
        // like a group without a picture.
        QTest::newRow("group whose picture makes no address")
            << QJsonObject{{"type", "GROUP"}, {"imageID", "../x"}} << "" << false << 0 << 0 << "" << false
            << Picture::groupIcon << qint64(-1) << false;
        // With neither text nor picture the whole line stays empty; the author's name must not be
        // left standing alone with its colon.
        QTest::newRow("team, message with neither text nor picture")
            << QJsonObject{{"type", "TEAM"},
                           {"name", "Team"},
                           {"lastMessage", last(player(30, "carol"), {{"body", ""}})}}
            << "Team" << false << 0 << 0 << "" << false << Picture::teamIcon << qint64(-1) << false;
        QTest::newRow("tournament's general room, named by its template")
            << QJsonObject{{"type", "TOURNAMENT"}, {"nameTemplate", "general"}} << "General comments" << false
            << 0 << 0 << "" << false << Picture::defaultAvatar << qint64(-1) << false;
    }
    void rowContent() {
        QFETCH(QJsonObject, json);
        QFETCH(QString, name);
        QFETCH(bool, unread);
        QFETCH(int, badgeWidth);
        QFETCH(int, mutedWidth);
        QFETCH(QString, message);
        QFETCH(bool, image);
        QFETCH(Picture, picture);
        QFETCH(qint64, playerID);
        QFETCH(bool, online);
        // Parts common to the rows are added here, before parsing, so the data rows list only what
        // matters to them.
        json.insert("ID", "r");
        json.insert("updateDate", at(5));
        const ChatRoomPtr r = ChatRoom::fromDictionary(json);
        // The player ID decides who the other participant is and which messages are one's own.
        const ChatroomRowContent c = ChatroomRowContent::from(*r, f->chat().playerID());
        QCOMPARE(c.name, name);
        QCOMPARE(c.unread, unread);
        QCOMPARE(c.badgeNumber, r->nbUnreadMessages());
        QCOMPARE(c.badgeWidth, badgeWidth);
        QCOMPARE(c.mutedWidth, mutedWidth);
        QCOMPARE(c.messageText(), message);
        QCOMPARE(c.messageIsImage, image);
        QCOMPARE(c.picture.kind, picture);
        QCOMPARE(c.picture.playerID, playerID);
        QCOMPARE(c.picture.online, online);
        QCOMPARE(c.date, QVChatController::dateText(*r->updateDate(), false));
        // Only a room image has an address to check: it asks for a version 100 wide and ends in
        // the picture ID, slash included.
        if (picture == Picture::roomImage) {
            QVERIFY2(c.picture.imageURL.contains(QStringLiteral("/w_100/")), qPrintable(c.picture.imageURL));
            QVERIFY(c.picture.imageURL.endsWith(QStringLiteral("rooms/abc")));
        }
    }

    // A room with nothing but an ID: the missing date and message must yield empty texts and not
    // be dereferenced.
    void rowContentWithoutDateOrMessage() {
        auto r = std::make_shared<ChatRoom>();
        r->setID(QStringLiteral("r"));
        const ChatroomRowContent c = ChatroomRowContent::from(*r, ChatFixture::kMe);
        QVERIFY(c.date.isEmpty());
        QVERIFY(c.messageText().isEmpty());
        QCOMPARE(c.badgeWidth, 0);
    }

    // Made on this device: a fresh upper-case UUID each time, the signed-in player first, now.
    void temporaryRoom_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed-in player known") << true;
        QTest::newRow("no player record") << false;
    }
    void temporaryRoom() {
        QFETCH(bool, signedIn);
        // Null stands for a missing player record; the room must still be made, with the other
        // player alone in it.
        const QVPlayerLightPtr me =
            signedIn ? QVPlayerLight::playerWitPlayerInfo(*f->core().player()) : nullptr;
        const QVPlayerLightPtr bob = QVPlayerLight::playerWithDictionary(player(20, "bob"));
        // The time is passed in and not read from the clock, so the update date can be compared
        // exactly.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(at(7), Qt::UTC);
        // A null second argument means that no existing room was found, and this is what makes a
        // new one.
        const ChatRoomPtr made = NewChatRoom::handOver(f->chat(), nullptr, bob, me, now);
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY2(uuid.match(made->ID()).hasMatch(), qPrintable(made->ID()));
        QVERIFY(made->temporary());
        QCOMPARE(made->type(), ChatRoom::ChatRoomType::single);
        QCOMPARE(made->updateDate(), std::optional<QDateTime>(now));
        QList<qint64> order;
        for (const QVPlayerLightPtr& p : made->participants())
            order << p->playerID();
        const QList<qint64> expected = signedIn ? QList<qint64>{ChatFixture::kMe, 20} : QList<qint64>{20};
        QCOMPARE(order, expected);
        // Holds without a player record too, when bob is the first and only participant.
        QCOMPARE(made->otherParticipant(), bob);
        // Stored and handed over.
        QCOMPARE(f->chat().tmpChatroom(), made);
        QCOMPARE(f->chat().chatroomWithID(made->ID()), made);
        // Same players and same time, still another ID: it is not derived from the arguments.
        QVERIFY(NewChatRoom::temporary(me, bob, now)->ID() != made->ID());

        // A room found is handed over as it is.
        const ChatRoomPtr found = room(QStringLiteral("R9"), at(3));
        QCOMPARE(NewChatRoom::handOver(f->chat(), found, bob, me, now), found);
        QCOMPARE(f->chat().tmpChatroom(), found);
        QCOMPARE(f->chat().chatroomWithID(QStringLiteral("R9")), found);
    }
};

QTEST_MAIN(TestChatroomsList)
#include "tst_chatroomslist.moc"
