#include "sound/SoundOutputMaker.h"

#include "platform/ModuleLocation.h"
#include "platform/QVLog.h"

#include <QPluginLoader>

namespace qv {

std::unique_ptr<SoundOutput> loadSoundOutput() {
    // Never unloaded: the output lives until the end.
    static QPluginLoader loader(moduleLocation(QStringLiteral(QV_MEDIA_MODULE)));
    auto* maker = qobject_cast<SoundOutputMaker*>(loader.instance());
    if (!maker) {
        // The client goes on without sounds.
        QVLog::warning(QStringLiteral("The audio module cannot be loaded: ") + loader.errorString());
        return nullptr;
    }
    return maker->makeOutput();
}

} // namespace qv
