#include "sound/SoundOutputMaker.h"

#include "platform/ModuleLocation.h"
#include "platform/QVLog.h"

namespace qv {

std::unique_ptr<SoundOutput> loadSoundOutput() {
    QString error;
    auto* maker = qobject_cast<SoundOutputMaker*>(loadModule(QStringLiteral(QV_MEDIA_MODULE), &error));
    if (!maker) {
        // The client goes on without sounds.
        QVLog::warning(QStringLiteral("The audio module cannot be loaded: ") + error);
        return nullptr;
    }
    return maker->makeOutput();
}

} // namespace qv
