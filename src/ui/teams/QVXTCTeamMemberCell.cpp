#include "ui/teams/QVXTCTeamMemberCell.h"

#include "ui/kit/BidViewX.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace qv {

QVXTCTeamMemberCell::QVXTCTeamMemberCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_avatar(new QVXAvatarView(this))
    , m_pseudo(new QVXPlayerPseudo(this))
    , m_serie(new BidViewX(this))
    , m_arrow(new QLabel(this)) {
    m_pseudo->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(m_pseudo, QPalette::WindowText, QVColors::textOnBackground());
    m_avatar->setFixedSize(40, 40);
    m_serie->setFixedSize(40, 26);
    m_arrow->setPixmap(ListTable::chevron(12, 2));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 5, 15, 5);
    row->setSpacing(12);
    row->addWidget(m_avatar);
    row->addWidget(m_pseudo, 1);
    row->addWidget(m_serie);
    row->addWidget(m_arrow);
}

} // namespace qv
