#include "platform/SecretStoreMaker.h"

#include "platform/AppInfo.h"
#include "platform/ModuleLocation.h"
#include "platform/QVLog.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

namespace qv {

std::unique_ptr<SecretStore> loadKeychainStore() {
    auto* maker = qobject_cast<SecretStoreMaker*>(
        loadModule(QStringLiteral(QV_KEYRING_MODULE), QStringLiteral("keyring")));
    // Without it, the client goes on without the keyring, as where none runs.
    if (!maker)
        return nullptr;
    // The settings hold the accounts whose secrets these are.
    const QString profile = QFileInfo(UserDefaults::standard().fileName()).absoluteFilePath();
    return maker->makeStore(AppInfo::bundleIdentifier(), profile,
                            [](const QString& message) { QVLog::warning(message); });
}

} // namespace qv
