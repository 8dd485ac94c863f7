/*
 * Hosts one child screen at a time below a fixed header and swaps it when the player's federation,
 * club or edit flags change. updateContent() reads the session, lets FederationRules choose the
 * child, retires the old one and installs the new one. m_shown records whether the host is
 * visible, so that children get matching appear and disappear calls. The remove methods ask the
 * server first, and on success removed() clears the session and leaves the screen.
 */
#include "ui/federations/QVXFederationViewController.h"

#include "calls/ClubService.h"
#include "federations/FederationRules.h"
#include "platform/ActivityToken.h"
#include "session/QVCore.h"
#include "ui/federations/QVXClubSelectorViewController.h"
#include "ui/federations/QVXFederationSelectorViewController.h"
#include "ui/federations/QVXFederationStatusViewController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QApplication>
#include <QVBoxLayout>

namespace qv {

QVXFederationViewController::QVXFederationViewController(QWidget* parent)
    : QVXViewController(parent) {}

void QVXFederationViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setAutoFillBackground(true);
    ViewUtils::setPaletteColor(m_header, QPalette::Window, QVColors::darkBlue());
    m_header->setFixedHeight(kHeaderHeight);
    m_layout->addWidget(m_header);
    // Has to be last, because updateContent() inserts the child into the layout made above.
    updateContent();
}

void QVXFederationViewController::updateContent() {
    QVCore& core = QVCore::sharedCore();
    // The session is the source here, so callers must change it before calling; a value set on
    // this object alone is overwritten.
    m_federation = core.federation();
    m_club = core.club();
    if (m_currentVC) {
        // A child built while the host was hidden has not been told to appear, so it is not told
        // to disappear either.
        if (m_shown)
            m_currentVC->viewWillDisappear();
        // Takes the child out of the layout but neither hides nor deletes it; the steps below do
        // that.
        m_layout->removeWidget(m_currentVC);
        // Hidden with the focus, the child would hand it on to the next control of the window,
        // the back button, which would then wear its focus frame.
        if (QWidget* focused = QApplication::focusWidget(); focused && m_currentVC->isAncestorOf(focused))
            setFocus(Qt::OtherFocusReason);
        // Deletion waits for the event loop, and until then the old child would stay visible
        // beside the new one.
        m_currentVC->hide();
        // A child may be inside its own completion here.
        m_currentVC->deleteLater();
    }
    QVXViewController* child = nullptr;
    // Passes whether the records exist, not their contents. Every value of Child needs a case, as
    // child starts out null and is used unchecked below.
    switch (FederationRules::childFor(m_federation != nullptr, m_club != nullptr, m_inFederationEdit,
                                      m_inClubEdit)) {
    case FederationRules::Child::status:
        child = new QVXFederationStatusViewController(this, m_federation, m_club);
        break;
    case FederationRules::Child::clubSelector:
        child = new QVXClubSelectorViewController(this, m_federation);
        break;
    case FederationRules::Child::federationSelector:
        child = new QVXFederationSelectorViewController(this);
        break;
    }
    m_currentVC = child;
    // Builds the widgets before viewWillAppear() can run, since the federation selector, for one,
    // uses its search field there.
    child->loadViewIfNeeded();
    // The child was created without a parent; adding it to the layout makes this widget its owner.
    // The stretch gives it the height below the header.
    m_layout->addWidget(child, 1);
    child->show();
    // During the first build the host may not be shown yet. The call is then left to
    // viewWillAppear() below, so the child gets it once.
    if (m_shown)
        child->viewWillAppear();
}

void QVXFederationViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    m_shown = true;
    if (m_currentVC)
        m_currentVC->viewWillAppear();
}

void QVXFederationViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // From here on, a child swapped in by a late answer is built without being told that it
    // appears.
    m_shown = false;
    if (m_currentVC)
        m_currentVC->viewWillDisappear();
}

void QVXFederationViewController::removeFederation() {
    const auto hold = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXFederationViewController> self(this);
    ClubService(QVCore::sharedCore().coreServer())
        .setFederationForPlayerWithFederationID(
            std::nullopt, [self, hold](bool result, const ErrorPtr& error) {
                hold->release();
                if (!self)
                    return;
                if (!result) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                self->removed(false);
            });
}

// Follows the same path as removeFederation(), but for the club.
void QVXFederationViewController::removeClub() {
    const auto hold = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXFederationViewController> self(this);
    ClubService(QVCore::sharedCore().coreServer())
        .setClubForPlayerWithClubID(std::nullopt, [self, hold](bool result, const ErrorPtr& error) {
            // Releases the activity on success, on failure and when the screen has gone.
            hold->release();
            if (!self)
                return;
            if (!result) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            self->removed(true);
        });
}

// Runs after the server has agreed. With clubOnly the federation stays; otherwise both go, because
// a club is chosen within a federation.
void QVXFederationViewController::removed(bool clubOnly) {
    QVCore& core = QVCore::sharedCore();
    if (!clubOnly)
        core.setFederation(nullptr);
    core.setClub(nullptr);
    // Without a main screen to go back from, clearing the session is all that happens.
    if (MainScreen* main = mainScreenFor(this))
        main->showPrevious();
}

} // namespace qv
