/*
 * Takes chat message rows through a whole conversation: bob's client opens a room by writing to
 * alice, alice uploads a picture and sends it with a second message, and the three messages read
 * back from the server become row widgets beside four messages made locally. The rows are drawn
 * for screenshots, then driven through their options popup to copy, quote and delete. One host
 * stub stands behind the rows; it needs the room before the rows are built, and its list of calls
 * shows what a row reported. Answers arrive asynchronously, so each request is followed by a wait
 * on the variable its callback fills.
 */
#include "../chat/ChatSessionFixture.h"
#include "ChatCellHostStub.h"
#include "ChatPopups.h"
#include "Screenshot.h"

#include "platform/Config.h"
#include "ui/chat/QVImageAttachmentCell.h"
#include "ui/chat/QVXMultiChatRoomCellLeft.h"
#include "ui/chat/QVXMultiChatRoomCellMessage.h"
#include "ui/chat/QVXMultiChatRoomCellRight.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/chat/QVXMultiChatRoomImageCellLeft.h"
#include "ui/chat/QVXMultiChatRoomImageCellRight.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ChatMessageTextField.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// alice's real session and chat controller on the local server: her rows from the server's
// messages, a picture through the loopback image host, and deletion from the options popup.
class TestMessageCellsRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;
    // Lives as long as the test object and is not renewed by init(), so what it recorded stays
    // until it is cleared. Rows keep only its address, which is why it must outlive the gallery.
    ChatCellHostStub m_host;

    // Builds a row of the given cell class and appends it to the list. Message and host are set
    // before the fill, so the cell has both when it lays out its content. The layout belongs to a
    // widget, which becomes the cell's parent: the returned pointer is good only while the gallery
    // exists.
    template <typename Cell> Cell* row(QVBoxLayout* list, const ChatMessagePtr& m, int bubbleWidth = 320) {
        auto* cell = new Cell;
        cell->setMessage(m);
        cell->setVc(&m_host);
        cell->fillWithMessage(m);
        cell->setBubbleWidth(bubbleWidth);
        list->addWidget(cell);
        return cell;
    }

