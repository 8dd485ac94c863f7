#include "platform/SecretStoreMaker.h"

#include "platform/AppInfo.h"
#include "platform/ModuleLocation.h"
#include "platform/QVLog.h"

namespace qv {

std::unique_ptr<SecretStore> loadKeychainStore() {
    auto* maker = qobject_cast<SecretStoreMaker*>(
        loadModule(QStringLiteral(QV_KEYRING_MODULE), QStringLiteral("keyring")));
    // Without it, the client goes on without the keyring, as where none runs.
    if (!maker)
        return nullptr;
    return maker->makeStore(AppInfo::bundleIdentifier(),
                            [](const QString& message) { QVLog::warning(message); });
}

} // namespace qv
