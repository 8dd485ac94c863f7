/*
 * Checks two sets of chat room rules. The first covers read marks: which message is kept as the
 * marker, when that marker is sent, and what an accepted mark changes. The second covers message
 * actions: who is offered options, what the popup lists, and how a viewed game is set up. Two
 * small builders supply the messages, one filling author, type and body, the other just id and
 * date. Dates are offsets in seconds from one fixed noon, so no result depends on the clock.
 */
#include "chat/ChatRoomCellActions.h"
#include "chat/ChatRoomReadRules.h"

#include <QtTest>

using namespace qv;
using Actions = ChatRoomCellActions;
using Reads = ChatRoomReadRules;

namespace {

// UTC keeps the arithmetic in seconds clear of the machine's time zone and of daylight saving
// changes.
const QDateTime kNoon(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
constexpr qint64 kMe = 7;

// The defaults describe an ordinary player message with text, so a test overrides just the part it
// is about. The id is the same for each message built here.
ChatMessagePtr actionMessage(qint64 authorID, const QString& type = ChatMessage::kTypePlayer,
                             std::optional<QString> body = QStringLiteral("Kx of spades")) {
    auto m = std::make_shared<ChatMessage>();
    m->setID(QStringLiteral("m1"));
    m->setAuthor(QVPlayerLight::fromDictionary({{"playerID", authorID}, {"pseudo", "p"}}));
    m->setType(type);
    m->setBody(body);
    return m;
}

// Passing nullopt leaves the message without a date, a case that acceptedMark needs.
ChatMessagePtr dated(const QString& id, std::optional<QDateTime> date) {
    auto m = std::make_shared<ChatMessage>();
    m->setID(id);
    m->setDate(date);
    return m;
}

} // namespace

// The rules behind a chat room's read marks and its message rows' buttons.
class TestChatRoomActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marker_data() {
        QTest::addColumn<int>("secondsAfterCurrent");
        QTest::addColumn<QString>("kept");
        QTest::newRow("older") << -1 << "current";
        // A tie goes to the new message, so the marker still moves on when two messages carry the
        // same date.
        QTest::newRow("equal date") << 0 << "new";
        QTest::newRow("newer") << 60 << "new";
    }
    void marker() {
        QFETCH(int, secondsAfterCurrent);
        const MessageIDAndDate current{QStringLiteral("current"), kNoon};
        const MessageIDAndDate next{QStringLiteral("new"), kNoon.addSecs(secondsAfterCurrent)};
        // QTEST fetches the expected value from the named column itself, so "kept" has no QFETCH.
        QTEST(Reads::noted(current, next).ID, "kept");
        // Without a current marker there is nothing to compare with, and the next message is
        // taken.
        QCOMPARE(Reads::noted(std::nullopt, next).ID, QStringLiteral("new"));
    }

    void sendDecision_data() {
        QTest::addColumn<bool>("hasMarker");
        QTest::addColumn<std::optional<int>>("acceptedSecondsBeforeMarker");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no marker") << false << std::optional<int>() << false;
        QTest::newRow("nothing accepted yet") << true << std::optional<int>() << true;
        // The accepted date is noon minus this value, so -10 puts it at 12:00:10, after the
        // marker, and nothing is sent. With 10 it falls at 11:59:50 and the marker goes out.
        QTest::newRow("older than accepted") << true << std::optional<int>(-10) << false;
        QTest::newRow("equal to accepted") << true << std::optional<int>(0) << true;
        QTest::newRow("newer") << true << std::optional<int>(10) << true;
    }
    void sendDecision() {
        QFETCH(bool, hasMarker);
        QFETCH(std::optional<int>, acceptedSecondsBeforeMarker);
        std::optional<MessageIDAndDate> marker;
        if (hasMarker)
            marker = MessageIDAndDate{QStringLiteral("m"), kNoon};
        std::optional<QDateTime> accepted;
        if (acceptedSecondsBeforeMarker)
            accepted = kNoon.addSecs(-*acceptedSecondsBeforeMarker);
        QTEST(Reads::shouldSend(marker, accepted), "sent");
    }

