#pragma once

#include "server/AvatarCache.h"
#include "server/ContextInfo.h"
#include "server/EventChannel.h"

#include <QString>

#include <functional>
#include <memory>

namespace qv {

// The server client reaches the higher layers only through these hooks, which those layers install
// (CoreServer::setHooks). An unset hook means that the object behind it does not exist.

// The session object.
struct SessionObjectHooks {
    std::function<bool()> isReconnecting;
    std::function<ContextInfoPtr()> contextInfo;
    bool exists() const { return bool(isReconnecting); }
};

// The main window controller; `openLoginView` is unset while there is no window.
struct ShellHooks {
    std::function<void(bool, const QString& message)> openLoginView;
};

// The stored-accounts manager.
struct AccountsHooks {
    std::function<void(const QString& host)> setServerWithServer;
};

struct CoreHooks {
    SessionObjectHooks session;
    ShellHooks shell;
    AccountsHooks accounts;
    // The shared picture cache, or nothing.
    std::function<AvatarCache*()> avatarCache;
    // Makes the event channel of a new client during its creation.
    std::function<std::unique_ptr<EventChannel>(CoreServer&)> makeEventChannel;
};

} // namespace qv
