#include "platform/SecretStoreMaker.h"

#include "platform/AppInfo.h"
#include "platform/ModuleLocation.h"
#include "platform/QVLog.h"

#include <QPluginLoader>

namespace qv {

std::unique_ptr<SecretStore> loadKeychainStore() {
    // Never unloaded: the store lives until the end.
    static QPluginLoader loader(moduleLocation(QStringLiteral(QV_KEYRING_MODULE)));
    auto* maker = qobject_cast<SecretStoreMaker*>(loader.instance());
    if (!maker) {
        // The client goes on without the keyring, as where none runs.
        QVLog::warning(QStringLiteral("The keyring module cannot be loaded: ") + loader.errorString());
        return nullptr;
    }
    return maker->makeStore(AppInfo::bundleIdentifier(),
                            [](const QString& message) { QVLog::warning(message); });
}

} // namespace qv
