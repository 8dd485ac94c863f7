#include "platform/ModuleLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qv {

QString moduleLocation(const QString& builtPath) {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(builtPath).fileName());
    return QFileInfo::exists(installed) ? installed : builtPath;
}

} // namespace qv
