/*
 * Builds a band from one framed child widget that a layout without margins stretches over the
 * whole cell.
 */
#include "ui/teams/QVXTeamSeparatorCell.h"

#include "ui/kit/QVColors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

QVXTeamSeparatorCell::QVXTeamSeparatorCell(QWidget* parent)
    : QWidget(parent) {
    m_separator = new QWidget(this);
    // Lets the style sheet paint the background and the border of a bare QWidget.
    m_separator->setAttribute(Qt::WA_StyledBackground);
    m_separator->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;")
                                   .arg(QVColors::lightBackground().name(), QVColors::outlineGrey().name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_separator);
}

} // namespace qv
