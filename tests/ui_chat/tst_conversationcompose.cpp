/*
 * Runs the conversation screen against a local server and checks what a user would see after
 * writing, quoting, attaching a picture, failing to send and coming back. A test starts the
 * session, gets a room or a player, shows a screen for it, then acts with key presses and clicks
 * and compares the screen with the requests the server recorded. Server faults and scripted
 * answers hold a moment open or force a refusal. The session fixture is made anew for each test,
 * while the clock source, file chooser and popup manager are global and are put back after it.
 */
#include "../chat/ChatSessionFixture.h"
#include "ChatPopups.h"
#include "FetchRoom.h"
#include "Screenshot.h"
#include "ShownMessages.h"

#include "chat/ChatComposeRules.h"
#include "chat/ChatDrafts.h"
#include "chat/NewChatRoom.h"
#include "model/GamePlayer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalImageHost.h"
#include "state/LocalChatStore.h"
#include "ui/chat/CPTextView.h"
#include "ui/chat/ChatScreens.h"
#include "ui/chat/EmojiPalette.h"
#include "ui/chat/QVImageAttachmentCell.h"
#include "ui/chat/QVXChatOptionsViewController.h"
#include "ui/chat/QVXMessageBackgroundView.h"
#include "ui/chat/QVXMultiChatRoomCellBase.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/chat/QVXQuotedMessageBackgroundView.h"
#include "ui/kit/EmojiFont.h"
#include "ui/kit/FileOpenPanel.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/ChatMessageTextField.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Screen = QVXMultiChatViewController;

namespace {

// The list is null until a conversation has loaded or a message was written, which counts as no
// copies. A sum above zero means that sends are still waiting or were refused.
int localCopies(const Screen& screen) {
    int n = 0;
    if (screen.messages())
        for (const QString& id : screen.messages()->keys())
            n += ChatComposeRules::isLocalID(id);
    return n;
}

// Goes through real key events, so the input's own key handling, limits and read-only state apply.
// The text lands at the cursor and is added to what is there.
void type(Screen& screen, const QString& text) {
    QTest::keyClicks(screen.textView(), text);
}

void pressReturn(Screen& screen) {
    QTest::keyClick(screen.textView(), Qt::Key_Return);
}

// The message sent, shown once, from the server and sent.
bool sentOnce(const Screen& screen, const QString& body) {
    // Asking for exactly one match rules out the state where the local copy and the server's copy
    // both show. The status is an optional: empty while the send is under way and false after a
    // refusal, so neither equals true.
    const QList<ChatMessagePtr> found = messagesWithBody(screen, body);
    return found.size() == 1 && !ChatComposeRules::isLocalID(found.first()->ID()) &&
           found.first()->distributionStatus() == std::optional<bool>(true);
}

// The wait macro returns from this helper when it times out, not from the test. The failure is
// recorded, but the caller goes on with its next line.
void closeErrorPopup() {
    QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
    QVXPopupManager::sharedManager().closePopup();
}

} // namespace

