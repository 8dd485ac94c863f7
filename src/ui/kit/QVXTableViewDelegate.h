#pragma once

#include <QString>
#include <QVariant>

namespace qv {

class QVXTableView;

// The screen that a paged table tells of its loads and selection.
class QVXTableViewDelegate {
public:
    virtual ~QVXTableViewDelegate() = default;
    // Before the window of the key changes; userInfo is the whole answer.
    virtual void didLoadResult(const QVariant& userInfo, const QString& key) = 0;
    // The visible rows have their cells.
    virtual void allCellsLoaded() = 0;
    virtual bool shouldSelectRow(QVXTableView*, qint64) { return true; }
    virtual void tableViewSelectionDidChange(QVXTableView*) {}
};

} // namespace qv
