/*
 * Builds a row with a single button, centred by equal stretches on either side. It attaches no
 * click handler; whoever creates the row does that through btn().
 */
#include "ui/private/QVXPTManageCreateCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>

namespace qv {

QVXPTManageCreateCell::QVXPTManageCreateCell(QWidget* parent)
    : QWidget(parent)
    , m_btn(new QVXRoundedButton(this)) {
    m_btn->setObjectName(QStringLiteral("btn"));
    m_btn->setColor(*UIDefs::colorForCategory(15, false));
    m_btn->setFont(UIDefs::buttonFontMedium());
    m_btn->setTitleColor(Qt::white);
    m_btn->setTitle(L(QStringLiteral("createPrivateTournament")));
    m_btn->setCommon(true);
    m_btn->titleAutoWidthWithPadding(40);
    // With margins of 15 above and below, the row needs 80 in height.
    m_btn->setFixedHeight(50);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 15, 10, 15);
    row->addStretch(1);
    row->addWidget(m_btn);
    row->addStretch(1);
}

} // namespace qv