// alice writes in her conversations on the real screen, over her session, the chat controller and
// the local server; bob is a second client.
class TestConversationCompose : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;
    // Shared by all the tests of the object and deleted with it, so picture files written here
    // need names that don't clash between tests. A data row that writes the same name again
    // replaces the file.
    QTemporaryDir m_dir;

    // The window gets its size before the screen goes in, so the first layout is done at the size
    // under test. Gives null when the factory returns no screen of the expected class, which
    // callers must check before use.
    Screen* show(const ChatConversationSetup& setup, QSize size = {1280, 800}) {
        m_s->f.openWindow();
        m_s->f.window->resize(size);
        m_s->f.window->show();
        auto* screen = qobject_cast<Screen*>(ScreenFactory::create(Screen::kScreenClass, setup));
        if (!screen)
            return nullptr;
        // Shortens the wait before the list scrolls for an attachment, so that tests with a
        // picture or a quote don't have to sit it out.
        screen->setAttachmentScrollDelay(std::chrono::milliseconds(10));
        QVXMainWindowController::wController().showViewController(screen);
        return screen;
    }

    // Alice's lines are written on the server before the room is fetched, so they belong to the
    // first load. This gives a conversation with messages from both sides, long enough to scroll.
    Screen* showRobots(QSize size = {1280, 800}) {
        m_s->aliceWroteEveryThirdLine();
        const ChatRoomPtr room = fetchRoom(m_s->f.local->chat().robotChatOf(m_s->f.playerID));
        Screen* screen = show(ChatConversationSetup{room, false, nullptr, nullptr}, size);
        // The wait macro contains a plain return, which doesn't compile in a function that returns
        // a pointer, so a lambda takes it. After a timeout the screen is still returned, possibly
        // null or not loaded, with the failure already recorded.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(screen && screen->messages() && !screen->loading(), 5000); }();
        return screen;
    }

    // Counts what the server has received so far, not what the client meant to send. Where a test
    // may have earlier requests to the same end point, it has to note the count first and compare
    // the difference.
    int requests(const char* endPoint) const {
        return int(
            m_s->f.local->server().requestsTo(QStringLiteral("message"), QLatin1String(endPoint)).size());
    }
    // The list of requests must not be empty, as last() has no answer for that. Call it after a
    // wait has shown that the request arrived.
    QJsonObject lastRequest(const char* endPoint) const {
        return m_s->f.local->server()
            .requestsTo(QStringLiteral("message"), QLatin1String(endPoint))
            .last()
            .json();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so rooms,
    // messages and request counts don't carry over from one row to the next.
    void init() {
        m_s = std::make_unique<ChatSessionFixture>();
        ChatScreens::registerScreens();
    }
    // Runs after a failed test too. The chooser must go because the tests install lambdas that
    // refer to their local variables, and the popups are reset while the session is still there.
    void cleanup() {
        Clock::resetSource();
        FileOpenPanel::setChooser(nullptr);
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    // The first message to a player makes the room; the next goes by it. The copy shown at once is
    // dated by the server's clock.
    void playerThenRoom() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QVPlayerLightPtr bob =
            QVPlayerLight::fromDictionary({{"playerID", s.bobID}, {"pseudo", "bob"}});
        // With no room and only a player, the screen has nothing to load and its first send has to
        // go by player ID.
        Screen* screen = show(ChatConversationSetup{nullptr, false, bob, nullptr});
        QVERIFY(screen);
        QCOMPARE(screen->titleLabel()->text(), QStringLiteral("bob"));

        // A frozen time allows an exact comparison of the copy's date. With an offset of 30
        // seconds, 1,800,000,000 has to become 1,800,000,030.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        Clock::setSource([now] { return now; });
        Clock::setServerTimeOffsetProvider([] { return 30.0; });
        // Holds the answer back so that the checks below see the local copy before the server's
        // copy replaces it.
        s.f.local->server().injectFault("message", "sendMessageToPlayer",
                                        AnswerFault{AnswerFault::Kind::delay, 1, 300, {}});
        // The spaces around the text are there to be trimmed: the message is looked for below as
        // "Hello bob".
        type(*screen, QStringLiteral("  Hello bob "));
        pressReturn(*screen);
        QCOMPARE(screen->textView()->toPlainText(), QString());
        // Rows are not the same as messages: this one message takes two rows, while the message
        // list further down has a size of one.
        QCOMPARE(screen->numberOfRows(), 2);
        const ChatMessagePtr copy = messagesWithBody(*screen, QStringLiteral("Hello bob")).value(0);
        QVERIFY(copy);
        QVERIFY(ChatComposeRules::isLocalID(copy->ID()));
        QCOMPARE(copy->date(), std::optional<QDateTime>(now.addSecs(30)));
        QCOMPARE(copy->author()->playerID(), s.f.playerID);
        // No status yet, which is different from false: the send is neither confirmed nor refused.
        QVERIFY(!copy->distributionStatus());
        // The ID must be a UUID in capitals without braces. Parsing and printing it again gives
        // the same text just for that form; a string that is no UUID parses to the null one and
        // prints differently.
        QVERIFY(QUuid::fromString(*copy->tempID()).toString(QUuid::WithoutBraces).toUpper() ==
                *copy->tempID());
        // The copy's date was the one thing that needed the frozen time, so the normal source is
        // back before the waits.
        Clock::resetSource();

        // The room's last message is the server's copy: it takes the local copy's place.
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, QStringLiteral("Hello bob")), 5000);
        // One message, not two: the copy was replaced rather than joined by the server's message.
        QCOMPARE(screen->messages()->size(), 1);
        // The screen has moved from the player to the room that the send created. The two exclude
        // each other, and the next send depends on this change.
        QVERIFY(screen->chatroom());
        QVERIFY(!screen->player());
        QVERIFY(screen->optionsButton()->isVisible());
        // The shared pointer keeps the replaced copy alive, so its tempID can still be compared
        // with the one in the request.
        QCOMPARE(lastRequest("sendMessageToPlayer").value("tempID").toString(), *copy->tempID());
        QTRY_VERIFY_WITH_TIMEOUT(s.bobEvents().contains("CHAT_MESSAGE"), 5000);

        type(*screen, QStringLiteral("Again"));
        QTest::mouseClick(screen->sendBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, QStringLiteral("Again")), 5000);
        // Still one: the second message went to the other end point, with the ID of the new room.
        QCOMPARE(requests("sendMessageToPlayer"), 1);
        QCOMPARE(lastRequest("sendMessageToChatroom").value("chatroomID").toString(),
                 screen->chatroom()->ID());
    }

    // Two quick sends both show and end sent; a quote reaches the server's copy; a refused send is
    // marked and sent again under the same tempID.
    void roomSends() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        // Bob writes first so that the room exists before the screen opens. Its ID is read from
        // the answer to his call.
        const QJsonObject made =
            s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Hi alice"}});
        const ChatRoomPtr room = fetchRoom(made.value("chatroom").toObject().value("ID").toString());
        Screen* screen = show(ChatConversationSetup{room, false, nullptr, nullptr});
        // The list is null while loading, so null counts as zero and the wait goes on until bob's
        // message is there.
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 1, 5000);

        // Both answers are held back, so the two local copies exist at the same time and a mix-up
        // between them would show.
        s.f.local->server().injectFault("message", "sendMessageToChatroom",
                                        AnswerFault{AnswerFault::Kind::delay, 2, 300, {}});
        type(*screen, QStringLiteral("one"));
        pressReturn(*screen);
        type(*screen, QStringLiteral("two"));
        pressReturn(*screen);
        QCOMPARE(localCopies(*screen), 2);
        // Bob's message and the two copies make three. The size is still three after both answers,
        // because each copy is replaced in its turn.
        QCOMPARE(screen->messages()->size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, "one") && sentOnce(*screen, "two"), 5000);
        QCOMPARE(localCopies(*screen), 0);
        QCOMPARE(screen->messages()->size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(s.bobEvents().count("CHAT_MESSAGE"), 2, 5000);

        const ChatMessagePtr hi = messagesWithBody(*screen, "Hi alice").value(0);
        screen->setQuote(hi);
        QVERIFY(screen->quotedMessageBackgroundView()->isVisible());
        QCOMPARE(screen->quotedMessagePseudoLabel()->text(), QStringLiteral("bob"));
        // A quote alone is not enough to send; text is still needed. A picture is different and
        // can go without text.
        QVERIFY(!screen->sendBtn()->isEnabled());
        type(*screen, QStringLiteral("answer"));
        pressReturn(*screen);
        // The quote is released on sending, without waiting for the answer, so it can't stick to
        // the next message.
        QVERIFY(!screen->quotedMessage());
        QVERIFY(!screen->quotedMessageBackgroundView()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, "answer"), 5000);
        QCOMPARE(lastRequest("sendMessageToChatroom").value("quotedMessageID").toString(), hi->ID());
        QCOMPARE(messagesWithBody(*screen, "answer").first()->quotedMessage()->ID(), hi->ID());

        // One refusal is queued, for the next send. The retry further down then meets the server's
        // normal handling and succeeds.
        s.f.local->server().enqueueAnswer(
            "message", "sendMessageToChatroom",
            ScriptedAnswer::exception(QStringLiteral("COMMON_PARAMETER_NOT_VALID"),
                                      QStringLiteral("refused")));
        type(*screen, QStringLiteral("refused once"));
        pressReturn(*screen);
        // This pointer is held through the whole retry: the refused copy leaves the list when the
        // server's copy comes, but its tempID is still needed for the last comparison.
        const ChatMessagePtr failed = messagesWithBody(*screen, "refused once").value(0);
        QTRY_COMPARE_WITH_TIMEOUT(failed->distributionStatus(), std::optional<bool>(false), 5000);
        closeErrorPopup();
        // The local copy is offered copy and Cancel only.
        QVERIFY(ChatComposeRules::isLocalID(failed->ID()));
        // Asks in a popup and sends nothing itself; the click on retry starts the second send. The
        // earlier error popup has to be closed first, or the click would look for its button in
        // the wrong one.
        screen->askResendMessage(failed);
        QVERIFY(clickPopupButton(L(QStringLiteral("retry"))));
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, "refused once"), 5000);
        QCOMPARE(lastRequest("sendMessageToChatroom").value("tempID").toString(), *failed->tempID());
        // Paging counts the server's messages only.
        QCOMPARE(screen->serverMessageCount(), screen->messages()->size());
    }

    // The list follows another player's message at its end, stays when scrolled up, and always
    // follows the player's own.
    void followingNewMessages() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        Screen* screen = showRobots();
        QVERIFY(screen->isScrolledToBottom());
        const QString roomID = screen->chatroom()->ID();
        // Writes on the server as a robot, so the message reaches the screen the way another
        // player's does. The wait returns from the lambda alone, and its timeout is recorded as a
        // failure.
        const auto robotWrites = [&](const QString& body) {
            s.f.local->chat().write(local::LocalChatRoutes::kRobotNorth, roomID, body);
            QTRY_COMPARE_WITH_TIMEOUT(messagesWithBody(*screen, body).size(), 1, 5000);
        };
        robotWrites(QStringLiteral("First news"));
        QVERIFY(screen->isScrolledToBottom());
        QVERIFY(screen->readCheckPending());

        QScrollBar* bar = screen->tableView()->verticalScrollBar();
        // Halfway up is clearly away from the end. If the list fitted its window the maximum would
        // be 0, and the check that the value is above 0 stops the test from passing without having
        // scrolled.
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        robotWrites(QStringLiteral("Second news"));
        // The same value means that the lines being read didn't move. The bar's maximum has grown,
        // so the end is now further away.
        QCOMPARE(bar->value(), scrolled);
        QVERIFY(!screen->isScrolledToBottom());

        // Sending from the middle of the list brings it to its end at once, with the local copy.
        type(*screen, QStringLiteral("Mine"));
        pressReturn(*screen);
        QVERIFY(screen->isScrolledToBottom());
        // Scrolls away again after the local copy has moved the list, so that the last check is
        // about the server's copy and not about the first jump.
        bar->setValue(bar->maximum() / 2);
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, "Mine"), 5000);
        // The server's copy of one's own message brings the list to its end.
        QVERIFY(screen->isScrolledToBottom());
    }

    // After each message sent or received the newest bubble shows whole above the input, its row's
    // bottom margin kept, at both window sizes: also when the list first overflows and its scroll
    // bar narrows the rows.
    void newestBubbleWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800x600") << QSize(800, 600);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void newestBubbleWhole() {
        QFETCH(QSize, size);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QJsonObject made =
            s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Hi alice"}});
        const ChatRoomPtr room = fetchRoom(made.value("chatroom").toObject().value("ID").toString());
        Screen* screen = show(ChatConversationSetup{room, false, nullptr, nullptr}, size);
        QVERIFY(screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->messages() ? screen->messages()->size() : 0, 1, 5000);
        QTableWidget* table = screen->tableView();
        QWidget* viewport = table->viewport();
        // A short line, one with emoji, which can be taller than plain text, and one that wraps,
        // since a wrong row height shows best when these follow each other.
        const QStringList bodies{QStringLiteral("ok thanks"),
                                 QStringLiteral("well played \u2665\ufe0f 4\u2660\ufe0f made"),
                                 QStringLiteral("a longer line that wraps over a few lines of the bubble, "
                                                "a longer line that wraps over a few lines of the bubble")};
        // Sender alternates by two and body by three, so six messages cover each pair: the emoji
        // line is bob's at 1 and alice's at 4, the long one alice's at 2 and bob's at 5.
        for (int i = 0; i < 14; ++i) {
            const bool own = i % 2 == 0;
            // The number makes each body unique. Without it the fourth message would repeat the
            // first, and the checks for exactly one match would fail.
            const QString body = bodies.at(i % bodies.size()) + QStringLiteral(" #%1").arg(i);
            if (own) {
                // Inserted instead of typed, because keyClicks passes Latin-1 characters and can't
                // enter the suit signs.
                screen->textView()->insertPlainText(body);
                pressReturn(*screen);
                QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, body), 5000);
            } else {
                s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", body}});
                QTRY_COMPARE_WITH_TIMEOUT(messagesWithBody(*screen, body).size(), 1, 5000);
            }
            // Taken after the message has arrived, so it is the row of the newest bubble for the
            // rest of this round.
            const int last = table->rowCount() - 1;
            // Looks the widget up again at each use, since the table may replace a row's widget
            // while it settles and a stored pointer would then be stale.
            const auto newest = [&] {
                return qobject_cast<QVXMultiChatRoomCellBase*>(table->cellWidget(last, 0));
            };
            // The order matters: the widget is tested for null before it is asked anything. The
            // body is compared too, because the row may show before it holds the new message.
            QTRY_VERIFY_WITH_TIMEOUT(newest() && newest()->isVisible() && newest()->message()->body() == body,
                                     5000);
            // Gives the edge just below the widget in the viewport's coordinates. The row end is
            // measured in the same way, so a row at 560 with a height of 40 and a widget that
            // fills it both end at 600.
            const auto bottomOf = [&](QWidget* w) { return w->mapTo(viewport, QPoint(0, w->height())).y(); };
            // The layout settles after the message (the emptied input, the scroll bar coming): the
            // list ends where it lands.
            const auto rowEnd = [&] { return table->rowViewportPosition(last) + table->rowHeight(last); };
            // The header's length is the sum of all row heights. While it fits the viewport the
            // list ends above the input with room to spare; beyond that the last row has to end
            // exactly at the lower edge.
            const bool overflows = table->verticalHeader()->length() > viewport->height();
            if (overflows)
                QTRY_COMPARE_WITH_TIMEOUT(rowEnd(), viewport->height(), 2000);
            // Holds in both cases: a row end below the viewport would mean that the newest bubble
            // is cut off.
            QVERIFY2(rowEnd() <= viewport->height(), qPrintable(body));
            QVXMultiChatRoomCellBase* cell = newest();
            // The widget must fill exactly the row's present rectangle. A geometry left from
            // before the scroll bar appeared would be too wide.
            QCOMPARE(cell->geometry(), table->visualRect(table->model()->index(last, 0)));
            // The bubble fits its row, with the row's bottom margin, and its text fits the bubble.
            QWidget* bubble = cell->backgroundView();
            QVERIFY2(bottomOf(bubble) + cell->layout()->contentsMargins().bottom() <= rowEnd(),
                     qPrintable(body));
            ChatMessageTextField* label = cell->messageLabel();
            // A narrower label needs more lines. If it kept the height worked out for the old
            // width, its last line would be cut off.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(body));
            QVERIFY2(bottomOf(label) + bubble->layout()->contentsMargins().bottom() <= bottomOf(bubble),
                     qPrintable(body));
        }
        // Proves that the fourteen messages did overflow at this window size; otherwise the case
        // with the scroll bar would not have been tested.
        QVERIFY(table->verticalHeader()->length() > viewport->height());
        // Nothing of the screen covers the list's end.
        const QPoint end = viewport->mapTo(screen, QPoint(0, viewport->height()));
        // Both points are in the screen's coordinates, so the lower edge of the list and the top
        // of the input can be compared although the widgets have different parents.
        QVERIFY(end.y() <= screen->textView()->mapTo(screen, QPoint(0, 0)).y());
        // The end point lies one pixel below the list, so the pixel above it is the last one that
        // has to be inside the screen.
        QVERIFY(screen->rect().contains(end - QPoint(0, 1)));
    }

    // A picture is chosen, uploaded with progress and sent; text typed meanwhile stays and a second
    // send does nothing; a failed upload keeps everything.
    void pictures() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString host = s.f.local->server().host();
        // Upload and delivery both point to the local server, and this is set before the screen is
        // made. Otherwise uploads would not reach the scripted image host.
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), host);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);
        Screen* screen = showRobots();
        // The size of 320 by 240 comes back twice below: in the attached image and as "320x240" in
        // the sent message.
        const QString png = m_dir.filePath(QStringLiteral("board.png"));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(30, 110, 70));
        QVERIFY(picture.save(png));
        // The name ends in .png but the content is text. The file passes a filter on extensions,
        // so the refusal has to come from reading the content.
        const QString notAPicture = m_dir.filePath(QStringLiteral("notes.png"));
        {
            QFile f(notAPicture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        QString chosen = notAPicture;
        QStringList asked;
        // Takes the place of the file dialog. It holds the variables by reference, so assigning to
        // chosen changes the next answer without installing the chooser again.
        FileOpenPanel::setChooser([&](QWidget*, const QStringList& extensions) -> std::optional<QString> {
            asked = extensions;
            return chosen;
        });

        QTest::mouseClick(screen->photoButton(), Qt::LeftButton);
        QCOMPARE(asked, (QStringList{"jpg", "jpeg", "png", "bmp"}));
        QVERIFY(screen->attachedImage().isNull());
        QVERIFY(!screen->attachmentArea()->isVisible());

        // A quote gives way to the picture.
        screen->setQuote(ChatListBuilder::lastMessage(screen->data()));
        // The same click now yields a real picture. A quote was set just before, so this also
        // checks that the two don't stay together.
        chosen = png;
        QTest::mouseClick(screen->photoButton(), Qt::LeftButton);
        QCOMPARE(screen->attachedImage().size(), QSize(320, 240));
        QVERIFY(!screen->quotedMessage());
        QVERIFY(screen->attachmentArea()->isVisible());
        QVERIFY(!screen->quotedMessageBackgroundView()->isVisible());
        QVERIFY(!screen->photoButton()->isVisible());
        // The input is empty here, so the picture by itself makes the message sendable.
        QVERIFY(screen->sendBtn()->isEnabled());
        // Gives the event loop time to lay out and paint before the picture of the window is
        // taken; the same goes for the wait after the resize.
        QTest::qWait(50);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_compose_picture_1280x800"));
        s.f.window->resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_compose_picture_800x600"));

        // Compared three times: the count must stay the same after the failed upload and during
        // the second one.
        const qsizetype before = screen->messages()->size();
        // The host answers the first upload with an error. Nothing must reach the chat end point,
        // as the message needs the picture's ID.
        s.f.local->imageHost().scriptUpload(
            ScriptedAnswer::raw(400, "{\"error\":{\"message\":\"refused\"}}"));
        type(*screen, QStringLiteral("Look"));
        pressReturn(*screen);
        // The flag is set before the key press returns, so a second send can be turned away from
        // the first moment.
        QVERIFY(screen->uploading());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->uploading(), 10000);
        closeErrorPopup();
        QCOMPARE(screen->messages()->size(), before);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Look"));
        QVERIFY(!screen->attachedImage().isNull());
        QVERIFY(!screen->progressIndicator()->isVisible());

        // Takes the ID of a picture already in the conversation, the last one found, and lets the
        // host return it for the upload. The message sent then refers to a picture that the seeded
        // room knows.
        QString seeded;
        for (const ChatMessagePtr& m : *screen->messages())
            if (m->mediaID())
                seeded = *m->mediaID();
        QVERIFY(!seeded.isEmpty());
        // The delay keeps the upload running long enough to check the progress display, type more
        // text and try a second send.
        s.f.local->imageHost().scriptUpload(
            ScriptedAnswer::json(QJsonObject{{"public_id", seeded}, {"width", 320}, {"height", 240}})
                .delayed(400));
        // The text and picture left by the failed upload are sent as they are, without choosing or
        // typing again.
        QTest::mouseClick(screen->sendBtn(), Qt::LeftButton);
        QVERIFY(screen->uploading());
        QVERIFY(screen->progressIndicator()->isVisible());
        QVERIFY(!screen->sendBtn()->isEnabled());
        type(*screen, QStringLiteral(" and more"));
        pressReturn(*screen);
        // A message with a picture gets no local copy while it uploads, so the count hasn't moved.
        // The Return just pressed added nothing either.
        QCOMPARE(screen->messages()->size(), before);
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, "Look"), 10000);
        // One request in all: the failed upload never got this far, and the Return during the
        // second upload was ignored.
        QCOMPARE(requests("sendMessageToChatroom"), 1);
        const QJsonObject sent = lastRequest("sendMessageToChatroom");
        QCOMPARE(sent.value("mediaID").toString(), seeded);
        QCOMPARE(sent.value("mediaSize").toString(), QStringLiteral("320x240"));
        QCOMPARE(messagesWithBody(*screen, "Look").first()->mediaID(), std::optional<QString>(seeded));
        // The input held "Look and more" when the upload ended. Just the part that was sent is
        // taken out, so " and more" remains with its leading space.
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral(" and more"));
        QVERIFY(screen->attachedImage().isNull());
        QVERIFY(screen->photoButton()->isVisible());
        // Leaves the image host without a scripted answer.
        s.f.local->imageHost().scriptUpload(std::nullopt);
    }

    // The image host refuses a picture wider than it takes: the user is told why, in one popup,
    // and keeps the picture and the text.
    void pictureRefusedByTheHost() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString host = s.f.local->server().host();
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), host);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);
        Screen* screen = showRobots();
        const QString wide = m_dir.filePath(QStringLiteral("panorama.png"));
        // One pixel over the limit in width and only 8 high, so the width causes the refusal and
        // not the amount of data.
        QImage picture(local::LocalImageHost::kMaxSide + 1, 8, QImage::Format_RGB32);
        picture.fill(QColor(30, 110, 70));
        QVERIFY(picture.save(wide));
        FileOpenPanel::setChooser(
            [&](QWidget*, const QStringList&) -> std::optional<QString> { return wide; });
        QTest::mouseClick(screen->photoButton(), Qt::LeftButton);
        // The client attaches the picture at its full width. It doesn't check the side length
        // here, so the refusal comes from the host.
        QCOMPARE(screen->attachedImage().width(), local::LocalImageHost::kMaxSide + 1);

        const qsizetype before = screen->messages()->size();
        type(*screen, QStringLiteral("Wide"));
        QTest::mouseClick(screen->sendBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->uploading(), 10000);
        // The flag and the popup are waited for separately, so the test doesn't depend on both
        // changing at the same moment.
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(popup()->explStr, L(QStringLiteral("pictureTooLarge")));
        QVXPopupManager::sharedManager().closePopup();
        QCOMPARE(screen->messages()->size(), before);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Wide"));
        QVERIFY(!screen->attachedImage().isNull());
        // A failed picture must not turn into a message with the text alone.
        QCOMPARE(requests("sendMessageToChatroom"), 0);
    }

    // A 35 MB picture, far over what the image service takes: the client refuses it before
    // sending; let through, the server cuts it off while it is sent, with no answer. Either way the
    // user reads that it is too large and keeps the picture, the text and the conversation, also
    // when the conversation is a popup.
    void pictureTooLargeToSend_data() {
        // The first column says whether the client's own limit is active, the second how the
        // conversation is shown. The way it is shown matters because the error is a popup itself
        // and competes with a conversation in a popup.
        QTest::addColumn<bool>("clientLimit");
        QTest::addColumn<QString>("where");
        QTest::newRow("refused before sending") << true << "page";
        QTest::newRow("refused before sending, in a room's popup") << true << "room popup";
        QTest::newRow("refused before sending, in a player's popup") << true << "player popup";
        QTest::newRow("cut off while sent") << false << "page";
        QTest::newRow("cut off while sent, in a player's popup") << false << "player popup";
    }
    void pictureTooLargeToSend() {
        QFETCH(bool, clientLimit);
        QFETCH(QString, where);
        const bool asPopup = where != QLatin1String("page");
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const QString host = s.f.local->server().host();
        UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadHost"), host);
        UserDefaults::standard().setString(Config::userDefaultsKey("imageDeliveryHost"), host);
        // A limit of 0 switches the client's check off, so the upload starts and the server has to
        // cut it off. The setting outlives the session, which is why the last line of the test
        // removes it.
        if (!clientLimit)
            UserDefaults::standard().setString(Config::userDefaultsKey("imageUploadMaxBytes"), "0");
        // Noise: its JPEG stays about as large as the file.
        const QString path = m_dir.filePath(QStringLiteral("large.bmp"));
        {
            // A line has 3416 times 3, or 10,248 bytes, which divides by 4, so filling it in
            // 32-bit steps leaves no rest. All lines together give 35,007,168 bytes, just over the
            // 35 million needed.
            QImage noise(3416, 3416, QImage::Format_RGB888);
            // A fixed seed gives the same picture in each run.
            QRandomGenerator random(7);
            for (int y = 0; y < noise.height(); ++y)
                random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.bytesPerLine() / 4);
            QVERIFY(noise.save(path));
        }
        // Checks the file itself, so that a more compact way of saving it can't quietly turn this
        // into a test with an acceptable picture.
        QVERIFY(QFileInfo(path).size() > 35'000'000);
        FileOpenPanel::setChooser(
            [&](QWidget*, const QStringList&) -> std::optional<QString> { return path; });

        Screen* screen = nullptr;
        QVXMainWindowController& wc = QVXMainWindowController::wController();
        if (asPopup) {
            // As the profile's messages button shows it: a room, or a player without one yet.
            ChatConversationSetup setup;
            // The screen has to know that it is a popup when it is created, so the flag goes into
            // the setup. This path then uses showPopup instead of the helper that shows a page.
            setup.isPopup = true;
            if (where == QLatin1String("room popup")) {
                s.aliceWroteEveryThirdLine();
                setup.chatroom = fetchRoom(s.f.local->chat().robotChatOf(s.f.playerID));
            } else {
                setup.player = QVPlayerLight::fromDictionary({{"playerID", s.bobID}, {"pseudo", "bob"}});
            }
            s.f.openWindow();
            s.f.window->resize(1280, 800);
            s.f.window->show();
            screen = qobject_cast<Screen*>(ScreenFactory::create(Screen::kScreenClass, setup));
            QVERIFY(screen);
            wc.showPopup(screen);
            // A room has messages to load first; a player without a room has none, and waiting for
            // them would time out.
            if (setup.chatroom)
                QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        } else {
            screen = showRobots();
        }
        QVERIFY(screen);
        // A popup replaced for good goes.
        const QPointer<Screen> kept(screen);
        QTest::mouseClick(screen->photoButton(), Qt::LeftButton);
        QVERIFY(!screen->attachedImage().isNull());
        // A player without a room may have no list at all, which counts as zero here and in the
        // comparison at the end.
        const qsizetype before = screen->messages() ? screen->messages()->size() : 0;
        type(*screen, QStringLiteral("Large"));
        QTest::mouseClick(screen->sendBtn(), Qt::LeftButton);
        // The client refuses within the click, so no upload may be running afterwards.
        if (clientLimit)
            QVERIFY(!screen->uploading());
        // The guarded pointer turns null if the screen is destroyed. The wait then ends, and a
        // later check fails instead of reading freed memory. The long limit allows for encoding
        // and sending some 35 MB.
        QTRY_VERIFY_WITH_TIMEOUT(!kept || !kept->uploading(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(popup()->explStr, L(QStringLiteral("pictureTooLarge")));
        // Closed with its own button, as a user would, because the conversation's popup is
        // expected back after that.
        QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));
        // The error took the place of the conversation's popup, so that same screen must be
        // current again. On a page there was no popup before, and none may be left.
        if (asPopup)
            QTRY_VERIFY_WITH_TIMEOUT(kept && wc.currentPopup() == kept.data(), 5000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!wc.popupShown(), 5000);
        // Tests the guarded pointer first, so the plain one is used just while the screen exists.
        QVERIFY(kept && screen->isVisible());
        QCOMPARE(screen->messages() ? screen->messages()->size() : 0, before);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Large"));
        QVERIFY(!screen->attachedImage().isNull());
        // Both end points are checked, since the conversation goes by room or by player depending
        // on the row.
        QCOMPARE(requests("sendMessageToChatroom"), 0);
        QCOMPARE(requests("sendMessageToPlayer"), 0);
        UserDefaults::standard().removeObjectForKey(Config::userDefaultsKey("imageUploadMaxBytes"));
    }

    // Typing at the keyboard: Return sends, the newline button breaks the line, pastes stop at the
    // limit, and the input grows to its most.
    // The conversation in the card table's side bar, as wide as the side bar of the smallest window
    // and of a common one: the text shows its placeholder whole, beside or above the buttons, and
    // the send button takes the message.
    void sideBarWidths_data() {
        // The width is that of the side bar alone; the window in the test stays at 800x600 for
        // both rows.
        QTest::addColumn<int>("width");
        QTest::newRow("800x600 window") << 256;
        QTest::newRow("1280x800 window") << 400;
    }
    void sideBarWidths() {
        QFETCH(int, width);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        s.f.openWindow();
        s.f.window->resize(800, 600);
        // The window owns its central widget, and the layout hands the screen to this bar, so
        // neither is deleted here.
        auto* bar = new QWidget;
        s.f.window->setCentralWidget(bar);
        bar->setFixedWidth(width);
        auto* column = new QVBoxLayout(bar);
        column->setContentsMargins(0, 0, 0, 0);
        ChatConversationSetup setup;
        // Neither room nor player is given, just the partner at the table, so the screen has to
        // find the conversation by itself after it is shown.
        setup.gamePlayer = GamePlayer::initWithPseudo(QStringLiteral("bob"), s.bobID);
        auto* screen = qobject_cast<Screen*>(ScreenFactory::create(Screen::kScreenClass, setup));
        QVERIFY(screen);
        column->addWidget(screen);
        s.f.window->show();
        // The widgets have their final sizes once the window is exposed; measuring earlier could
        // compare widths from before the layout.
        QVERIFY(QTest::qWaitForWindowExposed(s.f.window.get()));
        CPTextView* text = screen->textView();
        // The width of the placeholder in the input's own font, on one line. The visible part of
        // the input has to be at least as wide, or the text would be cut.
        const int placeholder = text->fontMetrics().horizontalAdvance(text->placeholderText());
        QVERIFY2(text->viewport()->width() >= placeholder,
                 qPrintable(QStringLiteral("%1 < %2").arg(text->viewport()->width()).arg(placeholder)));
        // Nothing overlaps and nothing leaves the screen.
        const auto frame = [screen](const QWidget* w) {
            return QRect(w->mapTo(screen, QPoint(0, 0)), w->size());
        };
        const QRect send = frame(screen->sendBtn());
        QVERIFY(screen->rect().contains(send));
        for (const QWidget* other :
             {static_cast<const QWidget*>(text), static_cast<const QWidget*>(screen->emojiBtn()),
              static_cast<const QWidget*>(screen->photoButton())})
            QVERIFY(!frame(other).intersects(send));
        QVERIFY(!frame(screen->emojiBtn()).intersects(frame(text)));
        saveScreenshot(s.f.window.get(), QStringLiteral("conversation_side_bar_%1").arg(width));
        // Typed before the partner's conversation is known, it waits for it.
        type(*screen, QStringLiteral("Well played"));
        // The button stays off until the conversation is known. The text typed before that must
        // survive the change, which the next line checks.
        QTRY_VERIFY_WITH_TIMEOUT(screen->sendBtn()->isEnabled(), 5000);
        QCOMPARE(text->toPlainText(), QStringLiteral("Well played"));
        QTest::mouseClick(screen->sendBtn(), Qt::LeftButton);
        // The input empties when the screen has taken the message, so this is the sign that the
        // click worked.
        QTRY_COMPARE_WITH_TIMEOUT(text->toPlainText(), QString(), 5000);
    }

    // A first message the server refuses stays with the chat it was written in: marked unsent when
    // the chat with that player is opened again, also on a new screen after a restart, and in the
    // room he makes by writing first; sent again once the server takes it, it is no longer kept.
    void refusedFirstMessageIsKept_data() {
        // With both flags false, the refusal comes from the number of private chats. The third row
        // starts with the same refusal but gets its room from bob.
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("heWritesFirst");
        QTest::newRow("as many private chats as allowed") << false << false;
        QTest::newRow("blocked by him") << true << false;
        QTest::newRow("he writes first") << false << true;
    }
    void refusedFirstMessageIsKept() {
        QFETCH(bool, blocked);
        QFETCH(bool, heWritesFirst);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        // Bob's own client sets the link towards alice, as she can't do it for him. The second
        // value of the call is its error, so true means that it worked; a mask of 0 clears the
        // link.
        const auto setLink = [&s](qint64 mask) {
            return !LocalServerFixture::call(*s.bob, APIService::player, QStringLiteral("setLink"),
                                             QJsonObject{{"playerID", s.f.playerID}, {"mask", mask}})
                        .second;
        };
        local::LocalChatStore& store = s.f.local->state().chat();
        QString lastStarted;
        if (blocked) {
            QVERIFY(setLink(QVPlayerLight::Blocked));
        } else {
            // Puts the rooms straight into the server's store until alice has made as many as
            // allowed. The partner IDs differ, 7,000,000 then 7,000,001 and so on, so each is a
            // separate private chat.
            for (qint64 k = 0; k < local::LocalChatRoutes::kMaxPrivateChatsMade; ++k) {
                local::LocalChatRoom room;
                room.id = store.nextRoomID();
                room.createdBy = s.f.playerID;
                room.participants = {s.f.playerID, 7'000'000 + k};
                // Remembers the last room. Taking that one away later brings alice one below the
                // limit, which is just enough for bob's room.
                lastStarted = store.addRoom(room).id;
            }
        }
        const QVPlayerLightPtr bob =
            QVPlayerLight::fromDictionary({{"playerID", s.bobID}, {"pseudo", "bob"}});
        // Builds a new temporary room at each call, as nothing exists on the server for this pair
        // yet.
        const auto bobsChat = [&bob] { return NewChatRoom::temporary(nullptr, bob, Clock::now()); };
        // Guarded, because the test replaces this screen and deletes the old one further down.
        QPointer<Screen> screen = show(ChatConversationSetup{nullptr, false, bob, nullptr});
        QVERIFY(screen);
        type(*screen, QStringLiteral("Hello bob"));
        pressReturn(*screen);
        // Exactly one marked message is expected, so a refusal must neither lose the text nor show
        // it twice.
        QTRY_VERIFY_WITH_TIMEOUT(failedOnce(*screen, QStringLiteral("Hello bob")), 5000);
        closeErrorPopup();

        // Another conversation, then bob's again, as the chat's list opens them.
        screen->showChatroom(fetchRoom(s.f.local->chat().robotChatOf(s.f.playerID)));
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        // The unsent message belongs to the chat with bob and must not follow the screen into
        // another conversation.
        QVERIFY(messagesWithBody(*screen, QStringLiteral("Hello bob")).isEmpty());
        screen->showTemporaryChatroom(bob, bobsChat());
        // Checked without waiting: the message comes from what the client kept, not from the
        // server, which never accepted it.
        QVERIFY(failedOnce(*screen, QStringLiteral("Hello bob")));

        // A new start of the client.
        QPointer<Screen> old = screen;
        // The new screen is in place before the old one is deleted. If the window has already
        // removed the old one, the guarded pointer is null and the delete does nothing.
        screen = show(ChatConversationSetup{nullptr, false, bob, nullptr});
        delete old;
        QVERIFY(screen);
        QVERIFY(failedOnce(*screen, QStringLiteral("Hello bob")));

        // Sent again while still refused: the refusal is told and the message stays marked.
        screen->askResendMessage(messagesWithBody(*screen, QStringLiteral("Hello bob")).first());
        QVERIFY(clickPopupButton(L(QStringLiteral("retry"))));
        // The question with the retry button is a popup as well, so waiting for just any popup
        // could stop too early. The text has to differ from the question's.
        QTRY_VERIFY_WITH_TIMEOUT(
            popup() && popup()->explLabel()->text() != L(QStringLiteral("messageNotSent")), 5000);
        closeErrorPopup();
        QVERIFY(failedOnce(*screen, QStringLiteral("Hello bob")));

        // Removes the cause of the refusal. When bob writes first nothing is removed: his message
        // makes the room, so alice can write there although her own limit is still reached.
        if (blocked)
            QVERIFY(setLink(0));
        else if (!heWritesFirst)
            store.rooms().remove(lastStarted);
        if (heWritesFirst) {
            const QString roomID =
                s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Hi"}})
                    .value("chatroom")
                    .toObject()
                    .value("ID")
                    .toString();
            // The message was kept under the player and now has to appear in the room he made,
            // beside his "Hi".
            screen->showChatroom(fetchRoom(roomID));
            QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
            QVERIFY(failedOnce(*screen, QStringLiteral("Hello bob")));
            QCOMPARE(messagesWithBody(*screen, QStringLiteral("Hi")).size(), 1);
        }
        screen->askResendMessage(messagesWithBody(*screen, QStringLiteral("Hello bob")).first());
        QVERIFY(clickPopupButton(L(QStringLiteral("retry"))));
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, QStringLiteral("Hello bob")), 5000);
        QVERIFY(screen->chatroom());
        // The server has a private room for the two, so the message was really taken and not just
        // marked as sent on the screen.
        QVERIFY(store.privateRoom(s.f.playerID, s.bobID));
        // Reads the saved drafts through a new object. Both keys are checked because the message
        // started under the player and could have moved to the room; a leftover under either would
        // bring it back later.
        const ChatDrafts kept(UserDefaults::standard(), s.f.playerID);
        QVERIFY(kept.unsent(ChatDrafts::playerKey(s.bobID)).isEmpty());
        QVERIFY(kept.unsent(ChatDrafts::roomKey(screen->chatroom()->ID())).isEmpty());
    }

    // Messages without any conversation shows an empty one: what would be typed there has nowhere
    // to go, so the input takes none of it. The conversation chosen next shows its own draft alone,
    // and what is typed there joins nothing from before.
    void nowhereToSend_data() {
        // The saved draft ends with a space, so typing "Hello" has to give "Half a thought Hello".
        // In the other rows it is empty and the result is "Hello" alone.
        QTest::addColumn<bool>("toPlayer");
        QTest::addColumn<QString>("kept");
        QTest::newRow("room") << false << QString();
        QTest::newRow("room with a draft") << false << QStringLiteral("Half a thought ");
        QTest::newRow("player without a room") << true << QString();
    }
    void nowhereToSend() {
        QFETCH(bool, toPlayer);
        QFETCH(QString, kept);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        s.aliceWroteEveryThirdLine();
        const ChatRoomPtr room = fetchRoom(s.f.local->chat().robotChatOf(s.f.playerID));
        const QVPlayerLightPtr bob =
            QVPlayerLight::fromDictionary({{"playerID", s.bobID}, {"pseudo", "bob"}});
        const QString key = toPlayer ? ChatDrafts::playerKey(s.bobID) : ChatDrafts::roomKey(room->ID());
        // Saved before the screen exists, so the screen has to find it in the user defaults when
        // the conversation is chosen.
        ChatDrafts(UserDefaults::standard(), s.f.playerID).setDraft(key, kept);
        // Both ways of choosing a conversation are reached through one call, as the test chooses
        // twice and the steps between are the same.
        const auto choose = [&](Screen& screen) {
            if (toPlayer)
                screen.showTemporaryChatroom(bob, nullptr);
            else
                screen.showChatroom(room);
        };

        Screen* screen = show(ChatConversationSetup{nullptr, false, nullptr, nullptr});
        QVERIFY(screen);
        CPTextView* text = screen->textView();
        // Tries three ways into the input: typing, the newline button and Return. None may leave a
        // character that would later join the draft of a real conversation.
        type(*screen, QStringLiteral("hi"));
        QTest::mouseClick(screen->newLineBtn(), Qt::LeftButton);
        pressReturn(*screen);
        QCOMPARE(text->toPlainText(), QString());
        QVERIFY(text->isReadOnly());
        // Nobody to greet: the empty list says where a conversation begins.
        QVERIFY(screen->noResult()->isVisible());
        QCOMPARE(screen->noResult()->text(), L(QStringLiteral("noChatChosen")));
        QVERIFY(!screen->sendBtn()->isEnabled());
        for (const QPushButton* button : {screen->newLineBtn(), screen->emojiBtn(), screen->photoButton()})
            QVERIFY(!button->isEnabled());
        // Still no conversation (a search that finds none).
        screen->showChatroom(nullptr);
        // Choosing no conversation again must not open the input.
        type(*screen, QStringLiteral("hi"));
        QCOMPARE(text->toPlainText(), QString());

        choose(*screen);
        QCOMPARE(screen->noResult()->text(), L(QStringLiteral("noChatMessages")));
        QVERIFY(!text->isReadOnly());
        for (const QPushButton* button : {screen->newLineBtn(), screen->emojiBtn(), screen->photoButton()})
            QVERIFY(button->isEnabled());
        // Exactly the saved draft, with nothing left of the "hi" typed before.
        QCOMPARE(text->toPlainText(), kept);
        type(*screen, QStringLiteral("Hello"));
        const QString expected = kept + QStringLiteral("Hello");
        QCOMPARE(text->toPlainText(), expected);
        // The draft is saved while typing, before the conversation is left, so closing the client
        // at this point would lose nothing.
        QCOMPARE(ChatDrafts(UserDefaults::standard(), s.f.playerID).draft(key), expected);
        QVERIFY(screen->sendBtn()->isEnabled());
        // It is that conversation's: an empty one leaves it there, choosing it again brings it back.
        // The player of a chat without a room stays the one written to.
        screen->showChatroom(nullptr);
        // The text leaves the input in both cases. A room is gone after this, so the input is
        // read-only again, while a player can still be written to and the input stays open.
        QCOMPARE(text->toPlainText(), QString());
        QCOMPARE(text->isReadOnly(), !toPlayer);
        QCOMPARE(screen->noResult()->text(),
                 L(toPlayer ? QStringLiteral("noChatMessages") : QStringLiteral("noChatChosen")));
        choose(*screen);
        QCOMPARE(text->toPlainText(), expected);
    }

    // A chosen emoji shows in the input as the bubble will draw it; the text itself stays as typed.
    void inputEmojiInColour() {
        // Without such a font the heart is drawn in the colour of the text and the check below
        // can't succeed, so the test is skipped instead of failed.
        if (EmojiFont::colourFamily().isEmpty())
            QSKIP("no colour emoji font installed");
        CPTextView input;
        // The second code unit after the text is the variation selector that asks for the heart as
        // an emoji. It must still be there in the last check.
        const QString typed = QStringLiteral("3NT \u2665\ufe0f");
        input.setPlainText(typed);
        input.resize(160, 40);
        // Drawn into an image, so no window is needed. The white ground and dark text have hardly
        // any saturation.
        QImage image(input.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        input.render(&image);
        // Saturation runs from 0 to 255 and is 0 for greys. A single pixel above 12 is enough, and
        // fainter tints at the edges of letters don't count.
        bool colour = false;
        for (int y = 0; y < image.height() && !colour; ++y)
            for (int x = 0; x < image.width() && !colour; ++x)
                colour = image.pixelColor(x, y).hsvSaturation() > 12;
        QVERIFY(colour);
        QCOMPARE(input.toPlainText(), typed);
    }

    // One screen serves all the steps, so the input is emptied between them. The heights are
    // exact: 21 for a single line and 300 at most.
    void typing() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        Screen* screen = showRobots();
        CPTextView* input = screen->textView();
        QCOMPARE(input->height(), 21);
        QVERIFY(!screen->sendBtn()->isEnabled());
        // Return on an empty input sends nothing, and it must not leave a line break either, or
        // the next text would begin with one.
        pressReturn(*screen);
        QCOMPARE(requests("sendMessageToChatroom"), 0);

        type(*screen, QStringLiteral("Two"));
        // Return is taken for sending, so a line break needs the button. Its flag must be down
        // again afterwards, as the next Return has to send.
        QTest::mouseClick(screen->newLineBtn(), Qt::LeftButton);
        QCOMPARE(input->toPlainText(), QStringLiteral("Two\n"));
        QVERIFY(!screen->ignoreNewLine());
        QVERIFY(input->height() > 21);
        type(*screen, QStringLiteral("lines"));
        pressReturn(*screen);
        QTRY_VERIFY_WITH_TIMEOUT(sentOnce(*screen, "Two\nlines"), 5000);
        QCOMPARE(input->height(), 21);

        // Thirty short lines come to 150 characters, far below the limit on length, so this tests
        // the greatest height alone. Beyond it the input scrolls.
        QGuiApplication::clipboard()->setText(QStringLiteral("line\n").repeated(30));
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->height(), 300);
        QCOMPARE(input->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        input->clear();
        QCOMPARE(input->height(), 21);
        // 1100 pasted characters after the typed "ab" would make 1102. The limit of 1024 keeps the
        // typed two and the first 1022 of the paste, so the cut is at the end.
        QGuiApplication::clipboard()->setText(QString(1100, QLatin1Char('x')));
        type(*screen, QStringLiteral("ab"));
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->toPlainText().size(), 1024);
        QVERIFY(input->toPlainText().startsWith(QStringLiteral("abx")));

        // The palette puts the chosen character at the cursor.
        input->clear();
        type(*screen, QStringLiteral("Led "));
        QTest::mouseClick(screen->emojiBtn(), Qt::LeftButton);
        // The palette is looked up after the click, as a child of the screen. The first button has
        // to match the first entry of the character list.
        auto* palette = screen->findChild<EmojiPalette*>();
        QVERIFY(palette && palette->isVisible());
        QTest::mouseClick(palette->findChildren<QToolButton*>().first(), Qt::LeftButton);
        QCOMPARE(input->toPlainText(), QStringLiteral("Led ") + EmojiPalette::characters().first());
        // Waits, because the palette may be deleted a little after the choice and not within the
        // click.
        QTRY_VERIFY(!screen->findChild<EmojiPalette*>());

        // Rich text comes in as its plain text; a copy leaves plain text only.
        input->clear();
        // The clipboard takes ownership of this object, so it isn't deleted here. It offers HTML
        // and plain text together, and the input has to use the plain one.
        auto* rich = new QMimeData;
        rich->setHtml(QStringLiteral("<b>bold</b> move"));
        rich->setText(QStringLiteral("bold move"));
        QGuiApplication::clipboard()->setMimeData(rich);
        QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(input->toPlainText(), QStringLiteral("bold move"));
        input->selectAll();
        QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
        // A text editor normally offers HTML as well when copying. Comparing the whole list of
        // formats shows that nothing but plain text is left.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bold move"));
    }

    // The options lie over the whole conversation: a private room's at once, a group's after the
    // room was loaded with its participants; one at a time. The quote block's look.
    void optionsAndQuote() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        Screen* screen = showRobots();
        // One's own message: blue with white text, square at the bottom right.
        ChatMessagePtr own;
        // Keeps the last match. Author and body are tested first, as a message may lack either,
        // and a quote of text is needed here.
        for (const ChatMessagePtr& m : *screen->messages())
            if (m->author() && m->author()->playerID() == s.f.playerID && m->body())
                own = m;
        QVERIFY(own);
        screen->setQuote(own);
        QVXQuotedMessageBackgroundView* block = screen->quotedMessageBackgroundView();
        QCOMPARE(block->color(), QColor::fromRgbF(0.23f, 0.51f, 0.69f));
        QVERIFY(!block->roundBottomRight() && block->roundTopLeft());
        QCOMPARE(screen->quotedMessageLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(screen->quotedMessagePseudoLabel()->height(), 18);
        type(*screen, QStringLiteral("About this"));
        QTest::qWait(50);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_compose_quote_1280x800"));
        s.f.window->resize(800, 600);
        QTest::qWait(100);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_compose_quote_800x600"));
        screen->onRemoveQuote();
        QVERIFY(!block->isVisible());
        // A second call with nothing quoted must change nothing, and the area must stay hidden.
        screen->onRemoveQuote();
        QVERIFY(!block->isVisible() && !screen->attachmentArea()->isVisible());

        // The screen may have loaded rooms before, so the count is noted here and compared after
        // the click.
        const int loads = requests("getChatroom");
        QTest::mouseClick(screen->optionsButton(), Qt::LeftButton);
        QVERIFY(screen->optionsVC());
        // No new request: a private room opens its options from what the screen already has,
        // within the click.
        QCOMPARE(requests("getChatroom"), loads);
        QCOMPARE(screen->optionsVC()->screenClass(), QStringLiteral("QVXChatOptionsViewController"));
        QCOMPARE(screen->optionsVC()->geometry(), screen->rect());
        QVXViewController* first = screen->optionsVC();
        // Opening again while the options are shown must keep the same object, or a second one
        // would lie over the first.
        screen->openChatOptions();
        QCOMPARE(screen->optionsVC(), first);
        auto* options = qobject_cast<QVXChatOptionsViewController*>(first);
        QVERIFY(options);
        QCOMPARE(options->chatroom(), screen->chatroom());
        QVERIFY(!options->isChatCreation());
        QTest::mouseClick(options->closeBtn(), Qt::LeftButton);
        QVERIFY(!screen->optionsVC());

        // Looks in the server's store for a group that alice belongs to, since the options of a
        // group open in another way.
        QString groupID;
        for (const LocalChatRoom& r : s.f.local->state().chat().rooms())
            if (r.type == QStringLiteral("GROUP") && r.participants.contains(s.f.playerID))
                groupID = r.id;
        screen->showChatroom(fetchRoom(groupID));
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        const int groupLoads = requests("getChatroom");
        QTest::mouseClick(screen->optionsButton(), Qt::LeftButton);
        // Not there right after the click: the group is requested first and the options open with
        // the answer. Exactly one more request follows, and it asks for the participants.
        QVERIFY(!screen->optionsVC());
        QTRY_VERIFY_WITH_TIMEOUT(screen->optionsVC(), 5000);
        QCOMPARE(requests("getChatroom"), groupLoads + 1);
        QVERIFY(lastRequest("getChatroom").value("includeParticipants").toBool());
        screen->closeOptions();
        QVERIFY(!screen->optionsVC());
    }
};

// Supplies main() with the application object that the widgets need. The .moc include below it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestConversationCompose)
#include "tst_conversationcompose.moc"
