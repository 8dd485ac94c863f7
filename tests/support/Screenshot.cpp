/*
 * Writes pictures of widgets to a folder named by the environment, and measures table headers for
 * titles wider than their sections.
 */
#include "Screenshot.h"

#include <QDir>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QWidget>

namespace qv::test {

QString saveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty() || !widget)
        return {};
    // The result is not checked: a folder that cannot be made shows as a failed save below, which
    // gives the empty text.
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path, "PNG") ? path : QString();
}

QStringList clippedColumnTitles(const QTableView* table) {
    QStringList clipped;
    const QHeaderView* header = table->horizontalHeader();
    const QAbstractItemModel* model = table->model();
    // The table needs a model by now. A title 60 pixels wide is reported at a section of 65, not
    // at 66.
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // The style's margins on both sides of a section's text.
        if (!table->isColumnHidden(column) &&
            header->sectionSize(column) < header->fontMetrics().horizontalAdvance(title) + 6)
            clipped.append(title);
    }
    return clipped;
}

} // namespace qv::test
