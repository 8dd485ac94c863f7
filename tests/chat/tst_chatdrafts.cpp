/*
 * Exercises ChatDrafts on a temporary UserDefaults store that is set up again before each test.
 * One test writes a draft and a failed message under account 7, then reads them through another
 * object for that account, for account 8 and for another conversation. The other test goes past
 * the limits on conversations, unsent messages and text length and checks what is left. Failed
 * messages are built by the same ChatComposeRules::localCopy that gives them their local ID.
 */
#include "ManualClock.h"

#include "chat/ChatComposeRules.h"
#include "chat/ChatDrafts.h"
#include "platform/UserDefaults.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

ChatMessagePtr failed(const QString& tempID, const QString& body) {
    ChatComposeRules::Draft draft;
    draft.tempID = tempID;
    draft.body = body;
    draft.chatroomID = QStringLiteral("r1");
    draft.date = Clock::now();
    draft.author = QVPlayerLight::playerWithDictionary({{"playerID", 7}, {"pseudo", "alice"}});
    return ChatComposeRules::localCopy(draft);
}

} // namespace

// The kept drafts and failed messages: read back as they were written, per account, and bounded.
class TestChatDrafts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { UserDefaults::useTemporaryStore(); }

    void keptPerAccountAndConversation() {
        ChatDrafts alice(UserDefaults::standard(), 7);
        ChatDrafts bob(UserDefaults::standard(), 8);
        const QString room = ChatDrafts::roomKey(QStringLiteral("r1"));
        alice.setDraft(room, QStringLiteral("half a thought"));
        alice.addUnsent(room, failed(QStringLiteral("T1"), QStringLiteral("Are you there?")));
        // A second object on the same store reads the text back, so the draft lives in the store
        // and not in the object that wrote it.
        QCOMPARE(ChatDrafts(UserDefaults::standard(), 7).draft(room), QStringLiteral("half a thought"));
        QCOMPARE(bob.draft(room), QString());
        QVERIFY(bob.unsent(room).isEmpty());
        QVERIFY(alice.draft(ChatDrafts::playerKey(8)).isEmpty());

        const QList<ChatMessagePtr> unsent = alice.unsent(room);
        QCOMPARE(unsent.size(), 1);
        QCOMPARE(unsent.first()->body(), std::optional<QString>(QStringLiteral("Are you there?")));
        QCOMPARE(unsent.first()->tempID(), std::optional<QString>(QStringLiteral("T1")));
        QCOMPARE(unsent.first()->ID(), ChatComposeRules::localID(QStringLiteral("T1")));
        QCOMPARE(unsent.first()->distributionStatus(), std::optional<bool>(false));
        QCOMPARE(unsent.first()->author()->playerID(), 7);

        // A second failure of the same message is one; once sent, nothing is left of it.
        alice.addUnsent(room, failed(QStringLiteral("T1"), QStringLiteral("Are you there?")));
        QCOMPARE(alice.unsent(room).size(), 1);
        alice.removeUnsent(room, QStringLiteral("T1"));
        alice.setDraft(room, QString());
        // With the last unsent message and the draft both gone, the account's whole entry goes
        // too, leaving no empty record behind.
        QVERIFY(!UserDefaults::standard().hasValue(QStringLiteral("chatDrafts/7")));
    }

    void bounded() {
        ManualClock clock;
        ChatDrafts alice(UserDefaults::standard(), 7);
        // The bound is inclusive, so this writes one conversation more than the limit and pushes
        // out exactly one.
        for (int i = 0; i <= ChatDrafts::kMaxConversations; ++i) {
            alice.setDraft(ChatDrafts::roomKey(QString::number(i)), QStringLiteral("draft %1").arg(i));
            // Gives each draft its own time; with equal times no conversation would be the oldest.
            clock.advance(1);
        }
        // The conversation touched longest ago went.
        QVERIFY(alice.draft(ChatDrafts::roomKey(QStringLiteral("0"))).isEmpty());
        QCOMPARE(alice.draft(ChatDrafts::roomKey(QStringLiteral("1"))), QStringLiteral("draft 1"));

        const QString room = ChatDrafts::roomKey(QStringLiteral("1"));
        // One message too many again: T0 is dropped and T1 becomes the first.
        for (int i = 0; i <= ChatDrafts::kMaxUnsent; ++i)
            alice.addUnsent(room, failed(QStringLiteral("T%1").arg(i), QStringLiteral("line %1").arg(i)));
        const QList<ChatMessagePtr> unsent = alice.unsent(room);
        QCOMPARE(unsent.size(), ChatDrafts::kMaxUnsent);
        QCOMPARE(unsent.first()->tempID(), std::optional<QString>(QStringLiteral("T1")));

        // Ten characters over the limit are cut off; the draft is still kept.
        alice.setDraft(room, QString(ChatDrafts::kMaxText + 10, QLatin1Char('x')));
        QCOMPARE(alice.draft(room).size(), ChatDrafts::kMaxText);
    }
};

QTEST_MAIN(TestChatDrafts)
#include "tst_chatdrafts.moc"
