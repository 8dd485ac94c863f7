/*
 * Serves a list of deals to a table view, with the drawing details passed to the cell delegate
 * through its own roles. setDeals replaces the whole state at once, and data then works out each
 * answer from the deal, the shown row and the column. Some roles build on others: the plain result
 * text comes from the styled one, which takes its colour from the foreground role.
 */
#include "ui/results/TournamentDealsModel.h"

#include "platform/Localization.h"
#include "results/DealResultRules.h"
#include "results/ResultTableRules.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/BidFace.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/results/DealResultCellDelegate.h"

namespace qv {

namespace {

using Cell = DealResultCellDelegate;

} // namespace

void TournamentDealsModel::setDeals(const QList<DealResult>& deals, int shownRow, int arrowColumn,
                                    const QColor& selection) {
    // The shown row, arrow column and colour change inside the same reset as the deals, so a view
    // never reads new deals with an old shown row.
    beginResetModel();
    m_deals = deals;
    m_shownRow = shownRow;
    m_arrowColumn = arrowColumn;
    m_selection = selection;
    endResetModel();
}

int TournamentDealsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_deals.size());
}

int TournamentDealsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TournamentDealsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // One key per column, in column order. If kColumns grows without a new key here, the missing
    // entry is a null pointer that the test below would dereference.
    static const char* const keys[kColumns] = {"", "Contract", "Decl", "Lev", "Rank", "Result", ""};
    if (section < 0 || section >= kColumns)
        return {};
    return *keys[section] ? L(QString::fromLatin1(keys[section])) : QString();
}

QVariant TournamentDealsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_deals.size())
        return {};
    const DealResult& d = m_deals.at(index.row());
    // With a shown row of -1 this is false for each row, since a valid index starts at 0.
    const bool shown = index.row() == m_shownRow;
    const int column = index.column();
    switch (role) {
    case Cell::ColoredBackgroundRole:
    case Cell::SelectedRole:
        return shown;
    case Cell::ArrowRole:
        return column == m_arrowColumn;
    case Cell::SelectionColorRole:
        return m_selection;
    case Qt::ForegroundRole:
        return shown ? QColor(Qt::white) : QVColors::textOnBackground();
    case Cell::BidFaceRole: {
        // A forfeited deal comes without a contract: its row shows the forfeit, as the contracts do.
        const bool forfeit = DealResultRules::isForfeit(d);
        // Past this test a deal that is not a forfeit has a contract, which the dereference below
        // relies on.
        if (column != kContractColumn || !d.played() || (!d.contract() && !forfeit))
            return {};
        BidFace face;
        face.setFlat(true);
        if (forfeit)
            face.displayForfait();
        else
            face.displayContract(*d.contract());
        return QVariant::fromValue(face);
    }
    case Cell::BadgeRole:
        // A count of 0 is still returned as 0; other columns get an empty variant.
        return column == kBadgeColumn ? QVariant(d.nbUnreadMessages()) : QVariant();
    case Cell::AttributedRole: {
        if (column != kResultColumn || !d.played())
            return {};
        QTextCharFormat format;
        format.setFont(UIDefs::fontOfSize(14));
        // Asking the foreground role keeps the result white on the shown row, like the other
        // texts.
        format.setForeground(data(index, Qt::ForegroundRole).value<QColor>());
        return QVariant::fromValue(QVXHelper::attrStringForResult(
            d.result(), d.resultType(), format, ResultTableRules::resultRatio(d.resultType())));
    }
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return QString::number(d.dealIndex());
        case 2:
            return ResultTableRules::dealDeclText(d);
        case 3:
            // Only this text column tests for a played deal here; declarer and rank leave unplayed
            // deals to their rules.
            return d.played() ? ResultTableRules::dealLevText(d) : QString();
        case 4:
            return ResultTableRules::dealRankText(d);
        case kResultColumn:
            // For an unplayed deal the role returns an empty variant, which converts to a default
            // AttributedText.
            return data(index, Cell::AttributedRole).value<AttributedText>().text();
        default:
            return {};
        }
    default:
        return {};
    }
}

} // namespace qv
