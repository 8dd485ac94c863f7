/*
 * Fills a row of the club table and passes a click on its button to the selector controller.
 * FederationViews builds the row around the two labels made here; configure() then sets the club
 * that onBtn() sends to selectClub().
 */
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
    m_name = FederationViews::label(this, UIDefs::boldFontOfSize(16));
    m_address = FederationViews::label(this, UIDefs::fontOfSize(14));
    m_btn = FederationViews::buildChooseRow(this, nullptr, m_name, m_address);
    connect(m_btn, &QAbstractButton::clicked, this, &ClubSelectorViewControllerCell::onBtn);
}

// The club is stored before the null test, so after a null club onBtn() has nothing to send.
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
