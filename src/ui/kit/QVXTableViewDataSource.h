#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace qv {

class QVXTableView;

// The screen that fills the cells of a paged table.
class QVXTableViewDataSource {
public:
    virtual ~QVXTableViewDataSource() = default;
    // index is the item's position in the window, loading rows not counted.
    virtual void configureCell(QWidget* cell, const QVariant& item, const QString& key, const QString& column,
                               qint64 index, QVXTableView* tableView) = 0;
};

} // namespace qv
