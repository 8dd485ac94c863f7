#include "../chat/ChatSessionFixture.h"
#include "ChatPopups.h"
#include "FetchRoom.h"
#include "Screenshot.h"
#include "ShownMessages.h"

#include "chat/ChatComposeRules.h"
#include "server/QVErrors.h"
#include "session/ConnectionWatch.h"
#include "session/SessionPlayers.h"
#include "state/LocalChatStore.h"
#include "ui/chat/ChatScreens.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using Screen = QVXMultiChatViewController;

namespace {

bool serverHas(ChatSessionFixture& s, const QString& roomID, const QString& body) {
    const local::LocalChatRoom* room = s.f.local->state().chat().room(roomID);
    if (!room)
        return false;
    return std::any_of(room->messages.begin(), room->messages.end(),
                       [&body](const local::LocalChatMessage& m) { return m.body == body; });
}

QLabel* notice() {
    return QVXMainWindowController::wController().connectionNotice();
}

} // namespace

// alice writes to bob while the local server goes away and comes back: the window says the
// connection is lost and then nothing once it is back; what she typed and what could not be sent
// stay, in the user's settings, across a new sign-in and a new conversation screen.
class TestConversationOutage : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;

    Screen* show(const ChatRoomPtr& room) {
        auto* screen = qobject_cast<Screen*>(ScreenFactory::create(
            Screen::kScreenClass, ChatConversationSetup{room, false, nullptr, nullptr}));
        if (!screen)
            return nullptr;
        QVXMainWindowController::wController().showViewController(screen);
        return screen;
    }

    // A new screen of the room in the old one's place, as a new start of the client shows it.
    Screen* replace(QPointer<Screen> old, const ChatRoomPtr& room) {
        Screen* screen = show(room);
        delete old;
        return screen;
    }

