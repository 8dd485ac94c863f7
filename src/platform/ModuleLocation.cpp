#include "platform/ModuleLocation.h"

#include "platform/QVLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace qv {

QString moduleLocation(const QString& builtPath) {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(builtPath).fileName());
    return QFileInfo::exists(installed) ? installed : builtPath;
}

QObject* loadModule(const QString& builtPath, const QString& name) {
    struct Module {
        QPluginLoader* loader = nullptr;
        QObject* instance = nullptr; // null once a load has failed: not tried again
    };
    // Kept to the end, like the modules.
    static auto* const modules = new QHash<QString, Module>;
    if (const auto known = modules->constFind(builtPath); known != modules->cend())
        return known->instance;
    Module& module = (*modules)[builtPath];
    module.loader = new QPluginLoader(moduleLocation(builtPath));
    module.instance = module.loader->instance();
    if (!module.instance)
        QVLog::warning(
            QStringLiteral("The %1 module cannot be loaded: %2").arg(name, module.loader->errorString()));
    return module.instance;
}

} // namespace qv
