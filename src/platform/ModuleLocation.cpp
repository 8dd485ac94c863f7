#include "platform/ModuleLocation.h"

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

QObject* loadModule(const QString& builtPath, QString* error) {
    // Kept to the end, like the modules.
    static auto* const loaders = new QHash<QString, QPluginLoader*>;
    QPluginLoader*& loader = (*loaders)[builtPath];
    if (!loader)
        loader = new QPluginLoader(moduleLocation(builtPath));
    QObject* instance = loader->instance();
    if (!instance && error)
        *error = loader->errorString();
    return instance;
}

} // namespace qv
