/*
 * Tests the chat's main screen, its rooms list and the new-chat screen at two levels: cells and
 * tables drawn from hand-made rooms without a server, and runs of the whole window in which
 * alice's session talks to the local server. In the window runs the rooms are shaped between
 * listen() and signIn(), so that the first list alice loads already holds them. The long run is
 * one chain: each step starts from the selection, row order and recorded conversation calls left
 * by the step before, so moving a step changes what later ones find. Answers and pushes arrive
 * through the event loop and are waited for with QTRY macros, while a plain compare states that
 * the result must already be there.
 */
#include "ChatMainFixture.h"
#include "Screenshot.h"

#include "platform/UserDefaults.h"
#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/chat/QVXChatroomCell.h"
#include "ui/chat/QVXChatroomSelectionTableRowView.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/chat/QVXNewChatViewController.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/EmojiFont.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXMultilineTextField.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainMenuViewController.h"
#include "ui/shell/QVXNotificationView.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>

using namespace qv;
using namespace qv::test;

namespace {

using local::LocalChatRoutes;

// Makes a room straight from JSON, with no server. ID and type are inserted last, so they replace
// any such keys in extra.
ChatRoomPtr groupRoom(const QString& id, const QJsonObject& extra) {
    QJsonObject json = extra;
    json.insert("ID", id);
    json.insert("type", "GROUP");
    return ChatRoom::fromDictionary(json);
}

// Gives the selected room's ID, or an empty string when no row is selected, no list has been
// loaded or the row lies past its end. Tests compare IDs because rows move: bob's room goes from
// row 1 to row 0 when he writes, and the selection must follow the room.
QString selectedRoomID(QVXChatroomsViewController* list) {
    const int row = list->selectedRow();
    return row >= 0 && list->chatrooms() && row < list->chatrooms()->size() ? list->chatrooms()->at(row)->ID()
                                                                            : QString();
}

// Looks through the content view's children at the moment of the call and returns the first
// visible notice. Hidden ones are passed over, so null means that none is on screen, not that none
// exists.
QVXNotificationView* visibleNotice() {
    for (QVXNotificationView* v :
         QVXMainWindowController::wController().contentView()->findChildren<QVXNotificationView*>())
        if (v->isVisible())
            return v;
    return nullptr;
}

// Selects all and deletes with key events, so the field reports an edit by the user, which
// setText() would not do through textEdited. The text goes in one change: "Rob" becomes empty
// without passing through "Ro" and "R".
void clearField(QLineEdit* field) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
}

} // namespace

// The chat main screen, its rooms list and the new-chat screen: a row's look, the selection's
// drawing, and the road through them with alice and bob on the local server.
class TestChatMain : public QObject {
    Q_OBJECT

    // The menu's chat entry, clicked as the user does.
    static void clickMenuChat() {
        // The row is looked up by its type, 4, so the test does not depend on the entry's place in
        // the menu. The click goes to the viewport because item views take their mouse events
        // there and visualItemRect() uses its coordinates.
        QListWidget* menu = ChatMainFixture::main()->mainMenu()->menuTableView();
        const QRect row = menu->visualItemRect(menu->item(ChatMainFixture::main()->mainMenu()->rowOfType(4)));
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, row.center());
    }

    // Clicks the middle of the row's first column. The event is sent straight to the viewport, not
    // to the cell widget lying over it, and the row must be scrolled into view, since the rect is
    // relative to the visible area.
    static void clickRow(QTableWidget* table, int row) {
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }

