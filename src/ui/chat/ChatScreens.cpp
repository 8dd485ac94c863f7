#include "ui/chat/ChatScreens.h"

#include "ui/chat/QVXChatMainViewController.h"
#include "ui/chat/QVXNewChatViewController.h"
#include "ui/chat/QVXRemoveChatParticipantsViewController.h"
#include "ui/shell/RemoveChatParticipantsSetup.h"
#include "ui/shell/ScreenFactory.h"

namespace qv {

void ChatScreens::registerScreens() {
    ScreenFactory::registerScreen<RemoveChatParticipantsSetup>(
        QVXRemoveChatParticipantsViewController::kScreenClass, [](const RemoveChatParticipantsSetup& setup) {
            return new QVXRemoveChatParticipantsViewController(setup);
        });
    ScreenFactory::registerScreen(QVXChatMainViewController::kScreenClass,
                                  [] { return new QVXChatMainViewController; });
    ScreenFactory::registerScreen(QVXNewChatViewController::kScreenClass,
                                  [] { return new QVXNewChatViewController; });
}

} // namespace qv
