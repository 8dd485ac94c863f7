#include "ui/federations/FederationSelectorViewControllerCell.h"

#include "federations/FederationRules.h"
#include "platform/Localization.h"
#include "ui/federations/FederationButton.h"
#include "ui/federations/FederationLogoPicture.h"
#include "ui/federations/FederationViews.h"
#include "ui/federations/QVXFederationSelectorViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

FederationSelectorViewControllerCell::FederationSelectorViewControllerCell(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(FederationViews::kLogoSide, FederationViews::kLogoSide);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addStretch(1);
    m_label1 = FederationViews::label(this, UIDefs::boldFontOfSize(14));
    m_label2 = FederationViews::label(this, UIDefs::fontOfSize(14));
    lines->addWidget(m_label1);
    lines->addWidget(m_label2);
    lines->addStretch(1);
    row->addLayout(lines, 1);
    m_btn = new FederationButton(L(QStringLiteral("Choose")), QVColors::green(), {}, this);
    m_btn->setFixedSize(110, 32);
    row->addWidget(m_btn);
    column->addLayout(row, 1);
    column->addWidget(FederationViews::separator(this));
    connect(m_btn, &QAbstractButton::clicked, this, &FederationSelectorViewControllerCell::onBtn);
}

void FederationSelectorViewControllerCell::configure(const FederationPtr& federation) {
    m_federation = federation;
    if (!federation)
        return;
    const FederationRules::Lines lines = FederationRules::selectorRowLines(*federation);
    m_label1->setText(lines.first);
    m_label2->setText(lines.second);
    m_icon->setPixmap(FederationLogoPicture::pixmap(
        *federation, QSizeF(FederationViews::kLogoSide - 8, FederationViews::kLogoSide - 8)));
}

void FederationSelectorViewControllerCell::onBtn() {
    if (m_parentVC && m_federation)
        m_parentVC->selectFederation(m_federation);
}

} // namespace qv
