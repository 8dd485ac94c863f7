/*
 * Runs alice's chat screens against a local server and checks what her widgets show when a group's
 * name, picture or membership changes. Each test builds its own ChatMainFixture, which must listen
 * before alice signs in, and then changes the group either by clicking in her window or by sending
 * bob's requests straight to the server. The results arrive through the event loop, so the tests
 * poll with a time limit before they read her list, conversation or options. The tests of the
 * rename, the picture and the followed options share openGroupOfBob, which leaves the group open
 * in her conversation.
 */
#include "ChatMainFixture.h"
#include "ChatPopups.h"
#include "Screenshot.h"

#include "chat/ChatOptionsRules.h"
#include "platform/Localization.h"
#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXChatOptionsViewController.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/chat/QVXChatroomCell.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/chat/QVXEditChatViewController.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/chat/QVXRemoveChatParticipantsViewController.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainMenuViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;
using Row = ChatOptionsRules::Row;

// The administrator of a group opens its administration screens from the options of its
// conversation in the chat: each one opens in the main screen's content and is left by Back or by
// its confirmation, on alice's real session with bob, carol and dave on the local server.
class TestGroupAdminRoad : public QObject {
    Q_OBJECT

    static void clickRow(QTableWidget* table, int row) {
        // The rectangle is in the viewport's coordinates, and the viewport is what takes a table's
        // mouse events, so the click goes there and not to the table itself. Nothing is scrolled:
        // the row has to be in view already.
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }

private Q_SLOTS:
    // Qt Test calls this once, before the first test, so that the font is in place when the first
    // window is built.
    void initTestCase() { UIDefs::installApplicationFont(); }

