/*
 * Builds a row whose grey button, with its localized title, keeps one fixed size while the row
 * around it stretches.
 */
#include "ui/private/QVXSeeMoreCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>

namespace qv {

QVXSeeMoreCell::QVXSeeMoreCell(QWidget* parent)
    : QVXTableCellView(parent)
    , m_btn(new QVXRoundedButton(this)) {
    setDrawSeparator(false);
    m_btn->setObjectName(QStringLiteral("btn"));
    m_btn->setColor(QVColors::buttonGrey());
    m_btn->setFont(UIDefs::buttonFontMedium());
    m_btn->setTitleColor(Qt::white);
    m_btn->setTitle(L(QStringLiteral("voirPlus")));
    m_btn->setCommon(true);
    m_btn->setFixedSize(200, 34);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    // In the hinted 600 by 50 row this leaves 200 on either side and 8 above and below.
    row->addWidget(m_btn, 0, Qt::AlignCenter);
}

} // namespace qv
