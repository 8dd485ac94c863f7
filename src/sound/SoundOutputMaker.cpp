#include "sound/SoundOutputMaker.h"

#include "platform/ModuleLocation.h"

namespace qv {

std::unique_ptr<SoundOutput> loadSoundOutput() {
    auto* maker =
        qobject_cast<SoundOutputMaker*>(loadModule(QStringLiteral(QV_MEDIA_MODULE), QStringLiteral("audio")));
    // Without it, the client goes on without sounds.
    return maker ? maker->makeOutput() : nullptr;
}

} // namespace qv