private Q_SLOTS:
    void init() {
        m_s = std::make_unique<ChatSessionFixture>();
        ChatScreens::registerScreens();
    }
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    void serverStoppedAndStartedAgain_data() {
        QTest::addColumn<bool>("socket");
        QTest::newRow("socket") << true;
        QTest::newRow("polling") << false;
    }
    void serverStoppedAndStartedAgain() {
        QFETCH(bool, socket);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(socket, true));
        s.core().connectionWatch().setGrace(std::chrono::milliseconds(200));
        // The channel reopens at the application's pace.
        s.core().eventManager()->setReopenDelays(1, 2);
        const QJsonObject made =
            s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Hi alice"}});
        const QString roomID = made.value("chatroom").toObject().value("ID").toString();
        const ChatRoomPtr room = fetchRoom(roomID);
        s.f.openWindow();
        s.f.window->resize(1280, 800);
        s.f.window->show();
        QPointer<Screen> screen = show(room);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        if (socket)
            QTRY_VERIFY_WITH_TIMEOUT(s.core().eventManager()->isOpen(), 5000);
        QVERIFY(!notice()->isVisible());
        // bob is alice's friend, online.
        QVERIFY(!LocalServerFixture::call(*s.bob, APIService::player, QStringLiteral("setLink"),
                                          QJsonObject{{"playerID", s.f.playerID}, {"mask", 4}})
                     .second);
        bool accepted = false;
        s.core().players().requestRelationWithPlayer(s.bobID, 2, std::nullopt,
                                                     [&](qint64, const ErrorPtr& e) { accepted = !e; });
        QTRY_VERIFY_WITH_TIMEOUT(accepted, 5000);
        const auto bobOnline = [&s] {
            const QVPlayerLightPtr bob = s.core().players().getPlayerWithID(s.bobID);
            return bob && bob->connected();
        };
        s.core().players().updateFriends();
        QTRY_VERIFY_WITH_TIMEOUT(bobOnline(), 5000);

        // The server goes: the notice comes, alone, with the table's wording.
        const quint16 port = s.f.local->server().port();
        s.f.local->server().close();
        QTRY_VERIFY_WITH_TIMEOUT(notice()->isVisible(), 5000);
        QCOMPARE(notice()->text(), L(QStringLiteral("connectionLostRetrying")));
        QVERIFY(!popup());
        QVERIFY(!bobOnline());

        // A message sent meanwhile is marked, the error in the table's words; a draft is left.
        QTest::keyClicks(screen->textView(), QStringLiteral("Are you there?"));
        QTest::mouseClick(screen->sendBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(failedOnce(*screen, QStringLiteral("Are you there?")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        QCOMPARE(popup()->explLabel()->text(), QVErrors::stringForError(10007));
        QVERIFY(clickPopupButton(L(QStringLiteral("Ok"))));
        QTest::keyClicks(screen->textView(), QStringLiteral("Typed in the dark"));
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_outage_1280x800"));

        // A room read while the server is away says it failed and offers to try again.
        screen = replace(screen, room);
        QTRY_VERIFY_WITH_TIMEOUT(screen->loadFailed(), 10000);
        QVERIFY(screen->retryLoadButton()->isVisible());
        QVERIFY(screen->noResult()->text() != L(QStringLiteral("noChatMessages")));
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Typed in the dark"));
        QTRY_VERIFY_WITH_TIMEOUT(!popup() || clickPopupButton(L(QStringLiteral("Ok"))), 5000);

        // Back: the notice goes and the list is read by itself.
        QVERIFY(s.f.local->server().listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(!notice()->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(bobOnline(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loadFailed(), 10000);
        QVERIFY(failedOnce(*screen, QStringLiteral("Are you there?")));

        // Whatever ended the session, a new sign-in and a new screen find both where they were.
        s.f.local->expireSession(s.core().coreServer().sessionID().value_or(QString()));
        s.core().disconnect();
        QVERIFY(s.f.signIn(10000));
        screen = replace(screen, fetchRoom(roomID));
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        QCOMPARE(screen->textView()->toPlainText(), QStringLiteral("Typed in the dark"));
        QVERIFY(failedOnce(*screen, QStringLiteral("Are you there?")));

        // Sent again, it reaches bob and is no longer kept.
        screen->askResendMessage(messagesWithBody(*screen, QStringLiteral("Are you there?")).first());
        QVERIFY(clickPopupButton(L(QStringLiteral("retry"))));
        QTRY_VERIFY_WITH_TIMEOUT(serverHas(s, roomID, QStringLiteral("Are you there?")), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(messagesWithBody(*screen, QStringLiteral("Are you there?")).size(), 1,
                                  5000);
        QTRY_COMPARE(
            messagesWithBody(*screen, QStringLiteral("Are you there?")).first()->distributionStatus(),
            std::optional<bool>(true));
        screen = replace(screen, fetchRoom(roomID));
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        const QList<ChatMessagePtr> again = messagesWithBody(*screen, QStringLiteral("Are you there?"));
        QCOMPARE(again.size(), 1);
        QVERIFY(!ChatComposeRules::isLocalID(again.first()->ID()));
    }

    // The server goes and comes back while a room is read: the list is read again by itself, once,
    // whether the outage was long enough for the window to tell it or so short that it never was.
    void roomReadAgainWhenServerBack_data() {
        QTest::addColumn<bool>("told");
        QTest::newRow("told") << true;
        QTest::newRow("too short to be told") << false;
    }
    void roomReadAgainWhenServerBack() {
        QFETCH(bool, told);
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        ConnectionWatch& watch = s.core().connectionWatch();
        watch.setGrace(told ? std::chrono::milliseconds(200) : std::chrono::minutes(10));
        // The socket reopens at the application's pace, rather than giving way to polling.
        s.core().eventManager()->setReopenDelays(1, 2);
        const QJsonObject made =
            s.bobCalls("sendMessageToPlayer", {{"playerID", s.f.playerID}, {"body", "Hi alice"}});
        const ChatRoomPtr room = fetchRoom(made.value("chatroom").toObject().value("ID").toString());
        s.f.openWindow();
        s.f.window->resize(800, 600);
        s.f.window->show();
        QPointer<Screen> screen = show(room);
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(s.core().eventManager()->isOpen(), 5000);

        const quint16 port = s.f.local->server().port();
        s.f.local->server().close();
        QTRY_VERIFY_WITH_TIMEOUT(watch.serverAway() && watch.isLost() == told, 5000);
        screen = replace(screen, room);
        QTRY_VERIFY_WITH_TIMEOUT(screen->loadFailed() && !screen->loading(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!popup() || clickPopupButton(L(QStringLiteral("Ok"))), 5000);
        const auto reads = [&s] {
            return s.f.local->server()
                .requestsTo(QStringLiteral("message"), QStringLiteral("getMessagesForChatroom"))
                .size();
        };
        const qsizetype before = reads();

        QVERIFY(s.f.local->server().listen(port));
        QTRY_VERIFY_WITH_TIMEOUT(s.core().eventManager()->isOpen(), 10000);
        QVERIFY(!watch.serverAway());
        QTRY_VERIFY_WITH_TIMEOUT(screen->messages() && !screen->loading(), 10000);
        QVERIFY(!screen->loadFailed());
        QVERIFY(!screen->retryLoadButton()->isVisible());
        QVERIFY(!ActivityOverlay::hasActivityIndicator(screen->tableView()));
        QCOMPARE(messagesWithBody(*screen, QStringLiteral("Hi alice")).size(), 1);
        QCOMPARE(reads(), before + 1);
        QVERIFY(!notice()->isVisible());
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_outage_back_800x600"));
    }
};

QTEST_MAIN(TestConversationOutage)
#include "tst_conversationoutage.moc"