private Q_SLOTS:
    void init() { m_s = std::make_unique<ChatSessionFixture>(); }
    // Qt Test also runs this after a failed check, so popups left open by an early return are
    // dropped here, before the session behind them is stopped and destroyed.
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    void rowsFromTheServerAndDeletion() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        QVChatController& chat = s.chat();
        // Upload and delivery are both pointed at the local server before the first picture
        // request is made.
        const QString host = s.f.local->server().host();
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), host);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);
        s.f.openWindow();
        s.f.window->resize(800, 600);
        s.f.window->show();

        // The body is chosen for the checks on the left row further down: tags that must show as
        // plain characters, and one address written twice. Sending it also creates the room, whose
        // ID is taken from the answer.
        const QJsonObject first = s.bobCalls(
            "sendMessageToPlayer",
            {{"playerID", s.f.playerID}, {"body", "<b>Hi</b> see www.example.org and www.example.org"}});
        const QString roomID = first.value("chatroom").toObject().value("ID").toString();
        ChatRoomPtr room;
        chat.getChatroomWithChatroomID(roomID, true,
                                       [&](const ChatRoomPtr& r, const ErrorPtr&) { room = r; });
        QTRY_VERIFY_WITH_TIMEOUT(room, 5000);
        m_host.room = room;

        // A picture of alice's, uploaded to the image host, and a text of hers.
        QImage picture(1200, 600, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the picture is read for the upload.
            QPainter p(&picture);
            QLinearGradient g(0, 0, 1200, 600);
            g.setColorAt(0, QColor(0, 120, 70));
            g.setColorAt(1, QColor(20, 60, 140));
            p.fillRect(picture.rect(), g);
        }
        std::optional<QString> publicID;
        // Counts answers rather than successes: a failed upload also ends the wait, and the check
        // on publicID then tells it apart from a timeout.
        int uploads = 0;
        chat.uploadImage(picture, nullptr, [&](const std::optional<QString>& id, const ErrorPtr&) {
            ++uploads;
            publicID = id;
        });
        QTRY_COMPARE_WITH_TIMEOUT(uploads, 1, 10000);
        QVERIFY(publicID);
        // Grows only when a send succeeded, so 2 means both messages were accepted; one refusal
        // leaves it at 1 and the wait runs out.
        int sent = 0;
        chat.sendMessageToChatroom(QStringLiteral("Our table tonight"), publicID, QStringLiteral("1200x600"),
                                   room, std::nullopt, -1, QStringLiteral("t-1"),
                                   [&](bool ok, const ErrorPtr&) { sent += ok; });
        chat.sendMessageToChatroom(QStringLiteral("Sure, see you there"), std::nullopt, std::nullopt, room,
                                   std::nullopt, -1, QStringLiteral("t-2"),
                                   [&](bool ok, const ErrorPtr&) { sent += ok; });
        QTRY_COMPARE_WITH_TIMEOUT(sent, 2, 5000);
        // An optional, so that even an empty page would end the wait. The page itself only signals
        // the answer; the messages used below are read from the controller's own store.
        std::optional<QVChatController::MessageList> page;
        chat.loadMessages(room, 0, 50, -1,
                          [&](const auto& messages, qint64, qint64, const ErrorPtr&) { page = messages; });
        QTRY_VERIFY_WITH_TIMEOUT(page, 5000);
        const QVChatController::MessageList messages = chat.messagesForChatroom(roomID);
        QCOMPARE(messages.size(), 3);
        ChatMessagePtr bobs, pictureMessage, mine;
        // The picture has to be picked out first, because it is alice's as well and would
        // otherwise pass the author test and compete with her text for the same variable.
        for (const ChatMessagePtr& m : messages) {
            if (m->mediaID())
                pictureMessage = m;
            else if (m->author() && m->author()->playerID() == s.f.playerID)
                mine = m;
            else
                bobs = m;
        }
        QVERIFY(bobs && pictureMessage && mine);

        // Every row kind, as the conversation would stack them.
        QScrollArea gallery;
        gallery.setWidgetResizable(true);
        gallery.setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        content->setAutoFillBackground(true);
        content->setPalette(QPalette(QVColors::lightBackground2()));
        gallery.setWidget(content);
        auto* list = new QVBoxLayout(content);
        list->setSpacing(4);
        auto* day = new QVXMultiChatRoomGroupCell;
        day->messageLabel()->setText(L(QStringLiteral("today")));
        list->addWidget(day);
        auto* left = row<QVXMultiChatRoomCellLeft>(list, bobs);
        row<QVXMultiChatRoomImageCellRight>(list, pictureMessage, 216);
        auto* right = row<QVXMultiChatRoomCellRight>(list, mine);
        // This message and the next three are made here and never sent. They give the gallery a
        // quote, a failed send, a system line and a deleted message without needing the server to
        // produce them.
        auto quoting = std::make_shared<ChatMessage>();
        quoting->setAuthor(bobs->author());
        quoting->setBody(QStringLiteral("Yes, the usual place"));
        quoting->setQuotedMessage(mine);
        row<QVXMultiChatRoomCellLeft>(list, quoting);
        auto failed = std::make_shared<ChatMessage>();
        failed->setAuthor(mine->author());
        failed->setBody(QStringLiteral("Not sent yet"));
        failed->setDistributionStatus(false);
        row<QVXMultiChatRoomCellRight>(list, failed, 200);
        auto system = std::make_shared<ChatMessage>();
        system->setType(ChatMessage::kTypeSystem);
        system->setBody(QStringLiteral("bob joined the chat"));
        row<QVXMultiChatRoomCellMessage>(list, system, 220);
        auto deleted = std::make_shared<ChatMessage>();
        deleted->setType(ChatMessage::kTypeDeleted);
        deleted->setAuthor(bobs->author());
        deleted->setBody(L(QStringLiteral("deletedMessage")));
        row<QVXMultiChatRoomCellLeft>(list, deleted, 240);
        auto* attachment = new QVImageAttachmentCell;
        attachment->setImage(picture);
        attachment->setParentHost(&m_host);
        list->addWidget(attachment);
        list->addStretch(1);
        // The same gallery is resized for both pictures, named chat_message_rows_1280x800 and
        // chat_message_rows_800x600.
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            gallery.resize(size);
            gallery.show();
            QVERIFY(QTest::qWaitForWindowExposed(&gallery));
            // The picture arrives from the image host.
            QTest::qWait(300);
            saveScreenshot(&gallery,
                           QStringLiteral("chat_message_rows_%1x%2").arg(size.width()).arg(size.height()));
        }
        // Links are counted by occurrence, so the address written twice gives 2.
        QCOMPARE(left->messageLabel()->shownLinks().size(), 2);
        QVERIFY(left->messageLabel()->text().contains("&lt;b&gt;Hi&lt;/b&gt;"));

        // Copy writes the text as typed; quote hands the message to the screen.
        left->onOptions();
        QVERIFY(clickPopupButton(L(QStringLiteral("copyMessage"))));
        QVERIFY(!popup());
        QCOMPARE(QGuiApplication::clipboard()->text(), bobs->body().value());
        left->onOptions();
        QVERIFY(clickPopupButton(L(QStringLiteral("quoteMessage"))));
        QCOMPARE(m_host.calls, QStringList{"quote:" + bobs->ID()});
        // The next comparison expects the whole list, so the quote entry must go.
        m_host.calls.clear();

        // alice deletes her own text: Cancel, quote, copy, delete; the server and the row follow.
        m_host.onDeleted = [right](const ChatMessagePtr& m) {
            m->setType(ChatMessage::kTypeDeleted);
            right->fillWithMessage(m);
        };
        right->onOptions();
        QCOMPARE(popupButtons(),
                 (QStringList{L("deleteMessage"), L("copyMessage"), L("quoteMessage"), L("Cancel")}));
        QVERIFY(clickPopupButton(L(QStringLiteral("deleteMessage"))));
        QVERIFY(!popup());
        // The popup closes at the click, but the host hears of the deletion only later, hence the
        // wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_host.calls, QStringList{"deleted:" + mine->ID()}, 5000);
        QCOMPARE(right->messageLabel()->typedText(), L(QStringLiteral("deletedMessage")));
        QVERIFY(right->messageLabel()->font().italic());
        // Read through bob's client, so the check rests on the server's record and not on the
        // message object changed in the hook above. The flag starts as false, so a message absent
        // from the answer fails too.
        const QJsonObject reloaded =
            s.bobCalls("getMessagesForChatroom", {{"chatroomID", roomID}, {"offset", 0}, {"nbMax", 10}});
        bool deletedOnServer = false;
        for (const QJsonValue& v : reloaded.value("messages").toArray())
            if (v.toObject().value("ID").toString() == mine->ID())
                deletedOnServer = v.toObject().value("type").toString() == ChatMessage::kTypeDeleted;
        QVERIFY(deletedOnServer);

        // bob's message offers no delete; forced through the same road the server refuses it and
        // the central handler shows the refusal.
        left->onOptions();
        QVERIFY(!popupButtons().contains(L("deleteMessage")));
        QVXPopupManager::sharedManager().closePopup();
        // Carries bob's message ID under alice's name. The row then offers the delete button,
        // while the request names a message that is not hers.
        auto claimed = std::make_shared<ChatMessage>();
        claimed->setID(bobs->ID());
        claimed->setAuthor(mine->author());
        left->setMessage(claimed);
        // Emptied so that the last check can show that a refused deletion is not reported to the
        // host.
        m_host.calls.clear();
        left->onOptions();
        QVERIFY(clickPopupButton(L(QStringLiteral("deleteMessage"))));
        // The click has already closed the options popup, so the title is compared to be sure that
        // the popup found is the one with the refusal.
        QTRY_VERIFY_WITH_TIMEOUT(popup() && popup()->titleLabel()->text() == L(QStringLiteral("Quavindel")),
                                 5000);
        QVERIFY(m_host.calls.isEmpty());
    }
};

QTEST_MAIN(TestMessageCellsRoad)
#include "tst_messagecellsroad.moc"
