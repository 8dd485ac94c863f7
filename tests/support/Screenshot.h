#pragma once

#include <QString>

class QWidget;

namespace qv::test {

// Saves a PNG of widget as <QV_SCREENSHOT_DIR>/<name>.png when that variable is set; returns the
// path written, or an empty text.
QString saveScreenshot(QWidget* widget, const QString& name);

} // namespace qv::test
