#include "platform/SecretStoreMaker.h"

#include "platform/AppInfo.h"
#include "platform/ModuleLocation.h"
#include "platform/QVLog.h"

namespace qv {

std::unique_ptr<SecretStore> loadKeychainStore() {
    QString error;
    auto* maker = qobject_cast<SecretStoreMaker*>(loadModule(QStringLiteral(QV_KEYRING_MODULE), &error));
    if (!maker) {
        // The client goes on without the keyring, as where none runs.
        QVLog::warning(QStringLiteral("The keyring module cannot be loaded: ") + error);
        return nullptr;
    }
    return maker->makeStore(AppInfo::bundleIdentifier(),
                            [](const QString& message) { QVLog::warning(message); });
}

} // namespace qv
