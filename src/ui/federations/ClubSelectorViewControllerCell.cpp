#include "ui/federations/ClubSelectorViewControllerCell.h"

#include "platform/Localization.h"
#include "ui/federations/FederationButton.h"
#include "ui/federations/FederationViews.h"
#include "ui/federations/QVXClubSelectorViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

ClubSelectorViewControllerCell::ClubSelectorViewControllerCell(QWidget* parent)
    : QVXTableViewCell(parent) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(12);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addStretch(1);
    m_name = FederationViews::label(this, UIDefs::boldFontOfSize(16));
    m_address = FederationViews::label(this, UIDefs::fontOfSize(14));
    lines->addWidget(m_name);
    lines->addWidget(m_address);
    lines->addStretch(1);
    row->addLayout(lines, 1);
    m_btn = new FederationButton(L(QStringLiteral("Choose")), QVColors::green(), {}, this);
    m_btn->setFixedSize(110, 32);
    row->addWidget(m_btn);
    column->addLayout(row, 1);
    column->addWidget(FederationViews::separator(this));
    connect(m_btn, &QAbstractButton::clicked, this, &ClubSelectorViewControllerCell::onBtn);
}

void ClubSelectorViewControllerCell::configure(const ClubPtr& club) {
    m_club = club;
    if (!club)
        return;
    if (club->name())
        m_name->setText(*club->name());
    m_address->setText(club->fullAddress());
}

void ClubSelectorViewControllerCell::onBtn() {
    if (m_parentVC && m_club)
        m_parentVC->selectClub(m_club);
}

} // namespace qv