    void adminScreensOpenInTheContentAndReturn_data() {
        // The test below runs once for each row. The row's tag also ends the screenshot's name, so
        // the two sizes don't overwrite each other: chat_group_remove_1280x800 and
        // chat_group_remove_800x600.
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void adminScreensOpenInTheContentAndReturn() {
        QFETCH(QSize, size);
        ChatMainFixture f;
        QVERIFY(f.listen());
        // The IDs come straight from the server's accounts, since carol and dave open no session
        // of their own in this test.
        const qint64 carolID =
            f.server.account(QStringLiteral("carol"), QStringLiteral("pw-carol"))->playerID;
        const qint64 daveID = f.server.account(QStringLiteral("dave"), QStringLiteral("pw-dave"))->playerID;
        QVERIFY(f.signIn(size));
        // The real conversation, in place of the fixture's recording one.
        ChatScreens::registerScreens();

        ChatRoomPtr group;
        // The answer comes later, through the event loop, and fills `group` by reference, so
        // `group` has to outlive the call. The error isn't looked at: a creation that gives no
        // room shows up as the timeout of the wait below.
        f.chat().createGroupChatroom(QStringLiteral("Thursday"), std::nullopt, {f.bobID, carolID},
                                     [&](const ChatRoomPtr& r, const ErrorPtr&) { group = r; });
        QTRY_VERIFY_WITH_TIMEOUT(group, 5000);

        f.main()->showChat();
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        auto* chat = f.content<QVXChatMainViewController>();
        QVXChatroomsViewController* list = chat->chatroomsVC();
        // The index is an optional, empty until the room is in the list. Waiting for it here is
        // what allows it to be dereferenced on the next line.
        QTRY_VERIFY_WITH_TIMEOUT(list->indexOfChatroom(group->ID()), 5000);
        clickRow(list->tableview(), int(*list->indexOfChatroom(group->ID())));
        auto* conversation = qobject_cast<QVXMultiChatViewController*>(chat->chatVC());
        QVERIFY(conversation);
        // The conversation object can be there before its room is, so the wait is for the right
        // room and for a button that can be clicked.
        QTRY_VERIFY_WITH_TIMEOUT(conversation->chatroom() && conversation->chatroom()->ID() == group->ID() &&
                                     conversation->optionsButton()->isVisible(),
                                 5000);
        // May be called again after coming back from a screen: it clicks only if no options are
        // open, and otherwise hands back those that are.
        const auto openOptions = [&]() -> QVXChatOptionsViewController* {
            if (!conversation->optionsVC())
                QTest::mouseClick(conversation->optionsButton(), Qt::LeftButton);
            // On failure the QTRY macros leave with a bare `return;`, which a lambda returning a
            // pointer can't contain, hence the inner void lambda. A timeout therefore doesn't stop
            // openOptions: it returns null, and the callers check for that.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(conversation->optionsVC(), 5000); }();
            return qobject_cast<QVXChatOptionsViewController*>(conversation->optionsVC());
        };
        QVXChatOptionsViewController* options = openOptions();
        QVERIFY(options);
        // The row must exist before it is clicked further down, where indexOf would otherwise give
        // -1.
        QVERIFY(options->datas().contains(Row::remove));
        // alice's own row shows her online, and bob's, who is signed in; carol is not.
        QCOMPARE(options->participants().size(), 3);
        for (qsizetype i = 0; i < options->participants().size(); ++i) {
            const qint64 id = options->participants().at(i)->playerID();
            // The participants' rows follow the option rows in the same table, in the order of
            // participants(). With 6 option rows, for instance, participant 0 is row 6 and
            // participant 2 is row 8.
            auto* row = qobject_cast<QVXChatUserCell*>(options->rowView(int(options->datas().size() + i)));
            QVERIFY(row);
            // The message is the player's ID, which tells whose row failed, as the loop's checks
            // would otherwise look alike.
            QVERIFY2(row->avatar()->connected() == (id == f.aliceID || id == f.bobID),
                     qPrintable(QString::number(id)));
        }

        // Remove participants: in the content with Back, which comes back to the same chat.
        options->clickRow(int(options->datas().indexOf(Row::remove)));
        QTRY_COMPARE(f.contentClass(), QVXRemoveChatParticipantsViewController::kScreenClass);
        QVERIFY(f.main()->backButton()->isVisible());
        saveScreenshot(&f.window, QStringLiteral("chat_group_remove_%1").arg(QTest::currentDataTag()));
        // Carol goes.
        auto* remove = f.content<QVXRemoveChatParticipantsViewController>();
        // Rows of this screen match the room's participants by position. carol is looked up by ID
        // so that the test doesn't depend on their order, and -1 remains if she isn't there.
        int carolRow = -1;
        for (int row = 0; row < remove->numberOfRows(); ++row)
            if (remove->chatroom()->participants().at(row)->playerID() == carolID)
                carolRow = row;
        QVERIFY(carolRow >= 0);
        QTest::mouseClick(remove->rowView(carolRow), Qt::LeftButton);
        // The click on her row only asks; the removal waits for this confirmation. The label goes
        // through L because the button shows the localized text.
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        // Three members less carol leaves alice and bob. The wait comes before Back so that the
        // removal is done when the screen is left.
        QTRY_COMPARE_WITH_TIMEOUT(remove->numberOfRows(), 2, 5000);
        QTest::mouseClick(f.main()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        // The same object has to come back, not a new one of the same class: `chat` and
        // `conversation`, taken before the screen was opened, are used again from here on.
        QCOMPARE(f.content<QVXChatMainViewController>(), chat);
        // The conversation, shown again, has the line that says she went, read: alice's own doing.
        const auto shownLine = [&]() -> ChatMessagePtr {
            // The messages may not be loaded yet, so a null list counts as "not there yet" and the
            // polling goes on.
            if (conversation->messages())
                for (const ChatMessagePtr& m : *conversation->messages())
                    if (m->body() == QStringLiteral("carol was removed from the group."))
                        return m;
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownLine(), 5000);
        QVERIFY(shownLine()->read());
        QCOMPARE(f.chat().chatroomWithID(group->ID())->nbUnreadMessages(), 0);

        // Add participants: carol, just removed, may be chosen again, and dave; Validate adds both
        // and returns.
        options = openOptions();
        QVERIFY(options);
        // The options may have been open since before the removal, so their count is polled until
        // it drops from 3 to 2.
        QTRY_COMPARE(options->participants().size(), 2);
        options->clickRow(int(options->datas().indexOf(Row::add)));
        QTRY_COMPARE(f.contentClass(), QVXEditChatViewController::kScreenClass);
        auto* edit = f.content<QVXEditChatViewController>();
        QVERIFY(f.main()->backButton()->isVisible());
        // The editing screen starts from the two members left, alice and bob. carol isn't one of
        // them, which is why she can be picked like a newcomer.
        QCOMPARE(edit->originalPlayers().size(), 2);
        // The first element spells out std::pair because the list's type is deduced from it; the
        // second, a plain braced pair, gives nothing to deduce from.
        for (const auto& [pseudo, id] :
             {std::pair{QStringLiteral("carol"), carolID}, {QStringLiteral("dave"), daveID}}) {
            edit->searchField()->clear();
            QTest::keyClicks(edit->searchField(), pseudo);
            // A size of 1 isn't enough: while dave is searched, carol's single result may still be
            // showing. Checking the ID keeps row 0 from being toggled for the wrong player.
            QTRY_VERIFY_WITH_TIMEOUT(edit->searchResult() && edit->searchResult()->size() == 1 &&
                                         edit->searchResult()->first()->playerID() == id,
                                     5000);
            // Clearing the field for the next name must not drop this choice: the count of 4 after
            // Validate holds only if both were kept.
            edit->toggleRow(0);
        }
        QVERIFY(edit->validateButton()->isEnabled());
        QTest::mouseClick(edit->validateButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.contentClass(), QVXChatMainViewController::kScreenClass, 5000);
        // Two members and the two chosen make 4. This reads alice's own copy of the room, which
        // may be updated after the screen has changed.
        QTRY_COMPARE_WITH_TIMEOUT(f.chat().chatroomWithID(group->ID())->participants().size(), 4, 5000);
        // The options still over the conversation count him.
        QVERIFY(conversation->optionsVC());
        // `options` is deliberately not fetched again: the panel opened before the editing screen
        // must itself go from 2 to 4.
        QTRY_COMPARE(options->participants().size(), 4);

        // Appoint administrators: Back leaves it unchanged.
        options = openOptions();
        QVERIFY(options);
        options->clickRow(int(options->datas().indexOf(Row::admin)));
        QTRY_COMPARE(f.contentClass(), QVXEditChatViewController::kScreenClass);
        QTest::mouseClick(f.main()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
    }

    // bob takes alice out of his group and puts her back while her chat is on screen: the room
    // leaves her list and comes back to it without anyone writing in it.
    void playerAddedBackSeesTheGroup() {
        ChatMainFixture f;
        QVERIFY(f.listen());
        QVERIFY(f.signIn(QSize(800, 600)));
        // bob isn't in `players`, which names only those he invites. A missing key in the answer
        // gives an empty value at each step of this chain, so a refused creation ends as an empty
        // ID and is caught by the check below.
        const QString roomID = f.bobCalls(QStringLiteral("createGroupChatroom"),
                                          {{"name", "Friday"}, {"players", QJsonArray{f.aliceID}}})
                                   .value(QStringLiteral("chatroom"))
                                   .toObject()
                                   .value(QStringLiteral("ID"))
                                   .toString();
        QVERIFY(!roomID.isEmpty());
        f.main()->showChat();
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        QVXChatroomsViewController* list = f.content<QVXChatMainViewController>()->chatroomsVC();
        QTRY_VERIFY_WITH_TIMEOUT(list->indexOfChatroom(roomID), 5000);

        f.bobCalls(QStringLiteral("removeParticipantFromChatroom"),
                   {{"chatroomID", roomID}, {"playerID", f.aliceID}});
        // Her list has to lose the room first. Otherwise the last wait of this test could be met
        // by the old row, without the room ever having come back.
        QTRY_VERIFY_WITH_TIMEOUT(!list->indexOfChatroom(roomID), 5000);
        // alice is told of her removal by a popup, which is dismissed before bob adds her again.
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));

        f.bobCalls(QStringLiteral("addParticipantsToChatroom"),
                   {{"chatroomID", roomID}, {"players", QJsonArray{f.aliceID}}});
        QTRY_VERIFY_WITH_TIMEOUT(list->indexOfChatroom(roomID), 5000);
        // The list and the chat's own store are checked separately, as a row in the list doesn't
        // prove that the room can be found by its ID.
        QVERIFY(f.chat().chatroomWithID(roomID));
    }

    // bob makes a group with alice while her Messages are on screen: it comes to her list before
    // anyone writes in it, with the line that says who made it.
    void invitedPlayerSeesTheNewGroup() {
        ChatMainFixture f;
        QVERIFY(f.listen());
        QVERIFY(f.signIn(QSize(800, 600)));
        f.main()->showChat();
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        QVXChatroomsViewController* list = f.content<QVXChatMainViewController>()->chatroomsVC();
        // Her rooms must be loaded before bob makes the group. If not, it could simply come with
        // that first load, and the test would pass without showing that a new group is announced.
        QTRY_VERIFY_WITH_TIMEOUT(f.chat().sortedChatrooms(), 5000);

        const QString roomID = f.bobCalls(QStringLiteral("createGroupChatroom"),
                                          {{"name", "Saturday"}, {"players", QJsonArray{f.aliceID}}})
                                   .value(QStringLiteral("chatroom"))
                                   .toObject()
                                   .value(QStringLiteral("ID"))
                                   .toString();
        QVERIFY(!roomID.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(list->indexOfChatroom(roomID), 5000);
        QVXChatroomCell* row = list->cellAt(*list->indexOfChatroom(roomID));
        QVERIFY(row);
        QCOMPARE(row->name()->text(), QStringLiteral("Saturday"));
        // The creation line is the row's preview, as nobody has written in the group.
        QCOMPARE(row->content().messageBody, QStringLiteral("bob created the group."));
    }

private:
    // alice's real conversation of a group bob made with her and `others`, open beside her list.
    static QString openGroupOfBob(ChatMainFixture& f, QList<qint64> others,
                                  QVXMultiChatViewController*& shown) {
        // Returns the room's ID, or an empty string if a step fails; `shown` may be used only when
        // the ID isn't empty. The QVERIFY macros can't serve here because the function returns a
        // value, so it uses waitFor and leaves the check to its callers. The real screens are
        // registered before the chat is shown, since the cast to QVXMultiChatViewController
        // further down depends on them.
        ChatScreens::registerScreens();
        // bob, who makes the group, isn't listed. With carol in `others` the list holds alice and
        // carol, and the group has 3 members.
        QJsonArray players{f.aliceID};
        for (qint64 id : others)
            players.append(id);
        const QString roomID =
            f.bobCalls(QStringLiteral("createGroupChatroom"), {{"name", "Sunday"}, {"players", players}})
                .value(QStringLiteral("chatroom"))
                .toObject()
                .value(QStringLiteral("ID"))
                .toString();
        if (roomID.isEmpty())
            return {};
        f.main()->showChat();
        auto* chat = f.content<QVXChatMainViewController>();
        if (!chat || !waitFor([&] { return chat->chatroomsVC()->indexOfChatroom(roomID).has_value(); }, 5000))
            return {};
        QVXChatroomsViewController* list = chat->chatroomsVC();
        clickRow(list->tableview(), int(*list->indexOfChatroom(roomID)));
        shown = qobject_cast<QVXMultiChatViewController*>(chat->chatVC());
        if (!shown || !waitFor(
                          [&] {
                              return shown->chatroom() && shown->chatroom()->ID() == roomID &&
                                     shown->optionsButton()->isVisible();
                          },
                          5000))
            return {};
        return roomID;
    }

private Q_SLOTS:
    // bob renames the group alice has open: her list and her conversation take the new name.
    void renameReachesTheOtherMember() {
        ChatMainFixture f;
        QVERIFY(f.listen());
        QVERIFY(f.signIn(QSize(1280, 800)));
        QVXMultiChatViewController* conversation = nullptr;
        const QString roomID = openGroupOfBob(f, {}, conversation);
        QVERIFY(!roomID.isEmpty());
        // Only the presence of the name is checked, so the title may hold other text around it.
        QVERIFY(conversation->titleLabel()->text().contains(QStringLiteral("Sunday")));

        f.bobCalls(QStringLiteral("setChatroomName"), {{"chatroomID", roomID}, {"name", "Monday"}});
        QVXChatroomsViewController* list = f.content<QVXChatMainViewController>()->chatroomsVC();
        QTRY_VERIFY_WITH_TIMEOUT(conversation->titleLabel()->text().contains(QStringLiteral("Monday")), 5000);
        // The expression is evaluated anew at each poll, so the row is looked up again each time
        // and may move within the list meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(list->cellAt(*list->indexOfChatroom(roomID))->name()->text(),
                                  QStringLiteral("Monday"), 5000);
        QCOMPARE(f.chat().chatroomWithID(roomID)->name(), QStringLiteral("Monday"));
    }

    // bob gives the group alice has open a picture, then takes it away: her list's row follows
    // each time, with the line that says so in her conversation.
    void pictureReachesTheOtherMember() {
        ChatMainFixture f;
        QVERIFY(f.listen());
        QVERIFY(f.signIn(QSize(800, 600)));
        QVXMultiChatViewController* conversation = nullptr;
        const QString roomID = openGroupOfBob(f, {}, conversation);
        QVERIFY(!roomID.isEmpty());
        QVXChatroomsViewController* list = f.content<QVXChatMainViewController>()->chatroomsVC();
        // Looks the row up afresh at each call and gives a default picture if the room or its cell
        // isn't there, so that it can be polled without dereferencing an empty index.
        const auto rowPicture = [&] {
            const std::optional<qsizetype> at = list->indexOfChatroom(roomID);
            QVXChatroomCell* row = at ? list->cellAt(*at) : nullptr;
            return row ? row->content().picture : ChatRoomPicture();
        };
        // The starting point matters: a group without a picture shows the group icon, so the
        // changes below are seen as groupIcon, then roomImage, then groupIcon again.
        QCOMPARE(rowPicture().kind, ChatRoomPicture::Kind::groupIcon);

        f.bobCalls(QStringLiteral("setChatroomImage"), {{"chatroomID", roomID}, {"imageID", "chat/sunday"}});
        QTRY_COMPARE_WITH_TIMEOUT(rowPicture().kind, ChatRoomPicture::Kind::roomImage, 5000);
        QVERIFY(rowPicture().imageURL.contains(QStringLiteral("chat/sunday")));
        QCOMPARE(f.chat().chatroomWithID(roomID)->imageID(), std::optional<QString>("chat/sunday"));
        // False while the messages aren't loaded, so that the wait below goes on instead of
        // failing on a null list.
        const auto shows = [&](const QString& line) {
            if (!conversation->messages())
                return false;
            for (const ChatMessagePtr& m : *conversation->messages())
                if (m->body() == line)
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("bob changed the group's picture.")), 5000);

        // Sent without an imageID, the same request takes the picture away. alice's copy then has
        // no image ID at all, which is why the last check tests the optional and not an empty
        // string.
        f.bobCalls(QStringLiteral("setChatroomImage"), {{"chatroomID", roomID}});
        QTRY_COMPARE_WITH_TIMEOUT(rowPicture().kind, ChatRoomPicture::Kind::groupIcon, 5000);
        QVERIFY(!f.chat().chatroomWithID(roomID)->imageID());
    }

