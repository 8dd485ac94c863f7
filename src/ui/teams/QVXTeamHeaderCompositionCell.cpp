/*
 * Lines up a title, a legend and an empty placeholder in one row, where the title takes the free
 * width and the other two have fixed widths.
 */
#include "ui/teams/QVXTeamHeaderCompositionCell.h"

#include "platform/Localization.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTeamHeaderCompositionCell::QVXTeamHeaderCompositionCell(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(PlainWidgets::label(this, UIDefs::boldFontOfSize(16), QVColors::textOnBackground(),
                                       Qt::AlignLeft | Qt::AlignBottom))
    , m_lgdLabel(PlainWidgets::label(this, UIDefs::legendFont(), QVColors::textOnBackground(),
                                     Qt::AlignHCenter | Qt::AlignBottom)) {
    // Starting texts: the team management screen sets the title again for its section and hides
    // the legend where the row does not ask for it.
    m_titleLabel->setText(L(QStringLiteral("titulaires")));
    m_lgdLabel->setText(L(QStringLiteral("titulaire")));
    m_lgdLabel->setFixedWidth(kSwitchColumn);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 0, kMargin, 6);
    row->setSpacing(kSpacing);
    row->addWidget(m_titleLabel, 1);
    row->addWidget(m_lgdLabel);
    // The exclude buttons' column, so that the legend stands over the switches.
    auto* buttons = new QWidget(this);
    // The legend's right edge ends up 110 + 12 + 15 = 137 pixels from the cell's right edge.
    buttons->setFixedWidth(kButtonColumn);
    row->addWidget(buttons);
}

} // namespace qv
