/*
 * Tells the screen factory how to build each chat screen, keyed by its class name, so that openers
 * can create one by name without including its class. Screens registered with a setup type receive
 * that struct in their constructor; the others are built bare and are configured afterwards. The
 * side bar of the card table gets its own factory function, which goes back through the same
 * registry. Registration has to run before the first screen is requested by one of these names.
 */
#include "ui/chat/ChatScreens.h"

#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXChatOptionsViewController.h"
#include "ui/chat/QVXEditChatViewController.h"
#include "ui/chat/QVXMultiChatViewController.h"
#include "ui/chat/QVXNewChatViewController.h"
#include "ui/chat/QVXRemoveChatParticipantsViewController.h"
#include "ui/shell/ChatConversationSetup.h"
#include "ui/shell/ChatRoomsSetup.h"
#include "ui/shell/EditChatSetup.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"
#include "ui/shell/RemoveChatParticipantsSetup.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/table/GameSideBarContainerViewController.h"

namespace qv {

void ChatScreens::registerScreens() {
    // The template argument is the setup type that the creating function receives, and the opener
    // passes a struct of that same type to create().
    ScreenFactory::registerScreen<RemoveChatParticipantsSetup>(
        QVXRemoveChatParticipantsViewController::kScreenClass, [](const RemoveChatParticipantsSetup& setup) {
            return new QVXRemoveChatParticipantsViewController(setup);
        });
    ScreenFactory::registerScreen<ChatConversationSetup>(
        QVXMultiChatViewController::kScreenClass,
        [](const ChatConversationSetup& setup) { return new QVXMultiChatViewController(setup); });
    // The card table's Chat tab: the conversation with the partner.
    GameSideBarContainerViewController::setChatFactory([](qint64 partnerID, const QString& partnerPseudo) {
        // Only the partner is filled in; the other setup fields keep their defaults. Note the
        // order: initWithPseudo takes the nickname first and the ID second, the reverse of this
        // function's parameters.
        ChatConversationSetup setup;
        setup.gamePlayer = GamePlayer::initWithPseudo(partnerPseudo, partnerID);
        // Looked up when the tab asks for its chat, so the tab shows the same conversation class
        // as the one registered above.
        return ScreenFactory::create(QVXMultiChatViewController::kScreenClass, setup);
    });
    ScreenFactory::registerScreen(QVXChatMainViewController::kScreenClass,
                                  [] { return new QVXChatMainViewController; });
    ScreenFactory::registerScreen(QVXNewChatViewController::kScreenClass,
                                  [] { return new QVXNewChatViewController; });
    // Chat options: set up through ChatOptionsPanel by the opener.
    ScreenFactory::registerScreen(ChatOptionsPanel::kScreenClass,
                                  [] { return new QVXChatOptionsViewController; });
    // Tournament and live commentary rooms.
    ScreenFactory::registerScreen<ChatRoomsSetup>(
        QVXChatRoomContainerViewController::kScreenClass,
        [](const ChatRoomsSetup& setup) { return new QVXChatRoomContainerViewController(setup); });
    ScreenFactory::registerScreen<EditChatSetup>(
        QVXEditChatViewController::kScreenClass,
        [](const EditChatSetup& setup) { return new QVXEditChatViewController(setup); });
}

} // namespace qv
