#include "../chat/ChatSessionFixture.h"
#include "ChatPopups.h"
#include "Screenshot.h"

#include "ui/chat/ChatScreens.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/chat/QVXRemoveChatParticipantsViewController.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/RemoveChatParticipantsSetup.h"
#include "ui/shell/ScreenFactory.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Reads the names from the row widgets in display order, so a comparison covers both the order and
// what the user sees.
QStringList pseudos(const QVXRemoveChatParticipantsViewController& screen) {
    QStringList out;
    for (int row = 0; row < screen.numberOfRows(); ++row)
        out << screen.rowView(row)->pseudo()->text();
    return out;
}

} // namespace

// alice administers a group with bob and carol and removes from it on the screen the factory makes,
// through her real session, the chat controller and the local server.
class TestRemoveParticipantsRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ChatSessionFixture> m_s;

private Q_SLOTS:
    void init() { m_s = std::make_unique<ChatSessionFixture>(); }
    // Popups go first, while the session still exists; the fixture is stopped before it is
    // destroyed.
    void cleanup() {
        QVXPopupManager::resetShared();
        m_s->stop();
        m_s.reset();
    }

    void removeAfterConfirmation() {
        ChatSessionFixture& s = *m_s;
        QVERIFY(s.start(true, false));
        const qint64 carolID = s.f.local->state()
                                   .accounts()
                                   .createOrReset(QStringLiteral("carol"), QStringLiteral("pw-c"))
                                   ->playerID;
        s.f.openWindow();
        s.f.window->resize(1280, 800);
        s.f.window->show();

        ChatRoomPtr group;
        s.chat().createGroupChatroom(QStringLiteral("Thursday"), std::nullopt, {s.bobID, carolID},
                                     [&](const ChatRoomPtr& r, const ErrorPtr&) { group = r; });
        QTRY_VERIFY_WITH_TIMEOUT(group, 5000);
        QCOMPARE(group->participants().size(), 3);
        const QString roomID = group->ID();

        // bob, no administrator, may not remove anyone.
        QCOMPARE(s.bobRefused(QStringLiteral("removeParticipantFromChatroom"),
                              {{"chatroomID", roomID}, {"playerID", carolID}}),
                 10101);

        ChatScreens::registerScreens();
        auto* screen = qobject_cast<QVXRemoveChatParticipantsViewController*>(ScreenFactory::create(
            QVXRemoveChatParticipantsViewController::kScreenClass, RemoveChatParticipantsSetup{group}));
        QVERIFY(screen);
        QPointer<QVXRemoveChatParticipantsViewController> alive(screen);
        QVXMainWindowController::wController().showViewController(screen);
        QCOMPARE(screen->numberOfRows(), 3);
        QCOMPARE(pseudos(*screen), (QStringList{"alice", "bob", "carol"}));
        QCOMPARE(screen->rowView(0)->kind(), QVXChatUserCell::Kind::administrator);
        QCOMPARE(screen->numParticipantLabel()->text(), QStringLiteral("3 PARTICIPANTS"));
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_remove_participants_1280x800"));
        s.f.window->resize(800, 600);
        QCoreApplication::processEvents();
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_remove_participants_800x600"));

        // A click asks; Cancel changes nothing.
        QTest::mouseClick(screen->rowView(1), Qt::LeftButton);
        QVERIFY(popup());
        QCOMPARE(popup()->explLabel()->text(), QStringLiteral("Remove bob from this chat?"));
        QCOMPARE(popup()->explLabel()->textFormat(), Qt::PlainText);
        saveScreenshot(s.f.window.get(), QStringLiteral("chat_remove_participants_confirm_800x600"));
        QVERIFY(clickPopupButton(L(QStringLiteral("Cancel"))));
        QVERIFY(!popup());
        QTest::qWait(50);
        QCOMPARE(screen->numberOfRows(), 3);
        // bob has heard only the line that says alice made the group.
        QCOMPARE(s.bobEvents(), QStringList{"CHAT_MESSAGE"});

        // Yes: the popup goes at once; the server's room replaces the list; bob hears of it.
        QTest::mouseClick(screen->rowView(1), Qt::LeftButton);
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        QVERIFY(!popup());
        QTRY_COMPARE_WITH_TIMEOUT(screen->numberOfRows(), 2, 5000);
        QCOMPARE(pseudos(*screen), (QStringList{"alice", "carol"}));
        QCOMPARE(screen->numParticipantLabel()->text(), QStringLiteral("2 PARTICIPANTS"));
        QCOMPARE(s.bobEvents(), (QStringList{"CHAT_MESSAGE", "CHAT:KICKED_FROM_CHATROOM"}));
        QCOMPARE(s.chat().chatroomWithID(roomID)->participants().size(), 2);

        // A refusal goes to the central handler and leaves the list as it was.
        s.f.local->server().enqueueAnswer(
            QStringLiteral("message"), QStringLiteral("removeParticipantFromChatroom"),
            ScriptedAnswer::exception(QStringLiteral("MESSAGE_FORBIDDEN_LAST_ADMIN"),
                                      QStringLiteral("refused")));
        QTest::mouseClick(screen->rowView(1), Qt::LeftButton);
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        QTRY_VERIFY_WITH_TIMEOUT(popup(), 5000);
        // The central handler's popup for a code without an action of its own.
        QCOMPARE(popup()->titleLabel()->text(), L(QStringLiteral("Quavindel")));
        QVERIFY(!popup()->explLabel()->text().isEmpty());
        QCOMPARE(screen->numberOfRows(), 2);
        QCOMPARE(pseudos(*screen), (QStringList{"alice", "carol"}));
        QVXPopupManager::sharedManager().closePopup();

        // An answer for a screen already gone does nothing.
        QTest::mouseClick(screen->rowView(1), Qt::LeftButton);
        QVERIFY(clickPopupButton(L(QStringLiteral("Yes"))));
        delete screen;
        QTRY_COMPARE_WITH_TIMEOUT(s.chat().chatroomWithID(roomID)->participants().size(), 1, 5000);
        QVERIFY(!alive);
        QVERIFY(!popup());
    }
};

QTEST_MAIN(TestRemoveParticipantsRoad)
#include "tst_removeparticipantsroad.moc"