private Q_SLOTS:
    void initTestCase() {
        UIDefs::installApplicationFont();
        QVXNotificationView::setAnimationDuration(20);
    }

    // Unread rooms bold and white with their badge; read ones regular grey without; a muted mark;
    // a picture's word in italics after a prefix that stays plain text.
    void rowLook() {
        UserDefaults::useTemporaryStore();
        // In a table, as the list shows it: the view's own text colour must not win.
        QTableWidget table(1, 1);
        ListTable::setUp(&table);
        table.resize(360, QVXChatroomCell::kHeight);
        table.setRowHeight(0, QVXChatroomCell::kHeight);
        auto* row = new QVXChatroomCell;
        // The table takes ownership of the cell, so the test must not delete it.
        table.setCellWidget(0, 0, row);
        table.show();
        QVXChatroomCell& cell = *row;
        // The message has a mediaID and no body, so the preview has to find its own word for the
        // picture. The nickname contains a tag to show whether it gets escaped.
        const QJsonObject picture{{"ID", "m1"},
                                  {"chatroomID", "g1"},
                                  {"mediaID", "pic"},
                                  {"author", QJsonObject{{"playerID", 30}, {"pseudo", "<b>carol"}}}};
        cell.updateWithChatroom(groupRoom("g1", {{"name", "<i>Club"},
                                                 {"nbUnreadMessages", 3},
                                                 {"muted", true},
                                                 {"imageID", "rooms/club"},
                                                 {"lastMessage", picture}}));
        QVERIFY(cell.name()->font().bold());
        QCOMPARE(cell.name()->palette().color(cell.name()->foregroundRole()), QColor(Qt::white));
        QCOMPARE(cell.message()->palette().color(cell.message()->foregroundRole()), QColor(Qt::white));
        // The name label stays on plain text, so a room called "<i>Club" reads letter for letter
        // instead of turning italic.
        QCOMPARE(cell.name()->textFormat(), Qt::PlainText);
        QCOMPARE(cell.name()->text(), QStringLiteral("<i>Club"));
        QCOMPARE(cell.badge()->number(), 3);
        // The badge and the muted mark take up width only while shown: 25 and 20 here, both 0 for
        // the read, unmuted room below.
        QCOMPARE(cell.badgeW(), 25);
        QCOMPARE(cell.mutedW(), 20);
        QVERIFY(cell.notifIcon()->isVisibleTo(&cell));
        // A room with an imageID has no icon name; the second room, which has no image, falls back
        // to "icon-group2".
        QCOMPARE(cell.iconName(), QString());
        // Italics need rich text, so everything else in this label must be escaped. "<b>carol" has
        // to arrive as "&lt;b&gt;carol: " before the span that holds the italic word, or a
        // nickname could restyle the row.
        QCOMPARE(cell.message()->textFormat(), Qt::RichText);
        QVERIFY2(cell.message()->text().startsWith(QStringLiteral("&lt;b&gt;carol: <span")),
                 qPrintable(cell.message()->text()));
        QVERIFY(cell.message()->text().contains(QStringLiteral("font-style:italic")));
        saveScreenshot(&table, QStringLiteral("chat_room_cell_unread"));

        // The same cell for a read room: every trace of the earlier room goes.
        cell.updateWithChatroom(groupRoom("g2", {{"name", "Club"}}));
        QVERIFY(!cell.name()->font().bold());
        QCOMPARE(cell.name()->palette().color(QPalette::WindowText), QColor::fromRgbF(0.67f, 0.69f, 0.70f));
        QCOMPARE(cell.message()->palette().color(QPalette::WindowText),
                 QColor::fromRgbF(0.67f, 0.69f, 0.70f));
        QCOMPARE(cell.badgeW(), 0);
        QCOMPARE(cell.mutedW(), 0);
        QVERIFY(!cell.notifIcon()->isVisibleTo(&cell));
        // Without a last message the label must be empty and also back on plain text. Left on rich
        // text from the picture, it would read tags in a later plain message as markup.
        QCOMPARE(cell.message()->text(), QString());
        QCOMPARE(cell.message()->textFormat(), Qt::PlainText);
        QCOMPARE(cell.iconName(), QStringLiteral("icon-group2"));
        QVERIFY(!cell.avatar()->connected());
    }

    // The last message's emoji draw in colour in the preview, a long one cut with its ellipsis
    // inside the row; other texts stay plain text as they were.
    void previewEmojiInColour_data() {
        // The colour column says both whether the label turns to rich text and whether coloured
        // pixels are expected in its drawing.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("colour");
        // U+FE0F after the heart asks for its emoji form. The last row has the same U+2665 without
        // it, which stays a text glyph, and adds a tag that would vanish if the label switched to
        // rich text.
        QTest::newRow("heart") << QStringLiteral("well played \u2665\ufe0f") << true;
        QTest::newRow("face, long") << QString::fromUcs4(U"\U0001F600 ").repeated(40) << true;
        QTest::newRow("text-style suit") << QStringLiteral("1\u2665 <b>3NT") << false;
    }
    void previewEmojiInColour() {
        QFETCH(QString, body);
        QFETCH(bool, colour);
        // Without a colour font no glyph could give coloured pixels, so the first two rows would
        // fail for a reason outside the cell.
        if (EmojiFont::colourFamily().isEmpty())
            QSKIP("no colour emoji font installed");
        UserDefaults::useTemporaryStore();
        QTableWidget table(1, 1);
        ListTable::setUp(&table);
        table.resize(360, QVXChatroomCell::kHeight);
        table.setRowHeight(0, QVXChatroomCell::kHeight);
        auto* cell = new QVXChatroomCell;
        table.setCellWidget(0, 0, cell);
        table.show();
        const QJsonObject last{{"ID", "m1"},
                               {"chatroomID", "g1"},
                               {"body", body},
                               {"author", QJsonObject{{"playerID", 30}, {"pseudo", "carol"}}}};
        // Unread: the text is white, so on white only colour glyphs show.
        cell->updateWithChatroom(
            groupRoom("g1", {{"name", "Club"}, {"nbUnreadMessages", 1}, {"lastMessage", last}}));
        QLabel* label = cell->message();
        QTRY_VERIFY_WITH_TIMEOUT(label->width() > 0 && label->text() != body, 2000);
        QCOMPARE(label->textFormat(), colour ? Qt::RichText : Qt::PlainText);
        if (!colour)
            QVERIFY2(label->text().startsWith(QStringLiteral("carol: 1\u2665 <b>")),
                     qPrintable(label->text()));
        // Within the label, cut where the colour glyphs end.
        QVERIFY(label->sizeHint().width() <= label->width());
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        // DrawChildren alone leaves out the label's own background, so the white fill stays and
        // the white text disappears into it.
        label->render(&image, {}, {}, QWidget::DrawChildren);
        bool saturated = false;
        // White and greys have a saturation of 0; the limit of 12 out of 255 lets a faint tint
        // pass as colourless. The scan stops at the first coloured pixel.
        for (int y = 0; y < image.height() && !saturated; ++y)
            for (int x = 0; x < image.width() && !saturated; ++x)
                saturated = image.pixelColor(x, y).hsvSaturation() > 12;
        QCOMPARE(saturated, colour);
    }

    // The selected row: the dark blue fill and, along its left edge, the 5-point bar.
    void selectedRowDrawing() {
        QTableWidget table(2, 1);
        // setItemDelegate() does not take ownership; the table given as parent is what deletes the
        // delegate.
        table.setItemDelegate(new QVXChatroomSelectionTableRowView(&table));
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.setShowGrid(false);
        table.setFrameShape(QFrame::NoFrame);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        // Everything around the selection is made black, on the table and on the viewport's Base,
        // so that a pixel of another colour can be put down to the selection's drawing.
        table.setPalette(QPalette(Qt::black));
        table.viewport()->setAutoFillBackground(true);
        QPalette base = table.viewport()->palette();
        base.setColor(QPalette::Base, Qt::black);
        table.viewport()->setPalette(base);
        table.horizontalHeader()->setStretchLastSection(true);
        table.resize(200, 140);
        table.setRowHeight(0, 70);
        table.setRowHeight(1, 70);
        table.show();
        table.selectRow(1);
        const QImage image = table.viewport()->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        // Turns points into the image's device pixels. With a ratio of 2, the point (6, 105) is
        // read at pixel (12, 210).
        const auto at = [&](int x, int y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
        // Rows are 70 high, so y 105 is the middle of selected row 1 and y 35 the middle of row 0.
        // Across, x 2 lies within the 5-point bar, x 6 just past it and x 150 well into the fill;
        // row 0 must stay black.
        QCOMPARE(at(2, 105).rgb(), QVXChatroomSelectionTableRowView::barColor().rgb());
        QCOMPARE(at(6, 105).rgb(), QVXChatroomSelectionTableRowView::fillColor().rgb());
        QCOMPARE(at(150, 105).rgb(), QVXChatroomSelectionTableRowView::fillColor().rgb());
        QCOMPARE(at(2, 35).rgb(), QColor(Qt::black).rgb());
    }

    // The row names end up in the screenshots' file names through currentDataTag().
    // emptyList_data() takes the same rows, so a size added here runs there too.
    void roadThroughTheChat_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void roadThroughTheChat() {
        QFETCH(QSize, size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        ChatMainFixture f;
        QVERIFY(f.listen());
        // Older rooms than the road's, enough for a second page.
        for (int i = 1; i <= 60; ++i) {
            // Each archive gets a later date than the one before, so no two tie. Their names leave
            // out "Rob" although a robot takes part in them, which the search further down relies
            // on.
            local::LocalChatRoom archived;
            archived.id = f.server.state().chat().nextRoomID();
            archived.type = QStringLiteral("GROUP");
            archived.name = QStringLiteral("Archive %1").arg(i, 2, 10, QLatin1Char('0'));
            archived.participants = {f.aliceID, LocalChatRoutes::kRobotNorth};
            archived.updateDate = 1'600'000'000'000LL + i * 60'000LL;
            f.server.state().chat().addRoom(archived);
        }
        const QJsonObject first = f.bobCalls(QStringLiteral("sendMessageToPlayer"),
                                             {{"playerID", f.aliceID}, {"body", "Hi alice"}});
        const QString bobRoom = first.value("chatroom").toObject().value("ID").toString();
        // bobCalls() gives an empty object on an error, so an empty ID here means that his message
        // failed.
        QVERIFY(!bobRoom.isEmpty());
        const QString robotRoom = f.chatRoutes().robotChatOf(f.aliceID);
        // Written after bob's message, which puts the robot's room at row 0 and bob's at row 1.
        // Swapping the two would break the row numbers used below.
        QVERIFY(f.chatRoutes().write(LocalChatRoutes::kRobotNorth, robotRoom, QStringLiteral("Ready?")));
        QVERIFY(f.signIn(size));
        // Removed after the sign-in, so that finding the flag set below proves that opening the
        // chat set it.
        UserDefaults::standard().removeObjectForKey(QStringLiteral("NEW_CHAT"));

        // The menu opens the chat: row 0 selected and shown, the home's mark gone.
        clickMenuChat();
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        auto* screen = f.content<QVXChatMainViewController>();
        QVERIFY(screen->chatDisplay());
        QCOMPARE(RecordingConversation::appeared, 1);
        QCOMPARE(screen->titleLabel()->text(), L(QStringLiteral("Messagerie")));
        QVERIFY(UserDefaults::standard().boolForKey(QStringLiteral("NEW_CHAT")));
        QVXChatroomsViewController* list = screen->chatroomsVC();
        // One page holds 50 rooms, so the first load stops there although alice has 63.
        QTRY_COMPARE_WITH_TIMEOUT(list->numberOfRows(), 50, 5000);
        QCOMPARE(selectedRoomID(list), robotRoom);
        QCOMPARE(lastShown(), QStringLiteral("room:") + robotRoom);
        QCOMPARE(list->chatrooms()->at(1)->ID(), bobRoom);
        QCOMPARE(list->cellAt(1)->content().name, QStringLiteral("bob"));
        // Each column fills its side.
        QCOMPARE(list->geometry(), list->parentWidget()->rect());
        QCOMPARE(screen->chatVC()->geometry(), screen->chatVC()->parentWidget()->rect());

        // Opening it again changes nothing.
        const qsizetype shownBefore = RecordingConversation::shown.size();
        f.main()->showChat();
        QCOMPARE(f.content<QVXChatMainViewController>(), screen);
        QCOMPARE(RecordingConversation::shown.size(), shownBefore);

        // bob's row chosen; his next message brings it up, bold with one more unread, and no notice
        // while its conversation is open.
        clickRow(list->tableview(), 1);
        QCOMPARE(lastShown(), QStringLiteral("room:") + bobRoom);
        // Read before bob writes, so the check is one more than this count, whatever it was. The
        // recording conversation marks nothing as read, so the count rises even while his room is
        // open.
        const qint64 unreadBefore = list->cellAt(1)->content().badgeNumber;
        f.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", bobRoom}, {"body", "Still there?"}});
        QTRY_COMPARE_WITH_TIMEOUT(list->chatrooms()->at(0)->ID(), bobRoom, 5000);
        QCOMPARE(selectedRoomID(list), bobRoom);
        // The cell is asked for again at row 0, where his room now stands; row 1 belongs to
        // another room.
        QVXChatroomCell* bobCell = list->cellAt(0);
        QCOMPARE(bobCell->content().badgeNumber, unreadBefore + 1);
        QVERIFY(bobCell->name()->font().bold());
        QCOMPARE(bobCell->content().messageText(), QStringLiteral("Still there?"));
        // A notice would need a moment to appear. Checked at once, its absence would prove
        // nothing.
        QTest::qWait(100);
        QVERIFY(!visibleNotice());
        // Another room's message shows its notice.
        QVERIFY(f.chatRoutes().write(LocalChatRoutes::kRobotNorth, robotRoom, QStringLiteral("Table 3?")));
        QTRY_VERIFY_WITH_TIMEOUT(visibleNotice(), 5000);
        QTRY_COMPARE(list->chatrooms()->at(0)->ID(), robotRoom);
        QCOMPARE(selectedRoomID(list), bobRoom);
        // Down and in, the banner covers no control, and Back goes down with its header, clear
        // of New chat.
        QVXNotificationView* shownNotice = visibleNotice();
        // Both ends of the slide are waited for, the header at 60 and the banner at 0, because
        // rectangles taken halfway would not be the final ones.
        QTRY_COMPARE_WITH_TIMEOUT(f.main()->navButtonsTopSpace(), 60, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(shownNotice->noticeViewTop(), 0, 5000);
        // The widgets compared have different parents, so their rectangles are brought into the
        // window's coordinates first.
        const auto inWindow = [&f](const QWidget* w) {
            return QRect(w->mapTo(&f.window, QPoint(0, 0)), w->size());
        };
        // The band's height comes from kHeight and not from the notice widget's own size, so
        // controls are tested against the banner strip alone.
        const QRect noticeBand(inWindow(shownNotice).topLeft(),
                               QSize(shownNotice->width(), QVXNotificationView::kHeight));
        QWidget* back = f.main()->backButton();
        // A hidden Back button would let the overlap check pass without meaning.
        QVERIFY(back->isVisible());
        QVERIFY2(!inWindow(back).intersects(inWindow(list->btn())),
                 qPrintable(QStringLiteral("back %1, new chat %2")
                                .arg(inWindow(back).y())
                                .arg(inWindow(list->btn()).y())));
        // Covers visible buttons and line edits, plus Back by its pointer in case it is of neither
        // type. A failure prints the control's object name.
        for (QWidget* control : f.main()->findChildren<QWidget*>())
            if (control->isVisible() && (qobject_cast<QAbstractButton*>(control) ||
                                         qobject_cast<QLineEdit*>(control) || control == back))
                QVERIFY2(!inWindow(control).intersects(noticeBand), qPrintable(control->objectName()));
        saveScreenshot(&f.window, QStringLiteral("chat_banner_%1").arg(tag));

        // The end of the rows asks for the second page, once.
        const auto pages = [&f] {
            return f.server.server().requestsTo(QStringLiteral("message"),
                                                QStringLiteral("getChatroomsForPlayer"));
        };
        QScrollBar* bar = list->tableview()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_COMPARE_WITH_TIMEOUT(list->numberOfRows(), 63, 5000);
        // The offset equals the rows already held: 50 loaded, 13 still to come, 63 in all.
        QCOMPARE(pages().last().json().value("offset").toInteger(), 50);
        // Loading must be over before the next scroll; otherwise a load still under way could be
        // what keeps a further request from going out.
        QVERIFY(!list->loading());
        const qsizetype asked = pages().size();
        bar->setValue(bar->maximum());
        QTest::qWait(50);
        QCOMPARE(pages().size(), asked);
        QCOMPARE(selectedRoomID(list), bobRoom);
        bar->setValue(0);
        // The notice has gone by.
        QTRY_VERIFY_WITH_TIMEOUT(!visibleNotice(), 8000);
        saveScreenshot(&f.window, QStringLiteral("chat_rooms_%1").arg(tag));

        // A search replaces the rows under the overlay and clears the conversation; emptying the
        // field brings the whole list back.
        QTest::keyClicks(list->searchField(), QStringLiteral("Rob"));
        // The list's own rows are replaced, so the selection falls to -1 and the conversation is
        // told to show no room.
        QTRY_COMPARE_WITH_TIMEOUT(list->numberOfRows(), 2, 5000);
        QCOMPARE(pages().last().json().value("search").toString(), QStringLiteral("Rob"));
        QCOMPARE(list->selectedRow(), -1);
        QCOMPARE(lastShown(), QStringLiteral("none"));
        QTRY_COMPARE(QVXMainWindowController::wController().activityHolds(), 0);
        clearField(list->searchField());
        QTRY_COMPARE_WITH_TIMEOUT(list->numberOfRows(), 63, 5000);
        // The room chosen before the search is not looked for again: the first row is selected and
        // shown.
        QCOMPARE(list->selectedRow(), 0);
        QCOMPARE(lastShown(), QStringLiteral("room:") + list->chatrooms()->at(0)->ID());

        // A search answer that comes after its text was erased leaves the whole list.
        f.server.server().injectFault(QStringLiteral("message"), QStringLiteral("getChatroomsForPlayer"),
                                      AnswerFault{AnswerFault::Kind::delay, 1, 800, {}});
        const qsizetype before = pages().size();
        QTest::keyClicks(list->searchField(), QStringLiteral("Rob"));
        // The field may be cleared once the request has reached the server. Cleared earlier, there
        // might be no late answer to ignore.
        QTRY_COMPARE_WITH_TIMEOUT(pages().size(), before + 1, 5000);
        // The pending search keeps one hold on the overlay. Erasing the text must end in 0 holds,
        // and the late answer must not bring the two matching rows back.
        QCOMPARE(QVXMainWindowController::wController().activityHolds(), 1);
        clearField(list->searchField());
        QTRY_COMPARE_WITH_TIMEOUT(QVXMainWindowController::wController().activityHolds(), 0, 5000);
        QTest::qWait(1000); // past the late answer
        QCOMPARE(list->numberOfRows(), 63);
        QCOMPARE(list->selectedRow(), 0);

        // New chat: the suggestions without indicator, then bob by his nickname; his row opens his room.
        QTest::mouseClick(list->btn(), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QVXNewChatViewController::kScreenClass);
        auto* newChat = f.content<QVXNewChatViewController>();
        QVERIFY(!ActivityOverlay::hasActivityIndicator(newChat->tableview()));
        QTRY_VERIFY_WITH_TIMEOUT(newChat->numberOfRows() >= 2, 5000);
        QCOMPARE(newChat->titleLabel()->text(), L(QStringLiteral("newChat")));
        // A nickname typed at once goes to the search.
        QCOMPARE(f.window.focusWidget(), newChat->searchField());
        QTest::qWait(50);
        saveScreenshot(&f.window, QStringLiteral("chat_new_%1").arg(tag));
        // The older text's answer comes last and is not shown.
        const auto searches = [&f] {
            return f.server.server().requestsTo(QStringLiteral("player"), QStringLiteral("searchPlayer"));
        };
        // Just the first search is slowed, by 800. The request for "b" is seen to leave before
        // "ob" is typed, so the answer for "bob" overtakes it; the wait of 1000 then lets the
        // older answer arrive and be dropped.
        f.server.server().injectFault(QStringLiteral("player"), QStringLiteral("searchPlayer"),
                                      AnswerFault{AnswerFault::Kind::delay, 1, 800, {}});
        QTest::keyClicks(newChat->searchField(), QStringLiteral("b"));
        QTRY_COMPARE_WITH_TIMEOUT(searches().size(), 1, 5000);
        QCOMPARE(searches().last().json().value("type").toInteger(), 2);
        QVERIFY(ActivityOverlay::hasActivityIndicator(newChat->tableview()));
        QTest::keyClicks(newChat->searchField(), QStringLiteral("ob"));
        QTRY_COMPARE_WITH_TIMEOUT(searches().size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(newChat->numberOfRows(), 1, 5000);
        QCOMPARE(newChat->players()->first()->playerID(), f.bobID);
        QVERIFY(!ActivityOverlay::hasActivityIndicator(newChat->tableview()));
        QTest::qWait(1000);
        QCOMPARE(newChat->numberOfRows(), 1);
        QCOMPARE(newChat->rowView(0)->type(), QVXChatUserCell::AccessoryType::arrow);
        // A second click before the room is found steps back no further.
        QTest::mouseClick(newChat->rowView(0), Qt::LeftButton);
        QTest::mouseClick(newChat->rowView(0), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        // Gives a wrong second step back the time to happen before the screen is checked again.
        QTest::qWait(100);
        QCOMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        // The chat screen was kept while new chat was open, which is why list can still be used
        // after it.
        QCOMPARE(f.content<QVXChatMainViewController>(), screen);
        QTRY_COMPARE(selectedRoomID(list), bobRoom);
        QTRY_COMPARE(lastShown(), QStringLiteral("room:") + bobRoom);
        // bob already has a room with alice, so choosing him must not leave a temporary one
        // behind.
        QVERIFY(!f.chat().tmpChatroom());
        // Back on the chat, the conversation is told again, so typing goes to its input.
        QCOMPARE(RecordingConversation::appeared, 2);

        // A player without a room: a temporary one, selected, gone once the chat is left.
        QTest::mouseClick(list->btn(), Qt::LeftButton);
        QTRY_COMPARE(f.contentClass(), QVXNewChatViewController::kScreenClass);
        // The screen is fetched anew for this visit; the pointer from the previous one must not be
        // used.
        newChat = f.content<QVXNewChatViewController>();
        QTest::keyClicks(newChat->searchField(), QStringLiteral("Robot East"));
        QTRY_COMPARE_WITH_TIMEOUT(newChat->numberOfRows(), 1, 5000);
        QTest::mouseClick(newChat->rowView(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.contentClass(), QVXChatMainViewController::kScreenClass, 5000);
        // The pointer is kept so that the room's ID can still be read after the chat has dropped
        // the room.
        const ChatRoomPtr temporary = list->chatrooms()->at(list->selectedRow());
        QVERIFY(temporary->temporary());
        QCOMPARE(lastShown(),
                 QStringLiteral("temporary:%1:%2").arg(LocalChatRoutes::kRobotEast).arg(temporary->ID()));
        f.main()->showHome(false);
        // A plain check: the controller must have forgotten the room by the time showHome()
        // returns.
        QVERIFY(!f.chat().chatroomWithID(temporary->ID()));
        clickMenuChat();
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        // Leaving for home ends the use of screen and list; from here on the list comes from the
        // screen opened now.
        QVXChatroomsViewController* again = f.content<QVXChatMainViewController>()->chatroomsVC();
        // Rows must be there first, since an empty list would lack the temporary room in any case.
        QTRY_VERIFY(again->numberOfRows() > 0);
        QVERIFY(!again->indexOfChatroom(temporary->ID()));
    }

    // A player without rooms: no search field, the text that says so, an empty conversation.
    void emptyList_data() { roadThroughTheChat_data(); }
    void emptyList() {
        QFETCH(QSize, size);
        ChatMainFixture f;
        QVERIFY(f.listen());
        // Marked before the sign-in, so the first load finds alice with no rooms at all.
        f.server.state().chat().setSeeded(f.aliceID);
        QVERIFY(f.signIn(size));
        f.main()->showChat();
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        QVXChatroomsViewController* list = f.content<QVXChatMainViewController>()->chatroomsVC();
        // Zero rows are also what a list not yet loaded has. Waiting for chatrooms() to hold a
        // value tells an empty answer from none.
        QTRY_VERIFY_WITH_TIMEOUT(list->chatrooms().has_value(), 5000);
        QCOMPARE(list->numberOfRows(), 0);
        QVERIFY(list->noResult()->isVisible());
        QVERIFY(!list->searchField()->isVisible());
        QVERIFY(list->btn()->isVisible());
        QCOMPARE(lastShown(), QStringLiteral("none"));
        QTest::qWait(50);
        saveScreenshot(&f.window,
                       QStringLiteral("chat_empty_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }
};

// The Q_OBJECT class is defined in a .cpp, so the .moc include after this line has to stay:
// without it the class's meta-object code is not built in and linking fails.
QTEST_MAIN(TestChatMain)
#include "tst_chatmain.moc"
