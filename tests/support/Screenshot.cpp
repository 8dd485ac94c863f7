#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace qv::test {

QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return {};
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path, "PNG") ? path : QString();
}

} // namespace qv::test