    // alice has the options of bob's group with carol open while carol leaves, is removed or dave
    // is added: the count and the participants' rows follow.
    void optionsFollowTheMembers_data() {
        // `members` is the total expected after the change. The group starts with alice, bob and
        // carol: 3 - 1 = 2 when carol goes, 3 + 1 = 4 when dave comes.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("members");
        QTest::newRow("carol leaves") << "leave" << 2;
        QTest::newRow("carol removed") << "remove" << 2;
        QTest::newRow("dave added") << "add" << 4;
    }
    void optionsFollowTheMembers() {
        QFETCH(QString, change);
        QFETCH(int, members);
        ChatMainFixture f;
        QVERIFY(f.listen());
        const qint64 carolID =
            f.server.account(QStringLiteral("carol"), QStringLiteral("pw-carol"))->playerID;
        const qint64 daveID = f.server.account(QStringLiteral("dave"), QStringLiteral("pw-dave"))->playerID;
        QVERIFY(f.signIn(QSize(800, 600)));
        QVXMultiChatViewController* conversation = nullptr;
        const QString roomID = openGroupOfBob(f, {carolID}, conversation);
        QVERIFY(!roomID.isEmpty());
        QTest::mouseClick(conversation->optionsButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(conversation->optionsVC(), 5000);
        auto* options = qobject_cast<QVXChatOptionsViewController*>(conversation->optionsVC());
        QVERIFY(options);
        QCOMPARE(options->participants().size(), 3);
        // The count is written on the separator above the participants. Its row is found again at
        // each call, and a missing row or label gives an empty string, which fails the comparison
        // instead of crashing.
        const auto countText = [options] {
            const int row = int(options->datas().indexOf(Row::numParticipantsSeparator));
            const QLabel* label =
                options->rowView(row) ? options->rowView(row)->findChild<QLabel*>() : nullptr;
            return label ? label->text() : QString();
        };
        // The text's key depends on the number, so the expected text is built from the same rule
        // as the number it shows, then put in capitals as the separator has it.
        QCOMPARE(countText(), LF(ChatOptionsRules::countKey(3), qint64(3)).toUpper());

        if (change == QLatin1String("leave")) {
            // Leaving is something carol does herself, so she needs her own client signed in to
            // the same server. bob's session can make the other two changes.
            auto carol = LocalServerFixture::clientOf(f.server.server());
            QVERIFY(LocalServerFixture::signIn(*carol, QStringLiteral("carol"), QStringLiteral("pw-carol")));
            const auto [answer, error] =
                LocalServerFixture::call(*carol, APIService::message, QStringLiteral("leaveChatroom"),
                                         QJsonObject{{"chatroomID", roomID}});
            QVERIFY(answer && !error);
        } else if (change == QLatin1String("remove")) {
            // An empty answer counts as a refusal. Failing here tells a rejected request apart
            // from options that didn't follow an accepted one.
            QVERIFY(!f.bobCalls(QStringLiteral("removeParticipantFromChatroom"),
                                {{"chatroomID", roomID}, {"playerID", carolID}})
                         .isEmpty());
        } else {
            QVERIFY(!f.bobCalls(QStringLiteral("addParticipantsToChatroom"),
                                {{"chatroomID", roomID}, {"players", QJsonArray{daveID}}})
                         .isEmpty());
        }
        QTRY_COMPARE_WITH_TIMEOUT(options->participants().size(), members, 5000);
        // Only the participants are waited for. The text and the rows are then compared at once,
        // so they must have been updated together with the participants.
        QCOMPARE(countText(), LF(ChatOptionsRules::countKey(members), qint64(members)).toUpper());
        // The number of rows the controller announces must match what the table really holds, with
        // no row left over from before the change.
        QCOMPARE(options->numberOfRows(), options->tableView()->rowCount());
        QList<qint64> shown;
        // The rows after the options are read from the table itself, not from participants(), to
        // check what is displayed. With 5 option rows and 4 members, these would be rows 5 to 8.
        for (int row = int(options->datas().size()); row < options->tableView()->rowCount(); ++row) {
            auto* cell = qobject_cast<QVXChatUserCell*>(options->rowView(row));
            QVERIFY(cell);
            shown << cell->player()->playerID();
        }
        // carol stays only in the "add" case, and dave is there only in that same case, so one
        // condition serves for both.
        QCOMPARE(shown.contains(carolID), change == QLatin1String("add"));
        QCOMPARE(shown.contains(daveID), change == QLatin1String("add"));
        // The list keeps duplicates, so a player shown twice would make it too long even though
        // both checks above pass.
        QCOMPARE(shown.size(), members);
    }
};

// Provides the main function, with the application object that widgets need. The .moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestGroupAdminRoad)
#include "tst_groupadminroad.moc"
