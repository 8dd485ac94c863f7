/*
 * Feeds a Qt table with one deal's contract rows. setRows swaps the rows, the own row's index, the
 * ranking type and the colour in one reset, and data answers from that state by role. The contract
 * goes out as a BidFace, the result and player count as attributed text, the other columns as
 * plain strings from ResultTableRules. The contract column has no display text, so it needs a
 * delegate that reads BidFaceRole.
 */
#include "ui/results/MostPlayedContractsModel.h"

#include "platform/Localization.h"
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

QTextCharFormat cellFormat() {
    QTextCharFormat format;
    format.setFont(UIDefs::fontOfSize(14));
    format.setForeground(QVColors::textOnBackground());
    return format;
}

} // namespace

void MostPlayedContractsModel::setRows(const QList<TournamentResultPtr>& rows, qint64 ownRow,
                                       qint64 rankingType, const QColor& selection) {
    // The reset brackets all four assignments, so attached views drop their old indexes and do not
    // read new rows against the old own row.
    beginResetModel();
    m_rows = rows;
    m_ownRow = ownRow;
    m_rankingType = rankingType;
    m_selection = selection;
    endResetModel();
}

int MostPlayedContractsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MostPlayedContractsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant MostPlayedContractsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The positions 0 to 6 match the column numbers that data switches on; a new column must be
    // added in both places and counted in kColumns.
    static const char* const keys[kColumns] = {"Rank",  "Contract", "Decl",   "Lev",
                                               "Score", "Result",   "Joueurs"};
    return section >= 0 && section < kColumns ? L(QString::fromLatin1(keys[section])) : QVariant();
}

QVariant MostPlayedContractsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // A null entry still counts as a row: the colour roles answer for it, while the BidFace and
    // attributed roles return nothing.
    const TournamentResult* r = m_rows.at(index.row()).get();
    const int column = index.column();
    switch (role) {
    case Cell::ColoredBackgroundRole:
        // An own row of -1 marks no row, because a valid index starts at 0.
        return index.row() == m_ownRow;
    case Cell::SelectionColorRole:
        return m_selection;
    case Qt::ForegroundRole:
        return QVColors::textOnBackground();
    case Cell::BidFaceRole: {
        if (column != kContractColumn || !r)
            return {};
        BidFace face;
        face.setFlat(true);
        if (ResultTableRules::isUsableContract(r->contract()))
            face.displayContract(*r->contract());
        else
            face.displayForfait();
        return QVariant::fromValue(face);
    }
    case Cell::AttributedRole:
        if (!r)
            return {};
        if (column == 5)
            return QVariant::fromValue(QVXHelper::attrStringForResult(
                r->result(), m_rankingType, cellFormat(), ResultTableRules::resultRatio(m_rankingType)));
        if (column == 6)
            return QVariant::fromValue(QVXHelper::stringForPlayersNum(
                int(r->nbPlayerSameGame()), UIDefs::fontOfSize(14), QVColors::textOnBackground()));
        return {};
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return ResultTableRules::contractRankText(r);
        case 2:
            return ResultTableRules::contractDeclText(r);
        case 3:
            return ResultTableRules::contractLevText(r);
        case 4:
            return ResultTableRules::contractScoreText(r);
        case 5:
        case 6:
            // Taking the text from the attributed value keeps both roles in the same wording. For
            // a null row the empty variant converts to a default AttributedText.
            return data(index, Cell::AttributedRole).value<AttributedText>().text();
        default:
            return {};
        }
    default:
        return {};
    }
}

} // namespace qv
