/*
 * Lays out a white title row with a bold label that takes the spare height above a thin band; the
 * label starts empty and is filled through groupLabel().
 */
#include "ui/teams/QVXTCGroupCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamCellLabel.h"

#include <QVBoxLayout>

namespace qv {

QVXTCGroupCell::QVXTCGroupCell(QWidget* parent)
    : QWidget(parent)
    , m_groupLabel(new TeamCellLabel(UIDefs::boldFontOfSize(16), {}, this))
    , m_separator(new QWidget(this)) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, Qt::white);
    m_separator->setAttribute(Qt::WA_StyledBackground);
    // The border takes one pixel at the top and one at the bottom, so 2 of the 4 remain for the
    // fill.
    m_separator->setFixedHeight(4);
    m_separator->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;")
                                   .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(15, 8, 15, 0);
    column->addWidget(m_groupLabel, 1);
    column->addWidget(m_separator);
}

} // namespace qv
