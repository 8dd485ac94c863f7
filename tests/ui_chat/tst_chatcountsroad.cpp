#include "ChatMainFixture.h"

#include "chat/ChatroomRowContent.h"
#include "server/ContextInfo.h"
#include "session/SessionPlayers.h"
#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXChatroomCell.h"
#include "ui/chat/QVXChatroomsViewController.h"
#include "ui/kit/UIDefs.h"

using namespace qv;
using namespace qv::test;

namespace {

qint64 contextUnread() {
    const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
    return context ? context->nbNewMessage() : -1;
}

} // namespace

// What the chat counts while alice reads it, on her real session with bob writing from a second
// client of the local server.
class TestChatCountsRoad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UIDefs::installApplicationFont(); }

    // Once alice blocks bob, his room's preview and unread count and the context's count leave
    // at once, without a new sign-in.
    void blockedPlayerLeavesTheCounts() {
        ChatMainFixture f;
        QVERIFY(f.listen());
        const QJsonObject first = f.bobCalls(QStringLiteral("sendMessageToPlayer"),
                                             {{"playerID", f.aliceID}, {"body", "Hi alice"}});
        const QString bobRoom = first.value("chatroom").toObject().value("ID").toString();
        f.bobCalls(QStringLiteral("sendMessageToChatroom"),
                   {{"chatroomID", bobRoom}, {"body", "Still there?"}});
        QVERIFY(f.signIn(QSize(1280, 800)));
        f.main()->showChat();
        QTRY_COMPARE(f.contentClass(), QVXChatMainViewController::kScreenClass);
        QVXChatroomsViewController* list = f.content<QVXChatMainViewController>()->chatroomsVC();
        // The fixture's conversation reads nothing: bob's lines stay unread.
        QTRY_VERIFY_WITH_TIMEOUT(list->indexOfChatroom(bobRoom), 5000);
        const auto bobRow = [&]() -> ChatroomRowContent {
            const std::optional<int> row = list->indexOfChatroom(bobRoom);
            return row ? list->cellAt(*row)->content() : ChatroomRowContent();
        };
        QTRY_COMPARE_WITH_TIMEOUT(bobRow().badgeNumber, 2, 5000);
        QCOMPARE(bobRow().messageText(), QStringLiteral("Still there?"));
        QTRY_VERIFY_WITH_TIMEOUT(contextUnread() >= 2, 5000);
        const qint64 before = contextUnread();

        qint64 answer = -1;
        QVCore::sharedCore().players().requestRelationWithPlayer(
            f.bobID, 8, std::nullopt, [&](qint64 mask, const ErrorPtr&) { answer = mask; });
        QTRY_VERIFY_WITH_TIMEOUT(answer != -1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(bobRow().badgeNumber, 0, 5000);
        QVERIFY(!bobRow().messageText().contains(QStringLiteral("Still there?")));
        QTRY_COMPARE_WITH_TIMEOUT(contextUnread(), before - 2, 5000);
    }
};

QTEST_MAIN(TestChatCountsRoad)
#include "tst_chatcountsroad.moc"
