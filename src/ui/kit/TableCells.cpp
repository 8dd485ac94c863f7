/*
 * Builds ready-made table cells. Each builder creates the cell, makes its view a child of it, lays
 * the view out through row, and then hands the cell a pointer to that view so it can be filled
 * later. The cells come back without a parent, so the caller must place them in one or delete
 * them.
 */
#include "ui/kit/TableCells.h"

#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVXArrowCell.h"
#include "ui/kit/QVXArrowView.h"
#include "ui/kit/QVXAvatarCell.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXFlagCell.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXPseudoCell.h"
#include "ui/kit/QVXTextCell.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

// The layout installs itself on the cell, which can hold only one, so call this once per cell.
QHBoxLayout* TableCells::row(QWidget* cell, int margin) {
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(margin, 0, margin, 0);
    return row;
}

QVXTextCell* TableCells::textCell(Qt::Alignment alignment, int margin) {
    auto* cell = new QVXTextCell;
    auto* label = new QLabel(cell);
    // Text that looks like markup is shown as typed, not interpreted.
    label->setTextFormat(Qt::PlainText);
    // Callers pass the horizontal part only; the vertical centring is added here.
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Without an explicit minimum, the label would ask for the full width of its text and keep a
    // narrow column from shrinking.
    label->setMinimumWidth(1);
    row(cell, margin)->addWidget(label);
    cell->setText(label);
    return cell;
}

QVXAvatarCell* TableCells::avatarCell(int margin) {
    auto* cell = new QVXAvatarCell;
    auto* avatar = new QVXAvatarView(cell);
    avatar->setFixedSize(34, 34);
    avatar->setDisplayIcons(false);
    row(cell, margin)->addWidget(avatar, 0, Qt::AlignCenter);
    cell->setAvatar(avatar);
    return cell;
}

QVXPseudoCell* TableCells::pseudoCell(int margin) {
    auto* cell = new QVXPseudoCell;
    auto* pseudo = new QVXPlayerPseudo(cell);
    pseudo->setMinimumWidth(1);
    row(cell, margin)->addWidget(pseudo);
    cell->setPseudo(pseudo);
    return cell;
}

QVXArrowCell* TableCells::arrowCell(int margin) {
    auto* cell = new QVXArrowCell;
    auto* arrow = new QVXArrowView(cell);
    arrow->setFixedSize(16, 16);
    row(cell, margin)->addWidget(arrow, 0, Qt::AlignCenter);
    cell->setArrow(arrow);
    return cell;
}

QVXFlagCell* TableCells::flagCell(int margin) {
    auto* cell = new QVXFlagCell;
    auto* flag = new FlagViewX(cell);
    flag->setFixedSize(24, 16);
    row(cell, margin)->addWidget(flag, 0, Qt::AlignCenter);
    cell->setFlag(flag);
    return cell;
}

} // namespace qv
