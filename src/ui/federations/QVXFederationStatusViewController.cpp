/*
 * Shows the federation and the club it was handed and turns button clicks into requests to the
 * host. The contents are read once, in initView(), and not refreshed; after a change the host
 * builds a new screen. The edit handlers set a flag in the host and have it choose its child
 * again, while the remove handlers leave the server call and the session to the host. Whether the
 * club is validated decides if its two buttons exist at all.
 */
#include "ui/federations/QVXFederationStatusViewController.h"

#include "federations/FederationRules.h"
#include "platform/Localization.h"
#include "ui/federations/FederationButton.h"
#include "ui/federations/FederationViews.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kMargin = 30;
// With the gap of 10, a pair of buttons takes 150 + 10 + 150 = 310 pixels, so the pairs of the two
// blocks line up.
constexpr int kButtonWidth = 150;

// The returned layout has no parent yet; the caller must hand it to addLayout(), which takes
// ownership. The buttons keep the parent they were created with.
QHBoxLayout* buttonsRow(FederationButton* modify, FederationButton* remove) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    for (FederationButton* b : {modify, remove}) {
        b->setFixedSize(kButtonWidth, 32);
        row->addWidget(b);
    }
    return row;
}

} // namespace

// Keeps shared pointers to both records. Neither may be null by the time initView() runs, as it
// dereferences them unchecked.
QVXFederationStatusViewController::QVXFederationStatusViewController(QVXFederationViewController* parentVC,
                                                                     FederationPtr federation, ClubPtr club,
                                                                     QWidget* parent)
    : QVXViewController(parent)
    , m_parentVC(parentVC)
    , m_federation(std::move(federation))
    , m_club(std::move(club)) {}

void QVXFederationStatusViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(kMargin, 20, kMargin, 20);
    root->setSpacing(12);

    // The federation block.
    root->addWidget(
        FederationViews::label(this, UIDefs::boldFontOfSize(16), L(QStringLiteral("myFederation"))));
    root->addWidget(FederationViews::separator(this));
    auto* federationRow = new QHBoxLayout;
    federationRow->setSpacing(12);
    // Reads the federation directly, so this screen cannot be built without one.
    m_iconFederation = FederationViews::logo(this, *m_federation);
    federationRow->addWidget(m_iconFederation);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_labelFederation1 = FederationViews::label(this, UIDefs::boldFontOfSize(14));
    m_labelFederation2 = FederationViews::label(this, UIDefs::fontOfSize(14));
    // A long second line wraps within the width left by the logo and the buttons.
    m_labelFederation2->setWordWrap(true);
    FederationViews::fillFederationLines(*m_federation, m_labelFederation1, m_labelFederation2);
    lines->addWidget(m_labelFederation1);
    lines->addWidget(m_labelFederation2);
    // The stretch gives the text all spare width and pushes the buttons to the right edge.
    federationRow->addLayout(lines, 1);
    m_modifyFederationBtn = new FederationButton(L(QStringLiteral("Edit")), QVColors::buttonGrey(),
                                                 QStringLiteral("icon-edit"), this);
    m_deleteFederationBtn = new FederationButton(L(QStringLiteral("remove my picture")), QVColors::red(),
                                                 QStringLiteral("icon-bloquer"), this);
    federationRow->addLayout(buttonsRow(m_modifyFederationBtn, m_deleteFederationBtn));
    root->addLayout(federationRow);
    root->addWidget(FederationViews::separator(this));
    root->addSpacing(20);

    // The club block.
    m_clubView = new QWidget(this);
    auto* club = new QVBoxLayout(m_clubView);
    // The outer layout already applies the margins; any here would indent the club block against
    // the federation block.
    club->setContentsMargins(0, 0, 0, 0);
    club->setSpacing(12);
    club->addWidget(
        FederationViews::label(m_clubView, UIDefs::boldFontOfSize(16), L(QStringLiteral("myClub"))));
    club->addWidget(FederationViews::separator(m_clubView));
    auto* clubRow = new QHBoxLayout;
    m_labelClub1 =
        FederationViews::label(m_clubView, UIDefs::boldFontOfSize(14),
                               FederationRules::clubLine(*m_club, L(QStringLiteral("pendingValidation"))));
    m_labelClub1->setWordWrap(true);
    clubRow->addWidget(m_labelClub1, 1);
    // For a club that is not validated both button members stay null, so their connections have to
    // be made inside this branch.
    if (m_club->validated()) {
        m_modifyClubBtn = new FederationButton(L(QStringLiteral("Edit")), QVColors::buttonGrey(),
                                               QStringLiteral("icon-edit"), m_clubView);
        m_deleteClubBtn = new FederationButton(L(QStringLiteral("remove my picture")), QVColors::red(),
                                               QStringLiteral("icon-bloquer"), m_clubView);
        clubRow->addLayout(buttonsRow(m_modifyClubBtn, m_deleteClubBtn));
        connect(m_modifyClubBtn, &QAbstractButton::clicked, this,
                &QVXFederationStatusViewController::onModifyClub);
        connect(m_deleteClubBtn, &QAbstractButton::clicked, this,
                &QVXFederationStatusViewController::onDeleteClub);
    } else {
        // Without buttons to give the row its height, the block gets a fixed one.
        m_clubView->setFixedHeight(kPendingClubHeight);
    }
    club->addLayout(clubRow);
    club->addWidget(FederationViews::separator(m_clubView));
    root->addWidget(m_clubView);
    // Takes up the height left over, so that the two blocks stay together at the top.
    root->addStretch(1);

    // These buttons exist whatever the state of the club, so they are connected outside the branch
    // above.
    connect(m_modifyFederationBtn, &QAbstractButton::clicked, this,
            &QVXFederationStatusViewController::onModifyFederation);
    connect(m_deleteFederationBtn, &QAbstractButton::clicked, this,
            &QVXFederationStatusViewController::onDeleteFederation);
}

// The flag has to be set before updateContent(), which reads it to choose the child. That call
// also retires this screen, but through deleteLater(), so the click that led here can still return
// into a live object.
void QVXFederationStatusViewController::onModifyFederation() {
    if (!m_parentVC)
        return;
    m_parentVC->setInFederationEdit(true);
    m_parentVC->updateContent();
}

// Works like onModifyFederation() with the club's flag, and leaves the federation's flag as it is.
void QVXFederationStatusViewController::onModifyClub() {
    if (!m_parentVC)
        return;
    m_parentVC->setInClubEdit(true);
    m_parentVC->updateContent();
}

// Nothing changes on this screen yet: the host asks the server first and touches the session when
// that has succeeded.
void QVXFederationStatusViewController::onDeleteFederation() {
    if (m_parentVC)
        m_parentVC->removeFederation();
}

// Reached by click for a validated club alone, since otherwise there is no button. The federation
// is kept.
void QVXFederationStatusViewController::onDeleteClub() {
    if (m_parentVC)
        m_parentVC->removeClub();
}

} // namespace qv
