/*
 * Collects the rows from the viewport's top down to its lower edge, with their positions and
 * heights, and lets ChatReadMarks choose among them.
 */
#include "ui/shell/ChatMessageTable.h"

#include "chat/ChatReadMarks.h"

namespace qv {

ChatMessageTable::ChatMessageTable(QWidget* parent)
    : QTableWidget(0, 1, parent) {}

std::optional<MessageIDAndDate>
ChatMessageTable::shownUnread(const std::function<ChatMessagePtr(int row)>& messageAt) const {
    const int height = viewport()->height();
    const int first = rowAt(0);
    // rowAt gives -1 when no row lies there, as in an empty table.
    if (first < 0)
        return std::nullopt;
    QList<ChatReadMarks::Row> rows;
    for (int r = first; r < rowCount(); ++r) {
        // Negative for a first row scrolled partly out of view.
        const int top = rowViewportPosition(r);
        if (top >= height)
            break;
        rows.append({qreal(top), qreal(rowHeight(r)), messageAt(r)});
    }
    return ChatReadMarks::bestUnread(rows, height);
}

} // namespace qv
