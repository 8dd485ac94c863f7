/*
 * Shows a player without a team a header, a presentation text and a list of entries that can be
 * clicked. The view takes its entries from data() while it loads, so setData has to be called
 * before that. After that, updateContent refreshes the team count and rebuilds the table, while
 * adjustToWindowSize and the event filter keep the text row as tall as its wrapped text. A click
 * passes through the selection handler to runEntry of the base class, with the row turned into an
 * entry index.
 */
#include "ui/teams/QVXTeamlessViewController.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXTCLineCell.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/QVXTeamChampionshipHeader.h"
#include "ui/teams/QVXTeamDescrCell.h"
#include "ui/teams/QVXTeamSeparatorCell.h"
#include "ui/teams/TeamCellLabel.h"
#include "ui/teams/TeamPanelLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

QVXTeamlessViewController::QVXTeamlessViewController(QWidget* parent)
    : QVXTeamsHomeViewControllerBase(parent) {}

void QVXTeamlessViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QVXTeamChampionshipHeader(this);
    m_header->loadViewIfNeeded();
    m_header->setFixedHeight(m_header->sizeHint().height());
    column->addWidget(m_header);
    m_tableview = makeTable(this);
    m_tableview->setObjectName(QStringLiteral("tableview"));
    column->addWidget(m_tableview, 1);
    m_tableview->viewport()->installEventFilter(this);
    connect(m_tableview->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QVXTeamlessViewController::tableViewSelectionDidChange);
    // Built once: the rankings follow the summary of the moment the view was made.
    setEntries(TeamHomeRules::teamlessEntries(data().get()));
}

void QVXTeamlessViewController::updateContent() {
    loadViewIfNeeded();
    if (data())
        m_header->nbTeamLabel2()->setText(QString::number(data()->nbTeams()));
    reloadTable();
}

// The table is null until initView has run, so a resize that comes earlier does nothing.
void QVXTeamlessViewController::adjustToWindowSize() {
    if (m_tableview)
        reloadTable();
}

bool QVXTeamlessViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only row 0 has a height that depends on the width, so a viewport resize corrects that row
    // alone and builds no cells. The row count check skips resizes that arrive before the table is
    // filled.
    if (m_tableview && watched == m_tableview->viewport() && event->type() == QEvent::Resize &&
        m_tableview->rowCount() > 0)
        m_tableview->setRowHeight(0, descriptionHeight());
    return QVXTeamsHomeViewControllerBase::eventFilter(watched, event);
}

int QVXTeamlessViewController::descriptionHeight() const {
    const QFontMetrics metrics(UIDefs::fontOfSize(14));
    // The cell's own margins come off the width and onto the height.
    const int width = std::max(1, m_tableview->viewport()->width() - 30);
    // The very tall rectangle lets the text wrap without a limit on its height. With a viewport
    // 600 wide, the text wraps at 570, and if it then measures 68 the row is 84 high.
    return metrics
               .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap,
                             L(QStringLiteral("textepresentation_teams")))
               .height() +
           16;
}

void QVXTeamlessViewController::reloadTable() {
    const int rows = TeamHomeRules::teamlessRows(int(entries().size()));
    fillTable(
        m_tableview, rows, [this](int r) { return r == 0   ? descriptionHeight()
                                                  : r == 1 ? 10
                                                           : 50; },
        [this, rows](int r) -> QWidget* {
            if (r == 0) {
                auto* cell = new QVXTeamDescrCell;
                cell->descr()->setText(L(QStringLiteral("textepresentation_teams")));
                cell->setDrawSeparator(false);
                return cell;
            }
            if (r == 1)
                return new QVXTeamSeparatorCell;
            // Entries start at row 2, after the text and the gap. With 5 rows, rows 2 to 4 show
            // entries 0 to 2, and row 4 has no separator because it is the last.
            return entryCell(r - 2, r < rows - 1);
        });
}

void QVXTeamlessViewController::tableViewSelectionDidChange() {
    const QModelIndexList selected = m_tableview->selectionModel()->selectedRows();
    // Clearing the selection below emits selectionChanged again, and that nested call ends here.
    // The row is read before the clearing for the same reason.
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    // Never left selected, so that the same line can be clicked again.
    m_tableview->clearSelection();
    if (row > 1 && row < m_tableview->rowCount())
        runEntry(row - 2);
}

} // namespace qv
