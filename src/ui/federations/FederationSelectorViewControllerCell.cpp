/*
 * Shows one federation of the selector as logo, two lines and a button, and reports a click to the
 * selector controller. The constructor lets FederationViews lay out the row, configure() fills it
 * from the record, and onBtn() sends that same record on.
 */
#include "ui/federations/FederationSelectorViewControllerCell.h"

#include "federations/FederationRules.h"
#include "platform/Localization.h"
#include "ui/federations/FederationButton.h"
#include "ui/federations/FederationViews.h"
#include "ui/federations/QVXFederationSelectorViewController.h"
#include "ui/kit/FederationLogoPicture.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

FederationSelectorViewControllerCell::FederationSelectorViewControllerCell(QWidget* parent)
    : QWidget(parent) {
    m_icon = new QLabel(this);
    m_icon->setFixedSize(FederationViews::kLogoSide, FederationViews::kLogoSide);
    m_icon->setAlignment(Qt::AlignCenter);
    m_label1 = FederationViews::label(this, UIDefs::boldFontOfSize(14));
    m_label2 = FederationViews::label(this, UIDefs::fontOfSize(14));
    m_btn = FederationViews::buildChooseRow(this, m_icon, m_label1, m_label2);
    connect(m_btn, &QAbstractButton::clicked, this, &FederationSelectorViewControllerCell::onBtn);
}

// A null federation is stored too, which leaves onBtn() without effect; the labels and logo are
// then not touched.
void FederationSelectorViewControllerCell::configure(const FederationPtr& federation) {
    m_federation = federation;
    if (!federation)
        return;
    const FederationRules::Lines lines = FederationRules::selectorRowLines(*federation);
    m_label1->setText(lines.first);
    m_label2->setText(lines.second);
    // The picture is asked for at 40 - 8 = 32 pixels a side and centred in the 40-pixel label,
    // which leaves 4 pixels around it.
    m_icon->setPixmap(FederationLogoPicture::pixmap(
        *federation, QSizeF(FederationViews::kLogoSide - 8, FederationViews::kLogoSide - 8)));
}

void FederationSelectorViewControllerCell::onBtn() {
    if (m_parentVC && m_federation)
        m_parentVC->selectFederation(m_federation);
}

} // namespace qv
