/*
 * Finds plug-in files in a fixed list of folders around the program's own and keeps one entry for
 * each file name until the process ends. loadModule() records a failure as it does a success, so
 * later calls get the same pointer or the same null.
 */
#include "platform/ModuleLocation.h"

#include "platform/QVLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace qv {

QString moduleLocation(const QString& fileName) {
    static const char* const kFolders[] = {".", "../lib/quavindel", "../lib", "../../lib", "../../../lib"};
    // Needs the application object to exist, as the folder is worked out from it.
    const QDir program(QCoreApplication::applicationDirPath());
    for (const char* folder : kFolders) {
        const QString path = QDir::cleanPath(program.filePath(QLatin1String(folder) + u'/' + fileName));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

QObject* loadModule(const QString& fileName, const QString& name) {
    struct Module {
        QPluginLoader* loader = nullptr;
        QObject* instance = nullptr; // null once a load has failed: not tried again
    };
    // Kept to the end, like the modules.
    static auto* const modules = new QHash<QString, Module>;
    if (const auto known = modules->constFind(fileName); known != modules->cend())
        return known->instance;
    // Entered before the search, so that a file not found leaves a null instance for the lookup
    // above to answer with.
    Module& module = (*modules)[fileName];
    const QString path = moduleLocation(fileName);
    if (path.isEmpty()) {
        QVLog::warning(QStringLiteral("The %1 module cannot be loaded: %2 is not found beside the program")
                           .arg(name, fileName));
        return nullptr;
    }
    module.loader = new QPluginLoader(path);
    module.instance = module.loader->instance();
    if (!module.instance)
        QVLog::warning(
            QStringLiteral("The %1 module cannot be loaded: %2").arg(name, module.loader->errorString()));
    return module.instance;
}

} // namespace qv
