#pragma once

#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace qv::test {

// Saves a PNG of widget as <QV_SCREENSHOT_DIR>/<name>.png when that variable is set; returns the
// path written, or an empty text.
QString saveScreenshot(QWidget* widget, const QString& name);

// The titles of the table's shown columns that their sections cut.
QStringList clippedColumnTitles(const QTableView* table);

} // namespace qv::test
