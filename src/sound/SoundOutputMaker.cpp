#include "sound/SoundOutputMaker.h"

#include "platform/QVLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace qv {

std::unique_ptr<SoundOutput> loadSoundOutput() {
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QFileInfo(QStringLiteral(QV_MEDIA_MODULE)).fileName());
    // Never unloaded: the output lives until the end.
    static QPluginLoader loader(QFileInfo::exists(installed) ? installed : QStringLiteral(QV_MEDIA_MODULE));
    auto* maker = qobject_cast<SoundOutputMaker*>(loader.instance());
    if (!maker) {
        // The client goes on without sounds.
        QVLog::warning(QStringLiteral("The audio module cannot be loaded: ") + loader.errorString());
        return nullptr;
    }
    return maker->makeOutput();
}

} // namespace qv