    // An accepted mark at noon reads everything up to noon, also what is out of view, and never
    // moves the accepted date back.
    void acceptedMark() {
        // b lies exactly on noon and is included, c is one second too late, and d has no date to
        // compare, so the count is 2.
        const QList<ChatMessagePtr> held{dated("a", kNoon.addSecs(-3600)), dated("b", kNoon),
                                         dated("c", kNoon.addSecs(1)), dated("d", std::nullopt)};
        QCOMPARE(Reads::markReadUpTo(held, kNoon), 2);
        // The marks are set on the shared message objects, so they can be read back through the
        // same list.
        QList<bool> read;
        for (const ChatMessagePtr& m : held)
            read << m->read();
        QCOMPARE(read, (QList<bool>{true, true, false, false}));
        QCOMPARE(Reads::acceptedDate(std::nullopt, kNoon), kNoon);
        // The later of the two dates wins, whichever argument holds it.
        QCOMPARE(Reads::acceptedDate(kNoon.addSecs(5), kNoon), kNoon.addSecs(5));
        QCOMPARE(Reads::acceptedDate(kNoon.addSecs(-5), kNoon), kNoon);
    }

    void options_data() {
        QTest::addColumn<qint64>("author");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<QString>>("body");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("button");
        const std::optional<QString> text(QStringLiteral("Kx"));
        // Options are offered on my own message unless it is deleted, moderated or in category 16.
        // The button also needs a non-empty body, so the last two rows are offered options but
        // show no button.
        QTest::newRow("own") << kMe << qint64(15) << ChatMessage::kTypePlayer << text << true << true;
        QTest::newRow("another's") << qint64(8) << qint64(15) << ChatMessage::kTypePlayer << text << false
                                   << false;
        QTest::newRow("live commentary")
            << kMe << qint64(16) << ChatMessage::kTypePlayer << text << false << false;
        QTest::newRow("deleted") << kMe << qint64(15) << ChatMessage::kTypeDeleted << text << false << false;
        QTest::newRow("moderated") << kMe << qint64(15) << ChatMessage::kTypeModerated << text << false
                                   << false;
        QTest::newRow("empty body") << kMe << qint64(15) << ChatMessage::kTypePlayer
                                    << std::optional<QString>(QString()) << true << false;
        QTest::newRow("no body") << kMe << qint64(15) << ChatMessage::kTypePlayer << std::optional<QString>()
                                 << true << false;
    }
    void options() {
        QFETCH(qint64, author);
        QFETCH(qint64, category);
        QFETCH(QString, type);
        QFETCH(std::optional<QString>, body);
        const ChatMessagePtr m = actionMessage(author, type, body);
        QTEST(Actions::offersOptions(*m, kMe, category), "offered");
        QTEST(Actions::showsOptionsButton(*m, kMe, category), "button");
    }

    void popupEntries() {
        using E = Actions::Entry;
        // Remove needs both arguments to be true; with one false, cancel stands alone. The extra
        // parentheses keep the comma in the list from splitting the macro's arguments.
        QCOMPARE(Actions::optionEntries(true, true), (QList<E>{E::cancel, E::remove}));
        QCOMPARE(Actions::optionEntries(false, true), QList<E>{E::cancel});
        QCOMPARE(Actions::optionEntries(true, false), QList<E>{E::cancel});
        QCOMPARE(Actions::key(E::cancel), QStringLiteral("Cancel"));
        QCOMPARE(Actions::key(E::remove), QStringLiteral("deleteMessage"));
        // The zone grows by 60 to the left: x goes from 100 to 40 and the width from 200 to 260,
        // so the right edge stays at 300.
        QCOMPARE(Actions::hoverZone(QRectF(100, 5, 200, 40)), QRectF(40, 5, 260, 40));
    }

    void moderationFlag() {
        // The result is the opposite of the message's present state: true for a player message,
        // false for one already moderated.
        QVERIFY(Actions::moderatedFlag(*actionMessage(8)));
        QVERIFY(!Actions::moderatedFlag(*actionMessage(8, ChatMessage::kTypeModerated)));
    }

    // An answer without a game still opens on its table and tournament, with nothing scored.
    void viewedGameWithoutDeal() {
        // The answer names a table and a tournament but no game. A tableID of 0 still has to
        // produce a table.
        const GameView view = GameView::fromDictionary(
            {{"table", QJsonObject{{"tableID", 0}}}, {"tournament", QJsonObject{{"tourIDstr", "T9"}}}});
        const GameTableSetup setup = Actions::viewedGameSetup(view);
        QVERIFY(!setup.deal);
        QVERIFY(setup.table);
        QVERIFY(setup.tournament);
        // The optionals must hold a zero; an empty one would not compare equal.
        QCOMPARE(setup.viewerScore, std::optional<qint64>(0));
        QCOMPARE(setup.viewerLev, std::optional<qint64>(0));
        QCOMPARE(setup.viewerResult, std::optional<double>(0.0));
    }
};

QTEST_GUILESS_MAIN(TestChatRoomActions)
#include "tst_chatroomactions.moc"
