/*
 * Centres one grey button of fixed size in its row. No click is connected here, so whoever uses
 * the row takes the button from btn() and connects it.
 */
#include "ui/teams/QVXTeamArchiveMoreCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qv {

QVXTeamArchiveMoreCell::QVXTeamArchiveMoreCell(QWidget* parent)
    : QWidget(parent) {
    m_btn = new QVXRoundedButton(QRect(0, 0, 160, 34), this);
    m_btn->setColor(QVColors::buttonGrey());
    m_btn->setTitleColor(Qt::white);
    m_btn->setCommon(true);
    m_btn->setFont(UIDefs::buttonFontMedium());
    m_btn->setTitle(L(QStringLiteral("voirPlus")));
    m_btn->setFixedSize(160, 34);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_btn, 0, Qt::AlignCenter);
}

} // namespace qv
